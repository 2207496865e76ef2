// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ModelTexts.h"

#include <QCoreApplication>

namespace Morvika {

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

}  // namespace

QString alarm_message_text(const std::string& message) {
    return QCoreApplication::translate("Alarm", message.c_str());
}

QString fault_kind_text(FaultKind kind) {
    const std::string name(fault_kind_name(kind));
    return QCoreApplication::translate("Malfunction", name.c_str());
}

std::span<const char* const> listed_alarm_messages() {
    return kAlarmMessages;
}

std::span<const char* const> listed_fault_kind_names() {
    return kFaultKindNames;
}

}  // namespace Morvika
