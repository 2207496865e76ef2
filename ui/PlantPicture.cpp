// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/PlantPicture.h"

#include "classroom/PictureMessage.h"

namespace ui {

// Keeps an image in step with a retained picture at the least drawing cost. follow() is the entry
// for a stepping plant: it returns at once when picture and version match the last drawing,
// patches the image from changes_since() when it can, and otherwise falls back to draw(). Both
// paths leave drawn_, version_, shown_ and fonts_ describing what is on the surface, and the next
// patch relies on that.
QSize PlantPicture::size() {
    return {classroom::kPictureWidth, classroom::kPictureHeight};
}

PlantPicture::PlantPicture() : surface_(size()) {}

void PlantPicture::draw(const PictureGraphics& picture) {
    surface_.clear();
    picture.replay(surface_);
    drawn_ = &picture;
    version_ = picture.version();
    shown_.clear();
    for (const PictureGraphics::Item* item : picture.items()) {
        shown_.emplace(item->id, *item);
    }
    fonts_ = picture.fonts();
}

// Covers the old glyphs by drawing the same words in the same font and place, so it needs the item
// as it was drawn, not its new state.
void PlantPicture::erase(const PictureGraphics::Item& item) {
    const PictureGraphics::FontName& name = fonts_[item.font];
    surface_.DrawString(item.text.c_str(), Font(name.family, name.size),
                        SolidBrush(Color::LightGray()), item.x, item.y);
}

QRegion PlantPicture::follow(const PictureGraphics& picture) {
    if (drawn_ == &picture && version_ == picture.version()) {
        return {};
    }
    // Drops the region left by earlier drawing, such as a direct draw(), so that the result covers
    // this call alone.
    surface_.take_changed();
    // After forget() drawn_ is null, which no picture's address equals, so this branch is taken.
    if (drawn_ != &picture) {
        draw(picture);
        return surface_.take_changed();
    }
    const PictureGraphics::Changes changes = picture.changes_since(version_);
    bool whole = changes.full;
    for (const std::uint64_t id : changes.removed) {
        const auto gone = shown_.find(id);
        // Only texts go without a clear, which changes_since() tells as
        // a whole picture.
        whole = whole || gone == shown_.end() || gone->second.kind != PictureGraphics::Kind::text;
    }
    if (whole) {
        draw(picture);
        return surface_.take_changed();
    }
    for (const std::uint64_t id : changes.removed) {
        erase(shown_.at(id));
        shown_.erase(id);
    }
    // Items drawn below index the picture's current font list, so the copy is renewed before the
    // loop.
    fonts_ = picture.fonts();
    for (const PictureGraphics::Item* item : changes.drawn) {
        const auto before = shown_.find(item->id);
        if (before != shown_.end() && before->second.kind == PictureGraphics::Kind::text) {
            erase(before->second);
        }
        // Must follow the erase above, which still reads the old text and position from this
        // entry.
        shown_.insert_or_assign(item->id, *item);
        const Pen pen(item->colour);
        switch (item->kind) {
            case PictureGraphics::Kind::line:
                surface_.DrawLine(pen, item->a, item->b, item->c, item->d);
                break;
            case PictureGraphics::Kind::ellipse:
                surface_.DrawEllipse(pen, item->a, item->b, item->c, item->d);
                break;
            case PictureGraphics::Kind::rectangle:
                surface_.DrawRectangle(pen, item->a, item->b, item->c, item->d);
                break;
            case PictureGraphics::Kind::text: {
                const PictureGraphics::FontName& name = fonts_[item->font];
                surface_.DrawString(item->text.c_str(), Font(name.family, name.size),
                                    SolidBrush(item->colour), item->x, item->y);
                break;
            }
        }
    }
    // With version_ 7 and the picture at 9, the changes since 7 are now drawn; storing 9 makes an
    // immediate second call return an empty region.
    version_ = picture.version();
    return surface_.take_changed();
}

QImage miniature_of(PlantPicture& scratch, const PictureGraphics& picture, QSize size) {
    scratch.draw(picture);
    // Qt's smooth scaling averages the pixels each small one covers: the
    // one-pixel lines and the texts stay as a faint trace instead of
    // vanishing between samples.
    return scratch.image().scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

}  // namespace ui
