// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/ClassTab.h"

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

#include "classroom/ClassActions.h"
#include "classroom/ClassAddress.h"
#include "classroom/ClassOptions.h"
#include "classroom/ClassSave.h"
#include "classroom/ClassServer.h"
#include "lesson/Lesson.h"
#include "lesson/PlantPace.h"
#include "ui/ClassGrid.h"
#include "ui/FaultChooser.h"
#include "ui/LessonSession.h"
#include "ui/PlainText.h"
#include "ui/QrImage.h"
#include "ui/SignalShutdown.h"
#include "ui/TraineeWatch.h"

namespace ui {

namespace {

// The lesson box's last item: a file from elsewhere.
const QString kOtherFile = QStringLiteral("*other*");
// Pixels a module of the QR code takes.
constexpr int kQrScale = 3;
// The summary is brought up to date every this many ticks (a second).
constexpr int kSummaryTicks = 5;

// A class's own folder is the user's alone: it holds the code and the
// trainees' tokens.
constexpr QFile::Permissions kPrivate = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
// Tries of a folder's name with a number after it, for classes begun in
// the same second.
constexpr int kFolderTries = 100;

// A new folder under `classes` (made, private, if need be) named by the
// date and time `now`, private to the user; the failure says why.
Result<QString> make_class_folder(const QString& classes, const QDateTime& now) {
    const QDir parent(classes);
    if (!parent.exists()) {
        // The permissions are set in a second step, and only for a folder made here: one that
        // already exists keeps those it has.
        if (!QDir().mkpath(classes) || !QFile::setPermissions(classes, kPrivate)) {
            return Status::error(QStringLiteral("cannot make the folder '%1'")
                                     .arg(QDir::toNativeSeparators(classes))
                                     .toStdString());
        }
    }
    const QString stem = now.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss"));
    // The first try has the bare time as its name, the second adds "-2", and so on up to
    // kFolderTries.
    for (int n = 1; n <= kFolderTries; ++n) {
        const QString name = n == 1 ? stem : QStringLiteral("%1-%2").arg(stem).arg(n);
        // mkdir() itself is the test for a free name, since it fails if the folder exists. Asking
        // first and making it afterwards would let another program take the name in between.
        if (parent.mkdir(name, kPrivate)) {
            return QFileInfo(parent.filePath(name)).absoluteFilePath();
        }
        // Tells the two failures apart: a name already taken is worth another number, but if
        // nothing of that name exists, the next number would fare no better.
        if (!parent.exists(name)) {
            break;
        }
    }
    return Status::error(QStringLiteral("cannot make a folder in '%1'")
                             .arg(QDir::toNativeSeparators(classes))
                             .toStdString());
}

QString points(double value) {
    return QLocale().toString(value, 'f', 1);
}

// The index must lie within lesson::kSpeeds. The first character of the label is kept, and the
// number after it is rewritten for the user's locale.
QString speed_label(int index) {
    const QString label = QString::fromUtf8(lesson::kSpeeds[static_cast<std::size_t>(index)].label);
    return label.left(1) + QLocale().toString(label.mid(1).toDouble());
}

// An item's position and its data are both the index into lesson::kSpeeds. That is why `chosen`
// can be set as the current item, and why the group's speed box can hand its item index straight
// to speed_group().
void fill_speeds(QComboBox& box, int chosen) {
    for (int i = 0; i < static_cast<int>(lesson::kSpeeds.size()); ++i) {
        box.addItem(speed_label(i), i);
    }
    box.setCurrentIndex(chosen);
}

QPushButton* button(QWidget* parent, const char* name, const QString& text, const QString& tip) {
    auto* made = new QPushButton(text, parent);
    made->setObjectName(QLatin1String(name));
    made->setToolTip(tip);
    return made;
}

}  // namespace

// Builds the tab as it looks without a class: the stop button and the join box are hidden and the
// pages disabled, until show_started() changes them over. The lambdas connected here look at
// server_ when they run, since no server exists yet.
ClassTab::ClassTab(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("classTab"));
    // Questions, file choices and warnings go through these functions rather than straight to the
    // dialog classes, so the methods below depend on the answer and not on how it was got.
    dialogs_.open_lesson = [](QWidget* owner, const QString& directory) {
        return QFileDialog::getOpenFileName(owner, tr("Lesson for the class"), directory,
                                            tr("Lessons (*.toml);;All files (*)"));
    };
    dialogs_.choose_folder = [](QWidget* owner) {
        return QFileDialog::getExistingDirectory(owner, tr("Save the class's results in"));
    };
    dialogs_.ask = &ask_plainly;
    dialogs_.choose_saved_class = [](QWidget* owner, const QString& directory) {
        return QFileDialog::getExistingDirectory(owner, tr("Resume the class saved in"), directory);
    };
    dialogs_.tell = [](QWidget* owner, const QString& title, const QString& text) {
        QMessageBox::warning(owner, title, text);
    };

    // ---- Starting the class.
    lesson_box_ = new QComboBox(this);
    lesson_box_->setObjectName(QStringLiteral("classLesson"));
    lesson_box_->setToolTip(tr("The lesson every trainee gets"));
    add_lessons();
    speed_box_ = new QComboBox(this);
    speed_box_->setObjectName(QStringLiteral("classSpeed"));
    speed_box_->setToolTip(tr("The speed every trainee's plant runs at"));
    fill_speeds(*speed_box_, lesson::kNormalSpeed);
    listen_box_ = new QComboBox(this);
    listen_box_->setObjectName(QStringLiteral("classListen"));
    // open_class() decides by the data string, not by the text, which changes with the language.
    listen_box_->addItem(tr("Every network"), QStringLiteral("any"));
    listen_box_->addItem(tr("This computer only"), QStringLiteral("loopback"));
    listen_box_->setToolTip(tr("Where the trainees may join from"));
    port_box_ = new QSpinBox(this);
    port_box_->setObjectName(QStringLiteral("classPort"));
    port_box_->setRange(0, 65535);
    port_box_->setValue(classroom::kDefaultPort);
    // The special text stands for the lowest value, 0. The addresses shown to the trainees
    // therefore take the port from the server, not from this box.
    port_box_->setSpecialValueText(tr("any port"));
    port_box_->setToolTip(tr("The port the trainees' browsers connect to"));
    start_button_ = button(this, "classStart", tr("Start class"),
                           tr("Start the class server: trainees can join from then on"));
    stop_button_ = button(this, "classStop", tr("Stop class"),
                          tr("Stop the class server: every trainee's plant ends"));
    stop_button_->hide();
    resume_button_ = button(this, "classResume", tr("Resume class\u2026"),
                            tr("Bring back a class saved by the class server or by Save "
                               "results\u2026: its lesson, speed, code and every trainee"));

