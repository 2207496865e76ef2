// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/Debrief.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QStandardPaths>
#include <QTextOption>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <deque>
#include <limits>
#include <string_view>
#include <vector>

#include "base/FileWrite.h"
#include "base/QuoteText.h"
#include "model/PlantTime.h"
#include "model/PlantValues.h"
#include "model/Steg.h"
#include "runner/AlarmHistory.h"
#include "ui/EventRecorder.h"
#include "ui/LessonSession.h"
#include "ui/ModelTexts.h"
#include "ui/PlainText.h"
#include "ui/PlantClock.h"

namespace ui {

namespace {

// Writes the report on one run of a lesson as an A4 PDF, built in memory and then handed whole to
// replace_file. write_debrief reads the session, the clock's history and the recorded events,
// settles the stretch of plant time from `first` to `last`, and passes both ends on to the parts
// that word the checks, draw the trends and list the events. The helpers before it turn plant
// values, conditions and actions into translated words. What goes on the page takes its room from
// one Pages object, whose cursor moves down only, so the order of calls in write_debrief is the
// order of the sections. This class has no members of its own beyond tr(): it names the context
// the free functions' texts are translated in.
class Debrief {
    Q_DECLARE_TR_FUNCTIONS(ui::Debrief)
};

// Dots per inch of the page's coordinates.
constexpr int kResolution = 150;

// A number in the reader's form, with `decimals` decimals.
QString number(double value, int decimals = 1) {
    // Rounds to the decimals asked for, so a caller comparing two close figures must ask for
    // enough: with one decimal 79.96 is written as 80.0.
    return QLocale().toString(value, 'f', decimals);
}

// A number in the reader's form, as short as reads back exact: a lesson's
// limits as the teacher wrote them.
QString exact(double value) {
    return QLocale().toString(value, 'g', QLocale::FloatingPointShortest);
}

// Both counts become doubles before the division, since dividing the integers would drop the part
// of a second; number() then keeps one decimal.
QString seconds(std::uint64_t steps) {
    return number(static_cast<double>(steps) / static_cast<double>(kStepsPerSecond));
}

// A lesson's plant time, exact to the step as the lesson file writes it,
// its tenths after the reader's decimal sign.
QString plant_time(std::uint64_t step) {
    // The leading :: asks for the global function, whose std::string is converted here. A text
    // without a point passes through unchanged.
    return QString::fromStdString(::plant_time_text(step))
        .replace(QLatin1Char('.'), QLocale().decimalPoint());
}

// The length is passed because a string_view need not end in a null character; reading up to one
// could run past the name.
QString latin1(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// A plant value in words, with its name as the schematic and the trends
// write it: "the flow VX1.flode".
QString value_phrase(std::size_t index) {
    // `index` is a position in plant_values() and is not checked here, so a caller must pass one
    // that exists. The internal group has no wording of its own and leaves the switch for the
    // general phrase at the end.
    const PlantValue& value = plant_values()[index];
    const QString name = latin1(value.name);
    switch (value.group) {
        case ValueGroup::pressure:
            return Debrief::tr("the pressure %1").arg(name);
        case ValueGroup::flow:
            return Debrief::tr("the flow %1").arg(name);
        case ValueGroup::position:
            // The position group holds speeds as well as openings, and only the name's ending
            // tells them apart: a name ending in ".speed" is worded as a speed, the others as an
            // opening.
            return value.name.ends_with(".speed") ? Debrief::tr("the speed %1").arg(name)
                                                  : Debrief::tr("the opening %1").arg(name);
        case ValueGroup::cleanliness:
            return Debrief::tr("the filter's cleanliness %1").arg(name);
        case ValueGroup::internal:
            break;
    }
    return Debrief::tr("the value %1").arg(name);
}

// The title of a trend's value axis: the value and its scale. The plant's
// pressures and flows have no physical unit, only the model's own.
QString axis_title(std::size_t index) {
    // Groups and the ".speed" ending are told apart as in value_phrase, so a new group or ending
    // needs a case in both. An internal value gets its bare name, with no scale claimed for it.
    const PlantValue& value = plant_values()[index];
    const QString name = latin1(value.name);
    switch (value.group) {
        case ValueGroup::pressure:
            return Debrief::tr("Pressure %1 (the model's unit)").arg(name);
        case ValueGroup::flow:
            return Debrief::tr("Flow %1 (the model's unit)").arg(name);
        case ValueGroup::position:
            return value.name.ends_with(".speed")
                       ? Debrief::tr("Speed %1 (0 stopped, 1 full)").arg(name)
                       : Debrief::tr("Opening %1 (0 closed, 1 open)").arg(name);
        case ValueGroup::cleanliness:
            return Debrief::tr("Cleanliness %1 (1 clean)").arg(name);
        case ValueGroup::internal:
            break;
    }
    return name;
}

// The last line takes whatever the tests before it did not, which is how "!=" gets its words. An
// operator added to the conditions needs its own test here, or it would read as "not equal to".
QString compare_words(std::string_view op) {
    if (op == "<") {
        return Debrief::tr("below");
    }
    if (op == "<=") {
        return Debrief::tr("at most");
    }
    if (op == ">") {
        return Debrief::tr("above");
    }
    if (op == ">=") {
        return Debrief::tr("at least");
    }
    if (op == "==") {
        return Debrief::tr("equal to");
    }
    return Debrief::tr("not equal to");
}

// A word not listed is returned as it stands, so a state without a translation still shows in the
// sentence instead of leaving a gap.
QString alarm_state_words(std::string_view word) {
    if (word == "normal") {
        return Debrief::tr("is at rest");
    }
    if (word == "active") {
        return Debrief::tr("is raised and not acknowledged");
    }
    if (word == "acknowledged") {
        return Debrief::tr("is raised and acknowledged");
    }
    if (word == "returned") {
        return Debrief::tr("has cleared but is not acknowledged");
    }
    if (word == "raised") {
        return Debrief::tr("is raised");
    }
    if (word == "unacknowledged") {
        return Debrief::tr("is not acknowledged");
    }
    if (word == "shelved") {
        return Debrief::tr("is shelved");
    }
    return latin1(word);
}

// A lesson's condition in words, from its text, which the lesson reader has
// checked (Condition.h's grammar): each value by what it is, each
// comparison in words, numbers in the reader's form.
QString condition_words(std::string_view text) {
    // Reads the text once from left to right, adding one piece to `words` for each token, and
    // joins them at the end. "(VX1.flode >= 0.5)" gives "(", "the flow VX1.flode", "at least",
    // "0.5" and ")", which become "(the flow VX1.flode at least 0.5)", with the reader's decimal
    // sign. Each branch moves `i` forward, which is what ends the loop.
    QStringList words;
    const auto is_operator = [](char c) { return c == '<' || c == '>' || c == '=' || c == '!'; };
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == ' ' || c == '\t') {
            ++i;
        } else if (c == '(' || c == ')') {
            words.append(QString(QLatin1Char(c)));
            ++i;
        } else if (is_operator(c)) {
            // Two characters are taken when "=" follows, so that ">=" is one comparison and not
            // ">" with a stray "=". The length is tested first, as the operator may be the last
            // character of the text.
            const std::size_t length = i + 1 < text.size() && text[i + 1] == '=' ? 2 : 1;
            words.append(compare_words(text.substr(i, length)));
            i += length;
        } else {
            // A token ends at a blank, a parenthesis or an operator, so "VX1.flode>=0.5" splits as
            // it does with spaces. The character at `i` is none of these, so the token holds at
            // least one character and the loop gets on.
            std::size_t end = i;
            while (end < text.size() && text[end] != ' ' && text[end] != '\t' && text[end] != '(' &&
                   text[end] != ')' && !is_operator(text[end])) {
                ++end;
            }
            const std::string_view token = text.substr(i, end - i);
            i = end;
            double value = 0.0;
            // from_chars reads the point as the decimal sign whatever the reader's locale. It
            // stops at the first character that does not fit, so `past` is compared with the
            // token's end below: a tag such as "4A" must not pass for the number 4.
            const auto [past, error] =
                std::from_chars(token.data(), token.data() + token.size(), value);
            // Looked up for each token, but used only after the keywords and numbers have been
            // ruled out. What is then neither a plant value nor "time" is taken for an alarm's
            // tag, which holds because the lesson reader has checked the text.
            const auto found = std::find_if(plant_values().begin(), plant_values().end(),
                                            [&](const PlantValue& v) { return v.name == token; });
            if (token == "and") {
                words.append(Debrief::tr("and"));
            } else if (token == "or") {
                words.append(Debrief::tr("or"));
            } else if (token == "is") {
                // "TAG is WORD": the state's word follows.
                std::size_t from = i;
                while (from < text.size() && text[from] == ' ') {
                    ++from;
                }
                std::size_t to = from;
                while (to < text.size() && text[to] != ' ' && text[to] != ')') {
                    ++to;
                }
                words.append(alarm_state_words(text.substr(from, to - from)));
                // Moves past the state's word as well; otherwise the next round would read it as a
                // token and write it again as an alarm's tag. A closing parenthesis is left for
                // the next round to handle.
                i = to;
            } else if (error == std::errc() && past == token.data() + token.size()) {
                words.append(exact(value));
            } else if (found != plant_values().end()) {
                words.append(
                    value_phrase(static_cast<std::size_t>(found - plant_values().begin())));
            } else if (token == "time") {
                words.append(Debrief::tr("the plant time in seconds"));
            } else {
                words.append(Debrief::tr("the alarm %1").arg(latin1(token)));
            }
        }
    }
    // Joining puts a blank inside each parenthesis, and the two replacements take it out: "( a or
    // b )" becomes "(a or b)", and nested ones, "( ( a", become "((a".
    return words.join(QLatin1Char(' '))
        .replace(QStringLiteral("( "), QStringLiteral("("))
        .replace(QStringLiteral(" )"), QStringLiteral(")"));
}

// A lesson's action ("open:V4") in the events' own words ("V4 opened").
QString action_words(const std::string& action, const lesson::Lesson& lesson) {
    // parse_command reads a command with its time in front, which a lesson's action has not, so a
    // time of 0 is added: "open:V4" is parsed as "0:open:V4". The event built below keeps step 0
    // too and serves only to get its words from entry_text.
    const Result<Command> parsed = parse_command("0:" + action);
    if (!parsed) {
        return isolated(QString::fromStdString(action));  // the reader has refused it
    }
    const Command& command = *parsed;
    PlantEvent event{.kind = EventKind::command, .step = 0, .target = command.target};
    event.command = command;
    switch (command.action) {
        case Action::open:
        case Action::close:
        case Action::set_gt:
            break;
        case Action::fail:
            event.kind = EventKind::malfunction;
            break;
        case Action::repair:
            event.kind = EventKind::repair;
            break;
        case Action::ack:
        case Action::shelve: {
            if (command.target == "all") {
                return Debrief::tr("every alarm acknowledged");
            }
            event.kind = command.action == Action::ack ? EventKind::alarm_acknowledged
                                                       : EventKind::alarm_shelved;
            // The event must carry the alarm's message, which the command does not hold, so it is
            // looked up by tag in the lesson. A tag the lesson does not define leaves the message
            // empty.
            for (const AlarmDefinition& alarm : lesson.alarms) {
                if (alarm.tag == command.target) {
                    event.message = alarm.message;
                }
            }
            break;
        }
    }
    return entry_text(event);
}

// What `check` measures, in a sentence, over the plant time from `first` to
// `last`.
QString check_sentence(const lesson::LessonCheck& check, const lesson::Lesson& lesson,
                       std::uint64_t first, std::uint64_t last) {
    using Kind = lesson::LessonCheck::Kind;
    // `first` and `last` fill in for the ends a check leaves open: a band with `until` but no
    // `from` reads as kept from the start of the lesson. They are used for the wording alone;
    // nothing is measured here.
    switch (check.kind) {
        case Kind::band: {
            const QString value = value_phrase(check.value);
            QString band;
            // The branches go by which limits are set. The last one is reached when there is no
            // minimum, and value_or keeps a missing maximum from being read out of an empty
            // optional.
            if (check.min && check.max) {
                band = Debrief::tr("%1 between %2 and %3")
                           .arg(value, exact(*check.min), exact(*check.max));
            } else if (check.min) {
                band = Debrief::tr("%1 at %2 or more").arg(value, exact(*check.min));
            } else {
                band = Debrief::tr("%1 at %2 or less").arg(value, exact(check.max.value_or(0.0)));
            }
            // A check with a window judges only that window.
            return Debrief::tr("Keep %1 from %2 to %3; deduction %4 for each second outside.")
                .arg(band, plant_time(check.from.value_or(first)),
                     plant_time(check.until.value_or(last)), exact(check.per_second));
        }
        case Kind::action: {
            QString action = action_words(check.action, lesson);
            // One end of the window is enough for the addition in parentheses, and the open end
            // takes the lesson's own. The result replaces `action`, so each sentence below carries
            // the window without its own case.
            if (check.from || check.until) {
                action = Debrief::tr("%1 (counted from %2 until %3)")
                             .arg(action, plant_time(check.from.value_or(first)),
                                  plant_time(check.until.value_or(last)));
            }
            // The deadline with an order is tested before either alone; were `by` tested first, a
            // check with both would lose its "before" part. With neither, the action counts
            // whenever it was done.
            if (check.by && !check.before.empty()) {
                return Debrief::tr("%1 by %2, and before %3.")
                    .arg(action, plant_time(*check.by), action_words(check.before, lesson));
            }
            if (check.by) {
                return Debrief::tr("%1 by %2.").arg(action, plant_time(*check.by));
            }
            if (!check.before.empty()) {
                return Debrief::tr("%1 before %2.").arg(action, action_words(check.before, lesson));
            }
            return Debrief::tr("%1 at some time in the lesson.").arg(action);
        }
        case Kind::end:
            return Debrief::tr("At the end of the lesson: %1.")
                .arg(condition_words(check.condition.text()));
        case Kind::acknowledged: {
            QString message;
            for (const AlarmDefinition& alarm : lesson.alarms) {
                if (alarm.tag == check.alarm) {
                    message = alarm_text(alarm.message);
                }
            }
            // The three texts are given to a single arg() call, which replaces all the place
            // markers in one pass. In chained calls a percent sign and digit inside the alarm's
            // message could be taken for a marker.
            return Debrief::tr("Each time the alarm %1 (%2) is raised, acknowledge it within %3 s.")
                .arg(isolated(QString::fromStdString(check.alarm)), isolated(message),
                     seconds(check.within));
        }
    }
    // Each kind above returns from its own case, so this is reached only by a value outside the
    // enumeration.
    return {};
}

// The page being written: a cursor down it, a new page when one is full.
class Pages {
  public:
    // The page's size is read here once, so the writer's page size and margins must be set before.
    // It is measured at kResolution, which has to be the writer's resolution as well, or the
    // painter's coordinates would not fit it. A4 with margins of 15 mm gives about 1060 by 1577
    // units.
    Pages(QPdfWriter& writer, QPainter& painter)
        : writer_(writer),
          painter_(painter),
          width_(writer.pageLayout().paintRectPixels(kResolution).width()),
          height_(writer.pageLayout().paintRectPixels(kResolution).height()) {}

