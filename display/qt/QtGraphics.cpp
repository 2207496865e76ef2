// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "display/qt/QtGraphics.h"

#include <QFontMetricsF>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "display/Text1252.h"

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
    settle(image_.rect());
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

QRect QtGraphics::box_of(int x1, int y1, int x2, int y2) {
    // A pixel of margin around the shape's box: a cosmetic pen may reach it.
    return {QPoint(std::min(x1, x2) - 1, std::min(y1, y2) - 1),
            QPoint(std::max(x1, x2) + 1, std::max(y1, y2) + 1)};
}

void QtGraphics::settle(const QRect& box) {
    for (StandingText& t : standing_) {
        if (t.on_image != t.colour && t.box.intersects(box)) {
            draw_text(t.text.c_str(), typsnitt_[t.font], t.colour, t.x, t.y);
            t.on_image = t.colour;
        }
    }
}

void QtGraphics::changed(const QRect& box) {
    changed_ += box;
    // A text this drawing may touch no longer stands as it was drawn.
    std::erase_if(standing_, [&](const StandingText& t) { return t.box.intersects(box); });
}

void QtGraphics::draw_text(const char* text, const Typsnitt& t, Color colour, float x, float y) {
    set_pen(colour);
    painter_.setFont(t.font);
    painter_.drawText(QPointF(x, static_cast<qreal>(y) + t.ascent), fran_cp1252(text));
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
    const QRect box = box_of(x1, y1, x2, y2);
    settle(box);
    set_pen(pen.color);
    painter_.drawLine(x1, y1, x2, y2);
    changed(box);
}

void QtGraphics::DrawEllipse(const Pen& pen, int x, int y, int w, int h) {
    const QRect box = box_of(x, y, x + w, y + h);
    settle(box);
    set_pen(pen.color);
    painter_.setBrush(Qt::NoBrush);
    painter_.drawEllipse(x, y, w, h);
    changed(box);
}

void QtGraphics::DrawRectangle(const Pen& pen, int x, int y, int w, int h) {
    const QRect box = box_of(x, y, x + w, y + h);
    settle(box);
    set_pen(pen.color);
    painter_.setBrush(Qt::NoBrush);
    painter_.drawRect(x, y, w, h);
    changed(box);
}

void QtGraphics::DrawString(const char* text, const Font& font, const SolidBrush& brush, float x,
                            float y) {
    if (*text == '\0') {
        return;
    }
    const std::size_t font_index = typsnitt(font);
    for (StandingText& standing : standing_) {
        if (standing.x == x && standing.y == y && standing.font == font_index &&
            standing.text == text) {
            // The same text where it stands untouched sets the same pixels:
            // in the same colour it changes nothing, and in another only the
            // last colour asked for counts. That one is drawn when the image
            // is read or other drawing comes near, so a warning blinking
            // at every step is drawn once for all the steps of a tick.
            if (standing.colour != brush.color) {
                standing.colour = brush.color;
                changed_ += standing.box;
            }
            return;
        }
    }
    const Typsnitt& t = typsnitt_[font_index];
    // No glyph reaches beyond the widest character's advance in width nor
    // the line's height; a few pixels more on each side for overhangs.
    // A Windows-1252 text has a character per byte.
    const int left = static_cast<int>(std::floor(x));
    const int top = static_cast<int>(std::floor(y));
    const QRect box =
        box_of(left - 2, top - 2, left + t.widest * static_cast<int>(std::strlen(text)) + 2,
               top + t.height + 2);
    settle(box);
    draw_text(text, t, brush.color, x, y);
    changed(box);
    standing_.push_back({text, font_index, x, y, brush.color, brush.color, box});
}

PixelBox QtGraphics::TextBox(const char* text, const Font& font, float x, float y) {
    if (*text == '\0') {
        return {};
    }
    Typsnitt& t = typsnitt_[typsnitt(font)];
    if (t.measured.size() >= kMeasuredTexts) {
        t.measured.clear();
    }
    const auto [known, added] = t.measured.try_emplace(text);
    if (added) {
        known->second = t.metrics.tightBoundingRect(fran_cp1252(text));
    }
    // Relative to the pen's origin on the baseline, where draw_text puts it.
    const QRectF bounds = known->second;
    const qreal left = static_cast<qreal>(x) + bounds.left();
    const qreal top = static_cast<qreal>(y) + t.ascent + bounds.top();
    return {static_cast<int>(std::floor(left)) - 1, static_cast<int>(std::floor(top)) - 1,
            static_cast<int>(std::ceil(left + bounds.width())) + 1,
            static_cast<int>(std::ceil(top + bounds.height())) + 1};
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
    typsnitt_.push_back({std::string(font.family), font.size, qfont, metrics, ascent,
                         static_cast<int>(std::ceil(metrics.maxWidth())),
                         static_cast<int>(std::ceil(metrics.height()))});
    return typsnitt_.size() - 1;
}