    auto* setup = new QHBoxLayout;
    setup->addWidget(new QLabel(tr("Lesson:"), this));
    setup->addWidget(lesson_box_, 2);
    setup->addWidget(new QLabel(tr("Speed:"), this));
    setup->addWidget(speed_box_);
    setup->addWidget(listen_box_, 1);
    setup->addWidget(new QLabel(tr("Port:"), this));
    setup->addWidget(port_box_);
    setup->addWidget(start_button_);
    setup->addWidget(resume_button_);
    setup->addWidget(stop_button_);

    // ---- What to give the trainees.
    join_box_ = new QWidget(this);
    qr_label_ = new QLabel(join_box_);
    qr_label_->setObjectName(QStringLiteral("classQr"));
    address_label_ = new QLabel(join_box_);
    address_label_->setObjectName(QStringLiteral("classAddresses"));
    address_label_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    address_label_->setTextFormat(Qt::PlainText);
    code_label_ = new QLabel(join_box_);
    code_label_->setObjectName(QStringLiteral("classCode"));
    code_label_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    code_label_->setTextFormat(Qt::PlainText);
    QFont big = code_label_->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    code_label_->setFont(big);
    auto* join_text = new QVBoxLayout;
    join_text->addWidget(address_label_);
    join_text->addWidget(code_label_);
    // Where the class saves itself: beside the code, which takes no room
    // from the grid.
    folder_label_ = new QLabel(join_box_);
    folder_label_->setObjectName(QStringLiteral("classFolder"));
    folder_label_->setWordWrap(true);
    folder_label_->setTextFormat(Qt::PlainText);
    folder_label_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    join_text->addWidget(folder_label_);
    join_text->addStretch();
    auto* join_layout = new QHBoxLayout(join_box_);
    join_layout->setContentsMargins(0, 0, 0, 0);
    join_layout->addWidget(qr_label_);
    join_layout->addLayout(join_text, 1);
    join_box_->hide();

    problem_ = new QLabel(this);
    problem_->setObjectName(QStringLiteral("classProblem"));
    problem_->setWordWrap(true);
    // Messages carry file names and error texts from elsewhere. Left to itself a QLabel may take
    // such text for markup, so the format is fixed.
    problem_->setTextFormat(Qt::PlainText);
    problem_->setStyleSheet(QStringLiteral("QLabel { color: #a00000; }"));
    note_ = new QLabel(this);
    note_->setObjectName(QStringLiteral("classNote"));
    note_->setWordWrap(true);
    note_->setTextFormat(Qt::PlainText);
    note_->hide();
    saved_label_ = new QLabel(this);
    saved_label_->setObjectName(QStringLiteral("classSaved"));
    saved_label_->setWordWrap(true);
    saved_label_->setTextFormat(Qt::PlainText);
    saved_label_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    saved_label_->hide();

    // ---- The grid and what acts on its selection.
    model_ = new ClassGridModel(this);
    grid_ = new QListView(this);
    grid_->setObjectName(QStringLiteral("classGrid"));
    grid_->setModel(model_);
    grid_->setItemDelegate(new ClassCellDelegate(*model_, grid_));
    grid_->setViewMode(QListView::IconMode);
    grid_->setFlow(QListView::LeftToRight);
    grid_->setWrapping(true);
    grid_->setResizeMode(QListView::Adjust);
    grid_->setMovement(QListView::Static);
    // Lets the view measure one cell for the whole grid. This holds because the delegate's
    // sizeHint() depends on the font alone and not on the trainee; a hint that varied by cell
    // would need this turned off.
    grid_->setUniformItemSizes(true);
    grid_->setSpacing(2);
    grid_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // A whole column of cells, whatever the watched trainee's view takes.
    grid_->setMinimumWidth(grid_->itemDelegate()->sizeHint({}, {}).width() + 2 * grid_->spacing() +
                           2 * grid_->frameWidth() +
                           grid_->verticalScrollBar()->sizeHint().width());

    actions_ = new QWidget(this);
    selection_label_ = new QLabel(actions_);
    selection_label_->setObjectName(QStringLiteral("classSelection"));
    QPushButton* all =
        button(actions_, "classSelectAll", tr("Select all"), tr("Select every trainee"));
    QPushButton* start = button(actions_, "classStartLesson", tr("Start lesson"),
                                tr("End the briefing, or go on after the lesson's freeze"));
    QPushButton* restart = button(actions_, "classRestart", tr("Restart"),
                                  tr("Put the plants back to the lesson's start"));
    QPushButton* freeze = button(actions_, "classFreeze", tr("Freeze"), tr("Freeze the plants"));
    QPushButton* run = button(actions_, "classRun", tr("Run"), tr("Run the plants again"));
    group_speed_ = new QComboBox(actions_);
    group_speed_->setObjectName(QStringLiteral("classGroupSpeed"));
    group_speed_->setToolTip(tr("The speed of the plants selected"));
    fill_speeds(*group_speed_, lesson::kNormalSpeed);
    faults_ = new FaultChooser(QStringLiteral("classFault"), false, actions_);
    QPushButton* give = button(actions_, "classGiveFault", tr("Give malfunction"),
                               tr("Start the malfunction now, or at the same plant time in "
                                  "every plant selected"));
    faults_->when_row()->addWidget(give);
    message_ = new QLineEdit(actions_);
    message_->setObjectName(QStringLiteral("classMessage"));
    message_->setPlaceholderText(tr("A message to the trainees selected"));
    // The field stops at the classroom's own limit, so a long message is cut while it is typed and
    // not when it is sent.
    message_->setMaxLength(static_cast<int>(classroom::kMaxTeacherMessage));
    QPushButton* send = button(actions_, "classSend", tr("Send"), tr("Send the message"));
    QPushButton* remove = button(actions_, "classRemove", tr("Remove\u2026"),
                                 tr("Remove the trainees selected from the class"));

