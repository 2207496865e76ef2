// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/ModelTexts.h"

#include <QCoreApplication>
#include <QLocale>

#include "lesson/LessonRun.h"
#include "model/PlantTime.h"

namespace ui {

namespace {

// Every message of default_alarms(), in its order.
constexpr const char* kAlarmMessages[] = {
    QT_TRANSLATE_NOOP("Alarm", "Cooling flow through VX1 low"),
    QT_TRANSLATE_NOOP("Alarm", "P1 commanded to run but gives no flow"),
    QT_TRANSLATE_NOOP("Alarm", "Pressure after P1 (N3) high"),
    QT_TRANSLATE_NOOP("Alarm", "Pressure drop across VX1 high"),
    QT_TRANSLATE_NOOP("Alarm", "F1 dirty and no backflush under way"),
    QT_TRANSLATE_NOOP("Alarm", "F1 dirty: backflush due"),
    QT_TRANSLATE_NOOP("Alarm", "V1 does not follow its command"),
    QT_TRANSLATE_NOOP("Alarm", "V1 passes flow while closed"),
    QT_TRANSLATE_NOOP("Alarm", "V2 does not follow its command"),
    QT_TRANSLATE_NOOP("Alarm", "V2 passes flow while closed"),
    QT_TRANSLATE_NOOP("Alarm", "V3 does not follow its command"),
    QT_TRANSLATE_NOOP("Alarm", "V3 passes flow while closed"),
    QT_TRANSLATE_NOOP("Alarm", "V4 does not follow its command"),
    QT_TRANSLATE_NOOP("Alarm", "V4 passes flow while closed"),
    QT_TRANSLATE_NOOP("Alarm", "V5 does not follow its command"),
    QT_TRANSLATE_NOOP("Alarm", "V5 passes flow while closed"),
};

// Every cause and action of default_alarms(), the valves' once for all five:
// listed here only for the catalogue, as alarm_text() looks them up.
[[maybe_unused]] constexpr const char* kAlarmResponses[] = {
    QT_TRANSLATE_NOOP("Alarm",
                      "The valve's opening stays away from its last command: it may be stuck or "
                      "slow (a fault). The command may be yours or come from the filter's "
                      "automatic backflush, which opens and closes V2, V4 and V5 by itself."),
    QT_TRANSLATE_NOOP("Alarm",
                      "Compare the valve's opening (vpos) with what it should be and command it "
                      "again. If it still does not move, tell the instructor, and lead the water "
                      "another way if there is one."),
    QT_TRANSLATE_NOOP("Alarm",
                      "The valve is closed but water still flows through it: it leaks (a fault) or "
                      "does not close fully."),
    QT_TRANSLATE_NOOP("Alarm",
                      "Check that the valve's opening (vpos) is 0. If water still passes, tell the "
                      "instructor; if the flow must stop, close another valve on the same line."),
    QT_TRANSLATE_NOOP(
        "Alarm",
        "Too little cooling water reaches the heat exchanger VX1: a valve on the main line (V1, V2 "
        "or V3) is closed or closing, the pump runs slowly, or the filter F1 is dirty."),
    QT_TRANSLATE_NOOP("Alarm",
                      "Check that V1 and V3 are open, and V2 unless the filter is backflushing (V4 "
                      "then carries the flow). If the filter's cleanliness is low, let its "
                      "backflush run or backflush it by hand."),
    QT_TRANSLATE_NOOP(
        "Alarm",
        "The pump has been started but moves almost no water: it has tripped (stopped by a fault), "
        "or the line through it is closed (V1, or V2 and V4 both)."),
    QT_TRANSLATE_NOOP("Alarm",
                      "Look at the pump's speed: if it is 0, the pump has stopped; tell the "
                      "instructor. Otherwise open the closed valve of the main line."),
    QT_TRANSLATE_NOOP("Alarm",
                      "The water after the pump has nowhere to go: a valve after the pump is "
                      "closed (V3, or V2 while V4 is closed too)."),
    QT_TRANSLATE_NOOP(
        "Alarm",
        "Open the valve that closes the line, or stop the pump until the line is open again."),
    QT_TRANSLATE_NOOP("Alarm",
                      "The pressure falls across the heat exchanger VX1 more than it should: the "
                      "line after VX1 is being closed or switched over (as at the start of a "
                      "backflush), or more water than usual is pushed through it."),
    QT_TRANSLATE_NOOP(
        "Alarm",
        "Wait a few seconds: a switch-over passes by itself. If the alarm stays, check the valves "
        "after VX1 (V2, V4 and V3) and open one that was closed by mistake."),
    QT_TRANSLATE_NOOP("Alarm",
                      "The filter is very dirty (cleanliness below 0.18) and its automatic "
                      "backflush has not started: the automatic backflush may be out of order."),
    QT_TRANSLATE_NOOP("Alarm",
                      "Backflush the filter by hand: open V4 and V5, then close V2. Once its "
                      "cleanliness is back near 1, open V2 and close V4 and V5."),
    QT_TRANSLATE_NOOP(
        "Alarm",
        "The filter's cleanliness is below 0.5: the water running through the filter slowly "
        "dirties it. This is normal; the warning \"Rensa\" blinks at the same time."),
    QT_TRANSLATE_NOOP(
        "Alarm",
        "Nothing yet: below 0.2 the filter backflushes itself (V4 and V5 open and V2 closes for "
        "about half a minute). Acknowledge the alarm and watch that the backflush starts."),
};

// Every name fault_kind_name() gives, in the order of FaultKind.
constexpr const char* kFaultKindNames[] = {
    QT_TRANSLATE_NOOP("Malfunction", "stuck"),       QT_TRANSLATE_NOOP("Malfunction", "leak"),
    QT_TRANSLATE_NOOP("Malfunction", "slow"),        QT_TRANSLATE_NOOP("Malfunction", "trip"),
    QT_TRANSLATE_NOOP("Malfunction", "worn"),        QT_TRANSLATE_NOOP("Malfunction", "fouling"),
    QT_TRANSLATE_NOOP("Malfunction", "nobackflush"), QT_TRANSLATE_NOOP("Malfunction", "frozen"),
    QT_TRANSLATE_NOOP("Malfunction", "bias"),
};

// Every pattern event_patterns() gives, in its order.
constexpr const char* kEventPatterns[] = {
    QT_TRANSLATE_NOOP("PlantEvent", "%1 opened"),
    QT_TRANSLATE_NOOP("PlantEvent", "%1 closed"),
    QT_TRANSLATE_NOOP("PlantEvent", "%1 started"),
    QT_TRANSLATE_NOOP("PlantEvent", "%1 stopped"),
    QT_TRANSLATE_NOOP("PlantEvent", "%1 travel time set to %2"),
    QT_TRANSLATE_NOOP("PlantEvent", "Backflush: %1 opened"),
    QT_TRANSLATE_NOOP("PlantEvent", "Backflush: %1 closed"),
    QT_TRANSLATE_NOOP("PlantEvent", "Malfunction: %1 %2"),
    QT_TRANSLATE_NOOP("PlantEvent", "Malfunction: %1 %2 %3"),
    QT_TRANSLATE_NOOP("PlantEvent", "Repaired: every malfunction"),
    QT_TRANSLATE_NOOP("PlantEvent", "Repaired: %1"),
    QT_TRANSLATE_NOOP("PlantEvent", "Repaired: %1 %2"),
    QT_TRANSLATE_NOOP("PlantEvent", "Alarm %1 raised: %2"),
    QT_TRANSLATE_NOOP("PlantEvent", "Alarm %1 cleared: %2"),
    QT_TRANSLATE_NOOP("PlantEvent", "Alarm %1 acknowledged: %2"),
    QT_TRANSLATE_NOOP("PlantEvent", "Alarm %1 shelved for %2 s: %3"),
    QT_TRANSLATE_NOOP("PlantEvent", "Alarm %1 unshelved: %2"),
    QT_TRANSLATE_NOOP("PlantEvent", "All alarms acknowledged (%1)"),
};

QString argument_text(const EventArgument& argument) {
    switch (argument.kind) {
        case EventArgument::Kind::name:
            return QString::fromStdString(argument.text);
        case EventArgument::Kind::alarm_message:
            return alarm_text(argument.text);
        case EventArgument::Kind::fault_kind:
            return QCoreApplication::translate("Malfunction", argument.text.c_str());
        case EventArgument::Kind::number:
            return QLocale().toString(argument.number, 'g', QLocale::FloatingPointShortest);
        case EventArgument::Kind::count:
            return QLocale().toString(static_cast<qulonglong>(argument.number));
    }
    return {};
}

}  // namespace

QString alarm_text(const std::string& text) {
    return QCoreApplication::translate("Alarm", text.c_str());
}

QString check_figure_text(const lesson::CheckFigure& f) {
    // Each text is written out in its call, so that the catalogue's tools
    // find it under its context.
    const auto seconds = [](double s) { return QLocale().toString(s, 'f', 1); };
    const auto time = [](std::uint64_t step) {
        return QString::fromStdString(plant_time_text(step));
    };
    using Kind = lesson::LessonCheck::Kind;
    QString window;
    if (f.from) {
        window += QCoreApplication::translate("CheckFigure", " from %1").arg(time(*f.from));
    }
    if (f.until) {
        window += QCoreApplication::translate("CheckFigure", " until %1").arg(time(*f.until));
    }
    switch (f.kind) {
        case Kind::band:
            return QCoreApplication::translate("CheckFigure", "%1 s outside")
                       .arg(seconds(f.seconds)) +
                   window;
        case Kind::action: {
            QString text = QCoreApplication::translate("CheckFigure", "not done") + window;
            if (f.done) {
                text = f.late_after
                           ? QCoreApplication::translate("CheckFigure", "done at %1, after %2")
                                 .arg(time(*f.done), time(*f.late_after))
                           : QCoreApplication::translate("CheckFigure", "done at %1")
                                 .arg(time(*f.done));
            }
            if (!f.came_first.empty()) {
                text += QCoreApplication::translate("CheckFigure", ", %1 came first at %2")
                            .arg(QString::fromStdString(f.came_first), time(f.came_first_at));
            }
            return text;
        }
        case Kind::end:
            if (f.at_end) {
                return f.holds
                           ? QCoreApplication::translate("CheckFigure", "holds at the end")
                           : QCoreApplication::translate("CheckFigure", "does not hold at the end");
            }
            return f.holds ? QCoreApplication::translate("CheckFigure", "holds now")
                           : QCoreApplication::translate("CheckFigure", "does not hold now");
        case Kind::acknowledged: {
            if (f.never_raised) {
                return QCoreApplication::translate("CheckFigure", "never raised");
            }
            QString text = QCoreApplication::translate("CheckFigure", "%1 of %2 in time")
                               .arg(QLocale().toString(static_cast<qulonglong>(f.in_time)),
                                    QLocale().toString(static_cast<qulonglong>(f.judged)));
            text += f.any_acknowledged
                        ? QCoreApplication::translate("CheckFigure", ", longest %1 s")
                              .arg(seconds(f.seconds))
                        : QCoreApplication::translate("CheckFigure", ", none acknowledged");
            if (f.waiting) {
                text += QCoreApplication::translate("CheckFigure", ", one waiting");
            }
            return text;
        }
    }
    return {};
}

QString fault_kind_text(FaultKind kind) {
    const std::string name(fault_kind_name(kind));
    return QCoreApplication::translate("Malfunction", name.c_str());
}

QString words_text(const EventWords& words) {
    const QString pattern = QCoreApplication::translate("PlantEvent", words.pattern);
    // Filled in one pass, so that an argument holding "%2" (a lesson's own
    // alarm message may) is not filled in turn.
    QString text;
    text.reserve(pattern.size());
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == QLatin1Char('%') && i + 1 < pattern.size() && pattern[i + 1] >= QLatin1Char('1') &&
            pattern[i + 1] <= QLatin1Char('9')) {
            const auto index = static_cast<std::size_t>(pattern[i + 1].unicode() - '1');
            if (index < words.arguments.size()) {
                text += argument_text(words.arguments[index]);
            }
            ++i;
            continue;
        }
        text += c;
    }
    return text;
}

QString entry_text(const PlantEvent& event) {
    return words_text(entry_words(event));
}

std::span<const char* const> listed_event_patterns() {
    return kEventPatterns;
}

std::span<const char* const> listed_alarm_messages() {
    return kAlarmMessages;
}

std::span<const char* const> listed_fault_kind_names() {
    return kFaultKindNames;
}

}  // namespace ui
