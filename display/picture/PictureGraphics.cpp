// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "display/picture/PictureGraphics.h"

#include <cstring>

// Turns drawing calls into items kept in `slots_` and found through three maps of slot numbers: by
// shape, by text position and font, and by version. A new item takes the next version; a change to
// an old one goes through touch(), which moves it to the end of `order_`. Readers walk `order_`,
// so they get the items as last drawn. Slots are dropped only by clear(), which empties the maps
// too, so the slot numbers in them stay valid.
void PictureGraphics::DrawLine(const Pen& pen, int x1, int y1, int x2, int y2) {
    shape(Kind::line, pen.color, x1, y1, x2, y2);
}

void PictureGraphics::DrawEllipse(const Pen& pen, int x, int y, int w, int h) {
    shape(Kind::ellipse, pen.color, x, y, w, h);
}

void PictureGraphics::DrawRectangle(const Pen& pen, int x, int y, int w, int h) {
    shape(Kind::rectangle, pen.color, x, y, w, h);
}

// The colour is part of the key: the same line in red and then in black makes two items, the black
// one later.
void PictureGraphics::shape(Kind kind, Color colour, int a, int b, int c, int d) {
    const ShapeKey key{kind, colour.r, colour.g, colour.b, a, b, c, d};
    if (const auto found = shapes_.find(key); found != shapes_.end()) {
        // Drawn again on top of itself: the same pixels. It goes after
        // what was drawn since, as it would on the window's image.
        if (order_.rbegin()->second != found->second) {
            touch(found->second);
        }
        return;
    }
    Item item;
    item.id = ++version_;
    item.version = item.id;
    item.placed = item.id;
    item.kind = kind;
    item.colour = colour;
    item.a = a;
    item.b = b;
    item.c = c;
    item.d = d;
    slots_.push_back(std::move(item));
    order_[version_] = slots_.size() - 1;
    shapes_[key] = slots_.size() - 1;
}

void PictureGraphics::DrawString(const char* text, const Font& font, const SolidBrush& brush,
                                 float x, float y) {
    // Looked up first, as a new font takes a version of its own: the first text of a fresh picture
    // gives its font version 1 and its item id 2.
    const std::uint32_t f = font_index(font);
    const TextKey key{x, y, f};
    const auto found = texts_.find(key);
    // Every path in here returns, so no text item ever takes the background colour.
    if (brush.color == Color::LightGray()) {
        if (found != texts_.end()) {
            Item& item = slots_[found->second];
            if (!item.erased && item.colour != Color::LightGray() && item.text == text) {
                // The slot and its key stay, so a later text here takes up the same id again, and
                // touch() lets changes_since() report the erasure.
                item.erased = true;
                touch(found->second);
            }
        }
        return;
    }
    if (found == texts_.end()) {
        Item item;
        item.id = ++version_;
        item.version = item.id;
        item.placed = item.id;
        item.kind = Kind::text;
        item.colour = brush.color;
        item.x = x;
        item.y = y;
        item.font = f;
        item.text = text;
        slots_.push_back(std::move(item));
        order_[version_] = slots_.size() - 1;
        texts_[key] = slots_.size() - 1;
        return;
    }
    Item& item = slots_[found->second];
    if (!item.erased && item.colour == brush.color && item.text == text) {
        return;
    }
    const bool recoloured = item.colour != brush.color;
    item.erased = false;
    item.colour = brush.color;
    item.text = text;
    touch(found->second);
    // Done after touch() to take the new version. A label with id 2 given new words at version 5
    // keeps `placed` 2; a new colour at version 6 makes it 6.
    if (recoloured) {
        item.placed = item.version;
    }
}

void PictureGraphics::clear() {
    slots_.clear();
    order_.clear();
    shapes_.clear();
    texts_.clear();
    // The version runs on, so no id comes back: a clear at version 7 makes 8, and whoever saw 7
    // gets a full picture. `fonts_` is kept.
    cleared_ = ++version_;
}

void PictureGraphics::touch(std::size_t slot) {
    Item& item = slots_[slot];
    // The old entry must go while the item still holds its old version; otherwise the slot would
    // stand in `order_` twice.
    order_.erase(item.version);
    item.version = ++version_;
    order_[version_] = slot;
}

std::uint32_t PictureGraphics::font_index(const Font& font) {
    for (std::size_t i = 0; i < fonts_.size(); ++i) {
        if (fonts_[i].size == font.size && fonts_[i].family == font.family) {
            return static_cast<std::uint32_t>(i);
        }
    }
    fonts_.push_back({std::string(font.family), font.size});
    fonts_version_ = ++version_;
    return static_cast<std::uint32_t>(fonts_.size() - 1);
}

std::vector<const PictureGraphics::Item*> PictureGraphics::items() const {
    std::vector<const Item*> standing;
    standing.reserve(order_.size());
    for (const auto& [version, slot] : order_) {
        if (!slots_[slot].erased) {
            standing.push_back(&slots_[slot]);
        }
    }
    return standing;
}

PictureGraphics::Changes PictureGraphics::changes_since(std::uint64_t seen) const {
    Changes changes;
    if (seen == 0 || seen < cleared_ || seen > version_) {
        changes.full = true;
        changes.drawn = items();
        changes.fonts_changed = true;
        return changes;
    }
    changes.fonts_changed = fonts_version_ > seen;
    for (auto it = order_.upper_bound(seen); it != order_.end(); ++it) {
        const Item& item = slots_[it->second];
        if (!item.erased) {
            changes.drawn.push_back(&item);
        } else if (item.id <= seen) {
            // An item made after `seen` and erased since is left out, as the onlooker never had
            // it: id 5 erased at version 7 is removed for `seen` 6 and goes unmentioned for `seen`
            // 4.
            changes.removed.push_back(item.id);
        }
    }
    return changes;
}

void PictureGraphics::replay(Graphics& surface) const {
    for (const Item* item : items()) {
        const Pen pen(item->colour);
        switch (item->kind) {
            case Kind::line:
                surface.DrawLine(pen, item->a, item->b, item->c, item->d);
                break;
            case Kind::ellipse:
                surface.DrawEllipse(pen, item->a, item->b, item->c, item->d);
                break;
            case Kind::rectangle:
                surface.DrawRectangle(pen, item->a, item->b, item->c, item->d);
                break;
            case Kind::text: {
                const FontName& name = fonts_[item->font];
                surface.DrawString(item->text.c_str(), Font(name.family, name.size),
                                   SolidBrush(item->colour), item->x, item->y);
                break;
            }
        }
    }
}