    auto* row1 = new QHBoxLayout;
    row1->addWidget(selection_label_, 1);
    row1->addWidget(all);
    row1->addWidget(start);
    row1->addWidget(restart);
    row1->addWidget(freeze);
    row1->addWidget(run);
    row1->addWidget(group_speed_);
    auto* row3 = new QHBoxLayout;
    row3->addWidget(message_, 1);
    row3->addWidget(send);
    row3->addSpacing(12);
    row3->addWidget(remove);
    auto* action_layout = new QVBoxLayout(actions_);
    action_layout->setContentsMargins(0, 0, 0, 0);
    action_layout->addLayout(row1);
    action_layout->addWidget(faults_);
    action_layout->addLayout(row3);

    watch_ = new TraineeWatch(this);
    watch_->hide();
    auto* views = new QSplitter(Qt::Horizontal, this);
    views->addWidget(grid_);
    views->addWidget(watch_);
    // The watch view's plant picture takes most of the room.
    views->setStretchFactor(0, 1);
    views->setStretchFactor(1, 3);

    auto* trainees_page = new QWidget(this);
    auto* trainees_layout = new QVBoxLayout(trainees_page);
    trainees_layout->setContentsMargins(0, 0, 0, 0);
    trainees_layout->addWidget(views, 1);
    trainees_layout->addWidget(actions_);

    // ---- The results.
    summary_ = new QTableWidget(0, 5, this);
    summary_->setObjectName(QStringLiteral("classSummary"));
    summary_->setHorizontalHeaderLabels(
        {tr("Check"), tr("Points"), tr("Average"), tr("Spread"), tr("Lowest \u2013 highest")});
    summary_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    summary_->verticalHeader()->hide();
    summary_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    summary_note_ = new QLabel(this);
    summary_note_->setObjectName(QStringLiteral("classSummaryNote"));
    QPushButton* save = button(this, "classSaveResults", tr("Save results\u2026"),
                               tr("Write class.csv, each trainee's solution and debrief, and "
                                  "the class's save into a folder"));
    auto* results_row = new QHBoxLayout;
    results_row->addWidget(summary_note_, 1);
    results_row->addWidget(save);
    auto* summary_page = new QWidget(this);
    auto* summary_layout = new QVBoxLayout(summary_page);
    summary_layout->setContentsMargins(0, 0, 0, 0);
    summary_layout->addWidget(summary_, 1);
    summary_layout->addLayout(results_row);

    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("classPages"));
    pages_->addTab(trainees_page, tr("Trainees"));
    pages_->addTab(summary_page, tr("Summary"));
    pages_->setEnabled(false);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(setup);
    layout->addWidget(join_box_);
    layout->addWidget(problem_);
    layout->addWidget(note_);
    layout->addWidget(saved_label_);
    layout->addWidget(pages_, 1);

    // activated comes from the user's choice only, not from setCurrentIndex(). With
    // currentIndexChanged, the index changes made in choose_lesson() and resume_class() would lead
    // back into choose_lesson().
    connect(lesson_box_, &QComboBox::activated, this, &ClassTab::choose_lesson);
    connect(start_button_, &QPushButton::clicked, this, [this] { start_class(); });
    connect(stop_button_, &QPushButton::clicked, this, [this] { stop_class(); });
    connect(resume_button_, &QPushButton::clicked, this, &ClassTab::resume_chosen);
    connect(watch_, &TraineeWatch::own_window_asked, this, &ClassTab::open_own_window);
    // The selection can change without this signal, as after a model reset, and the total in the
    // label changes when rows come or go; hence the three connections to the model that follow.
    connect(grid_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ClassTab::show_selection);
    connect(model_, &QAbstractItemModel::rowsInserted, this, &ClassTab::show_selection);
    connect(model_, &QAbstractItemModel::rowsRemoved, this, &ClassTab::show_selection);
    connect(model_, &QAbstractItemModel::modelReset, this, &ClassTab::show_selection);
    connect(all, &QPushButton::clicked, grid_, &QListView::selectAll);
    connect(start, &QPushButton::clicked, this, [this] {
        // act() calls the function only with a class running and at least one trainee selected, so
        // server_ can be used here without a test. The same goes for the other actions passed to
        // it.
        act([this](const QStringList& group) { classroom::start_group(*server_, group); });
    });
    connect(restart, &QPushButton::clicked, this, [this] {
        act([this](const QStringList& group) { classroom::restart_group(*server_, group); });
    });
    connect(freeze, &QPushButton::clicked, this, [this] {
        act([this](const QStringList& group) { classroom::freeze_group(*server_, group, true); });
    });
    connect(run, &QPushButton::clicked, this, [this] {
        act([this](const QStringList& group) { classroom::freeze_group(*server_, group, false); });
    });
    connect(group_speed_, &QComboBox::activated, this, [this](int index) {
        act([this, index](const QStringList& group) {
            classroom::speed_group(*server_, group, index);
        });
    });
    connect(give, &QPushButton::clicked, this, &ClassTab::give_fault);
    connect(faults_->time_field(), &QLineEdit::returnPressed, this, &ClassTab::give_fault);
    connect(send, &QPushButton::clicked, this, &ClassTab::send_message);
    connect(message_, &QLineEdit::returnPressed, this, &ClassTab::send_message);
    connect(remove, &QPushButton::clicked, this, &ClassTab::remove_selected);
    connect(save, &QPushButton::clicked, this, &ClassTab::save_results);
    // Sets the state for an empty selection: the watch view is hidden and the actions are
    // disabled.
    show_selection();
}

