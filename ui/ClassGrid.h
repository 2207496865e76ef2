// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The Class tab's grid: one cell per trainee of the class server, in the
// order they joined, each showing the name and whether the trainee is
// connected or away, the plant time, whether it runs or is frozen (and by
// whom), its speed, the unacknowledged alarms counted by priority, and the
// lesson's score so far or its verdict at the end, and a live miniature of
// the trainee's plant: the trainee's own picture (Trainee::picture(), what
// the trainee page is sent) replayed at the window's size and scaled down
// (PlantPicture.h).
//
// ClassGridModel is a list model over the server's trainees; it follows the
// server's roster and, at every tick, tells its view that the cells
// changed. It keeps each trainee's miniature, drawn anew only when the
// picture's version changed, and then at most once every kMiniatureMs, so
// that 30 running plants cost little. ClassCellDelegate paints a cell from
// the trainee itself and its miniature. Lifetime: the server must outlive
// the model, or be forgotten with set_server(nullptr) first.
#pragma once

#include <QAbstractListModel>
#include <QElapsedTimer>
#include <QHash>
#include <QImage>
#include <QStringList>
#include <QStyledItemDelegate>
#include <cstdint>
#include <memory>
#include <vector>

namespace classroom {
class ClassServer;
class Trainee;
}  // namespace classroom

namespace ui {

class PlantPicture;

// What one cell shows, in words and numbers, from one trainee: the
// delegate paints it, the tests read it.
struct CellText {
    QString name;
    bool connected = false;
    QString state;              // "running", "frozen", "briefing", "away", "ended"...
    QString time;               // plant time, m:ss
    QString speed;              // "×1"
    int alarms[3] = {0, 0, 0};  // unacknowledged: high, medium, low
    QString score;              // "87.5 %", "PASS 92.0 %", empty without a lesson
    bool passed = false;
    bool ended = false;
};
CellText cell_text(const classroom::Trainee& trainee);

class ClassGridModel : public QAbstractListModel {
    Q_OBJECT

  public:
    // The trainee's token, for the selection.
    static constexpr int kTokenRole = Qt::UserRole + 1;
    // A miniature is drawn anew at most this often.
    static constexpr int kMiniatureMs = 1000;

    explicit ClassGridModel(QObject* parent = nullptr);
    ~ClassGridModel() override;

    // Shows the trainees of `server`; null: none.
    void set_server(classroom::ClassServer* server);
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // The trainee of `row`, null if there is none.
    const classroom::Trainee* trainee(int row) const;
    // Tells the view that every cell changed.
    void refresh();
    // The live miniature of the trainee of `row`, fitting `size` (pixels of
    // the image); null if there is no such trainee.
    QImage miniature(int row, QSize size) const;
    // How many miniatures were drawn so far.
    std::uint64_t miniatures_drawn() const { return miniatures_drawn_; }

  private:
    struct Miniature {
        QImage image;
        std::uint64_t version = 0;  // of the picture drawn
        qint64 drawn_at = 0;        // on clock_, in ms
    };

    void follow_roster();

    classroom::ClassServer* server_ = nullptr;
    std::vector<const classroom::Trainee*> trainees_;
    // By token: a trainee removed takes theirs along.
    mutable QHash<QString, Miniature> miniatures_;
    mutable std::unique_ptr<PlantPicture> scratch_;
    mutable std::uint64_t miniatures_drawn_ = 0;
    QElapsedTimer clock_;
};

class ClassCellDelegate : public QStyledItemDelegate {
    Q_OBJECT

  public:
    // The size of a cell: small enough for 30 trainees on a laptop's screen.
    static constexpr int kWidth = 200;
    // The live miniature's place at a cell's right: its width, and at most
    // the height of the plant's picture scaled to that width.
    static constexpr int kMiniatureWidth = 58;

    ClassCellDelegate(const ClassGridModel& model, QObject* parent = nullptr);
    // The miniature's place in a cell of `cell` (sizeHint()'s size).
    static QSize miniature_place(QSize cell);
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  private:
    const ClassGridModel& model_;
};

}  // namespace ui
