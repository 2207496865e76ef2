// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/AlarmPanel.h"

#include <array>

#include <QApplication>
#include <QBrush>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QRegion>
#include <QScreen>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "lesson/Lesson.h"
#include "lesson/LessonRun.h"
#include "ui/LessonSession.h"
#include "ui/LineTable.h"
#include "ui/ModelTexts.h"
#include "ui/PlainText.h"
#include "ui/PlantClock.h"
#include "ui/TextLabel.h"

namespace ui {

namespace {

// The columns of an unacknowledged row that are bold; all but the priority,
// which keeps its colour, blink too.
constexpr std::array kBlinkingColumns = {AlarmPanel::time_column, AlarmPanel::tag_column,
                                         AlarmPanel::message_column, AlarmPanel::state_column};
// Kept on the tag cell alone, for its whole row: true while the alarm is unacknowledged. refresh()
// writes it; the delegate, blink() and follow_blinking() read it, so they need not look at the
// alarms themselves.
constexpr int kTagRole = Qt::UserRole;

// Shape and word as well as colour: a colour-blind trainee tells the
// priorities apart, and the schematic's red nodes do not read as alarms.
QString priority_text(AlarmPriority priority) {
    switch (priority) {
        case AlarmPriority::high:
            return AlarmPanel::tr("\u25B2 High");
        case AlarmPriority::medium:
            return AlarmPanel::tr("\u25C6 Medium");
        case AlarmPriority::low:
            return AlarmPanel::tr("\u25CF Low");
    }
    return {};
}

QColor priority_colour(AlarmPriority priority) {
    switch (priority) {
        case AlarmPriority::high:
            return QColor(0xd0, 0x30, 0x30);
        case AlarmPriority::medium:
            return QColor(0xf0, 0xa0, 0x20);
        case AlarmPriority::low:
            return QColor(0xe8, 0xe0, 0x60);
    }
    return {};
}

QString state_text(AlarmState state) {
    switch (state) {
        case AlarmState::active:
            return AlarmPanel::tr("Unacknowledged");
        case AlarmState::acknowledged:
            return AlarmPanel::tr("Acknowledged");
        case AlarmState::returned:
            return AlarmPanel::tr("Returned, unacknowledged");
        // Such an alarm gets no row, since refresh() leaves it out, so it needs no word here.
        case AlarmState::normal:
            break;
    }
    return {};
}

// An alarm that has returned by itself still counts until the trainee acknowledges it, so its row
// goes on blinking.
bool unacknowledged(AlarmState state) {
    return state == AlarmState::active || state == AlarmState::returned;
}

// Paints an unacknowledged row's blinking columns white on dark while the
// blink is on. The rows keep no blink state of their own, so a blink is one
// repaint of the list rather than a change to every row.
class BlinkDelegate : public QStyledItemDelegate {
  public:
    // `on` is the panel's blink phase; it outlives the delegate.
    BlinkDelegate(const bool& on, QObject* parent) : QStyledItemDelegate(parent), on_(on) {}

  protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        // The base class fills the option from the item, its own background and text colour
        // included. It has to run first, or it would overwrite the blink colours set below.
        QStyledItemDelegate::initStyleOption(option, index);
        // The flag is looked up in the row's tag cell whichever cell is being painted, as the
        // other cells do not carry it.
        if (on_ && index.column() != AlarmPanel::priority_column &&
            index.siblingAtColumn(AlarmPanel::tag_column).data(kTagRole).toBool()) {
            option->backgroundBrush = QBrush(QColor(0x30, 0x30, 0x30));
            option->palette.setBrush(QPalette::Text, QBrush(Qt::white));
        }
    }