    int width() const { return width_; }
    QPainter& painter() { return painter_; }

    // Room for `height` more, on a new page if this one has not.
    int take(int height) {
        // With 1577 units on a page and the cursor at 1500, a request for 100 starts a new page,
        // returns 0 and leaves the cursor at 100. A request larger than a page is still placed
        // when the cursor is at the top: without the test of `y_` it would turn an empty page and
        // fit no better on the next.
        if (y_ + height > height_ && y_ > 0) {
            writer_.newPage();
            y_ = 0;
        }
        const int top = y_;
        y_ += height;
        return top;
    }

    // A paragraph, wrapped at word boundaries, and within a word too long
    // for a line (a name, a file's text) anywhere: nothing runs off the
    // page, indented by `indent`.
    void line(const QString& text, const QFont& font, int indent = 0) {
        // The font must be set before measuring, since boundingRect uses the painter's current
        // one.
        painter_.setFont(font);
        QTextOption wrap;
        wrap.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        const int width = width_ - indent;
        // Measured in a box far taller than a page, so that the height found is the whole
        // paragraph's. The width is the one drawn with below; a different one would wrap the text
        // otherwise than it was measured.
        const QRectF box = painter_.boundingRect(QRectF(0, 0, width, 100000), text, wrap);
        const int height = static_cast<int>(std::ceil(box.height()));
        // The paragraph is asked for in one piece, so it moves to the next page whole and is not
        // divided between two. The font's leading is added as space below it.
        const int top = take(height + QFontMetrics(font, painter_.device()).leading());
        // The pen is set each time because the trends and the legend share this painter and leave
        // their own colours in it.
        painter_.setPen(Qt::black);
        painter_.drawText(QRectF(indent, top, width, height), text, wrap);
    }
    // A gap that does not fit turns the page like any other request, and its space then stands at
    // the top of the new page.
    void gap(int height) { take(height); }