ClassTab::~ClassTab() {
    // Done in the destructor's body because end_class() still uses the child widgets, which
    // QWidget's destructor deletes later.
    end_class();
}

// A folder set in saving_ comes before the default under the user's application data. New classes
// are saved below it, and the dialog for resuming a class opens there.
QString ClassTab::classes_folder() const {
    if (!saving_.classes.isEmpty()) {
        return saving_.classes;
    }
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("classes"));
}

// The places in the box matter: the empty path comes first and "Other file" last. choose_lesson()
// and resume_class() go back to item 0 and insert new files just before the last item.
void ClassTab::add_lessons() {
    lesson_box_->addItem(tr("No lesson: a cold plant"), QString());
    const QDir folder(lessons_directory());
    for (const QFileInfo& file :
         folder.entryInfoList({QStringLiteral("*.toml")}, QDir::Files, QDir::Name)) {
        // Listed by its title; one that does not read is listed by its file
        // name, and starting the class with it says why.
        Result<lesson::Lesson> read =
            lesson::load_lesson(QFile::encodeName(file.absoluteFilePath()).toStdString());
        const QString title = read ? shown_text(read->title) : file.fileName();
        lesson_box_->addItem(title, file.absoluteFilePath());
    }
    lesson_box_->addItem(tr("Other file\u2026"), kOtherFile);
}

void ClassTab::choose_lesson() {
    if (lesson_box_->currentData().toString() != kOtherFile) {
        return;
    }
    const QString path = dialogs_.open_lesson(this, lessons_directory());
    if (path.isEmpty()) {
        // After a cancelled dialog the box must not stay on "Other file", which names no lesson,
        // so it returns to the first item.
        lesson_box_->setCurrentIndex(0);
        return;
    }
    // With five items `at` is 4: the new file takes place 4, and "Other file" moves on to 5 and
    // stays last.
    const int at = lesson_box_->count() - 1;
    lesson_box_->insertItem(at, QFileInfo(path).fileName(), path);
    lesson_box_->setCurrentIndex(at);
}

// Returns an empty string when the class has started or one is already running, and otherwise the
// problem it has shown in the tab.
QString ClassTab::start_class() {
    if (server_ != nullptr) {
        return {};
    }
    const QString path = lesson_box_->currentData().toString();
    // The lesson is read again at the start instead of being kept from add_lessons(), so the class
    // gets the file as it is now. A file that does not read ends the start before a folder or a
    // server is made.
    std::unique_ptr<lesson::Lesson> read;
    if (!path.isEmpty() && path != kOtherFile) {
        Result<lesson::Lesson> loaded = lesson::load_lesson(QFile::encodeName(path).toStdString());
        if (!loaded) {
            say(tr("The lesson cannot be read: %1")
                    .arg(QString::fromStdString(loaded.status().message())));
            return problem_->text();
        }
        read = std::make_unique<lesson::Lesson>(std::move(*loaded));
    }
    classroom::ClassOptions options;
    options.code = classroom::fresh_code();
    options.lesson_path = path == kOtherFile ? QString() : path;
    options.speed_index = speed_box_->currentData().toInt();
    // No saved class is passed, so nothing is brought back and the code just made applies.
    // resume_class() takes the same way with the code from the save.
    return open_class(options, std::move(read), nullptr);
}