  private:
    // A reference, not a copy: each paint reads the phase as it is then, so blink() need only flip
    // the panel's flag and ask for a repaint.
    const bool& on_;
};

// An alarm's text as the trainee reads it: the lesson's own form in the
// trainee's language where the lesson gives one for this very text, else
// the catalogue's translation of the English.
QString shown_alarm_text(const std::string& english, const lesson::Text* lesson_text) {
    const std::string language = desktop_language();
    if (lesson_text != nullptr && lesson_text->english() == english && lesson_text->has(language)) {
        return QString::fromStdString(lesson_text->in(language));
    }
    return alarm_text(english);
}

// Points as the trainee reads them: to the tenth, without a needless ".0".
QString points_text(double points) {
    // Rounded first, because the shortest form would otherwise print every digit: 7.25 becomes
    // 72.5, then 73, and is shown as 7.3, while 3.0 is shown as 3. The decimal sign is the
    // locale's.
    return QLocale().toString(std::round(points * 10.0) / 10.0, 'g',
                              QLocale::FloatingPointShortest);
}

}  // namespace

AlarmPanel::AlarmPanel(PlantClock& clock, QWidget* parent)
    : QWidget(parent, Qt::Window), clock_(clock) {
    setObjectName(QStringLiteral("alarmPanel"));
    setWindowTitle(tr("Morvika \u2013 Alarms"));
    setAttribute(Qt::WA_ShowWithoutActivating);

    lesson_box_ = new QWidget(this);
    lesson_box_->setObjectName(QStringLiteral("briefingBox"));
    lesson_title_ = new TextLabel(TextLabel::Fit::wrap, lesson_box_);
    lesson_title_->setObjectName(QStringLiteral("briefingTitle"));
    QFont title_font = lesson_title_->font();
    title_font.setBold(true);
    title_font.setPointSizeF(title_font.pointSizeF() * 1.2);
    lesson_title_->setFont(title_font);
    lesson_text_ = new TextLabel(TextLabel::Fit::wrap, lesson_box_);
    lesson_text_->setObjectName(QStringLiteral("briefingText"));
    plant_time_ = new QLabel(lesson_box_);
    plant_time_->setObjectName(QStringLiteral("plantTime"));
    start_ = new QPushButton(tr("Start"), lesson_box_);
    start_->setObjectName(QStringLiteral("startLesson"));
    start_->setToolTip(tr("Run the plant and begin the lesson"));
    // A click on the button leaves the keyboard focus where it was.
    start_->setFocusPolicy(Qt::NoFocus);
    connect(start_, &QPushButton::clicked, this, [this] { clock_.set_running(true); });
    auto* clock_row = new QHBoxLayout;
    clock_row->addWidget(plant_time_);
    clock_row->addStretch();
    clock_row->addWidget(start_);
    auto* lesson_layout = new QVBoxLayout(lesson_box_);
    lesson_layout->setContentsMargins(0, 0, 0, 0);
    lesson_layout->addWidget(lesson_title_);
    lesson_layout->addWidget(lesson_text_);
    lesson_layout->addLayout(clock_row);
    lesson_box_->hide();

    // The column count comes from the last enumerator, 4 + 1 = 5. A new column must therefore be
    // placed before state_column, and given a header text below.
    list_ = new QTableWidget(0, state_column + 1, this);
    list_->setObjectName(QStringLiteral("alarmList"));
    set_up_line_table(*list_);
    // The view does not take ownership of a delegate, so the list is made its parent and deletes
    // it.
    list_->setItemDelegate(new BlinkDelegate(blink_on_, list_));
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setHorizontalHeaderLabels(
        {tr("Priority"), tr("Time"), tr("Tag"), tr("Message"), tr("State")});
    // The message takes whatever width the other columns leave, which is why refresh() never fits
    // this column to its contents.
    list_->horizontalHeader()->setSectionResizeMode(message_column, QHeaderView::Stretch);

    ack_ = new QPushButton(tr("Acknowledge (Space)"), this);
    ack_->setObjectName(QStringLiteral("acknowledge"));
    ack_all_ = new QPushButton(tr("Acknowledge all (Ctrl+Space)"), this);
    ack_all_->setObjectName(QStringLiteral("acknowledgeAll"));
    shelve_ = new QPushButton(tr("Shelve 10 min (Ctrl+H)"), this);
    shelve_->setObjectName(QStringLiteral("shelve"));
    for (QPushButton* b : {ack_, ack_all_, shelve_}) {
        // No button can hold the focus, so after a click the arrow keys still move through the
        // list, and Space acknowledges instead of pressing the button last used.
        b->setFocusPolicy(Qt::NoFocus);
    }
    connect(ack_, &QPushButton::clicked, this, &AlarmPanel::acknowledge_selected);
    connect(ack_all_, &QPushButton::clicked, this, &AlarmPanel::acknowledge_all);
    connect(shelve_, &QPushButton::clicked, this, &AlarmPanel::shelve_selected);
    // Ties a key to the same handler as its button. With the window context the keys work wherever
    // the focus is within the panel, but not while another window is active.
    const auto key = [this](QKeySequence sequence, void (AlarmPanel::*handler)()) {
        auto* shortcut = new QShortcut(sequence, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, handler);
    };
    key(QKeySequence(Qt::Key_Space), &AlarmPanel::acknowledge_selected);
    key(QKeySequence(Qt::CTRL | Qt::Key_Space), &AlarmPanel::acknowledge_all);
    key(QKeySequence(Qt::CTRL | Qt::Key_H), &AlarmPanel::shelve_selected);

    cause_ = new TextLabel(TextLabel::Fit::wrap, this);
    cause_->setObjectName(QStringLiteral("alarmCause"));
    cause_->hide();
    action_ = new TextLabel(TextLabel::Fit::wrap, this);
    action_->setObjectName(QStringLiteral("alarmAction"));
    action_->hide();
    // Covers both the trainee's own moves in the list and a row chosen by refresh().
    connect(list_, &QTableWidget::currentCellChanged, this, &AlarmPanel::show_response);

    lesson_ = new TextLabel(TextLabel::Fit::wrap, this);
    lesson_->setObjectName(QStringLiteral("lessonMessages"));
    QFont bold = lesson_->font();
    bold.setBold(true);
    lesson_->setFont(bold);
    lesson_->hide();
    earlier_lesson_ = new TextLabel(TextLabel::Fit::wrap, this);
    earlier_lesson_->setObjectName(QStringLiteral("earlierLessonMessages"));
    earlier_lesson_->hide();

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ack_);
    buttons->addWidget(ack_all_);
    buttons->addWidget(shelve_);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lesson_box_);
    // Only the list has a stretch factor, so extra height goes to the rows rather than to the
    // texts below.
    layout->addWidget(list_, 1);
    layout->addLayout(buttons);
    layout->addWidget(cause_);
    layout->addWidget(action_);
    layout->addWidget(lesson_);
    layout->addWidget(earlier_lesson_);
    resize(640, 260);

    blink_timer_ = new QTimer(this);
    blink_timer_->setInterval(kBlinkMs);
    connect(blink_timer_, &QTimer::timeout, this, &AlarmPanel::blink);

    connect(&clock_, &PlantClock::event_happened, this, &AlarmPanel::plant_event);
    connect(&clock_, &PlantClock::stepped, this, [this] {
        // Alarm events only set the flag, so a step that changes many alarms costs one refresh,
        // and a step that changes none costs no work on the list.
        if (dirty_) {
            refresh();
        }
        show_plant_time();
    });
    connect(&clock_, &PlantClock::restored, this, [this] {
        // Done whatever dirty_ says: the restored state may differ from the list without an alarm
        // event having told of it.
        refresh();
        show_plant_time();
    });
    // Start goes once the plant runs, whoever ran it.
    connect(&clock_, &PlantClock::controls_changed, this, &AlarmPanel::show_lesson);
    // Must stay last, since it uses the list, the cause and action labels and the blink timer. It
    // also picks up alarms that are already away from normal.
    refresh();
}