  private:
    QPdfWriter& writer_;
    QPainter& painter_;
    int width_;
    int height_;
    int y_ = 0;
};

// The kinds of marker on a trend, in the legend's order.
enum class Mark { trainee, backflush, lesson, instructor, alarm, none };

// The origin is read differently for different kinds: a command the lesson did not give counts as
// the trainee's, but a malfunction or repair the lesson did not make counts as the instructor's.
// Mark::none keeps an event off the trend.
Mark mark_of(const EventMarker& event) {
    switch (event.kind) {
        case EventKind::command:
        case EventKind::alarm_acknowledged:
        case EventKind::alarm_shelved:
            return event.origin == Origin::lesson ? Mark::lesson : Mark::trainee;
        case EventKind::alarm_unshelved:
            // Ended by a shelve command, or by its time running out.
            return Mark::none;
        case EventKind::backflush:
            return Mark::backflush;
        case EventKind::malfunction:
        case EventKind::repair:
            return event.origin == Origin::lesson ? Mark::lesson : Mark::instructor;
        case EventKind::alarm_raised:
            return Mark::alarm;
        case EventKind::alarm_cleared:
            return Mark::none;
    }
    return Mark::none;
}

// The legend is kept as its source text and translated when drawn. The table can therefore be
// built once and still follow the language in use at the time.
struct MarkStyle {
    QColor colour;
    Qt::PenStyle line;
    const char* legend;
};

// The mark's number is the index into the table, so the entries must stand in the order of Mark.
// Mark::none comes last and has no entry: calling this with it would read past the end, and
// draw_trend passes over such events first.
const MarkStyle& style_of(Mark mark) {
    static const std::array<MarkStyle, 5> kStyles = {{
        {QColor(110, 0, 140), Qt::SolidLine,
         QT_TRANSLATE_NOOP("ui::Debrief", "the trainee's command (a valve, the pump, an alarm)")},
        {QColor(120, 120, 120), Qt::DotLine,
         QT_TRANSLATE_NOOP("ui::Debrief", "the filter's automatic backflush")},
        {QColor(200, 20, 20), Qt::DashLine,
         QT_TRANSLATE_NOOP("ui::Debrief", "the lesson's malfunction, repair or command")},
        {QColor(0, 130, 140), Qt::DashDotLine,
         QT_TRANSLATE_NOOP("ui::Debrief", "a malfunction or repair the instructor added")},
        {QColor(220, 130, 0), Qt::SolidLine, QT_TRANSLATE_NOOP("ui::Debrief", "an alarm raised")},
    }};
    return kStyles[static_cast<std::size_t>(mark)];
}

// The shape at the head of a marker, which tells the kinds apart in grey
// print too: a triangle, a circle, a square, a diamond, a bar.
void draw_shape(QPainter& p, Mark mark, QPointF at, double size) {
    // The style is fetched before the switch, so Mark::none must not be passed in spite of its
    // case below. `at` is the middle of the shape, and `h` half its size.
    const MarkStyle& style = style_of(mark);
    p.setPen(QPen(style.colour, 1));
    p.setBrush(style.colour);
    const double h = size / 2;
    switch (mark) {
        case Mark::trainee:
            p.drawPolygon(
                QPolygonF({at + QPointF(-h, -h), at + QPointF(h, -h), at + QPointF(0, h)}));
            break;
        case Mark::backflush:
            p.drawEllipse(at, h, h);
            break;
        case Mark::lesson:
            p.drawRect(QRectF(at.x() - h, at.y() - h, size, size));
            break;
        case Mark::instructor:
            p.drawPolygon(QPolygonF({at + QPointF(0, -h), at + QPointF(h, 0), at + QPointF(0, h),
                                     at + QPointF(-h, 0)}));
            break;
        case Mark::alarm:
            // As wide as the square but half as high: a size of 10 gives a bar of 10 by 5, centred
            // on `at`.
            p.drawRect(QRectF(at.x() - h, at.y() - h / 2, size, h));
            break;
        case Mark::none:
            break;
    }
    // The painter is shared, and a brush left in it would fill the next rectangle drawn: the frame
    // that ends a trend would cover the chart.
    p.setBrush(Qt::NoBrush);
}

// The legend of the trends: the band, the value, and each kind of marker.
void draw_legend(Pages& pages, const QFont& font) {
    QPainter& p = pages.painter();
    const int size = QFontMetrics(font, p.device()).height();
    // Makes one row of the legend: takes its room, lets `swatch` draw in a box 2.5 text heights
    // wide, and writes the text from 3 heights on. Pen and font are set after the swatch, which
    // changes the pen for its own lines. Rows take their room one by one, so the legend may go on
    // over a page break.
    const auto entry = [&](const QString& text, const auto& swatch) {
        const int top = pages.take(size + size / 4);
        swatch(QRectF(0, top, size * 2.5, size));
        p.setPen(Qt::black);
        p.setFont(font);
        p.drawText(QRectF(size * 3, top, pages.width() - size * 3, size),
                   Qt::AlignVCenter | Qt::AlignLeft, text);
    };
    entry(Debrief::tr("the band a check keeps the value within, its limits dashed"),
          [&](const QRectF& r) { p.fillRect(r, kBandShade); });
    entry(Debrief::tr("the value"), [&](const QRectF& r) {
        p.setPen(QPen(QColor(20, 60, 160), 3));
        p.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
    });
    for (const Mark mark :
         {Mark::trainee, Mark::backflush, Mark::lesson, Mark::instructor, Mark::alarm}) {
        const MarkStyle& style = style_of(mark);
        entry(Debrief::tr(style.legend), [&](const QRectF& r) {
            p.setPen(QPen(style.colour, 3, style.line));
            // The line stops one text height before the box's end, to leave room for the shape.
            // With a height of 20 the box is 50 wide: the line runs to 30, and the shape, 14
            // across, is centred at 40.
            p.drawLine(QPointF(r.left(), r.center().y()),
                       QPointF(r.right() - size, r.center().y()));
            draw_shape(p, mark, QPointF(r.right() - size / 2.0, r.center().y()), size * 0.7);
        });
    }
}

// About `count` round steps across `span`: 1, 2 or 5 times a power of ten.
double value_step(double span, int count) {
    // Rounds up to the next round step, so there are never many more ticks than asked for. A span
    // of 12 in 5 gives 2.4, and the step is 5; a raw step of 0.07 is above 0.05 and gives 0.1. The
    // span must be above zero, as its logarithm is taken; draw_trend's margin sees to that.
    const double raw = span / count;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double m : {1.0, 2.0, 5.0}) {
        if (m * power >= raw) {
            return m * power;
        }
    }
    return 10.0 * power;
}

