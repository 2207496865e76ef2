// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/TraineeWatch.h"

#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "base/FileWrite.h"
#include "classroom/ClassActions.h"
#include "classroom/ClassServer.h"
#include "model/Alarm.h"
#include "model/Malfunction.h"
#include "model/Snapshot.h"
#include "ui/ClassGrid.h"
#include "ui/LessonSession.h"
#include "ui/ModelTexts.h"
#include "ui/PlantClock.h"
#include "ui/PlantPicture.h"

namespace ui {

namespace {

QString priority_word(AlarmPriority priority) {
    switch (priority) {
        case AlarmPriority::high:
            return TraineeWatch::tr("high");
        case AlarmPriority::medium:
            return TraineeWatch::tr("medium");
        case AlarmPriority::low:
            break;
    }
    return TraineeWatch::tr("low");
}

// A normal alarm gets a row in refresh() only while it is shelved, hence the word for that state.
QString state_word(AlarmState state) {
    switch (state) {
        case AlarmState::active:
            return TraineeWatch::tr("unacknowledged");
        case AlarmState::acknowledged:
            return TraineeWatch::tr("acknowledged");
        case AlarmState::returned:
            return TraineeWatch::tr("returned, unacknowledged");
        case AlarmState::normal:
            break;
    }
    return TraineeWatch::tr("shelved");
}

// Values have at most six significant digits, written as the user's locale writes them:
// 0.123456789 becomes 0.123457 where the decimal sign is a point. A kind without a value is its
// text alone.
QString fault_words(FaultKind kind, double value) {
    return fault_has_value(kind) ? QStringLiteral("%1 %2").arg(fault_kind_text(kind),
                                                               QLocale().toString(value, 'g', 6))
                                 : fault_kind_text(kind);
}

// The side list's least width beside the plant.
constexpr int kListWidth = 220;
// Between the plant and the list.
constexpr int kGap = 6;

// The trainee's plant, pixel for pixel as the picture's image has it, or
// scaled down smoothly to the view's size (the view's owner keeps its
// proportions).
class PlantView final : public QWidget {
  public:
    PlantView(PlantPicture& plant, QWidget* parent) : QWidget(parent), plant_(plant) {
        // Every pixel is the image's: what lies behind is not painted
        // first, at each of the plant's steps.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    // The picture changed in `drawn`.
    void changed(const QRegion& drawn) {
        // At full size the picture's pixels are the view's own, so the changed region can be used
        // as it is. Scaled down, one changed pixel spreads over its neighbours, so the whole view
        // is repainted. The scaled copy is only dropped here; several changes before the next
        // paint then cost one scaling, not several.
        if (size() == PlantPicture::size()) {
            update(drawn);
        } else {
            scaled_ = QImage();
            update();
        }
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        if (size() == PlantPicture::size()) {
            painter.drawImage(0, 0, plant_.image());
            return;
        }
        // Also true after a resize, and for the null image left by changed(), whose size is 0 by
        // 0. Scaling to exactly size(), without keeping proportions, matters: a result rounded to
        // another size would fail this test and be scaled again at every paint.
        if (scaled_.size() != size()) {
            scaled_ =
                plant_.image().scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
        painter.drawImage(0, 0, scaled_);
    }

  private:
    // Not owned: the picture belongs to the TraineeWatch, which also brings it up to date before
    // it calls changed().
    PlantPicture& plant_;
    QImage scaled_;  // of the picture as last painted; null: to be made
};

// The plant and the list beside it: the plant as large as the height and
// the list's least width let it be, in its proportions and never above
// its full size; the list takes the rest of the width.
class PlantAndList final : public QWidget {
  public:
    PlantAndList(PlantView* plant, QWidget* list, QWidget* parent)
        : QWidget(parent), plant_(plant), list_(list) {
        plant_->setParent(this);
        list_->setParent(this);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }

    QSize sizeHint() const override {
        const QSize full = PlantPicture::size();
        return {full.width() + kGap + std::max(kListWidth, list_->sizeHint().width()),
                full.height()};
    }
    QSize minimumSizeHint() const override {
        const QSize full = PlantPicture::size();
        return {full.width() / 4 + kGap + kListWidth, full.height() / 4};
    }

  protected:
    void resizeEvent(QResizeEvent*) override {
        // If the picture were 800 by 600, a widget of 1026 by 450 would leave 800 by 450 for the
        // plant, which becomes 600 by 450; the list then starts at 606 and is 420 wide.
        // boundedTo() stops the growth at full size, and the lower bound of 1 keeps the width
        // positive when the widget is narrower than the list and the gap.
        const QSize plant = PlantPicture::size()
                                .scaled(QSize(std::max(1, width() - kGap - kListWidth), height()),
                                        Qt::KeepAspectRatio)
                                .boundedTo(PlantPicture::size());
        plant_->setGeometry(0, 0, plant.width(), plant.height());
        const int list_x = plant.width() + kGap;
        list_->setGeometry(list_x, 0, width() - list_x, height());
    }

  private:
    PlantView* plant_;
    QWidget* list_;
};

}  // namespace

// Defined here, where PlantPicture is a complete type, as the unique_ptr that holds it needs for
// deleting it.
TraineeWatch::~TraineeWatch() = default;

const QImage& TraineeWatch::picture() {
    return plant_->image();
}

TraineeWatch::TraineeWatch(QWidget* parent)
    : QWidget(parent), plant_(std::make_unique<PlantPicture>()) {
    setObjectName(QStringLiteral("traineeWatch"));
    // save_snapshot() asks for its path through this function. The dialog returns an empty string
    // when cancelled, and any replacement has to do the same.
    save_file = [](QWidget* owner, const QString& name) {
        return QFileDialog::getSaveFileName(owner, tr("Save the trainee's plant"), name,
                                            tr("Morvika snapshots (*.morvika);;All files (*)"));
    };
    title_ = new QLabel(this);
    title_->setObjectName(QStringLiteral("watchTitle"));
    // The title is the trainee's name as cell_text() gives it; without this a QLabel would guess
    // the format and could take a name with tags in it for markup.
    title_->setTextFormat(Qt::PlainText);
    QFont bold = title_->font();
    bold.setBold(true);
    title_->setFont(bold);
    own_window_ = new QPushButton(tr("Own window"), this);
    own_window_->setObjectName(QStringLiteral("watchOwnWindow"));
    own_window_->setToolTip(tr("Show this trainee's plant full size in a window of its own"));
    state_ = new QLabel(this);
    state_->setObjectName(QStringLiteral("watchState"));
    state_->setTextFormat(Qt::PlainText);
    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("watchList"));
    list_->setHeaderLabels({tr("What"), tr("State")});
    list_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    problem_ = new QLabel(this);
    problem_->setObjectName(QStringLiteral("watchProblem"));
    problem_->setWordWrap(true);
    problem_->setTextFormat(Qt::PlainText);
    problem_->setStyleSheet(QStringLiteral("QLabel { color: #a00000; }"));
    auto* repair = new QPushButton(tr("Repair all"), this);
    repair->setObjectName(QStringLiteral("watchRepairAll"));
    repair->setToolTip(tr("End every malfunction of this trainee's plant"));
    auto* save = new QPushButton(tr("Save snapshot\u2026"), this);
    save->setObjectName(QStringLiteral("watchSaveSnapshot"));
    save->setToolTip(tr("Save this trainee's plant to a file, to load in the instructor window"));
    points_ = new QComboBox(this);
    points_->setObjectName(QStringLiteral("watchBacktrack"));
    points_->setToolTip(tr("The trainee's plant as it stood every 30 s of plant time"));
    auto* back = new QPushButton(tr("Go back"), this);
    back->setObjectName(QStringLiteral("watchGoBack"));
    back->setToolTip(tr("Take this trainee's plant back to the point chosen; it is then frozen"));
    // In two rows, the name and the plant's state, then the actions,
    // which leave the plant the height of a laptop's screen.
    auto* title_row = new QHBoxLayout;
    title_row->addWidget(title_);
    title_row->addWidget(state_, 1);
    title_row->addWidget(own_window_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(points_, 1);
    buttons->addWidget(back);
    buttons->addSpacing(12);
    buttons->addWidget(repair);
    buttons->addWidget(save);
    // The plant full size where there is room, else scaled down to fit;
    // the list beside it.
    auto* view = new PlantView(*plant_, this);
    view->setObjectName(QStringLiteral("watchPlant"));
    // Kept for refresh(), which casts it back to PlantView to pass on the changed region; nothing
    // but a PlantView may be stored here.
    plant_view_ = view;
    auto* middle = new PlantAndList(view, list_, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(title_row);
    layout->addWidget(middle, 1);
    layout->addWidget(problem_);
    layout->addLayout(buttons);
    connect(repair, &QPushButton::clicked, this, &TraineeWatch::repair_all);
    connect(save, &QPushButton::clicked, this, &TraineeWatch::save_snapshot);
    connect(own_window_, &QPushButton::clicked, this, [this] {
        // Looked up at the click, since the trainee may have left after the last refresh.
        if (server_ != nullptr && server_->trainee(token_) != nullptr) {
            emit own_window_asked(token_);
        }
    });
    connect(back, &QPushButton::clicked, this, [this] {
        // The index is -1 while the list is empty. What is passed on is the step stored with the
        // entry, not its position: the list is newest first, the runner's points are oldest first.
        if (points_->currentIndex() >= 0) {
            go_back_to(points_->currentData().toULongLong());
        }
    });
}

void TraineeWatch::show_own_window_button(bool shown) {
    own_window_->setVisible(shown);
}

void TraineeWatch::watch(classroom::ClassServer* server, const QString& token) {
    server_ = server;
    token_ = token;
    plant_->forget();
    shown_.clear();
    // A value that no newest point gives, so show_points() fills the list afresh for the new
    // trainee, even if both trainees' newest points are at the same step.
    newest_point_ = ~std::uint64_t{0};
    problem_->clear();
    refresh();
}

// Brings the whole view up to date from the trainee, who is looked up by token each time because
// they may leave between two calls. The picture, the points and the state line come first; the
// list comes last, since the method returns early when its rows are the same as before.
void TraineeWatch::refresh() {
    const classroom::Trainee* trainee = server_ != nullptr ? server_->trainee(token_) : nullptr;
    if (trainee == nullptr) {
        title_->clear();
        state_->clear();
        list_->clear();
        // Emptied together with the list: shown_ stands for what the list holds, and if it kept
        // the old rows, the same rows coming back would be taken for already shown.
        shown_.clear();
        points_->clear();
        return;
    }
    // A hidden view does no drawing and builds no rows. The test comes after the one for a missing
    // trainee, so that a view is cleared even while hidden.
    if (!isVisible()) {
        return;
    }
    // follow() answers the region that differs from what the picture held; when it is empty, no
    // repaint is asked for.
    if (const QRegion drawn = plant_->follow(trainee->picture()); !drawn.isEmpty()) {
        static_cast<PlantView*>(plant_view_)->changed(drawn);
    }
    show_points();
    const CellText cell = cell_text(*trainee);
    title_->setText(cell.name);
    state_->setText(tr("Plant time %1 (step %2), %3, %4")
                        .arg(cell.time)
                        .arg(trainee->runner().step())
                        .arg(cell.state, cell.speed));

    // What the list shows, as rows of (section, what, state).
    QList<QStringList> rows;
    const AlarmSet& alarms = trainee->runner().alarms();
    // Definitions and statuses are matched by index. An alarm is left out only if it is both
    // normal and not shelved (shelved_until is 0); for a shelved one, the word "shelved" takes the
    // place of its state.
    for (std::size_t i = 0; i < alarms.definitions().size(); ++i) {
        const AlarmStatus& status = alarms.statuses()[i];
        if (status.state == AlarmState::normal && status.shelved_until == 0) {
            continue;
        }
        const AlarmDefinition& definition = alarms.definitions()[i];
        rows.append({tr("Alarms"),
                     QStringLiteral("%1 (%2)").arg(QString::fromStdString(definition.tag),
                                                   priority_word(definition.priority)),
                     status.shelved_until != 0 ? tr("shelved") : state_word(status.state)});
    }
    for (const Fault& fault : active_faults(trainee->runner().circuit())) {
        rows.append({tr("Malfunctions"), QString::fromStdString(fault.target),
                     fault_words(fault.kind, fault.value)});
    }
    // Malfunctions still to come, each with the plant time at which it is due. They use the same
    // section name as the active ones and follow them directly, so both end up under one heading.
    for (const Command& command : trainee->runner().pending()) {
        if (command.action == Action::fail && command.fault) {
            rows.append({tr("Malfunctions"), QString::fromStdString(command.target),
                         tr("%1 at %2")
                             .arg(fault_words(*command.fault, command.value),
                                  plant_time_text(command.step))});
        }
    }
    if (const lesson::LessonRun* run = trainee->lesson_run()) {
        const lesson::LessonResult result = run->result();
        // Result and lesson are matched by index, and the loop stops at the shorter of the two. A
        // trainee with a lesson run is taken to have a lesson as well: lesson() is not tested for
        // null.
        for (std::size_t i = 0; i < result.checks.size() && i < trainee->lesson()->checks.size();
             ++i) {
            const lesson::CheckResult& check = result.checks[i];
            // The points left, out of the check's weight: a weight of 10 with 2.5 deducted reads
            // "7.5 of 10.0".
            rows.append({tr("Lesson"), check_name(trainee->lesson()->checks[i]),
                         tr("%1 of %2")
                             .arg(QLocale().toString(check.weight - check.deduction, 'f', 1),
                                  QLocale().toString(check.weight, 'f', 1))});
        }
    }
    // All rows as one string, with tabs between the cells and a newline after each row, to compare
    // with those last shown. Rebuilding the tree only when it differs keeps the user's selection,
    // scroll position and folded sections from being lost at each refresh.
    QString shown;
    for (const QStringList& row : rows) {
        shown += row.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    if (shown == shown_) {
        return;
    }
    shown_ = shown;
    list_->clear();
    QTreeWidgetItem* section = nullptr;
    for (const QStringList& row : rows) {
        // A heading is made whenever the section name changes from one row to the next: two alarms
        // followed by a malfunction give two headings. Rows of one section therefore have to stay
        // together in `rows`, or its heading would appear twice.
        if (section == nullptr || section->text(0) != row[0]) {
            section = new QTreeWidgetItem(list_, {row[0]});
            // Works only on an item that is already in a tree, as this one is from its
            // constructor.
            section->setExpanded(true);
        }
        // A long name may be cut short in its column: its whole text is
        // the tooltip.
        auto* item = new QTreeWidgetItem(section, {row[1], row[2]});
        item->setToolTip(0, row[1]);
        item->setToolTip(1, row[2]);
    }
}

// Call only with a server and a trainee known to be there, as refresh() does after its own test;
// neither is checked here.
void TraineeWatch::show_points() {
    const classroom::Trainee* trainee = server_->trainee(token_);
    const auto& points = trainee->runner().backtrack_points();
    const std::uint64_t newest = points.empty() ? 0 : points.back().step + 1;
    // The newest point alone is not enough: refresh() empties the list without touching
    // newest_point_, and older points may go while the newest stays. Comparing the counts catches
    // both. The list is otherwise left alone, so that it does not change under a user who is
    // choosing.
    if (newest == newest_point_ && static_cast<std::size_t>(points_->count()) == points.size()) {
        return;
    }
    newest_point_ = newest;
    // Read before clear(), which loses it. With 600 chosen among 900, 600 and 300, a new point at
    // 1200 moves the choice from entry 1 to entry 2, still at 600. If the chosen point is no
    // longer there, the newest is selected.
    const std::uint64_t chosen = points_->currentData().toULongLong();
    points_->clear();
    // Newest first, as the instructor window lists its own.
    for (auto point = points.rbegin(); point != points.rend(); ++point) {
        points_->addItem(plant_time_text(point->step), QVariant::fromValue(point->step));
    }
    const int again = points_->findData(QVariant::fromValue(chosen));
    points_->setCurrentIndex(again >= 0 ? again : 0);
}

// Finds the point by its step, because positions shift as points come and go between the choice
// and this call. Returns the problem shown, which is empty on success, and an empty text too when
// there is no trainee and nothing was done.
QString TraineeWatch::go_back_to(std::uint64_t step) {
    classroom::Trainee* trainee = server_ != nullptr ? server_->trainee(token_) : nullptr;
    if (trainee == nullptr) {
        return {};
    }
    const auto& points = trainee->runner().backtrack_points();
    // Starts one past the end, and stays there if no point has that step. With points at 300, 600
    // and 900, step 600 gives index 1, and step 450 gives 3, which backtrack_one() gets as it is.
    std::size_t index = points.size();
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (points[i].step == step) {
            index = i;
        }
    }
    const Status back = classroom::backtrack_one(*server_, token_, index);
    problem_->setText(
        back ? QString()
             : tr("The plant did not go back: %1").arg(QString::fromStdString(back.message())));
    refresh();
    return problem_->text();
}

void TraineeWatch::repair_all() {
    if (server_ == nullptr || server_->trainee(token_) == nullptr) {
        return;
    }
    // One command for the target "all", rather than one for each fault. Its step is 0 and the last
    // argument below is true, the same flag that TraineeControl::give() sets for a command whose
    // step is not after the plant's.
    const Command repair{0, Action::repair, "all", 0.0, {}};
    const Status given = classroom::give_group(*server_, {token_}, repair, true);
    problem_->setText(given ? QString() : QString::fromStdString(given.message()));
    refresh();
}

// Writes the plant as it stands at this call. Returns the problem shown: empty when the file was
// written, and also when there is no trainee, in which case nothing is written.
QString TraineeWatch::save_snapshot_to(const QString& path) {
    const classroom::Trainee* trainee = server_ != nullptr ? server_->trainee(token_) : nullptr;
    if (trainee == nullptr) {
        return {};
    }
    const Status written = replace_file(QFile::encodeName(path).toStdString(),
                                        snapshot::to_text(trainee->runner().capture()));
    problem_->setText(
        written
            ? QString()
            : tr("The snapshot was not saved: %1").arg(QString::fromStdString(written.message())));
    return problem_->text();
}

void TraineeWatch::save_snapshot() {
    const classroom::Trainee* trainee = server_ != nullptr ? server_->trainee(token_) : nullptr;
    if (trainee == nullptr) {
        return;
    }
    // The trainee is used only to suggest the name. The server may go on while the dialog is open
    // and the trainee may leave, so save_snapshot_to() looks them up again instead of being handed
    // this pointer.
    const QString path = save_file(this, trainee->file_stem() + QStringLiteral(".morvika"));
    if (!path.isEmpty()) {
        save_snapshot_to(path);
    }
}

}  // namespace ui