void AlarmPanel::open_beside(const QWidget* beside) {
    // Placed once only, so the panel later opens where the trainee has moved it. A call with null
    // does not use up that one placing.
    if (!placed_ && beside != nullptr) {
        placed_ = true;
        const QRect frame = beside->frameGeometry();
        // QRect::right() is the last column inside the frame: a frame 800 wide at x = 100 ends at
        // 899, so the panel is put at 907.
        move(frame.right() + 8, frame.top());
    }
    if (!isVisible()) {
        // Shown without activating; where the platform activates a new
        // window all the same, the window that had the focus gets it back.
        QWidget* active = QApplication::activeWindow();
        // If the panel is already the active window there is nothing to give back. The pointer is
        // a QPointer, so it turns null should that window be destroyed in the meantime.
        return_to_ = active != this ? active : nullptr;
        show();
        if (return_to_ != nullptr && QApplication::activeWindow() != return_to_) {
            return_to_->activateWindow();
        }
        // The platform's own activation comes queued, within a moment; a
        // click on the panel after that is the trainee's and stays.
        QTimer::singleShot(500, this, [this] { return_to_ = nullptr; });
    }
    // Outside the test above, so that a panel already open but covered by another window comes to
    // the front as well.
    raise();
}

void AlarmPanel::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && return_to_ != nullptr) {
        // Not from inside the platform's activation: once it is through.
        QTimer::singleShot(0, this, [this] {
            // Tested again because this runs later: the window may be gone by then, or the time
            // for giving the activation back may have run out.
            if (return_to_ != nullptr) {
                return_to_->activateWindow();
            }
        });
    }
}

