// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A drawing surface that keeps what was drawn as a retained picture, with
// no toolkit: for showing a plant somewhere else than the window that runs
// it (a trainee's browser, a miniature of a trainee's plant).
//
// The picture is the list of items that stand on the surface, in the order
// they were last drawn, each a line, an ellipse, a rectangle or a text as
// the drawing call gave it. Drawing all of them in that order on a surface
// cleared to the background colour (LightGray) sets the pixels the drawing
// calls set on a surface that keeps pixels, such as the window's:
//   - a text drawn in the background colour erases the standing text of
//     the same words, font and position, as it does on the window's image;
//     a background-coloured text that stands on no such text is dropped
//     (it would paint background on background);
//   - a text drawn where a text of the same font stands (same position)
//     takes its place, keeping its item id: a value label is one item
//     whose words change;
//   - a text or shape drawn again as it stands changes nothing;
//   - clear() drops every item.
// Each change of the picture counts one version. An item keeps the id it
// was made with and carries the version of its last change, so that
// changes_since(V) gives whoever saw the picture of version V exactly what
// to add, replace or remove to have the picture of now. Any number of
// onlookers may follow one picture, each with its own last version.
//
// The texts stay Windows-1252 bytes, as drawn. Not thread-safe; the items
// are valid until the next drawing call.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "display/Graphics.h"

class PictureGraphics final : public Graphics {
  public:
    enum class Kind : std::uint8_t { line, ellipse, rectangle, text };

    // A font the picture's texts use, by its index in fonts().
    struct FontName {
        std::string family;
        float size;
        friend bool operator==(const FontName&, const FontName&) = default;
    };

    struct Item {
        std::uint64_t id = 0;       // the version that made it; unique in the picture
        std::uint64_t version = 0;  // the version of its last change
        // The version since which its kind, colour, font and position are as
        // now: only its text changed after it.
        std::uint64_t placed = 0;
        bool erased = false;  // a text erased since, kept to tell onlookers
        Kind kind = Kind::line;
        Color colour;
        // line: x1, y1, x2, y2; ellipse and rectangle: x, y, w, h.
        int a = 0, b = 0, c = 0, d = 0;
        // text: top-left, font (index into fonts()) and words.
        float x = 0.0f, y = 0.0f;
        std::uint32_t font = 0;
        std::string text;
    };

    // What changed since a version an onlooker saw.
    struct Changes {
        // The onlooker's picture is of no use: drop it and take `drawn` as
        // the whole picture (a first look, or the surface was cleared).
        bool full = false;
        // The items drawn or changed, in drawing order: each replaces the
        // item of its id, if the onlooker has one, and goes after every
        // other.
        std::vector<const Item*> drawn;
        // The ids of items the onlooker had that are gone.
        std::vector<std::uint64_t> removed;
        // fonts() grew: the onlooker needs the whole list again.
        bool fonts_changed = false;
    };

    PictureGraphics() = default;
    PictureGraphics(const PictureGraphics&) = delete;
    PictureGraphics& operator=(const PictureGraphics&) = delete;

    void DrawLine(const Pen& pen, int x1, int y1, int x2, int y2) override;
    void DrawEllipse(const Pen& pen, int x, int y, int w, int h) override;
    void DrawRectangle(const Pen& pen, int x, int y, int w, int h) override;
    void DrawString(const char* text, const Font& font, const SolidBrush& brush, float x,
                    float y) override;
    // Empty: a text drawn here changes its own item and no other, whatever
    // the pixels a surface replaying the picture gives it.
    PixelBox TextBox(const char* /*text*/, const Font& /*font*/, float /*x*/,
                     float /*y*/) override {
        return {};
    }
    // Drops every item.
    void clear();

    // The version of the picture now; 0 before anything was drawn.
    std::uint64_t version() const { return version_; }
    // The standing items, in drawing order.
    std::vector<const Item*> items() const;
    const std::vector<FontName>& fonts() const { return fonts_; }
    // What an onlooker who saw version `seen` needs to have the picture of
    // now; a full picture for `seen` 0 or before the last clear().
    Changes changes_since(std::uint64_t seen) const;

    // Draws the standing items on `surface` in order: on a surface cleared
    // to the background colour, the picture the drawing calls made.
    void replay(Graphics& surface) const;

  private:
    using ShapeKey = std::tuple<Kind, std::uint8_t, std::uint8_t, std::uint8_t, int, int, int, int>;
    using TextKey = std::tuple<float, float, std::uint32_t>;

    void shape(Kind kind, Color colour, int a, int b, int c, int d);
    std::uint32_t font_index(const Font& font);
    // Gives the item at `slot` the next version, moving it to the end.
    void touch(std::size_t slot);

    std::uint64_t version_ = 0;
    std::uint64_t cleared_ = 0;  // the version of the last clear()
    std::uint64_t fonts_version_ = 0;
    std::vector<FontName> fonts_;
    std::vector<Item> slots_;
    std::map<std::uint64_t, std::size_t> order_;  // version -> slot
    std::map<ShapeKey, std::size_t> shapes_;
    std::map<TextKey, std::size_t> texts_;
};
