// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A label for a text that came from a file or a person: a lesson's title, a
// trainee's name, a lesson's message to the trainee.
//
// It shows the text as it is, as plain text, never as markup (PlainText.h),
// and it never widens its window: it takes the width its layout gives it and
// fits the text into that, either wrapped (Fit::wrap: at word boundaries,
// and anywhere within a word longer than a line, which a QLabel lets run
// on) or cut short with "…" on one line (Fit::elide), the whole text then
// shown as its tool tip. Its size hints ask for at most kHintChars average
// characters of width, and its minimum for a few.
//
// Set the text with setText(); text() is the whole text, as are the words
// a screen reader gets. The label keeps its text format and word wrap as it
// set them; do not change them.
#pragma once

#include <QLabel>

namespace ui {

class TextLabel : public QLabel {
    Q_OBJECT

  public:
    enum class Fit { wrap, elide };
    // The widest the size hint asks for, in average characters of the font.
    static constexpr int kHintChars = 40;

    explicit TextLabel(Fit fit, QWidget* parent = nullptr);

    // Whether the text is shown cut short: Fit::elide, and too wide.
    bool elided() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    // The tool tip of a label without one of its own, while elided: the
    // whole text.
    bool event(QEvent* event) override;

  private:
    // The text as drawn: line breaks as the layout takes them (Fit::wrap)
    // or as spaces (Fit::elide).
    QString drawn_text() const;
    // The width of the text's longest line, unwrapped.
    int natural_width() const;
    // The height of the text wrapped to `width` pixels of content.
    int wrapped_height(int width) const;

    Fit fit_;
};

}  // namespace ui
