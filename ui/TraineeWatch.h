// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The Class tab's view of the one trainee chosen in the grid: the
// trainee's plant exactly as the trainee sees it (the trainee's picture
// replayed on the window's own surface, PlantPicture.h, drawn anew
// whenever the picture changed), full size where there is room and else
// scaled down to fit, in its proportions; Own window asks for it full size
// in a window of its own (own_window_asked). Beside it the plant time and what holds the plant, the
// trainee's alarms not at rest, the malfunctions active and armed, and the lesson's checks so far;
// with Repair all (a repair command through the trainee's runner, as the group actions give
// theirs), Go back to one of the plant's backtrack points (Trainee::backtrack_to()), and Save
// snapshot… of the trainee's plant. The group actions below the grid act on the chosen trainee
// alone meanwhile.
//
// Lifetime: watch() a trainee of `server`, or null; the server must
// outlive the watch or be forgotten with watch(nullptr, {}) first.
#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>

class QComboBox;
class QImage;
class QLabel;
class QPushButton;
class QTreeWidget;

namespace classroom {
class ClassServer;
}

namespace ui {

class PlantPicture;

class TraineeWatch : public QWidget {
    Q_OBJECT

  public:
    explicit TraineeWatch(QWidget* parent = nullptr);
    ~TraineeWatch() override;

    // A file to save a snapshot in, proposed `name`; empty: none.
    std::function<QString(QWidget* parent, const QString& name)> save_file;

    // Shows the trainee with `token` of `server`; a null server or an
    // unknown token shows nobody.
    void watch(classroom::ClassServer* server, const QString& token);
    // Brings the view up to date with the plant, if shown.
    void refresh();
    // Writes the chosen trainee's plant as a snapshot file at `path`;
    // empty on success, else why not.
    QString save_snapshot_to(const QString& path);
    // Takes the chosen trainee's plant back to the backtrack point of
    // `step`; empty on success, else why not.
    QString go_back_to(std::uint64_t step);
    // The trainee's plant as the view shows it: the operator window's
    // pixels for the trainee's picture, as of the last refresh().
    const QImage& picture();
    // The trainee watched; empty: nobody.
    const QString& token() const { return token_; }
    // Shows or hides Own window (hidden in a window of its own).
    void show_own_window_button(bool shown);

  signals:
    // Own window was pressed while the trainee with `token` was watched.
    void own_window_asked(const QString& token);

  private:
    void repair_all();
    void show_points();
    void save_snapshot();

    classroom::ClassServer* server_ = nullptr;
    QString token_;
    std::unique_ptr<PlantPicture> plant_;
    QWidget* plant_view_ = nullptr;
    QLabel* title_ = nullptr;
    QPushButton* own_window_ = nullptr;
    QLabel* state_ = nullptr;
    QLabel* problem_ = nullptr;
    QTreeWidget* list_ = nullptr;
    QComboBox* points_ = nullptr;
    std::uint64_t newest_point_ = ~std::uint64_t{0};
    QString shown_;  // what the list shows, to rebuild it only on a change
};

}  // namespace ui