// The common part of starting and resuming. It makes the folder, then the server, brings back the
// saved trainees and begins to listen; the members are set only after all that has succeeded, so a
// refusal leaves the tab without a class. Returns the problem, or an empty string.
QString ClassTab::open_class(const classroom::ClassOptions& chosen,
                             std::unique_ptr<lesson::Lesson> read,
                             const classroom::SavedClass* saved) {
    classroom::ClassOptions options = chosen;
    // Address and port come from the fields for a resumed class too, and overwrite what the
    // caller's options hold.
    options.address = listen_box_->currentData().toString() == QStringLiteral("loopback")
                          ? QHostAddress(QHostAddress::LocalHost)
                          : QHostAddress(QHostAddress::AnyIPv4);
    options.port = static_cast<quint16>(port_box_->value());
    // A class that cannot have its folder still starts: it is then saved
    // only by Save results….
    QString folder_problem;
    const Result<QString> folder =
        make_class_folder(classes_folder(), QDateTime::currentDateTime());
    if (folder) {
        options.save_dir = *folder;
        options.save_seconds = saving_.seconds;
    } else {
        folder_problem = tr("The class is not saved as it goes: %1")
                             .arg(QString::fromStdString(folder.status().message()));
    }
    // rmdir() removes only an empty folder, so a refused start leaves no bare folder behind, while
    // one that already holds something stays.
    const auto refuse = [this, &folder](const QString& problem) {
        if (folder) {
            QDir().rmdir(*folder);
        }
        say(problem);
        return problem;
    };
    auto server = std::make_unique<classroom::ClassServer>(options, read.get());
    if (saved != nullptr) {
        // Comes before listen(), so that the trainees are back in the class by the time a browser
        // can connect.
        if (Status resumed = server->resume(*saved); !resumed) {
            return refuse(tr("The class cannot be resumed: %1")
                              .arg(QString::fromStdString(resumed.message())));
        }
    }
    if (Status listening = server->listen(); !listening) {
        return refuse(
            tr("The class cannot start: %1").arg(QString::fromStdString(listening.message())));
    }
    // The server was given a plain pointer to the lesson. Moving the unique_ptr changes the owner
    // and not the lesson's address, so that pointer stays good as long as lesson_ is kept.
    lesson_ = std::move(read);
    server_ = std::move(server);
    class_folder_ = options.save_dir;
    model_->set_server(server_.get());
    // The watch views follow at each tick; the summary waits for the fifth, when ticks_ goes back
    // to 0. An own window that the user has closed leaves a null pointer in the list, hence the
    // test.
    connect(server_.get(), &classroom::ClassServer::ticked, this, [this] {
        watch_->refresh();
        for (const QPointer<TraineeWatch>& own : own_windows_) {
            if (own != nullptr) {
                own->refresh();
            }
        }
        if (++ticks_ >= kSummaryTicks) {
            ticks_ = 0;
            show_summary();
        }
    });
    connect(server_.get(), &classroom::ClassServer::roster_changed, this, &ClassTab::show_summary);
    connect(server_.get(), &classroom::ClassServer::roster_changed, this,
            [this] { close_own_windows(false); });
    connect(server_.get(), &classroom::ClassServer::save_failed, this,
            [this](const QString& why) { say(tr("The class could not be saved: %1").arg(why)); });
    // Closing the window that the program ends with ends the class too.
    main_window_ = window();
    // Climbs from window to parent window up to the topmost. If the tab sits in a window that
    // belongs to the main window, one step leads there. It is looked up at each start, so it fits
    // wherever the tab is by then.
    while (main_window_->parentWidget() != nullptr) {
        main_window_ = main_window_->parentWidget()->window();
    }
    main_window_->installEventFilter(this);
    connect(&server_->debriefs(), &classroom::Debriefs::written, this,
            [this](const QString& trainee, const QString& pdf) {
                // Only debriefs written into the folder of the last save count. Both sides are
                // absolute paths, because save_results_to() stores debrief_dir_ that way.
                if (QFileInfo(pdf).absolutePath() == debrief_dir_) {
                    debrief_done(trainee, {});
                }
            });
    connect(&server_->debriefs(), &classroom::Debriefs::failed, this,
            [this](const QString& trainee, const QString& reason) {
                // debrief_done() takes an empty text for success, so a failure without a reason
                // has to be given some words.
                debrief_done(trainee, reason.isEmpty() ? tr("no reason given") : reason);
            });
    // What the class before left behind would otherwise show in this one: results_note() builds
    // its text from these four.
    debrief_dir_.clear();
    debriefs_due_.clear();
    debrief_failures_.clear();
    debriefs_lost_ = 0;
    set_note({});
    say(folder_problem);
    show_folder(true);
    show_started();
    return {};
}

void ClassTab::resume_chosen() {
    const QString dir = dialogs_.choose_saved_class(this, classes_folder());
    if (!dir.isEmpty()) {
        resume_class(dir);
    }
}

// Reads the save and its lesson first and builds the options from them, then hands over to
// open_class(). The class goes on saving in a new folder made there, not in `dir`. Returns an
// empty string on success or when a class is already running.
QString ClassTab::resume_class(const QString& dir) {
    if (server_ != nullptr) {
        return {};
    }
    // A refusal is shown in the tab, in a dialog, and given back to the caller.
    const auto refuse = [this](const QString& reason) {
        const QString text = tr("The class cannot be resumed: %1").arg(reason);
        say(text);
        dialogs_.tell(this, tr("Resume class"), text);
        return text;
    };
    Result<classroom::SavedClass> saved = classroom::read_saved_class(dir);
    if (!saved) {
        return refuse(QString::fromStdString(saved.status().message()));
    }
    std::unique_ptr<lesson::Lesson> read;
    if (!saved->lesson_path.isEmpty()) {
        Result<lesson::Lesson> loaded =
            lesson::load_lesson(QFile::encodeName(saved->lesson_path).toStdString());
        if (!loaded) {
            return refuse(tr("the saved class's lesson: %1")
                              .arg(QString::fromStdString(loaded.status().message())));
        }
        read = std::make_unique<lesson::Lesson>(std::move(*loaded));
    }
    classroom::ClassOptions options;
    options.code = saved->code;
    options.lesson_path = saved->lesson_path;
    options.speed_index = saved->speed_index;
    if (const QString problem = open_class(options, std::move(read), &*saved); !problem.isEmpty()) {
        // open_class() has already put the problem in the tab, in words of its own, so only the
        // dialog is left to do; refuse() would wrap the sentence a second time.
        dialogs_.tell(this, tr("Resume class"), problem);
        return problem;
    }
    // The fields show the class as it was brought back.
    speed_box_->setCurrentIndex(speed_box_->findData(saved->speed_index));
    int lesson_item = lesson_box_->findData(saved->lesson_path);
    // The saved class's lesson may lie outside the lessons folder. It is then added before the
    // last item, as choose_lesson() does.
    if (lesson_item < 0) {
        lesson_item = lesson_box_->count() - 1;
        lesson_box_->insertItem(lesson_item, QFileInfo(saved->lesson_path).fileName(),
                                saved->lesson_path);
    }
    lesson_box_->setCurrentIndex(saved->lesson_path.isEmpty() ? 0 : lesson_item);
    // Has to follow open_class(), which clears the note.
    set_note(tr("Resumed from %1 with the trainees saved there (%2): they rejoin with their "
                "name and the code.")
                 .arg(QDir::toNativeSeparators(dir))
                 .arg(saved->trainees.size()));
    return {};
}

