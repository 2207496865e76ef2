// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/TextLabel.h"

#include <QHelpEvent>
#include <QPainter>
#include <QTextLayout>
#include <QToolTip>
#include <algorithm>
#include <cmath>

#include "ui/PlainText.h"

namespace ui {

namespace {

// The narrowest the label may be made, in average characters.
constexpr int kMinimumChars = 4;

// Lays `layout` out in lines `width` wide, from the top; the height taken.
qreal lay_out(QTextLayout& layout, qreal width) {
    // Each line is placed at the sum of the heights above it: three lines of 15 px start at 0, 15
    // and 30, and the result is 45. The width has to be set before the next createLine(), since it
    // decides how much text a line takes and so where the next one starts.
    qreal y = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    return y;
}

}  // namespace

TextLabel::TextLabel(Fit fit, QWidget* parent) : QLabel(parent), fit_(fit) {
    setTextFormat(Qt::PlainText);
    // Wrapping makes the label's height follow its width in the layout.
    setWordWrap(fit_ == Fit::wrap);
}

// Works on a copy, so text() keeps its own line breaks. The pair "\r\n" is joined first; otherwise
// it would count as two breaks and leave an empty line. "a\r\nb\rc" thus becomes three lines when
// wrapped, and "a b c" when elided.
QString TextLabel::drawn_text() const {
    QString shown = text();
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QChar line_break = fit_ == Fit::wrap ? QChar(QChar::LineSeparator) : QChar(u' ');
    for (QChar& c : shown) {
        if (c == u'\n' || c == u'\r') {
            c = line_break;
        }
    }
    return shown;
}

int TextLabel::natural_width() const {
    int widest = 0;
    for (const QString& line : drawn_text().split(QChar(QChar::LineSeparator))) {
        widest = std::max(widest, fontMetrics().horizontalAdvance(line));
    }
    return widest;
}

// Has to lay the text out with the same font, options and width as paintEvent(), or the height the
// layout reserves would not match what is drawn. The result is rounded up so that the last line
// keeps its lowest pixels, and is never less than one line of the font, even for an empty text. A
// width of zero or less, which heightForWidth() can pass once the margins are taken off, counts as
// 1.
int TextLabel::wrapped_height(int width) const {
    QTextLayout layout(drawn_text(), font(), this);
    QTextOption option(alignment() & Qt::AlignHorizontal_Mask);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    return std::max(fontMetrics().height(),
                    static_cast<int>(std::ceil(lay_out(layout, std::max(width, 1)))));
}

bool TextLabel::elided() const {
    return fit_ == Fit::elide && natural_width() > contentsRect().width();
}

QSize TextLabel::sizeHint() const {
    const QMargins margins = contentsMargins();
    // With an average character of 7 px the width stops at 280: a text 500 px wide asks for 280,
    // and under Fit::wrap for the height it has when wrapped at 280.
    const int width = std::min(natural_width(), fontMetrics().averageCharWidth() * kHintChars);
    const int height = fit_ == Fit::wrap ? wrapped_height(width) : fontMetrics().height();
    return QSize(width, height).grownBy(margins);
}

QSize TextLabel::minimumSizeHint() const {
    const int width = std::min(natural_width(), fontMetrics().averageCharWidth() * kMinimumChars);
    return QSize(width, fontMetrics().height()).grownBy(contentsMargins());
}

int TextLabel::heightForWidth(int width) const {
    if (fit_ != Fit::wrap) {
        return sizeHint().height();
    }
    const QMargins margins = contentsMargins();
    return wrapped_height(width - margins.left() - margins.right()) + margins.top() +
           margins.bottom();
}

void TextLabel::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    drawFrame(&painter);
    const QRect box = contentsRect();
    painter.setPen(palette().color(foregroundRole()));
    painter.setFont(font());
    if (fit_ == Fit::elide) {
        const QString shown = fontMetrics().elidedText(drawn_text(), Qt::ElideRight, box.width());
        painter.drawText(box, static_cast<int>(alignment()) | Qt::TextSingleLine, shown);
        return;
    }
    QTextLayout layout(drawn_text(), font(), this);
    QTextOption option(alignment() & Qt::AlignHorizontal_Mask);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    const qreal height = lay_out(layout, box.width());
    // The text option carries only the horizontal alignment, so the vertical one is worked out
    // here. In a box 60 px high, a text of 40 starts 10 down when centred and 20 down at the
    // bottom; a text taller than the box starts at its top, so that its beginning stays visible.
    qreal top = box.top();
    if (alignment() & Qt::AlignVCenter) {
        top += std::max(0.0, (box.height() - height) / 2);
    } else if (alignment() & Qt::AlignBottom) {
        top += std::max(0.0, box.height() - height);
    }
    layout.draw(&painter, QPointF(box.left(), top));
}

bool TextLabel::event(QEvent* event) {
    // elided() measures the text against the present width, so the tip comes and goes as the label
    // is resized. A tool tip set on the label itself takes precedence and goes to QLabel.
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty() && elided()) {
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), tool_tip_text(text()),
                           this);
        return true;
    }
    return QLabel::event(event);
}

}  // namespace ui
