#include "EventRecorder.h"

#include <algorithm>
#include <string>

#include "Command.h"
#include "ModelTexts.h"
#include "PlantClock.h"
#include "QtGraphics.h"

namespace Morvika {

EventRecorder::EventRecorder(PlantClock& clock, QObject* parent) : QObject(parent), clock_(clock) {
    connect(&clock_, &PlantClock::event_happened, this, &EventRecorder::record);
    connect(&clock_, &PlantClock::restored, this, &EventRecorder::plant_restored);
}

void EventRecorder::record(const PlantEvent& event) {
    // The log line as the file has it; a malfunction, which writes none, in
    // words; an alarm's change in its message; any other command without a
    // line in its text form.
    QString text = fran_cp1252(event.log_line.c_str());
    if (event.kind == EventKind::malfunction || event.kind == EventKind::repair) {
        text = describe_malfunction(event);
    } else if (event.log_line.empty()) {
        text = !event.command.empty() ? QString::fromStdString(event.command)
                                      : alarm_message_text(event.message);
    }
    const RecordedEvent recorded{event.kind, event.step, QDateTime::currentDateTime(),
                                 QString::fromStdString(event.target), text};
    events_.push_back(recorded);
    markers_.push_back(recorded);
    emit event_added(recorded);
    emit markers_changed();
}

QString EventRecorder::describe_malfunction(const PlantEvent& event) const {
    const Result<Command> command = parse_command(event.command);
    if (!command) {
        return QString::fromStdString(event.command);
    }
    const QString target = QString::fromStdString(command->target);
    QString kind;
    if (command->fault) {
        kind = fault_kind_text(*command->fault);
        if (command->action == Action::fail && fault_has_value(*command->fault)) {
            kind += QLatin1Char(' ') + QString::number(command->value, 'g', 6);
        }
    }
    if (command->action == Action::fail) {
        return tr("Malfunction: %1 %2").arg(target, kind);
    }
    if (command->target == "all") {
        return tr("Repaired: every malfunction");
    }
    return kind.isEmpty() ? tr("Repaired: %1").arg(target)
                          : tr("Repaired: %1 %2").arg(target, kind);
}

void EventRecorder::plant_restored(bool new_run) {
    // A command given at the restored step came after the state now restored.
    const std::uint64_t now = clock_.step();
    std::erase_if(markers_, [&](const RecordedEvent& e) { return new_run || e.step >= now; });
    emit markers_changed();
}

}  // namespace Morvika