// Returns false only when the user declines; with no class there is nothing to stop, and the
// answer is true.
bool ClassTab::stop_class() {
    if (server_ == nullptr) {
        return true;
    }
    // At most one question is asked. Unwritten debriefs come first, as they would be lost even
    // where the class has a folder. With none pending and no trainees, the class stops without a
    // question.
    if (const std::size_t writing = server_->debriefs().pending(); writing > 0) {
        if (!dialogs_.ask(this, tr("Stop class"),
                          tr("The debriefs are still being written (%1 left). Stop the class "
                             "now? The debriefs not yet written are lost, and every trainee's "
                             "plant ends.")
                              .arg(writing))) {
            return false;
        }
    } else if (!server_->trainees().empty() &&
               !dialogs_.ask(this, tr("Stop class"),
                             class_folder_.isEmpty()
                                 ? tr("Stop the class? Every trainee's plant ends, and results "
                                      "not saved are lost.")
                                 : tr("Stop the class? Every trainee's plant ends; the class is "
                                      "saved in its folder, from where Resume class\u2026 "
                                      "brings it back."))) {
        return false;
    }
    end_class();
    return true;
}

// Reached from the stop button, the closing of the main window and the destructor. A second call
// finds no server and returns. The order below matters: save, stop, let go of the server
// everywhere, and only then destroy it.
void ClassTab::end_class() {
    if (server_ == nullptr) {
        return;
    }
    if (main_window_ != nullptr) {
        main_window_->removeEventFilter(this);
    }
    // Saved before stop(), while the class is still running. Without a folder there is nothing to
    // write, and the default status stands for success. The result is kept and reported once the
    // class is gone.
    const Status saved = class_folder_.isEmpty() ? Status() : server_->save();
    // The pages are told that the class has ended.
    server_->stop();
    // The own windows, the watch view and the model hold the server by pointer, so they let go of
    // it before the reset below.
    close_own_windows(true);
    // The number is taken before the list is emptied, for results_note(). With the list empty, a
    // late signal about one of these debriefs finds no name in debrief_done() and is dropped.
    debriefs_lost_ = static_cast<int>(debriefs_due_.size());
    debriefs_due_.clear();
    watch_->watch(nullptr, {});
    watch(QString());
    // Must come while the server still exists, because the model disconnects from it here.
    model_->set_server(nullptr);
    // Its debriefs under way are ended with it, and write nothing: a
    // debrief is written whole, or not at all.
    server_.reset();
    lesson_.reset();
    if (debriefs_lost_ > 0) {
        set_note(results_note());
    }
    if (!saved) {
        say(tr("The class could not be saved: %1").arg(QString::fromStdString(saved.message())));
    }
    show_folder(false);
    show_started();
}

// A trainee has at most one window of their own: a second request brings the first to the front.
// An unknown token, or no class, does nothing.
void ClassTab::open_own_window(const QString& token) {
    const classroom::Trainee* trainee = server_ != nullptr ? server_->trainee(token) : nullptr;
    if (trainee == nullptr) {
        return;
    }
    for (const QPointer<TraineeWatch>& own : own_windows_) {
        if (own != nullptr && own->token() == token) {
            own->show();
            own->raise();
            own->activateWindow();
            return;
        }
    }
    auto* own = new TraineeWatch(this);
    // The tab stays the parent, and so the owner, but the flag makes the view a window of its own
    // and not a widget drawn inside the tab.
    own->setWindowFlag(Qt::Window);
    // The window deletes itself when the user closes it, which is why the list holds QPointers:
    // they turn null by themselves.
    own->setAttribute(Qt::WA_DeleteOnClose);
    own->setObjectName(QStringLiteral("traineeOwnWindow"));
    own->setWindowTitle(tr("%1 \u2013 trainee's plant").arg(trainee->name()));
    own->show_own_window_button(false);
    own->save_file = watch_->save_file;
    own->watch(server_.get(), token);
    own->resize(own->sizeHint());
    own->show();
    own->refresh();
    // Entries of windows closed since are dropped here, so the list does not grow with each window
    // opened.
    std::erase_if(own_windows_, [](const QPointer<TraineeWatch>& gone) { return gone == nullptr; });
    own_windows_.emplace_back(own);
}

// With `all` false, only the windows whose trainee is no longer in the class are closed; this is
// the case when the roster changes.
void ClassTab::close_own_windows(bool all) {
    for (const QPointer<TraineeWatch>& own : own_windows_) {
        if (own != nullptr &&
            (all || server_ == nullptr || server_->trainee(own->token()) == nullptr)) {
            // Deleted now: it must not reach the server any more.
            own->watch(nullptr, {});
            // A plain close() would leave the deletion to the event loop, after the server may
            // have gone. The entry turns null and is removed after the loop, so that the vector
            // does not change while it is walked.
            delete own.data();
        }
    }
    std::erase_if(own_windows_, [](const QPointer<TraineeWatch>& gone) { return gone == nullptr; });
}

// Picks between two labels: one beside the code while the class runs, and one under the problem
// and the note afterwards, when the join box is hidden. A class without a folder leaves both
// empty.
void ClassTab::show_folder(bool running) {
    const QString folder = QDir::toNativeSeparators(class_folder_);
    folder_label_->setText(
        class_folder_.isEmpty() || !running
            ? QString()
            : tr("Saved every %1 s in %2, from where Resume class\u2026 brings it back "
                 "after a crash.")
                  .arg(saving_.seconds)
                  .arg(folder));
    saved_label_->setText(
        class_folder_.isEmpty() || running
            ? QString()
            : tr("The class was saved in %1 as it ended; Resume class\u2026 brings it back.")
                  .arg(folder));
    saved_label_->setVisible(!saved_label_->text().isEmpty());
}

bool ClassTab::eventFilter(QObject* watched, QEvent* event) {
    // Other events, and the closing of other windows, pass through untouched, as does closing the
    // main window when no class is running.
    if (event->type() != QEvent::Close || watched != main_window_ || server_ == nullptr) {
        return QWidget::eventFilter(watched, event);
    }
    // The question stands last in the condition, so it appears only if debriefs are pending and
    // the close was not caused by a signal; in that case no dialog holds up the end of the
    // program.
    if (const std::size_t writing = server_->debriefs().pending();
        writing > 0 && !watched->property(kClosedBySignal).toBool() &&
        !dialogs_.ask(this, tr("Close Morvika"),
                      tr("The debriefs are still being written (%1 left). Close the program "
                         "now? The debriefs not yet written are lost, and the class ends.")
                          .arg(writing))) {
        // Both are needed to keep the window open: ignoring the event refuses the close, and
        // returning true keeps it from the window's own handler.
        event->ignore();
        return true;
    }
    // The class is ended before the window handles its close, while the widgets that end_class()
    // works on still exist.
    end_class();
    return QWidget::eventFilter(watched, event);
}

