// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A plant's retained picture (display/picture/PictureGraphics.h) turned
// into pixels: replayed onto the window's own drawing surface (QtGraphics)
// of the window's size, cleared to the background first, which gives the
// pixels the operator window has for the same drawing calls. Followed as
// the plant steps, only what changed is drawn, as the window draws it: a
// text that changed or went is drawn again in the background colour, which
// erases it, before the new words; a shape drawn again goes on top. The Class tab
// shows a trainee's plant through it, full size in the watch view and
// scaled down in the grid's cells; the plant is never drawn a second time.
//
// Needs a QGuiApplication (QtGraphics's fonts). Not thread-safe.
#pragma once

#include <QImage>
#include <QRegion>
#include <QSize>
#include <cstdint>
#include <map>

#include "display/qt/QtGraphics.h"

#include "display/picture/PictureGraphics.h"

namespace ui {

class PlantPicture {
  public:
    // The size of the operator window's picture, that of the trainee page.
    static QSize size();

    PlantPicture();
    PlantPicture(const PlantPicture&) = delete;
    PlantPicture& operator=(const PlantPicture&) = delete;

    // Draws `picture` anew: the image is then the picture's pixels.
    void draw(const PictureGraphics& picture);
    // Brings the image up to `picture`: drawn anew if it is another one
    // than the last drawn or was cleared since, else only what changed
    // since the version last drawn. The part of the image drawn on; empty
    // if nothing changed.
    QRegion follow(const PictureGraphics& picture);
    // Drawn again by the next follow(), whatever the version.
    void forget() { drawn_ = nullptr; }
    const QImage& image() { return surface_.image(); }

  private:
    // Draws `item`'s text in the background colour: erases it.
    void erase(const PictureGraphics::Item& item);

    QtGraphics surface_;
    // The items as drawn, by id, for erasing a text that changes.
    std::map<std::uint64_t, PictureGraphics::Item> shown_;
    std::vector<PictureGraphics::FontName> fonts_;
    const PictureGraphics* drawn_ = nullptr;
    std::uint64_t version_ = 0;
};

// The image of `picture` scaled down smoothly to fit `size`, keeping its
// proportions, drawn on `scratch`.
QImage miniature_of(PlantPicture& scratch, const PictureGraphics& picture, QSize size);

}  // namespace ui
