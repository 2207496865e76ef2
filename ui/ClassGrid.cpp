// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/ClassGrid.h"

#include <QLocale>
#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <iterator>

#include "classroom/ClassServer.h"
#include "classroom/Trainee.h"
#include "lesson/PlantPace.h"
#include "model/Alarm.h"
#include "ui/PlantClock.h"
#include "ui/PlantPicture.h"

namespace ui {

namespace {

// Presents a class's trainees as a list model and paints them as cells. ClassGridModel holds
// pointers got from the server: roster_changed leads to follow_roster(), which turns the
// difference into inserted rows, a removed row or a reset, and ticked leads to refresh(), which
// has the view paint again. The delegate then asks the model for the trainee and the miniature,
// and takes its words from cell_text(). The words are worked out anew at each painting, while the
// miniatures are kept by trainee token and dropped when the trainee leaves the roster.
QString speed_text(int index) {
    // The label is "×N": the number in the user's way of writing it.
    const QString label = QString::fromUtf8(lesson::kSpeeds[static_cast<std::size_t>(index)].label);
    return label.left(1) + QLocale().toString(label.mid(1).toDouble());
}

// The colours of the priorities, high first, as the trainee's panel has them.
const QColor kPriorityColours[3] = {QColor(0xc0, 0x00, 0x00), QColor(0xe0, 0x80, 0x00),
                                    QColor(0xc0, 0xa0, 0x00)};

}  // namespace

// Reads the trainee as it stands at the call and keeps nothing. paint() and the tool tip both use
// it, so they word a state alike.
CellText cell_text(const classroom::Trainee& trainee) {
    CellText cell;
    cell.name = trainee.name();
    cell.connected = trainee.connected();
    cell.ended = trainee.ended();
    // The first case that fits wins, so the order is a ranking. A trainee who has left after the
    // end reads "away", although cell.ended is still true; a freeze by the instructor hides one by
    // the lesson.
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
        // A returned alarm still waits for its acknowledgement although its condition has cleared,
        // so it counts here.
        if (state == AlarmState::active || state == AlarmState::returned) {
            ++cell.alarms[static_cast<int>(alarms.definitions()[i].priority)];
        }
    }
    // Without a lesson the score stays empty, and paint() then leaves out the third line.
    if (const lesson::LessonRun* run = trainee.lesson_run()) {
        const lesson::LessonResult result = run->result();
        const QString score =
            ClassGridModel::tr("%1 %").arg(QLocale().toString(result.score, 'f', 1));
        cell.passed = result.passed;
        // Until the lesson is finished the bare score is shown, whatever result.passed says. A
        // score of 87.5 reads "87.5 %" on the way and "Passed, 87.5 %" or "Failed, 87.5 %" at the
        // end.
        cell.score = !result.finished ? score
                     : result.passed  ? ClassGridModel::tr("Passed, %1").arg(score)
                                      : ClassGridModel::tr("Failed, %1").arg(score);
    }
    return cell;
}

ClassGridModel::ClassGridModel(QObject* parent) : QAbstractListModel(parent) {
    // miniature() measures ages on this timer, and elapsed() has no meaning before start().
    clock_.start();
}

// Defined here because the header only declares PlantPicture, and destroying scratch_ needs the
// whole type.
ClassGridModel::~ClassGridModel() = default;

QImage ClassGridModel::miniature(int row, QSize size) const {
    const classroom::Trainee* shown = trainee(row);
    if (shown == nullptr || size.isEmpty()) {
        return {};
    }
    // A token not seen before gets an empty entry. Its null image does not have the wanted size,
    // so the first call draws at once, without waiting for kMiniatureMs.
    Miniature& kept = miniatures_[shown->token()];
    const std::uint64_t version = shown->picture().version();
    const qint64 now = clock_.elapsed();
    // The comparison is with the fitted size, as the picture keeps its proportions: 200 by 100
    // fitted into 58 by 58 is 58 by 29. Comparing with `size` itself would find a mismatch again
    // and again and defeat the limit on redrawing.
    const bool resized =
        kept.image.size() != PlantPicture::size().scaled(size, Qt::KeepAspectRatio);
    // With an image drawn at 5000 ms, a new version seen at 5400 ms still gets the old image; the
    // first call from 6000 ms on draws the new one.
    const bool due = kept.version != version && now - kept.drawn_at >= kMiniatureMs;
    if (resized || due) {
        if (scratch_ == nullptr) {
            scratch_ = std::make_unique<PlantPicture>();
        }
        kept.image = miniature_of(*scratch_, shown->picture(), size);
        kept.version = version;
        kept.drawn_at = now;
        ++miniatures_drawn_;
    }
    return kept.image;
}