// Keeps the token of the watched trainee, empty for none, and gives the signal only on a real
// change. show_selection() can therefore call it freely whenever rows come or go.
void ClassTab::watch(const QString& token) {
    if (token != watched_) {
        watched_ = token;
        emit watched_changed();
    }
}

// Called after a class has started and after one has ended; it sets the widgets from server_
// alone, so server_ must have its new value first.
void ClassTab::show_started() {
    const bool started = server_ != nullptr;
    for (QWidget* field : {static_cast<QWidget*>(lesson_box_), static_cast<QWidget*>(speed_box_),
                           static_cast<QWidget*>(listen_box_), static_cast<QWidget*>(port_box_)}) {
        field->setEnabled(!started);
    }
    start_button_->setVisible(!started);
    resume_button_->setVisible(!started);
    stop_button_->setVisible(started);
    join_box_->setVisible(started);
    pages_->setEnabled(started);
    // Without a class the old results are cleared. Returning here also keeps the lines below from
    // asking a server that is not there for its address and code.
    if (!started) {
        summary_->setRowCount(0);
        summary_note_->clear();
        return;
    }
    QStringList urls;
    for (const QHostAddress& host : classroom::trainee_hosts(server_->address())) {
        urls.append(classroom::page_url(host, server_->port()));
    }
    address_label_->setText(tr("Trainees open %1 in a browser").arg(urls.join(tr(" or "))));
    code_label_->setText(tr("Code: %1").arg(server_->code()));
    // The first address: a phone or tablet on the same network reads it.
    qr_label_->setPixmap(QPixmap::fromImage(qr_image(urls.constFirst(), kQrScale)));
    qr_label_->setToolTip(urls.constFirst());
    show_summary();
}

QStringList ClassTab::selected_tokens() const {
    QModelIndexList rows = grid_->selectionModel()->selectedIndexes();
    // The selection model gives the indexes in the order of selecting, not of the rows. Sorting
    // them makes the group's order the one seen in the grid.
    std::sort(rows.begin(), rows.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    QStringList tokens;
    for (const QModelIndex& row : rows) {
        // Tokens are handed on, not rows: a row number means another trainee once someone before
        // it has left.
        tokens.append(row.data(ClassGridModel::kTokenRole).toString());
    }
    return tokens;
}

void ClassTab::show_selection() {
    const int chosen = static_cast<int>(selected_tokens().size());
    const int all = model_->rowCount();
    // One trainee selected opens the watch view; none or several close it, as the view shows one
    // plant.
    if (chosen == 1) {
        const QModelIndexList rows = grid_->selectionModel()->selectedIndexes();
        selection_label_->setText(tr("%1 chosen").arg(rows.constFirst().data().toString()));
        watch_->show();
        // The two calls do different things: this one gives the view its trainee, and the next
        // records the token and tells those who listen to watched_changed.
        watch_->watch(server_.get(), selected_tokens().constFirst());
        watch(selected_tokens().constFirst());
    } else {
        watch(QString());
        selection_label_->setText(tr("%1 of %2 selected").arg(chosen).arg(all));
        watch_->watch(nullptr, {});
        watch_->hide();
    }
    actions_->setEnabled(chosen > 0);
}

// The frame for the group actions: it takes the selection once, clears the old problem, runs the
// action and has the cells painted. With no class or nothing selected the action is not run.
void ClassTab::act(const std::function<void(const QStringList&)>& action) {
    const QStringList group = selected_tokens();
    if (server_ == nullptr || group.isEmpty()) {
        return;
    }
    // All of it between two ticks: every plant of the group in the same one.
    say({});
    action(group);
    // Shows the effect at once and not only at the next tick.
    model_->refresh();
}

void ClassTab::give_fault() {
    act([this](const QStringList& group) {
        QString problem;
        // The command is made once for the whole group. If the fields give none, `problem` holds
        // the reason and no plant is touched.
        const std::optional<Command> command = faults_->chosen(0, problem);
        if (!command) {
            say(problem);
            return;
        }
        if (Status given = classroom::give_group(*server_, group, *command, faults_->now());
            !given) {
            say(tr("No plant got the malfunction: %1")
                    .arg(QString::fromStdString(given.message())));
            return;
        }
    });
}

void ClassTab::send_message() {
    act([this](const QStringList& group) {
        if (Status sent = classroom::tell_group(*server_, group, message_->text()); !sent) {
            say(tr("The message was not sent: %1").arg(QString::fromStdString(sent.message())));
            return;
        }
        // Cleared only after it was sent; a refused message stays in the field to be corrected.
        message_->clear();
    });
}

void ClassTab::remove_selected() {
    // Does not go through act(), because a question comes between the selection and the deed. The
    // tokens are taken before it, so those removed are those asked about, even if the selection
    // changes meanwhile.
    const QStringList group = selected_tokens();
    if (server_ == nullptr || group.isEmpty()) {
        return;
    }
    const QString question =
        group.size() == 1
            ? tr("Remove %1 from the class? Their plant and results are gone.")
                  .arg(grid_->selectionModel()->selectedIndexes().constFirst().data().toString())
            : tr("Remove %1 trainees from the class? Their plants and results are gone.")
                  .arg(group.size());
    if (!dialogs_.ask(this, tr("Remove"), question)) {
        return;
    }
    classroom::remove_group(*server_, group);
    show_summary();
}

// Writes the results, then the class's save, and at last begins the debriefs, which end later
// through debrief_done(). A failure in the first two stops there and returns its text, with no
// debriefs begun. An empty string means success, or that no class is running.
QString ClassTab::save_results_to(const QString& dir) {
    if (server_ == nullptr) {
        return {};
    }
    // There is one list of awaited debriefs and one folder for them, so a second save has to wait
    // until the first is through.
    if (!debriefs_due_.isEmpty()) {
        say(tr("The debriefs of the last save are still being written."));
        return problem_->text();
    }
    if (Status written = server_->write_results_to(dir); !written) {
        say(tr("The results were not saved: %1").arg(QString::fromStdString(written.message())));
        return problem_->text();
    }
    if (Status saved = server_->save_to(dir); !saved) {
        say(tr("The results were not saved: %1").arg(QString::fromStdString(saved.message())));
        return problem_->text();
    }
    say({});
    // Stored before the debriefs begin, because the handler of their signal compares with it.
    debrief_dir_ = QFileInfo(dir).absoluteFilePath();
    debrief_failures_.clear();
    // The names given back are those still awaited; debrief_done() strikes them off one by one.
    debriefs_due_ = server_->write_debriefs_to(debrief_dir_);
    set_note(results_note());
    return {};
}

// Words the state of the last save. The cases go from the strongest to the weakest: debriefs lost
// with the class, then some still being written, then some failed, and last, all done. No folder
// means nothing has been saved, and gives an empty note.
QString ClassTab::results_note() const {
    if (debrief_dir_.isEmpty()) {
        return {};
    }
    const QString dir = QDir::toNativeSeparators(debrief_dir_);
    if (debriefs_lost_ > 0) {
        return tr("Results saved in %1; the debriefs not yet written (%2) are lost: the class "
                  "was stopped.")
            .arg(dir)
            .arg(debriefs_lost_);
    }
    if (!debriefs_due_.isEmpty()) {
        return tr("Results saved in %1; writing the debriefs (%2 left)\u2026")
            .arg(dir)
            .arg(debriefs_due_.size());
    }
    if (!debrief_failures_.isEmpty()) {
        return tr("Results saved in %1, but some debriefs were not written: %2")
            .arg(dir, debrief_failures_.join(QStringLiteral("; ")));
    }
    return tr("Results and debriefs saved in %1").arg(dir);
}

void ClassTab::debrief_done(const QString& trainee, const QString& failure) {
    // A name not on the list belongs to no save in progress and is ignored. With three awaited,
    // the first to finish changes the note from 3 left to 2.
    if (!debriefs_due_.removeOne(trainee)) {
        return;
    }
    if (!failure.isEmpty()) {
        debrief_failures_.append(tr("%1: %2").arg(trainee, failure));
    }
    set_note(results_note());
}

void ClassTab::save_results() {
    const QString dir = dialogs_.choose_folder(this);
    if (!dir.isEmpty()) {
        save_results_to(dir);
    }
}

void ClassTab::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // show_summary() does nothing while the tab is hidden, so the table has to catch up here.
    show_summary();
}