void AlarmPanel::plant_event(const PlantEvent& event) {
    if (!is_alarm_event(event.kind)) {
        return;
    }
    // Marked before anything else, so that a panel opened below without a refresh is brought up to
    // date at the next step.
    dirty_ = true;
    // A change by the trainee's own command is shown at once.
    if (event.kind == EventKind::alarm_acknowledged || event.kind == EventKind::alarm_shelved) {
        refresh();
    }
    if (event.kind == EventKind::alarm_raised && !isVisible()) {
        open_beside(parentWidget() != nullptr ? parentWidget()->window() : nullptr);
    }
}

void AlarmPanel::refresh() {
    dirty_ = false;
    // Read before any row is rewritten. Rows are reused in place, so afterwards the same row
    // number may hold another alarm.
    const QString selected = selected_tag();
    const AlarmSet& alarms = clock_.runner().alarms();
    // Holds indices rather than copies: one index finds an alarm in both statuses() and
    // definitions(), which run in parallel.
    std::vector<std::size_t> shown;
    for (std::size_t i = 0; i < alarms.statuses().size(); ++i) {
        if (alarms.statuses()[i].state != AlarmState::normal) {
            shown.push_back(i);
        }
    }
    // High priority first, the newest first within a priority.
    std::stable_sort(shown.begin(), shown.end(), [&](std::size_t a, std::size_t b) {
        const auto pa = alarms.definitions()[a].priority;
        const auto pb = alarms.definitions()[b].priority;
        if (pa != pb) {
            // Relies on the order of the enumerators: high has to compare less than medium, and
            // medium less than low.
            return pa < pb;
        }
        // Within a priority, an alarm since step 500 comes before one since step 300. Two from the
        // same step keep the order of their definitions, as the sort is stable, so rows do not
        // swap places from one refresh to the next.
        return alarms.statuses()[a].since > alarms.statuses()[b].since;
    });
    const int rows = static_cast<int>(shown.size());
    const int rows_before = list_->rowCount();
    list_->setRowCount(rows);
    // Columns whose widths follow their texts, when a text in them changed.
    std::array<bool, state_column + 1> resize{};
    // When rows come or go every column is marked for measuring again, for the row that left may
    // have been the widest.
    resize.fill(rows != rows_before);
    QFont bold = list_->font();
    bold.setBold(true);
    for (int r = 0; r < rows; ++r) {
        const AlarmDefinition& d = alarms.definitions()[shown[static_cast<std::size_t>(r)]];
        const AlarmStatus& s = alarms.statuses()[shown[static_cast<std::size_t>(r)]];
        const bool blinking = unacknowledged(s.state);
        const QVariant font = blinking ? QVariant(bold) : QVariant();
        // The |= evaluates set_cell() every time. A short-circuiting || would leave the cell
        // unwritten once the column was marked by an earlier row.
        resize[priority_column] |= set_cell(r, priority_column, priority_text(d.priority));
        resize[time_column] |= set_cell(r, time_column, plant_time_text(s.since), font);
        resize[tag_column] |= set_cell(r, tag_column, QString::fromStdString(d.tag), font);
        const lesson::AlarmTexts* texts = lesson_texts(QString::fromStdString(d.tag));
        // The result is dropped on purpose, since this column's width does not follow its text.
        set_cell(r, message_column,
                 shown_alarm_text(d.message, texts != nullptr ? &texts->message : nullptr), font);
        resize[state_column] |= set_cell(r, state_column, state_text(s.state), font);
        QTableWidgetItem* priority = list_->item(r, priority_column);
        const QBrush background(priority_colour(d.priority));
        // A new item has no background brush, so it differs here and gets its black text too;
        // later passes touch the cell only when the priority in the row has changed.
        if (priority->background() != background) {
            priority->setBackground(background);
            priority->setForeground(QBrush(Qt::black));
        }
        QTableWidgetItem* tag = list_->item(r, tag_column);
        // A new cell holds no value at all, which differs from false as well as true, so the flag
        // is written on the first pass in either case.
        if (tag->data(kTagRole) != QVariant(blinking)) {
            tag->setData(kTagRole, blinking);
        }
    }
    // The selection stays with its alarm; the first row is chosen when it
    // has gone.
    int chosen = rows > 0 ? 0 : -1;
    for (int r = 0; r < rows; ++r) {
        if (list_->item(r, tag_column)->text() == selected) {
            chosen = r;
        }
    }
    if (chosen != list_->currentRow()) {
        // Keeps the column the trainee was in; with no current cell yet it is -1, and the first
        // column is taken.
        list_->setCurrentCell(chosen, list_->currentColumn() >= 0 ? list_->currentColumn() : 0);
    }
    for (int c = 0; c < list_->columnCount(); ++c) {
        if (c != message_column && resize[static_cast<std::size_t>(c)]) {
            list_->resizeColumnToContents(c);
        }
    }
    follow_blinking();
    // Called even though a new current cell does so by its signal. If the selected alarm in row 0
    // goes and another moves up, the row number stays 0 and no signal comes, yet the cause and
    // action must change.
    show_response();
}