// Steps of plant time between the time ticks: a round number of seconds or
// minutes, at most about eight across.
std::uint64_t time_step(std::uint64_t span) {
    // Takes the first step that spans the time in eight or fewer. For 600 seconds, 60 reaches only
    // 480, so 120 is chosen, which makes five parts. Beyond four hours, eight times 1800 seconds,
    // the step stays at an hour, and the number of ticks grows with the span.
    for (const std::uint64_t s : {1, 2, 5, 10, 15, 30, 60, 120, 300, 600, 900, 1200, 1800}) {
        if (span <= 8 * s * kStepsPerSecond) {
            return s * kStepsPerSecond;
        }
    }
    return 3600 * kStepsPerSecond;
}

// The trend of the value of `check` from `first` to `last`: its axes with
// ticks, its band shaded and its limits labelled, and the events marked.
void draw_trend(Pages& pages, const lesson::LessonCheck& check, const PlantHistory& history,
                const std::deque<EventMarker>& events, std::uint64_t first, std::uint64_t last,
                const QFont& font) {
    pages.line(check_name(check), font);
    QPainter& p = pages.painter();
    p.setFont(font);
    const QFontMetrics metrics(font, p.device());
    const int text_height = metrics.height();
    // The room left of the chart for the value labels, measured from a sample number in the font
    // used, with one text height for the tick and some air.
    const int left = metrics.horizontalAdvance(QStringLiteral("-0000.00")) + text_height;
    const int tick = text_height / 2;
    const int height = pages.width() / 4;
    const int below = tick + text_height * 2 + text_height / 2;  // ticks, their labels, the title
    // The value axis' title above it, then the chart.
    const int top = pages.take(text_height + height + below) + text_height;
    pages.gap(text_height);
    const QRect box(left, top, pages.width() - left, height);
    const PlantValue& value = plant_values()[check.value];

    p.setPen(Qt::black);
    p.drawText(QRectF(0, top - text_height - 2, pages.width(), text_height),
               Qt::AlignLeft | Qt::AlignBottom, axis_title(check.value));
    p.drawText(QRectF(box.left(), box.bottom() + tick + text_height, box.width(), text_height),
               Qt::AlignHCenter | Qt::AlignTop, Debrief::tr("Plant time (m:ss)"));

    // A value that is not kept in the history, or a stretch with no length, gets its titles and an
    // empty frame. Stopping here also keeps the kNoColumn marker from being used as an index, and
    // x_of from dividing by zero.
    if (value.column == kNoColumn || last <= first) {
        p.setPen(QPen(Qt::black, 2));
        p.drawRect(box);
        return;
    }
    const auto column = static_cast<std::size_t>(value.column);
    // Starting from the two infinities the wrong way round, the first row read sets both ends
    // without a case of its own.
    double low = std::numeric_limits<double>::infinity();
    double high = -low;
    for (std::size_t i = history.first_from(first); i < history.size(); ++i) {
        if (history.step_at(i) > last) {
            break;
        }
        const double v = history.row_at(i)[column];
        low = std::min(low, v);
        high = std::max(high, v);
    }
    // The limits widen the scale, so that the band shows even when the value never came near it:
    // values from 2 to 3 with an upper limit of 8 give a scale from 2 to 8.
    for (const std::optional<double>& limit : {check.min, check.max}) {
        if (limit) {
            low = std::min(low, *limit);
            high = std::max(high, *limit);
        }
    }
    // The ends are still the wrong way round only if neither a row nor a limit was found, and
    // infinite ends cannot be scaled.
    if (!(low <= high)) {
        p.setPen(QPen(Qt::black, 2));
        p.drawRect(box);
        return;  // no rows
    }
    // A tenth of the range is added at each end, so 2 to 8 becomes 1.4 to 8.6. A value that stayed
    // level has no range and gets 1 on each side; without it y_of would divide by zero and
    // value_step take the logarithm of zero.
    const double margin = high > low ? (high - low) * 0.1 : 1.0;
    low -= margin;
    high += margin;
    // The steps are unsigned, so one before `first` would wrap round to a huge distance. The uses
    // below pass steps from `first` to `last` only, and a new one must do the same.
    const auto x_of = [&](std::uint64_t step) {
        return box.left() +
               static_cast<double>(step - first) / static_cast<double>(last - first) * box.width();
    };
    // The page's coordinates grow downward, so a higher value is taken off the bottom edge.
    const auto y_of = [&](double v) {
        return box.bottom() - (v - low) / (high - low) * box.height();
    };

    // The band.
    const double band_top = y_of(check.max.value_or(high));
    const double band_bottom = y_of(check.min.value_or(low));
    p.fillRect(QRectF(box.left(), band_top, box.width(), band_bottom - band_top), kBandShade);

    // The ticks: a light grid line across, a dark tick outside, the label.
    const QPen grid(QColor(215, 215, 215), 1);
    const QPen dark(Qt::black, 3);
    const double step = value_step(high - low, 5);
    // As many decimals as tell neighbouring ticks apart: a step of 0.05 has a logarithm of about
    // -1.3, rounded down to -2, and gives two; a step of 20 would give -1 and is held at none.
    const int decimals = std::max(0, -static_cast<int>(std::floor(std::log10(step))));
    // Starts at the first multiple of the step inside the scale, so the labels are round numbers:
    // on a scale from 1.4 to 8.6 with a step of 2 the ticks stand at 2, 4, 6 and 8.
    for (double v = std::ceil(low / step) * step; v <= high; v += step) {
        const double y = y_of(v);
        p.setPen(grid);
        p.drawLine(QPointF(box.left(), y), QPointF(box.right(), y));
        p.setPen(dark);
        p.drawLine(QPointF(box.left() - tick, y), QPointF(box.left(), y));
        p.setPen(Qt::black);
        // Adding the step again and again can leave a tiny remainder where zero is meant, which
        // might be written with a minus sign. Anything nearer to zero than half a step is
        // therefore written as 0.
        p.drawText(QRectF(0, y - text_height / 2.0, box.left() - tick - 4, text_height),
                   Qt::AlignRight | Qt::AlignVCenter,
                   number(std::abs(v) < step / 2 ? 0.0 : v, decimals));
    }
    const std::uint64_t every = time_step(last - first);
    // Integer division rounds the start up to a multiple of `every`, so the ticks stand at round
    // plant times and not at round distances from the start: from 130 with a spacing of 60 the
    // first is 180.
    for (std::uint64_t s = (first + every - 1) / every * every; s <= last; s += every) {
        const double x = x_of(s);
        p.setPen(grid);
        p.drawLine(QPointF(x, box.top()), QPointF(x, box.bottom()));
        p.setPen(dark);
        p.drawLine(QPointF(x, box.bottom()), QPointF(x, box.bottom() + tick));
        p.setPen(Qt::black);
        p.drawText(QRectF(x - 100, box.bottom() + tick + 2, 200, text_height), Qt::AlignHCenter,
                   plant_time_text(s));
    }

    // The band's limits, dashed and labelled with their values.
    const QPen limit_pen(QColor(40, 120, 40), 2, Qt::DashLine);
    // Draws the line across the chart and its label at the right end, above or below the line as
    // `above` says.
    const auto limit_line = [&](double at, const QString& label, bool above) {
        const double y = y_of(at);
        p.setPen(limit_pen);
        p.drawLine(QPointF(box.left(), y), QPointF(box.right(), y));
        p.setPen(QColor(20, 90, 20));
        p.drawText(
            QRectF(box.left(), above ? y - text_height - 2 : y + 2, box.width() - 6, text_height),
            Qt::AlignRight | Qt::AlignVCenter, label);
    };
    if (check.max) {
        // The label stands above the upper limit, outside the band. Only when there is a lower
        // limit too, and less than a text height of room above the line, does it go below.
        limit_line(*check.max, Debrief::tr("upper limit %1").arg(exact(*check.max)),
                   !check.min || y_of(*check.max) - text_height > box.top());
    }
    if (check.min) {
        // The mirror of the upper limit: the label stands below the line unless it would pass the
        // chart's lower edge, when it goes above.
        limit_line(*check.min, Debrief::tr("lower limit %1").arg(exact(*check.min)),
                   y_of(*check.min) + text_height + 2 > box.bottom());
    }

    // The events, each its kind's line and shape.
    const double shape = text_height * 0.6;
    for (const EventMarker& event : events) {
        const Mark mark = mark_of(event);
        // Both tests must come before what follows: style_of has no entry for Mark::none, and x_of
        // needs a step within the stretch.
        if (mark == Mark::none || event.step < first || event.step > last) {
            continue;
        }
        const MarkStyle& style = style_of(mark);
        const double x = x_of(event.step);
        p.setPen(QPen(style.colour, 2, style.line));
        p.drawLine(QPointF(x, box.top()), QPointF(x, box.bottom()));
        draw_shape(p, mark, QPointF(x, box.top() + shape), shape);
    }

    // The value.
    QPainterPath path;
    bool started = false;
    for (std::size_t i = history.first_from(first); i < history.size(); ++i) {
        if (history.step_at(i) > last) {
            break;
        }
        const QPointF point(x_of(history.step_at(i)), y_of(history.row_at(i)[column]));
        // The first point only moves the path. An empty path begins at the page's origin, so a
        // line to it would cross the page from the corner.
        if (started) {
            path.lineTo(point);
        } else {
            path.moveTo(point);
            started = true;
        }
    }
    p.setPen(QPen(QColor(20, 60, 160), 3));
    p.drawPath(path);
    // Drawn last, so the frame lies over the ends of the grid, the markers and the curve. The
    // order before it matters likewise: the shaded band goes first, and the value comes after the
    // markers, so that they do not hide it.
    p.setPen(QPen(Qt::black, 2));
    p.drawRect(box);
}

