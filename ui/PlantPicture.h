// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A plant's retained picture (display/picture/PictureGraphics.h) turned
// into pixels: replayed onto the window's own drawing surface (QtGraphics)
// of the window's size, cleared to the background first, which gives the
// pixels the operator window has for the same drawing calls. The Class tab
// shows a trainee's plant through it, full size in the watch view and
// scaled down in the grid's cells; the plant is never drawn a second time.
//
// Needs a QGuiApplication (QtGraphics's fonts). Not thread-safe.
#pragma once

#include <QImage>
#include <QSize>
#include <cstdint>

#include "display/qt/QtGraphics.h"

class PictureGraphics;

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
    // Draws `picture` anew if it is another one than the last drawn, or
    // its version changed since; true if it drew.
    bool follow(const PictureGraphics& picture);
    // Drawn again by the next follow(), whatever the version.
    void forget() { drawn_ = nullptr; }
    const QImage& image() { return surface_.image(); }

  private:
    QtGraphics surface_;
    const PictureGraphics* drawn_ = nullptr;
    std::uint64_t version_ = 0;
};

// The image of `picture` scaled down smoothly to fit `size`, keeping its
// proportions, drawn on `scratch`.
QImage miniature_of(PlantPicture& scratch, const PictureGraphics& picture, QSize size);

}  // namespace ui