// The result tells refresh() whether the column must be measured again. A change of font counts as
// well as a change of text, since bold text is wider.
bool AlarmPanel::set_cell(int row, int column, const QString& text, const QVariant& font) {
    QTableWidgetItem* item = list_->item(row, column);
    if (item == nullptr) {
        item = new QTableWidgetItem(text);
        item->setData(Qt::FontRole, font);
        // The table owns the item from here on and deletes it when its row is removed.
        list_->setItem(row, column, item);
        return true;
    }
    bool changed = false;
    if (item->text() != text) {
        item->setText(text);
        changed = true;
    }
    if (item->data(Qt::FontRole) != font) {
        item->setData(Qt::FontRole, font);
        changed = true;
    }
    return changed;
}

void AlarmPanel::blink() {
    // The phase is one flag for the whole list, so all unacknowledged rows turn together,
    // including one added between two turns.
    blink_on_ = !blink_on_;
    // Only the unacknowledged rows change, and in them all but the
    // priority's cell, which keeps its colour.
    // The columns may have been moved.
    const QHeaderView& header = *list_->horizontalHeader();
    QRegion cells;
    for (int r = 0; r < list_->rowCount(); ++r) {
        if (list_->item(r, tag_column)->data(kTagRole).toBool()) {
            for (int c : kBlinkingColumns) {
                cells += QRect(header.sectionViewportPosition(c), list_->rowViewportPosition(r),
                               header.sectionSize(c), list_->rowHeight(r));
            }
        }
    }
    // Only asks for a paint of these cells; the colours are chosen when the delegate is next
    // called for them.
    list_->viewport()->update(cells);
}

void AlarmPanel::follow_blinking() {
    bool any = false;
    for (int r = 0; r < list_->rowCount() && !any; ++r) {
        any = list_->item(r, tag_column)->data(kTagRole).toBool();
    }
    if (any && isVisible()) {
        // Starting a running timer begins its interval anew. As refresh() comes here too,
        // refreshes less than 500 ms apart would otherwise hold the blink off for as long as they
        // went on.
        if (!blink_timer_->isActive()) {
            blink_timer_->start();
        }
    } else {
        blink_timer_->stop();
    }
}

void AlarmPanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    follow_blinking();
}

