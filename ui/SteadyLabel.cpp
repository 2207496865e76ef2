// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/SteadyLabel.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>

namespace ui {

SteadyLabel::SteadyLabel(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The label paints its own background, so a new text repaints the
    // label alone and not the window behind it as well.
    setAutoFillBackground(true);
}

void SteadyLabel::set_text(const QString& text) {
    if (text == text_) {
        return;
    }
    // Only as far as the longer of the two texts reaches, and a character
    // more for any glyph that overhangs its advance: the rest of the line
    // is background before and after.
    const QFontMetrics metrics = fontMetrics();
    const int reach = std::max(metrics.horizontalAdvance(text_), metrics.horizontalAdvance(text)) +
                      metrics.averageCharWidth();
    text_ = text;
    // A screen reader reads the label by its name.
    setAccessibleName(text_);
    update(0, 0, std::min(reach, width()), height());
}

void SteadyLabel::set_width_text(const QString& text) {
    width_text_ = text;
    updateGeometry();
}

QSize SteadyLabel::sizeHint() const {
    const QFontMetrics metrics = fontMetrics();
    return {metrics.horizontalAdvance(width_text_), metrics.height()};
}

QSize SteadyLabel::minimumSizeHint() const {
    return {0, fontMetrics().height()};
}

void SteadyLabel::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    const QString shown = fontMetrics().elidedText(text_, Qt::ElideRight, width());
    style()->drawItemText(&painter, rect(), Qt::AlignLeft | Qt::AlignVCenter, palette(),
                          isEnabled(), shown, foregroundRole());
}

void SteadyLabel::changeEvent(QEvent* event) {
    // Another font changes the line's height and the hint's width.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        updateGeometry();
    }
    QWidget::changeEvent(event);
}

}  // namespace ui
