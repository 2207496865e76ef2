// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/Debrief.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QTextOption>
#include <algorithm>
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
#include "ui/PlainText.h"
#include "ui/PlantClock.h"

namespace ui {

namespace {

class Debrief {
    Q_DECLARE_TR_FUNCTIONS(ui::Debrief)
};

// Dots per inch of the page's coordinates.
constexpr int kResolution = 150;

// A lesson's plant time, exact to the step as the lesson file writes it.
QString plant_time(std::uint64_t step) {
    return QString::fromStdString(::plant_time_text(step));
}

QString number(double value) {
    return QString::number(value, 'f', 1);
}

// The page being written: a cursor down it, a new page when one is full.
class Pages {
  public:
    Pages(QPdfWriter& writer, QPainter& painter)
        : writer_(writer),
          painter_(painter),
          width_(writer.pageLayout().paintRectPixels(kResolution).width()),
          height_(writer.pageLayout().paintRectPixels(kResolution).height()) {}

    int width() const { return width_; }
    QPainter& painter() { return painter_; }

    // Room for `height` more, on a new page if this one has not.
    int take(int height) {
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
    // page.
    void line(const QString& text, const QFont& font) {
        painter_.setFont(font);
        QTextOption wrap;
        wrap.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        const QRectF box = painter_.boundingRect(QRectF(0, 0, width_, 100000), text, wrap);
        const int height = static_cast<int>(std::ceil(box.height()));
        const int top = take(height + QFontMetrics(font, painter_.device()).leading());
        painter_.setPen(Qt::black);
        painter_.drawText(QRectF(0, top, width_, height), text, wrap);
    }
    void gap(int height) { take(height); }

  private:
    QPdfWriter& writer_;
    QPainter& painter_;
    int width_;
    int height_;
    int y_ = 0;
};

QColor marker_colour(EventKind kind) {
    if (kind == EventKind::malfunction || kind == EventKind::repair) {
        return QColor(200, 30, 30);
    }
    if (kind == EventKind::alarm_raised) {
        return QColor(230, 140, 0);
    }
    return QColor(120, 120, 120);
}

// The trend of the value of `check` from `first` to `last`, its band shaded
// and the events marked.
void draw_trend(Pages& pages, const lesson::LessonCheck& check, const PlantHistory& history,
                const std::deque<EventMarker>& events, std::uint64_t first, std::uint64_t last,
                const QFont& font) {
    const PlantValue& value = plant_values()[check.value];
    pages.line(
        Debrief::tr("%1: %2").arg(
            isolated(QString::fromStdString(check.name)),
            QString::fromLatin1(value.name.data(), static_cast<qsizetype>(value.name.size()))),
        font);
    const int height = pages.width() / 4;
    const int top = pages.take(height);
    pages.gap(height / 8);
    QPainter& p = pages.painter();
    const QRect box(0, top, pages.width(), height);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(box);
    if (value.column == kNoColumn || last <= first) {
        return;
    }
    const auto column = static_cast<std::size_t>(value.column);
    double low = std::numeric_limits<double>::infinity();
    double high = -low;
    for (std::size_t i = history.first_from(first); i < history.size(); ++i) {
        const double v = history.row_at(i)[column];
        low = std::min(low, v);
        high = std::max(high, v);
    }
    if (check.min) {
        low = std::min(low, *check.min);
        high = std::max(high, *check.min);
    }
    if (check.max) {
        low = std::min(low, *check.max);
        high = std::max(high, *check.max);
    }
    if (!(low <= high)) {
        return;  // no rows
    }
    const double margin = high > low ? (high - low) * 0.1 : 1.0;
    low -= margin;
    high += margin;
    const auto x_of = [&](std::uint64_t step) {
        return box.left() +
               static_cast<double>(step - first) / static_cast<double>(last - first) * box.width();
    };
    const auto y_of = [&](double v) {
        return box.bottom() - (v - low) / (high - low) * box.height();
    };
    // The band.
    const double band_top = y_of(check.max.value_or(high));
    const double band_bottom = y_of(check.min.value_or(low));
    p.fillRect(QRectF(box.left() + 1, band_top, box.width() - 2, band_bottom - band_top),
               kBandShade);
    // The events.
    for (const EventMarker& event : events) {
        if (event.step >= first && event.step <= last && event.kind != EventKind::backflush &&
            event.kind != EventKind::alarm_cleared) {
            p.setPen(QPen(marker_colour(event.kind), 2, Qt::DashLine));
            p.drawLine(QPointF(x_of(event.step), box.top()),
                       QPointF(x_of(event.step), box.bottom()));
        }
    }
    // The value.
    QPainterPath path;
    bool started = false;
    for (std::size_t i = history.first_from(first); i < history.size(); ++i) {
        if (history.step_at(i) > last) {
            break;
        }
        const QPointF point(x_of(history.step_at(i)), y_of(history.row_at(i)[column]));
        if (started) {
            path.lineTo(point);
        } else {
            path.moveTo(point);
            started = true;
        }
    }
    p.setPen(QPen(QColor(20, 60, 160), 2));
    p.drawPath(path);
    // The scale.
    p.setPen(Qt::black);
    p.setFont(font);
    p.drawText(QRectF(box.left() + 4, box.top() + 2, box.width(), height / 5.0),
               QString::number(high, 'g', 4));
    p.drawText(QRectF(box.left() + 4, box.bottom() - height / 5.0, box.width(), height / 5.0),
               Qt::AlignBottom, QString::number(low, 'g', 4));
    p.drawText(QRectF(box.left(), box.bottom() - height / 5.0, box.width() - 4, height / 5.0),
               Qt::AlignBottom | Qt::AlignRight,
               plant_time(first) + QStringLiteral(" \u2013 ") + plant_time(last));
}

}  // namespace

QString write_debrief(const QString& path, const LessonSession& session, const PlantClock& clock,
                      const EventRecorder& events) {
    const QString failure = Debrief::tr("Cannot write the debrief %1: %2")
                                .arg(QString::fromStdString(quote_path(path.toStdString())));
    if (!session.has_lesson()) {
        return failure.arg(Debrief::tr("no lesson was started"));
    }
    // Made in memory, then written whole: a full disk or a missing folder
    // leaves an earlier debrief as it was.
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    const lesson::Lesson& lesson = session.lesson();
    const lesson::LessonResult result = session.run().result();
    const std::uint64_t first = lesson.start_step();
    const std::uint64_t last =
        result.finished ? std::min(result.end_step, clock.step()) : clock.step();

    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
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
    QFont heading = body;
    heading.setPointSizeF(13);
    heading.setBold(true);
    QFont title = heading;
    title.setPointSizeF(18);

    pages.line(shown_text(lesson.title), title);
    // The name set apart, so that the date after it reads in its order
    // whatever the name's direction.
    pages.line(Debrief::tr("Trainee: %1    Date: %2")
                   .arg(isolated(session.trainee()),
                        session.started_at().toString(QStringLiteral("yyyy-MM-dd HH:mm"))),
               body);
    // Time limits are plant time: at x10 the trainee had a tenth of them.
    const QStringList speeds = session.speeds_used();
    pages.line(speeds.isEmpty()
                   ? Debrief::tr("Speed: the plant did not run")
                   : Debrief::tr("Speeds used: %1").arg(speeds.join(QStringLiteral(", "))),
               body);
    QString verdict;
    if (result.abandoned) {
        verdict = Debrief::tr("abandoned");
    } else if (!result.finished) {
        verdict = Debrief::tr("not ended yet");
    } else {
        verdict = result.passed ? Debrief::tr("PASSED") : Debrief::tr("FAILED");
    }
    // As many decimals as the verdict needs: 79.96 against 80 is not "80.0".
    const int decimals = lesson::score_decimals(result.score, lesson.pass_mark);
    pages.line(
        Debrief::tr("Score: %1 % (%2 of %3 points; pass mark %4 %): %5")
            .arg(QString::number(result.score, 'f', decimals), number(result.points),
                 number(result.total), QString::number(lesson.pass_mark, 'f', decimals), verdict),
        body);
    pages.line(Debrief::tr("Plant time %1 to %2").arg(plant_time(first), plant_time(last)), body);
    pages.gap(20);

    pages.line(Debrief::tr("Checks"), heading);
    for (const lesson::CheckResult& check : result.checks) {
        pages.line(Debrief::tr("%1 (%2 points): %3; deduction %4")
                       .arg(isolated(QString::fromStdString(check.name)), number(check.weight),
                            QString::fromStdString(check.figure), number(check.deduction)),
                   body);
    }
    pages.gap(20);

    pages.line(Debrief::tr("Trends"), heading);
    pages.line(
        Debrief::tr("Bands shaded green; marks: malfunctions and repairs red, alarms orange, "
                    "commands grey."),
        small);
    bool any = false;
    for (const lesson::LessonCheck& check : lesson.checks) {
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
    const AlarmFigures figures = session.alarm_history().figures(last);
    pages.line(
        Debrief::tr("Raised: %1; per 10 minutes: %2; most in 10 minutes: %3; longest flood: %4 s")
            .arg(figures.raised)
            .arg(number(figures.per_10_minutes))
            .arg(figures.most_in_10_minutes)
            .arg(number(static_cast<double>(figures.longest_flood) /
                        static_cast<double>(kStepsPerSecond))),
        body);
    for (const AlarmWait& wait : figures.waits) {
        const QString tag = isolated(QString::fromStdString(wait.tag));
        pages.line(wait.acknowledged
                       ? Debrief::tr("%1 raised at %2, acknowledged after %3 s")
                             .arg(tag, plant_time(wait.raised),
                                  number(static_cast<double>(*wait.acknowledged - wait.raised) /
                                         static_cast<double>(kStepsPerSecond)))
                       : Debrief::tr("%1 raised at %2, not acknowledged")
                             .arg(tag, plant_time(wait.raised)),
                   small);
    }
    pages.gap(20);

    // The timeline: the run's events and the lesson's messages, by step.
    pages.line(Debrief::tr("Timeline"), heading);
    struct Entry {
        std::uint64_t step;
        QString text;
    };
    std::vector<Entry> timeline;
    // The events listed since the lesson started, less those a backtrack undid.
    for (const RecordedEvent& event : events.events()) {
        if (!event.undone && event.clock >= session.started_at() && event.step >= first &&
            event.step <= last && !event.text.isEmpty()) {
            timeline.push_back({event.step, event.text});
        }
    }
    for (const lesson::LessonNote& note : session.run().notes()) {
        if (note.kind == lesson::LessonAction::Kind::message) {
            timeline.push_back(
                {note.step, Debrief::tr("Message: %1").arg(isolated(shown_text(note.text)))});
        }
    }
    std::stable_sort(timeline.begin(), timeline.end(),
                     [](const Entry& a, const Entry& b) { return a.step < b.step; });
    for (const Entry& entry : timeline) {
        pages.line(Debrief::tr("%1  %2").arg(plant_time(entry.step), entry.text), small);
    }
    if (result.finished) {
        pages.line(Debrief::tr("%1  The lesson ended.").arg(plant_time(result.end_step)), small);
    }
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
        return failure.arg(QString::fromStdString(written.message()));
    }
    return {};
}

}  // namespace ui
