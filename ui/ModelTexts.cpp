// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/ModelTexts.h"

#include <QCoreApplication>
#include <QLocale>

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
            return alarm_message_text(argument.text);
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

QString alarm_message_text(const std::string& message) {
    return QCoreApplication::translate("Alarm", message.c_str());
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