// A lesson's text as paragraphs: the line breaks a TOML text keeps inside
// a paragraph are spaces, a blank line parts paragraphs.
QStringList paragraphs(const QString& text) {
    // The text is split before its line breaks are replaced, or the blank lines between paragraphs
    // would be gone: "a\nb\n\nc" gives "a b" and "c". A third line break in a row becomes a blank
    // at the start of the next part and is trimmed off.
    QStringList parts;
    for (QString part : text.split(QStringLiteral("\n\n"), Qt::SkipEmptyParts)) {
        part.replace(QLatin1Char('\n'), QLatin1Char(' '));
        if (!part.trimmed().isEmpty()) {
            parts.append(part.trimmed());
        }
    }
    return parts;
}

}  // namespace

QString debrief_file_name(const LessonSession& session) {
    QString trainee;
    // Letters and digits of any script are kept, with "-" and "."; the rest, blanks and slashes
    // among them, become "_". "Eva B/2" gives "Eva_B_2".
    for (const QChar c : session.trainee().trimmed()) {
        trainee += c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('.')
                       ? c
                       : QLatin1Char('_');
    }
    // No name of a hidden file, none that climbs a folder.
    while (trainee.startsWith(QLatin1Char('.'))) {
        // Runs after the replacement above, so "../x" has become ".._x" and ends as "_x". A name
        // of dots alone ends up empty and is left out below.
        trainee.remove(0, 1);
    }
    // The lesson file's name without its last ending, then the trainee if there is one, then the
    // day, joined by hyphens. The same trainee doing the same lesson twice in a day gets the same
    // name.
    QStringList parts{QFileInfo(QString::fromStdString(session.lesson().path)).completeBaseName()};
    if (!trainee.isEmpty()) {
        parts.append(trainee);
    }
    parts.append(session.started_at().toString(QStringLiteral("yyyy-MM-dd")));
    return parts.join(QLatin1Char('-')) + QStringLiteral(".pdf");
}

