// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/ClassGrid.h"

#include <QLocale>
#include <QPainter>
#include <algorithm>

#include "classroom/ClassServer.h"
#include "classroom/Trainee.h"
#include "lesson/PlantPace.h"
#include "model/Alarm.h"
#include "ui/PlantClock.h"

namespace ui {

namespace {

QString speed_text(int index) {
    // The label is "×N": the number in the user's way of writing it.
    const QString label = QString::fromUtf8(lesson::kSpeeds[static_cast<std::size_t>(index)].label);
    return label.left(1) + QLocale().toString(label.mid(1).toDouble());
}

// The colours of the priorities, high first, as the trainee's panel has them.
const QColor kPriorityColours[3] = {QColor(0xc0, 0x00, 0x00), QColor(0xe0, 0x80, 0x00),
                                    QColor(0xc0, 0xa0, 0x00)};

}  // namespace

CellText cell_text(const classroom::Trainee& trainee) {
    CellText cell;
    cell.name = trainee.name();
    cell.connected = trainee.connected();
    cell.ended = trainee.ended();
    if (!trainee.connected()) {
        cell.state = ClassGridModel::tr("away");
    } else if (trainee.ended()) {
        cell.state = ClassGridModel::tr("ended");
    } else if (trainee.frozen()) {
        cell.state = ClassGridModel::tr("frozen by you");
    } else if (trainee.in_briefing()) {
        cell.state = ClassGridModel::tr("reading the task");
    } else if (trainee.held()) {
        cell.state = ClassGridModel::tr("frozen by the lesson");
    } else {
        cell.state = ClassGridModel::tr("running");
    }
    cell.time = plant_time_text(trainee.runner().step());
    cell.speed = speed_text(trainee.speed_index());
    const AlarmSet& alarms = trainee.runner().alarms();
    for (std::size_t i = 0; i < alarms.definitions().size(); ++i) {
        const AlarmState state = alarms.statuses()[i].state;
        if (state == AlarmState::active || state == AlarmState::returned) {
            ++cell.alarms[static_cast<int>(alarms.definitions()[i].priority)];
        }
    }
    if (const lesson::LessonRun* run = trainee.lesson_run()) {
        const lesson::LessonResult result = run->result();
        const QString score =
            ClassGridModel::tr("%1 %").arg(QLocale().toString(result.score, 'f', 1));
        cell.passed = result.passed;
        cell.score = !result.finished ? score
                     : result.passed  ? ClassGridModel::tr("Passed, %1").arg(score)
                                      : ClassGridModel::tr("Failed, %1").arg(score);
    }
    return cell;
}

ClassGridModel::ClassGridModel(QObject* parent) : QAbstractListModel(parent) {}

void ClassGridModel::set_server(classroom::ClassServer* server) {
    if (server_ != nullptr) {
        server_->disconnect(this);
    }
    server_ = server;
    if (server_ != nullptr) {
        connect(server_, &classroom::ClassServer::roster_changed, this,
                &ClassGridModel::follow_roster);
        connect(server_, &classroom::ClassServer::ticked, this, &ClassGridModel::refresh);
    }
    follow_roster();
}

void ClassGridModel::follow_roster() {
    std::vector<const classroom::Trainee*> now;
    if (server_ != nullptr) {
        now = server_->trainees();
    }
    if (now == trainees_) {
        // Someone came or went: the same cells, another state.
        refresh();
        return;
    }
    // A trainee joined at the end, or one was removed: rows inserted or
    // removed keep the selection of the others.
    if (now.size() > trainees_.size() &&
        std::equal(trainees_.begin(), trainees_.end(), now.begin())) {
        beginInsertRows({}, static_cast<int>(trainees_.size()), static_cast<int>(now.size()) - 1);
        trainees_ = std::move(now);
        endInsertRows();
        return;
    }
    if (now.size() + 1 == trainees_.size()) {
        std::size_t gone = 0;
        while (gone < now.size() && now[gone] == trainees_[gone]) {
            ++gone;
        }
        if (std::equal(now.begin() + static_cast<std::ptrdiff_t>(gone), now.end(),
                       trainees_.begin() + static_cast<std::ptrdiff_t>(gone) + 1)) {
            beginRemoveRows({}, static_cast<int>(gone), static_cast<int>(gone));
            trainees_ = std::move(now);
            endRemoveRows();
            return;
        }
    }
    beginResetModel();
    trainees_ = std::move(now);
    endResetModel();
}

void ClassGridModel::refresh() {
    if (!trainees_.empty()) {
        emit dataChanged(index(0), index(static_cast<int>(trainees_.size()) - 1));
    }
}

int ClassGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(trainees_.size());
}

