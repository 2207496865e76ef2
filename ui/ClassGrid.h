// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The Class tab's grid: one cell per trainee of the class server, in the
// order they joined, each showing the name and whether the trainee is
// connected or away, the plant time, whether it runs or is frozen (and by
// whom), its speed, the unacknowledged alarms counted by priority, and the
// lesson's score so far or its verdict at the end. Each cell keeps a marked
// place for the trainee's live miniature.
//
// ClassGridModel is a list model over the server's trainees, nothing kept
// per row but the trainee's token; it follows the server's roster and, at
// every tick, tells its view that the cells changed. ClassCellDelegate
// paints a cell from the trainee itself. Lifetime: the server must outlive
// the model, or be forgotten with set_server(nullptr) first.
#pragma once

#include <QAbstractListModel>
#include <QStringList>
#include <QStyledItemDelegate>
#include <vector>

namespace classroom {
class ClassServer;
class Trainee;
}  // namespace classroom

namespace ui {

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

    explicit ClassGridModel(QObject* parent = nullptr);

    // Shows the trainees of `server`; null: none.
    void set_server(classroom::ClassServer* server);
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // The trainee of `row`, null if there is none.
    const classroom::Trainee* trainee(int row) const;
    // Tells the view that every cell changed.
    void refresh();

  private:
    void follow_roster();

    classroom::ClassServer* server_ = nullptr;
    std::vector<const classroom::Trainee*> trainees_;
};

class ClassCellDelegate : public QStyledItemDelegate {
    Q_OBJECT

  public:
    // The size of a cell: small enough for 30 trainees on a laptop's screen.
    static constexpr int kWidth = 200;
    // The marked place of the live miniature, at a cell's right.
    static constexpr int kMiniatureWidth = 48;

    ClassCellDelegate(const ClassGridModel& model, QObject* parent = nullptr);
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  private:
    const ClassGridModel& model_;
};

}  // namespace ui
