// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/PlantPicture.h"

#include "classroom/PictureMessage.h"
#include "display/picture/PictureGraphics.h"

namespace ui {

QSize PlantPicture::size() {
    return {classroom::kPictureWidth, classroom::kPictureHeight};
}

PlantPicture::PlantPicture() : surface_(size()) {}

void PlantPicture::draw(const PictureGraphics& picture) {
    surface_.clear();
    picture.replay(surface_);
    drawn_ = &picture;
    version_ = picture.version();
}

bool PlantPicture::follow(const PictureGraphics& picture) {
    if (drawn_ == &picture && version_ == picture.version()) {
        return false;
    }
    draw(picture);
    return true;
}

QImage miniature_of(PlantPicture& scratch, const PictureGraphics& picture, QSize size) {
    scratch.draw(picture);
    // Qt's smooth scaling averages the pixels each small one covers: the
    // one-pixel lines and the texts stay as a faint trace instead of
    // vanishing between samples.
    return scratch.image().scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

}  // namespace ui