const classroom::Trainee* ClassGridModel::trainee(int row) const {
    return row >= 0 && static_cast<std::size_t>(row) < trainees_.size()
               ? trainees_[static_cast<std::size_t>(row)]
               : nullptr;
}

QVariant ClassGridModel::data(const QModelIndex& index, int role) const {
    const classroom::Trainee* shown = trainee(index.row());
    if (shown == nullptr) {
        return {};
    }
    switch (role) {
        case Qt::DisplayRole:
            return shown->name();
        case Qt::ToolTipRole: {
            const CellText cell = cell_text(*shown);
            return tr("%1: %2, plant time %3 at %4")
                .arg(cell.name, cell.state, cell.time, cell.speed);
        }
        case kTokenRole:
            return shown->token();
        default:
            return {};
    }
}

ClassCellDelegate::ClassCellDelegate(const ClassGridModel& model, QObject* parent)
    : QStyledItemDelegate(parent), model_(model) {}

QSize ClassCellDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    // Three lines of text and the frame.
    return {kWidth, 3 * QFontMetrics(option.font).height() + 12};
}

void ClassCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    const classroom::Trainee* trainee = model_.trainee(index.row());
    if (trainee == nullptr) {
        return;
    }
    const CellText cell = cell_text(*trainee);
    painter->save();
    const QRect frame = option.rect.adjusted(2, 2, -2, -2);
    const bool selected = (option.state & QStyle::State_Selected) != 0;
    const QPalette& palette = option.palette;
    painter->setPen(selected ? QPen(palette.highlight().color(), 2) : QPen(palette.mid().color()));
    painter->setBrush(cell.connected ? palette.base() : palette.window());
    painter->drawRect(frame);

    // The live miniature's place: drawn from the trainee page's recording
    // of the plant's drawing, which this cell does not have yet.
    const QRect miniature(frame.right() - kMiniatureWidth - 3, frame.top() + 4, kMiniatureWidth,
                          frame.height() - 8);
    painter->setPen(QPen(palette.mid().color(), 1, Qt::DashLine));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(miniature);

    const QRect text = frame.adjusted(6, 3, -(kMiniatureWidth + 10), -3);
    const QFontMetrics metrics(option.font);
    const int line = metrics.height();
    QFont bold = option.font;
    bold.setBold(true);

    // The unacknowledged alarms at the first line's right: a count in each
    // priority's colour, high first; none, no chip.
    int right = text.right();
    for (int priority = 2; priority >= 0; --priority) {
        if (cell.alarms[priority] == 0) {
            continue;
        }
        const QString count = QString::number(cell.alarms[priority]);
        const int width = metrics.horizontalAdvance(count) + 8;
        const QRect chip(right - width + 1, text.top() + 1, width, line - 2);
        painter->setPen(Qt::NoPen);
        painter->setBrush(kPriorityColours[priority]);
        painter->drawRoundedRect(chip, 3, 3);
        painter->setPen(Qt::white);
        painter->drawText(chip, Qt::AlignCenter, count);
        right -= width + 3;
    }

    // The name, with a dot: green when connected, grey when away.
    painter->setPen(Qt::NoPen);
    painter->setBrush(cell.connected ? QColor(0x20, 0xa0, 0x40) : QColor(0x90, 0x90, 0x90));
    const int dot = metrics.ascent() * 2 / 3;
    painter->drawEllipse(QRect(text.left(), text.top() + (line - dot) / 2, dot, dot));
    painter->setFont(bold);
    painter->setPen(palette.text().color());
    const QRect name_rect(text.left() + dot + 4, text.top(), right - text.left() - dot - 6, line);
    painter->drawText(name_rect, Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(bold).elidedText(cell.name, Qt::ElideRight, name_rect.width()));
    painter->setFont(option.font);

    const QRect second(text.left(), text.top() + line, text.width(), line);
    painter->setPen(cell.connected ? palette.text().color() : palette.mid().color());
    painter->drawText(
        second, Qt::AlignLeft | Qt::AlignVCenter,
        metrics.elidedText(QStringLiteral("%1  %2  %3").arg(cell.time, cell.speed, cell.state),
                           Qt::ElideRight, second.width()));

    if (!cell.score.isEmpty()) {
        const QRect score(text.left(), text.top() + 2 * line, text.width(), line);
        painter->setPen(!cell.ended   ? palette.text().color()
                        : cell.passed ? QColor(0x10, 0x80, 0x30)
                                      : QColor(0xb0, 0x00, 0x00));
        painter->setFont(cell.ended ? bold : option.font);
        painter->drawText(score, Qt::AlignLeft | Qt::AlignVCenter, cell.score);
    }
    painter->restore();
}

}  // namespace ui
