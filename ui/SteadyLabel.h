// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// One line of text whose size does not follow its text.
//
// A QLabel given a new text tells its window's layout that its size hint
// may have changed, and the whole window is laid out again. For a text that
// changes at every tick, as the plant time does (five times a second), that
// layout was a good part of the instructor window's cost. This label only
// repaints itself: its size hint is one line of its font, as wide as the
// text given to set_width_text(), and a text wider than the label is drawn
// elided at its end. It fills its own background, so that the window
// behind it is not painted again with it.
#pragma once

#include <QString>
#include <QWidget>

namespace ui {

class SteadyLabel : public QWidget {
    Q_OBJECT

  public:
    explicit SteadyLabel(QWidget* parent = nullptr);

    // Shows `text`; repaints only if it differs from the text shown.
    void set_text(const QString& text);
    // The size hint's width is that of `text` in the label's font.
    void set_width_text(const QString& text);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    // The tests read the text shown (SteadyLabelTestAccess, under tests/).
    friend struct SteadyLabelTestAccess;

    QString text_;
    QString width_text_;
};

}  // namespace ui
