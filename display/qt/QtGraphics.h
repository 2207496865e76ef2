// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The drawing surface on Qt: an off-screen image of the window's client area
// that keeps its pixels.
//
// Every drawing call changes the image at once; the window only copies the
// image to the screen when it paints. Because the image is retained, covering
// and uncovering the window loses nothing.
//
// Shapes are drawn with a cosmetic one-pixel pen and text without
// antialiasing, so that the same text, font and position always set exactly
// the same pixels to exactly the brush colour: drawing a text again in
// LightGray, the background colour, erases it without a trace.
//
// Lifetime: the surface is owned by the main window and outlives every
// component that holds it. It needs a QGuiApplication for its fonts.
// Coordinates are pixels of the image; font sizes are points at 96 dpi.
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QRectF>
#include <QRegion>
#include <QSize>
#include <QString>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "display/Graphics.h"

class QtGraphics final : public Graphics {
  public:
    // An image of `size` pixels, filled with the background colour.
    explicit QtGraphics(QSize size);
    ~QtGraphics() override;
    QtGraphics(const QtGraphics&) = delete;
    QtGraphics& operator=(const QtGraphics&) = delete;

    void DrawLine(const Pen& pen, int x1, int y1, int x2, int y2) override;
    void DrawEllipse(const Pen& pen, int x, int y, int w, int h) override;
    void DrawRectangle(const Pen& pen, int x, int y, int w, int h) override;
    // A text drawn where it already stands untouched, in the same font and
    // colour, is skipped: it would change no pixel. In another colour it is
    // drawn once the image is read or other drawing comes near it, in the
    // last colour asked for: the same glyphs set the same pixels, so the
    // colours asked for before that one leave no trace.
    void DrawString(const char* text, const Font& font, const SolidBrush& brush, float x,
                    float y) override;
    // The text's bounding box in the font's metrics, which holds every pixel
    // the text sets, with a pixel of margin.
    PixelBox TextBox(const char* text, const Font& font, float x, float y) override;

    // Fills the whole image with the background colour.
    void clear();

    // The pixels drawn so far. Drawing in progress is finished first; the
    // reference stays valid for the surface's lifetime and sees later
    // drawing calls.
    const QImage& image();

    // The part of the image drawn on since the last call, and forgets it: a
    // window copies only that to the screen. It covers every pixel a drawing
    // call may have changed, and may cover a few more.
    QRegion take_changed();

    // LightGray, the colour of a cleared image.
    static QColor background();

  private:
    // A resolved font request, kept for the surface's lifetime.
    struct Typsnitt {
        std::string family;
        float size;
        QFont font;
        QFontMetricsF metrics;
        qreal ascent;  // pixels from the top of the text line to its baseline
        int widest;    // the widest character's advance, in pixels
        int height;    // the text line's height, in pixels
        // The tight bounding rectangles of texts measured, relative to the
        // pen's origin: a label shows few texts, and measuring one costs
        // about as much as drawing it. Emptied when it grows past
        // kMeasuredTexts.
        std::unordered_map<std::string, QRectF> measured{};
    };
    static constexpr std::size_t kMeasuredTexts = 4096;

    // A text as it was drawn, whose box no drawing has touched since: its
    // pixels are exactly those the text set, in on_image, and are to be
    // colour once settled.
    struct StandingText {
        std::string text;  // Windows-1252
        std::size_t font;  // index into typsnitt_
        float x;
        float y;
        Color colour;    // the colour last asked for
        Color on_image;  // the colour its pixels have
        QRect box;       // every pixel the text may have set
    };

    // The painter on the image, begun on first use after image() ended it.
    QPainter& painter();
    // The index of the resolved font in typsnitt_, resolved on first use.
    std::size_t typsnitt(const Font& font);
    void set_pen(Color color);
    // The box from (x1, y1) to (x2, y2), corners included, with a pixel of
    // margin.
    static QRect box_of(int x1, int y1, int x2, int y2);
    // Draws the standing texts touching `box` whose pixels are not yet in
    // the colour last asked for: before anything is drawn over them, and
    // before the image is read.
    void settle(const QRect& box);
    // Notes `box` as drawn on; the texts it touches no longer stand.
    void changed(const QRect& box);
    void draw_text(const char* text, const Typsnitt& t, Color colour, float x, float y);

    QImage image_;
    QPainter painter_;
    std::vector<Typsnitt> typsnitt_;
    QRegion changed_;
    // The colour of the painter's pen, once set since the painter began.
    std::optional<Color> pen_;
    // Pairwise apart: a text drawn over another's box replaces it.
    std::vector<StandingText> standing_;
};

// A zero-terminated Windows-1252 text as a QString.
QString fran_cp1252(const char* text);
