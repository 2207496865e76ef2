// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "QtGraphics.h"

#include <QFontMetricsF>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "Text1252.h"

namespace {

// 96 dots per inch, so that a size in points gives the same pixels on every
// screen: 8 points are 10 2/3 pixels.
constexpr int kPunkterPerMeter = 3780;

QColor qfarg(Color c) {
    return QColor(c.r, c.g, c.b);
}

}  // namespace

QString fran_cp1252(const char* text) {
    QString ut;
    for (const char* p = text; *p != '\0'; ++p) {
        ut.append(QChar(cp1252_to_unicode(static_cast<unsigned char>(*p))));
    }
    return ut;
}

QtGraphics::QtGraphics(QSize size) : image_(size, QImage::Format_RGB32) {
    image_.setDotsPerMeterX(kPunkterPerMeter);
    image_.setDotsPerMeterY(kPunkterPerMeter);
    image_.fill(background());
}

QtGraphics::~QtGraphics() {
    if (painter_.isActive()) {
        painter_.end();
    }
}

QColor QtGraphics::background() {
    return qfarg(Color::LightGray());
}

QPainter& QtGraphics::painter() {
    if (!painter_.isActive()) {
        pen_ = std::nullopt;
        painter_.begin(&image_);
        painter_.setRenderHint(QPainter::Antialiasing, false);
        painter_.setRenderHint(QPainter::TextAntialiasing, false);
    }
    return painter_;
}

const QImage& QtGraphics::image() {
    if (painter_.isActive()) {
        painter_.end();
    }
    return image_;
}

QRegion QtGraphics::take_changed() {
    QRegion taken;
    taken.swap(changed_);
    return taken;
}

QRect QtGraphics::changed(int x1, int y1, int x2, int y2) {
    // A pixel of margin around the shape's box: a cosmetic pen may reach it.
    const QRect box(QPoint(std::min(x1, x2) - 1, std::min(y1, y2) - 1),
                    QPoint(std::max(x1, x2) + 1, std::max(y1, y2) + 1));
    changed_ += box;
    // A text this drawing may touch no longer stands as it was drawn.
    std::erase_if(standing_, [&](const StandingText& t) { return t.box.intersects(box); });
    return box;
}

void QtGraphics::clear() {
    changed_ = QRegion(image_.rect());
    standing_.clear();
    QPainter& p = painter();
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(image_.rect(), background());
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void QtGraphics::set_pen(Color color) {
    QPainter& p = painter();
    if (pen_ == color) {
        return;
    }
    pen_ = color;
    QPen pen(qfarg(color), 1.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    pen.setCosmetic(true);
    p.setPen(pen);
}

void QtGraphics::DrawLine(const Pen& pen, int x1, int y1, int x2, int y2) {
    set_pen(pen.color);
    painter_.drawLine(x1, y1, x2, y2);
    changed(x1, y1, x2, y2);
}

void QtGraphics::DrawEllipse(const Pen& pen, int x, int y, int w, int h) {
    set_pen(pen.color);
    painter_.setBrush(Qt::NoBrush);
    painter_.drawEllipse(x, y, w, h);
    changed(x, y, x + w, y + h);
}

void QtGraphics::DrawRectangle(const Pen& pen, int x, int y, int w, int h) {
    set_pen(pen.color);
    painter_.setBrush(Qt::NoBrush);
    painter_.drawRect(x, y, w, h);
    changed(x, y, x + w, y + h);
}

void QtGraphics::DrawString(const char* text, const Font& font, const SolidBrush& brush, float x,
                            float y) {
    if (*text == '\0') {
        return;
    }
    const std::size_t font_index = typsnitt(font);
    // Drawing a text again where it stands untouched, in the same colour,
    // sets the same pixels to the same colour: nothing to do. The plant
    // draws some texts every step (the filter's warning, erased or shown),
    // though they seldom change.
    for (const StandingText& standing : standing_) {
        if (standing.x == x && standing.y == y && standing.font == font_index &&
            standing.colour == brush.color && standing.text == text) {
            return;
        }
    }
    const Typsnitt& t = typsnitt_[font_index];
    set_pen(brush.color);
    painter_.setFont(t.font);
    painter_.drawText(QPointF(x, static_cast<qreal>(y) + t.ascent), fran_cp1252(text));
    // No glyph reaches beyond the widest character's advance in width nor
    // the line's height; a few pixels more on each side for overhangs.
    // A Windows-1252 text has a character per byte.
    const int left = static_cast<int>(std::floor(x));
    const int top = static_cast<int>(std::floor(y));
    const QRect box =
        changed(left - 2, top - 2, left + t.widest * static_cast<int>(std::strlen(text)) + 2,
                top + t.height + 2);
    standing_.push_back({text, font_index, x, y, brush.color, box});
}

std::size_t QtGraphics::typsnitt(const Font& font) {
    for (std::size_t i = 0; i < typsnitt_.size(); ++i) {
        if (typsnitt_[i].family == font.family && typsnitt_[i].size == font.size) {
            return i;
        }
    }
    // The family is resolved by the system's font matching; a family the
    // system lacks falls back to its sans-serif face.
    QFont qfont(QString::fromUtf8(font.family.data(), static_cast<qsizetype>(font.family.size())));
    qfont.setStyleHint(QFont::SansSerif);
    qfont.setPointSizeF(font.size);
    qfont.setStyleStrategy(QFont::NoAntialias);
    const QFontMetricsF metrics(qfont, &image_);
    const qreal ascent = std::round(metrics.ascent());
    typsnitt_.push_back({std::string(font.family), font.size, qfont, ascent,
                         static_cast<int>(std::ceil(metrics.maxWidth())),
                         static_cast<int>(std::ceil(metrics.height()))});
    return typsnitt_.size() - 1;
}