void ClassGridModel::set_server(classroom::ClassServer* server) {
    if (server_ != nullptr) {
        // Uses the old server, so it must still exist at this point. Without it, the old server's
        // signals would go on reaching this model.
        server_->disconnect(this);
    }
    server_ = server;
    if (server_ != nullptr) {
        connect(server_, &classroom::ClassServer::roster_changed, this,
                &ClassGridModel::follow_roster);
        connect(server_, &classroom::ClassServer::ticked, this, &ClassGridModel::refresh);
    }
    // Brings the rows in line at once, so that the view does not keep trainees of the server just
    // left. A null server gives an empty list.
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
    // The miniatures of trainees removed go with them.
    for (auto kept = miniatures_.begin(); kept != miniatures_.end();) {
        const bool stays = std::any_of(now.begin(), now.end(), [&kept](const auto* trainee) {
            return trainee->token() == kept.key();
        });
        kept = stays ? std::next(kept) : miniatures_.erase(kept);
    }
    // A trainee joined at the end, or one was removed: rows inserted or
    // removed keep the selection of the others.
    if (now.size() > trainees_.size() &&
        std::equal(trainees_.begin(), trainees_.end(), now.begin())) {
        // Going from A, B to A, B, C announces rows 2 to 2. The list may change only between the
        // begin and end calls, because the view relies on rowCount() matching what it was told.
        beginInsertRows({}, static_cast<int>(trainees_.size()), static_cast<int>(now.size()) - 1);
        trainees_ = std::move(now);
        endInsertRows();
        return;
    }
    // One fewer: the loop finds the first place where the lists differ, and the rest must match
    // when shifted by one. From A, B, C to A, C, gone is 1 and C is compared with C. If the last
    // one left, both remainders are empty and count as equal.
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
    // Any other change, such as several trainees at once, is a reset, which costs the view its
    // selection.
    beginResetModel();
    trainees_ = std::move(now);
    endResetModel();
}

void ClassGridModel::refresh() {
    if (!trainees_.empty()) {
        // An empty list has no index(0) to name, hence the test above.
        emit dataChanged(index(0), index(static_cast<int>(trainees_.size()) - 1));
    }
}

int ClassGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(trainees_.size());
}

const classroom::Trainee* ClassGridModel::trainee(int row) const {
    // An invalid index has row -1 and so gives null; data(), miniature() and paint() rely on this
    // test for their rows.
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

QSize ClassCellDelegate::miniature_place(QSize cell) {
    // The frame is 2 pixels in, the place 4 more above and below.
    return {kMiniatureWidth, cell.height() - 12};
}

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
    // The view paints its cells with the same painter, so pen, brush and font must be put back by
    // the restore() at the end.
    painter->save();
    const QRect frame = option.rect.adjusted(2, 2, -2, -2);
    const bool selected = (option.state & QStyle::State_Selected) != 0;
    const QPalette& palette = option.palette;
    painter->setPen(selected ? QPen(palette.highlight().color(), 2) : QPen(palette.mid().color()));
    painter->setBrush(cell.connected ? palette.base() : palette.window());
    painter->drawRect(frame);

    // The live miniature, from the recording of the plant's drawing the
    // trainee page is sent, in the middle of its place at the right; in the
    // screen's own pixels, however many a point has.
    const QSize place_size = miniature_place(option.rect.size());
    const QRect place(frame.right() - kMiniatureWidth - 3, frame.top() + 4, place_size.width(),
                      place_size.height());
    const qreal ratio = painter->device() != nullptr ? painter->device()->devicePixelRatioF() : 1.0;
    // Asked for in device pixels: at a ratio of 2 the 58 points of width become 116 pixels. The
    // ratio set below brings the image back to 58 points when drawn.
    QImage miniature = model_.miniature(
        index.row(), QSize(qRound(place.width() * ratio), qRound(place.height() * ratio)));
    if (!miniature.isNull()) {
        // This QImage is a copy that shares its pixels until changed, so the ratio set here does
        // not reach the model's kept image.
        miniature.setDevicePixelRatio(ratio);
        const QSizeF shown = miniature.deviceIndependentSize();
        const QRectF at(place.left() + (place.width() - shown.width()) / 2.0,
                        place.top() + (place.height() - shown.height()) / 2.0, shown.width(),
                        shown.height());
        painter->drawImage(at, miniature);
        painter->setPen(QPen(palette.mid().color(), 1));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(at.adjusted(-0.5, -0.5, 0.5, 0.5));
    }

    const QRect text = frame.adjusted(6, 3, -(kMiniatureWidth + 10), -3);
    const QFontMetrics metrics(option.font);
    const int line = metrics.height();
    QFont bold = option.font;
    bold.setBold(true);

    // The unacknowledged alarms at the first line's right: a count in each
    // priority's colour, high first; none, no chip.
    int right = text.right();
    // Runs from low to high because the chips are placed from the right edge leftwards, which
    // leaves high leftmost. `right` moves along and afterwards marks where the name has to end.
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
    // The name gets what the chips left free. It is shortened with the bold font's metrics, since
    // it is drawn in bold; the plain ones would measure it too narrow.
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
        // The verdict's colours wait until the trainee has ended; before that cell.passed is not
        // looked at.
        painter->setPen(!cell.ended   ? palette.text().color()
                        : cell.passed ? QColor(0x10, 0x80, 0x30)
                                      : QColor(0xb0, 0x00, 0x00));
        painter->setFont(cell.ended ? bold : option.font);
        painter->drawText(score, Qt::AlignLeft | Qt::AlignVCenter, cell.score);
    }
    painter->restore();
}

}  // namespace ui