void AlarmPanel::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    follow_blinking();
}

QString AlarmPanel::selected_tag() const {
    const int row = list_->currentRow();
    // Counts on each row having a tag cell, which refresh() sees to when it adds one. An empty
    // result stands for no selection, and the callers treat it so.
    return row >= 0 ? list_->item(row, tag_column)->text() : QString();
}

void AlarmPanel::give(Action action, const QString& tag, double value) {
    // The command carries the clock's present step. When it is accepted nothing is changed here:
    // the list follows from the acknowledged or shelved event that comes to plant_event().
    const Status given = clock_.give(Command{clock_.step(), action, tag.toStdString(), value, {}});
    if (!given) {
        // The tag is no longer one of the plant's alarms (a lesson has just
        // put its own in their place): the list is brought up to date.
        refresh();
    }
}

void AlarmPanel::acknowledge_selected() {
    if (const QString tag = selected_tag(); !tag.isEmpty()) {
        give(Action::ack, tag);
    }
}

void AlarmPanel::acknowledge_all() {
    // The word stands in the place of a tag and is part of the command, not text for the screen,
    // so it is not translated. No row need be selected.
    give(Action::ack, QStringLiteral("all"));
}

void AlarmPanel::shelve_selected() {
    if (const QString tag = selected_tag(); !tag.isEmpty()) {
        // The button's text names the same time, 600 s being 10 min, so the two have to be changed
        // together.
        give(Action::shelve, tag, kShelveSeconds);
    }
}

void AlarmPanel::show_lesson_messages(const QStringList& messages) {
    // The same list given again does nothing, so a panel the trainee has closed is not opened by a
    // message already shown.
    if (messages == lesson_messages_) {
        return;
    }
    // Compared before the old list is replaced. A list that is changed but no longer than before
    // updates the texts without opening the panel.
    const bool added = messages.size() > lesson_messages_.size();
    lesson_messages_ = messages;
    if (messages.isEmpty()) {
        lesson_->clear();
        lesson_->hide();
        earlier_lesson_->clear();
        earlier_lesson_->hide();
        return;
    }
    // The newest first, in bold, so that it is the one seen.
    lesson_->setText(messages.last());
    lesson_->show();
    QStringList earlier;
    // Starts at the last message but one, as the last stands in bold above. Of five messages with
    // three shown, i runs from 3 down to 2, giving two earlier ones; a single message starts at -1
    // and gives none.
    for (qsizetype i = messages.size() - 2; i >= 0 && i >= messages.size() - kLessonMessagesShown;
         --i) {
        earlier.append(messages[i]);
    }
    earlier_lesson_->setText(earlier.join(QLatin1Char('\n')));
    earlier_lesson_->setVisible(!earlier.isEmpty());
    if (added && parentWidget() != nullptr) {
        open_beside(parentWidget());
    }
}

void AlarmPanel::set_lesson(const LessonSession* session) {
    if (session_ != nullptr) {
        // Drops all connections from the former session at once, so that its lessons no longer
        // reach the panel. That session must still exist at this point.
        disconnect(session_, nullptr, this, nullptr);
    }
    session_ = session;
    if (session_ != nullptr) {
        connect(session_, &LessonSession::changed, this, &AlarmPanel::show_lesson);
        // The trainee is told the task, and the end, wherever the panel was.
        connect(session_, &LessonSession::briefing_started, this, [this] {
            show_lesson();
            open_beside(parentWidget());
        });
        connect(session_, &LessonSession::ended, this, [this] {
            show_lesson();
            open_beside(parentWidget());
        });
    }
    show_lesson();
}