QString proposed_debrief_path(const LessonSession& session) {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The platform may name no documents folder, or one that does not exist; the home folder is
    // proposed then. Nothing is created here.
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        folder = QDir::homePath();
    }
    return QDir(folder).filePath(debrief_file_name(session));
}

QString write_debrief(const QString& path, const LessonSession& session, const PlantClock& clock,
                      const EventRecorder& events) {
    // Only the path is filled in here. The second marker stays open, and each return below fills
    // it with its own reason; an empty string is the answer for success.
    const QString failure = Debrief::tr("Cannot write the debrief %1: %2")
                                .arg(QString::fromStdString(quote_path(path.toStdString())));
    // Tested before anything is read from the session's lesson or run, which the rest of the
    // function relies on.
    if (!session.has_lesson()) {
        return failure.arg(Debrief::tr("no lesson was started"));
    }
    // Made in memory, then written whole: a full disk or a missing folder
    // leaves an earlier debrief as it was.
    QByteArray pdf;
    // The buffer writes into `pdf`, the writer into the buffer, and the painter through the
    // writer. They are declared in that order so that on an early return they are destroyed in
    // reverse, each before what it uses.
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    const lesson::Lesson& lesson = session.lesson();
    const lesson::LessonResult result = session.run().result();
    const std::uint64_t first = lesson.start_step();
    // A finished lesson is reported up to its end, but not past the clock: with an end at step 500
    // and the clock at 400, `last` is 400. A lesson still going is reported up to now. This one
    // value bounds the trends, the alarm figures and the events in the timeline.
    const std::uint64_t last =
        result.finished ? std::min(result.end_step, clock.step()) : clock.step();

    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    // The resolution, page size and margins are settled before the painter begins and before Pages
    // measures the page, since both work in these coordinates.
    writer.setResolution(kResolution);
    writer.setTitle(Debrief::tr("Debrief: %1").arg(isolated(shown_text(lesson.title))));
    writer.setCreator(QStringLiteral("Morvika"));
    QPainter painter;
    if (!painter.begin(&writer)) {
        return failure.arg(Debrief::tr("the PDF cannot be started"));
    }
    Pages pages(writer, painter);
    QFont body(QStringLiteral("DejaVu Sans"));
    body.setPointSizeF(10);
    // No ligatures, so that the text reads back (and copies) letter by letter.
    body.setStyleStrategy(QFont::PreferNoShaping);
    QFont small = body;
    small.setPointSizeF(8);
    QFont bold = body;
    bold.setBold(true);
    QFont heading = body;
    heading.setPointSizeF(13);
    heading.setBold(true);
    QFont title = heading;
    title.setPointSizeF(18);

    pages.line(shown_text(lesson.title), title);
    for (const QString& paragraph : paragraphs(shown_text(lesson.description))) {
        pages.line(paragraph, body);
        pages.gap(8);
    }
    pages.gap(12);
    // The name set apart, so that the date after it reads in its order
    // whatever the name's direction.
    pages.line(Debrief::tr("Trainee: %1    Date: %2")
                   .arg(isolated(session.trainee()),
                        session.started_at().toString(QStringLiteral("yyyy-MM-dd HH:mm"))),
               body);
    // Time limits are plant time: at x10 the trainee had a tenth of them.
    const QStringList speeds = session.speeds_used();
    // The decimal sign is replaced in the joined text, which leaves the commas between the speeds
    // alone.
    pages.line(speeds.isEmpty()
                   ? Debrief::tr("Speed: the plant did not run")
                   : Debrief::tr("Speeds used: %1")
                         .arg(QString(speeds.join(QStringLiteral(", ")))
                                  .replace(QLatin1Char('.'), QLocale().decimalPoint())),
               body);
    QString verdict;
    // Asked first, so an abandoned lesson is called that whatever the result says of its having
    // finished or passed.
    if (result.abandoned) {
        verdict = Debrief::tr("abandoned");
    } else if (!result.finished) {
        verdict = Debrief::tr("not ended yet");
    } else {
        verdict = result.passed ? Debrief::tr("PASSED") : Debrief::tr("FAILED");
    }
    // As many decimals as the verdict needs: 79.96 against 80 is not "80.0".
    const int decimals = lesson::score_decimals(result.score, lesson.pass_mark);
    pages.line(Debrief::tr("Score: %1 % (%2 of %3 points; pass mark %4 %): %5")
                   .arg(number(result.score, decimals), number(result.points), number(result.total),
                        number(lesson.pass_mark, decimals), verdict),
               bold);
    pages.line(Debrief::tr("Plant time %1 to %2").arg(plant_time(first), plant_time(last)), body);
    pages.gap(20);

    pages.line(Debrief::tr("Checks"), heading);
    const int indent = pages.width() / 30;
    // Results and checks belong together by position, so the two lists must keep the same order.
    // Both sizes are tested, and a shorter list ends the loop.
    for (std::size_t i = 0; i < result.checks.size() && i < lesson.checks.size(); ++i) {
        const lesson::LessonCheck& check = lesson.checks[i];
        const lesson::CheckResult& line = result.checks[i];
        // The points kept are the check's weight less its deduction: a weight of 10 with 2.5
        // deducted is written as 7.5 of 10.
        pages.line(Debrief::tr("%1: %2 of %3 points")
                       .arg(isolated(check_name(check)), number(line.weight - line.deduction),
                            number(line.weight)),
                   bold);
        pages.line(check_sentence(check, lesson, first, last), body, indent);
        pages.line(Debrief::tr("Measured: %1; deduction %2 points.")
                       .arg(check_figure_text(line.measured), number(line.deduction)),
                   body, indent);
        pages.gap(8);
    }
    pages.gap(12);

    pages.line(Debrief::tr("Trends"), heading);
    draw_legend(pages, small);
    pages.gap(12);
    bool any = false;
    for (const lesson::LessonCheck& check : lesson.checks) {
        // Band checks alone name a value to plot; the other kinds have been told in full under
        // Checks. Two bands on the same value get a chart each.
        if (check.kind == lesson::LessonCheck::Kind::band) {
            draw_trend(pages, check, clock.history(), events.markers(), first, last, small);
            any = true;
        }
    }
    if (!any) {
        pages.line(Debrief::tr("The lesson has no band checks."), body);
    }
    pages.gap(20);

    pages.line(Debrief::tr("Alarms"), heading);
    // Counted up to `last`, so that the figures cover the same stretch as the trends.
    const AlarmFigures figures = session.alarm_history().figures(last);
    pages.line(
        Debrief::tr("Raised: %1; per 10 minutes: %2; most in 10 minutes: %3; longest flood: %4 s")
            .arg(figures.raised)
            .arg(number(figures.per_10_minutes))
            .arg(figures.most_in_10_minutes)
            .arg(seconds(figures.longest_flood)),
        body);
    for (const AlarmWait& wait : figures.waits) {
        const QString tag = isolated(QString::fromStdString(wait.tag));
        // The optional step of acknowledgement is read only in the branch where it is set. The
        // wait is the difference of two steps, turned into seconds.
        pages.line(wait.acknowledged ? Debrief::tr("%1 raised at %2, acknowledged after %3 s")
                                           .arg(tag, plant_time(wait.raised),
                                                seconds(*wait.acknowledged - wait.raised))
                                     : Debrief::tr("%1 raised at %2, not acknowledged")
                                           .arg(tag, plant_time(wait.raised)),
                   small);
    }
    pages.gap(20);

    // The timeline: the run's events and the lesson's messages, by step, at
    // plant time only; the events in their own words, never a command's
    // text or a log line.
    pages.line(Debrief::tr("Timeline"), heading);
    struct Entry {
        std::uint64_t step;
        QString text;
    };
    std::vector<Entry> timeline;
    // The events listed since the lesson started, less those a backtrack undid.
    for (const RecordedEvent& event : events.events()) {
        // The wall clock is compared as well as the step, since an earlier run may have passed
        // through the same plant time and its events would fit the stretch. An event without words
        // has nothing to show and is skipped.
        if (event.undone || event.clock < session.started_at() || event.step < first ||
            event.step > last || event.text.isEmpty()) {
            continue;
        }
        QString text = event.text;
        // Only these two kinds say who caused them, since either the lesson or the instructor can;
        // an origin other than the lesson is put down to the instructor, as in mark_of.
        if (event.kind == EventKind::malfunction || event.kind == EventKind::repair) {
            text = event.origin == Origin::lesson ? Debrief::tr("%1 (by the lesson)").arg(text)
                                                  : Debrief::tr("%1 (by the instructor)").arg(text);
        }
        timeline.push_back({event.step, text});
    }
    for (const lesson::LessonNote& note : session.run().notes()) {
        if (note.kind == lesson::LessonAction::Kind::message) {
            timeline.push_back(
                {note.step, Debrief::tr("Message: %1").arg(isolated(shown_text(note.text)))});
        }
    }
    // A stable sort keeps entries of the same step in the order they were added: events as
    // recorded, then the lesson's messages.
    std::stable_sort(timeline.begin(), timeline.end(),
                     [](const Entry& a, const Entry& b) { return a.step < b.step; });
    for (const Entry& entry : timeline) {
        pages.line(Debrief::tr("%1  %2").arg(plant_time(entry.step), entry.text), small);
    }
    // Written after the sorted entries, so that it closes the timeline even when something else
    // happened at the same step.
    if (result.finished) {
        pages.line(Debrief::tr("%1  The lesson ended.").arg(plant_time(result.end_step)), small);
    }
    // Ending the painter is what completes the document in the buffer, so it must come before
    // `pdf` is read. Up to here nothing at `path` has been touched.
    if (!painter.end()) {
        return failure.arg(Debrief::tr("the PDF could not be finished"));
    }
    // Replaced through a temporary file; anything there that is not a
    // regular file (a named pipe, which would wait for a reader, a device)
    // is refused without being opened.
    const Status written =
        replace_file(QFile::encodeName(path).toStdString(),
                     std::string_view(pdf.constData(), static_cast<std::size_t>(pdf.size())));
    if (!written) {
        return failure.arg(problem_text(written));
    }
    return {};
}

}  // namespace ui
