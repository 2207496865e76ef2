// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The drawing surface the plant components draw on.
//
// An immediate-mode surface of the main window's client area: every call
// changes the pixels at once and nothing is retained by the caller. The
// window owns the one surface; components hold a reference to it for their
// whole lifetime. Tests substitute a recording fake, the headless simulator a
// surface that discards everything.
//
// Coordinates are integer pixels of the client area, origin top-left, x to the
// right, y downward; text positions are single-precision. Texts are
// zero-terminated Windows-1252 byte strings (see Text1252.h).
#pragma once

#include <cstdint>
#include <limits>
#include <string_view>

struct Color {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;

    static constexpr Color Red() { return {255, 0, 0}; }
    static constexpr Color Blue() { return {0, 0, 255}; }
    static constexpr Color Black() { return {0, 0, 0}; }
    static constexpr Color LightGray() { return {211, 211, 211}; }

    friend constexpr bool operator==(Color, Color) = default;
};

// A pen one pixel wide.
struct Pen {
    explicit constexpr Pen(Color c) : color(c) {}
    Color color;
};

// A brush of one solid colour, used for text.
struct SolidBrush {
    explicit constexpr SolidBrush(Color c) : color(c) {}
    Color color;
};

// A font request: family name and size in points, regular face. The surface
// resolves a family it does not know through the system's font matching.
// The family is not copied: it names text that outlives the request, as a
// string literal does, so that a request costs nothing to make.
struct Font {
    constexpr Font(std::string_view family_name, float size_in_points)
        : family(family_name), size(size_in_points) {}
    std::string_view family;
    float size;
};

// A box of pixels, its edges included: left <= x <= right, top <= y <= bottom.
// A box whose left lies right of its right edge, or its top below its
// bottom, holds no pixel.
struct PixelBox {
    int left = 0;
    int top = 0;
    int right = -1;
    int bottom = -1;

    // The box of every pixel.
    static constexpr PixelBox everywhere() {
        constexpr int lo = std::numeric_limits<int>::min();
        constexpr int hi = std::numeric_limits<int>::max();
        return {lo, lo, hi, hi};
    }
    constexpr bool empty() const { return left > right || top > bottom; }
    // Whether some pixel lies in both boxes.
    constexpr bool intersects(const PixelBox& o) const {
        return !empty() && !o.empty() && left <= o.right && o.left <= right && top <= o.bottom &&
               o.top <= bottom;
    }
    friend constexpr bool operator==(const PixelBox&, const PixelBox&) = default;
};

// The font every text of the schematic is drawn in.
constexpr Font TextFont() {
    return Font("CourierNew", 8.0f);
}

class Graphics {
  public:
    virtual ~Graphics() = default;

    // False for a surface that discards every call: a caller may then skip
    // building what it would draw, which changes nothing.
    bool draws() const { return draws_; }

    // Straight line from (x1, y1) to (x2, y2), both ends included.
    virtual void DrawLine(const Pen& pen, int x1, int y1, int x2, int y2) = 0;
    // Outline of the ellipse inscribed in the box with top-left (x, y), w x h.
    virtual void DrawEllipse(const Pen& pen, int x, int y, int w, int h) = 0;
    // Outline of the box with top-left (x, y), w x h.
    virtual void DrawRectangle(const Pen& pen, int x, int y, int w, int h) = 0;
    // One line of text with its top-left at (x, y). Only glyph pixels change,
    // and the same text, font and position always cover the same pixels, so
    // drawing a text again in the background colour erases it.
    virtual void DrawString(const char* text, const Font& font, const SolidBrush& brush, float x,
                            float y) = 0;
    // A box holding every pixel DrawString(text, font, brush, x, y) may change,
    // in any colour; empty for an empty text. This surface does not know its
    // glyphs and answers every pixel, so that every text may touch every
    // other; a surface that knows its fonts answers a tighter box.
    virtual PixelBox TextBox(const char* text, const Font& font, float x, float y);

  protected:
    Graphics() = default;
    explicit Graphics(bool draws) : draws_(draws) {}

  private:
    bool draws_ = true;
};

inline PixelBox Graphics::TextBox(const char* text, const Font&, float, float) {
    return *text == '\0' ? PixelBox{} : PixelBox::everywhere();
}

// A surface that draws nothing: for stepping the plant without a window.
class NullGraphics final : public Graphics {
  public:
    NullGraphics() : Graphics(false) {}
    void DrawLine(const Pen&, int, int, int, int) override {}
    void DrawEllipse(const Pen&, int, int, int, int) override {}
    void DrawRectangle(const Pen&, int, int, int, int) override {}
    void DrawString(const char*, const Font&, const SolidBrush&, float, float) override {}
};