void ClassTab::show_summary() {
    if (server_ == nullptr || !isVisible()) {
        return;
    }
    const std::vector<const classroom::Trainee*> all = server_->trainees();
    const classroom::ClassSummary summary = classroom::class_summary(all, lesson_.get());
    // A check with no results yet shows its points and leaves the other cells blank, since an
    // average of 0.0 would read like a real result.
    const auto fill = [this](int row, const QString& name, const classroom::CheckSummary& check) {
        const QStringList cells = {
            name,
            points(check.weight),
            check.count > 0 ? points(check.average) : QString(),
            check.count > 0 ? tr("\u00b1 %1").arg(points(check.deviation)) : QString(),
            check.count > 0 ? tr("%1 \u2013 %2").arg(points(check.lowest), points(check.highest))
                            : QString(),
        };
        for (int column = 0; column < cells.size(); ++column) {
            QTableWidgetItem* item = summary_->item(row, column);
            if (item == nullptr) {
                item = new QTableWidgetItem;
                summary_->setItem(row, column, item);
            }
            // Items are made once and then reused, and a text is set only when it differs, so that
            // the regular updates do not repaint unchanged cells.
            if (item->text() != cells[column]) {
                item->setText(cells[column]);
            }
        }
    };
    // A class without a lesson has no checks to list. Leaving here also protects the lines below,
    // which use lesson_.
    if (lesson_ == nullptr) {
        summary_->setRowCount(0);
        summary_note_->setText(tr("Without a lesson there is nothing to score."));
        return;
    }
    // One row a check and a last one for the score: four checks give five rows, with the score in
    // row 4.
    const int rows = static_cast<int>(lesson_->checks.size()) + 1;
    summary_->setRowCount(rows);
    for (std::size_t i = 0; i < lesson_->checks.size(); ++i) {
        classroom::CheckSummary check;
        check.weight = lesson_->checks[i].weight;
        // The rows follow the lesson. If the summary has fewer entries than the lesson has checks,
        // the row still appears with its points.
        if (i < summary.checks.size()) {
            check = summary.checks[i];
        }
        fill(static_cast<int>(i), check_name(lesson_->checks[i]), check);
    }
    fill(rows - 1, tr("Score (%)"), summary.score);
    summary_note_->setText(tr("%1 trainees, %2 finished, %3 passed")
                               .arg(all.size())
                               .arg(summary.finished)
                               .arg(summary.passed));
}

// An empty note hides the label, so that it takes no room from the pages below.
void ClassTab::set_note(const QString& note) {
    note_->setText(note);
    note_->setVisible(!note.isEmpty());
}

// An empty text clears the last problem and hides its label. Some callers read the text back from
// problem_ as their return value, so the label must hold exactly what was passed.
void ClassTab::say(const QString& problem) {
    problem_->setText(problem);
    problem_->setVisible(!problem.isEmpty());
}

}  // namespace ui