void AlarmPanel::show_lesson() {
    const bool shown =
        session_ != nullptr && session_->has_lesson() && !session_->run().abandoned();
    if (!shown) {
        lesson_box_->hide();
        // Rows may still carry texts from the lesson that has gone, so they are filled again, now
        // from the catalogue.
        refresh();
        return;
    }
    const lesson::Lesson& lesson = session_->lesson();
    const bool finished = session_->run().finished();
    lesson_title_->setText(shown_text(lesson.title));
    QString text;
    if (finished) {
        text = tr("The lesson is over.");
        if (lesson.show_score) {
            const lesson::LessonResult result = session_->run().result();
            const int decimals = lesson::score_decimals(result.score, lesson.pass_mark);
            // Only a percent sign followed by a digit is a place to fill in, so the one after the
            // score is printed as it stands.
            text += QLatin1Char('\n') + tr("Score: %1 % (%2)")
                                            .arg(QLocale().toString(result.score, 'f', decimals),
                                                 result.passed ? tr("passed") : tr("not passed"));
            // Results and checks are paired by index, and the loop ends with the shorter of the
            // two lists.
            for (std::size_t i = 0; i < result.checks.size() && i < lesson.checks.size(); ++i) {
                const lesson::CheckResult& check = result.checks[i];
                // A check of weight 10 with 2.5 deducted reads "7.5 of 10". All four texts go into
                // one arg() call, which fills them in a single pass, so a "%2" within a check's
                // name is left alone.
                text += QLatin1Char('\n') + tr("%1: %2 of %3 points (%4)")
                                                .arg(check_name(lesson.checks[i]),
                                                     points_text(check.weight - check.deduction),
                                                     points_text(check.weight),
                                                     check_figure_text(check.measured));
            }
        }
    } else {
        text = reflowed(shown_text(lesson.description));
        if (session_->briefing()) {
            // A lesson without a description gets no blank line ahead of the notice.
            text += (text.isEmpty() ? QString() : QStringLiteral("\n\n")) +
                    tr("The plant is frozen: read the task, then press Start.");
        }
    }
    lesson_text_->setText(text);
    start_->setVisible(!finished && session_->briefing());
    plant_time_->setVisible(!finished);
    // Has to come before the time is written, because show_plant_time() does nothing while the box
    // is hidden.
    lesson_box_->show();
    show_plant_time();
    // The lesson's alarms and their texts may have come with it.
    refresh();
}

void AlarmPanel::show_plant_time() {
    if (lesson_box_->isVisible() && plant_time_->isVisible()) {
        plant_time_->setText(tr("Plant time %1").arg(plant_time_text(clock_.step())));
    }
}

const lesson::AlarmTexts* AlarmPanel::lesson_texts(const QString& tag) const {
    if (session_ == nullptr || !session_->has_lesson() || session_->run().abandoned()) {
        return nullptr;
    }
    const lesson::Lesson& lesson = session_->lesson();
    const std::string wanted = tag.toStdString();
    for (std::size_t i = 0; i < lesson.alarms.size(); ++i) {
        if (lesson.alarms[i].tag == wanted) {
            // alarms and alarm_texts belong together by index, so they must be equally long and in
            // the same order. The pointer leads into the session's lesson: use it at once and do
            // not keep it.
            return &lesson.alarm_texts[i];
        }
    }
    return nullptr;
}

void AlarmPanel::show_response() {
    const QString tag = selected_tag();
    const AlarmSet& alarms = clock_.runner().alarms();
    // Stays null when no row is selected or the tag is not among the present definitions; both
    // texts are then empty and their labels are hidden.
    const AlarmDefinition* chosen = nullptr;
    for (const AlarmDefinition& d : alarms.definitions()) {
        if (!tag.isEmpty() && d.tag == tag.toStdString()) {
            chosen = &d;
        }
    }
    const lesson::AlarmTexts* texts = chosen != nullptr ? lesson_texts(tag) : nullptr;
    const auto show = [](TextLabel* label, const QString& pattern, const std::string& english,
                         const lesson::Text* lesson_text) {
        // The English text decides whether the label is shown. Without one it is hidden, even if
        // the lesson has a translation.
        if (english.empty()) {
            label->clear();
            label->hide();
            return;
        }
        label->setText(pattern.arg(shown_alarm_text(english, lesson_text)));
        label->show();
    };
    show(cause_, tr("Likely cause: %1"), chosen != nullptr ? chosen->cause : std::string(),
         texts != nullptr ? &texts->cause : nullptr);
    show(action_, tr("What to do: %1"), chosen != nullptr ? chosen->action : std::string(),
         texts != nullptr ? &texts->action : nullptr);
}

}  // namespace ui
