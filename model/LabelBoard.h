// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Which value labels a refresh must draw although their text is unchanged.
//
// A label is refreshed by overdrawing its old text in the background colour
// and drawing its new text in Black, every label in the walk's order. One
// whose text is unchanged may be left as it stands only while every pixel of
// its text is still Black as its own last refresh left it: when nothing drawn
// since may have set one of them to another colour. What may is the old text
// of a label that changed, overdrawn in the background colour where the new
// text does not cover it, and any text drawn in another colour among the
// labels (the filter's warning). An unchanged label drawn again leaves its
// pixels Black and touches no other label's.
//
// So a label that changed touches the labels its old text's box meets:
// those after it in the walk are drawn again at the same refresh, those
// before it at the next. Drawing the touched labels again besides the
// changed ones keeps the picture pixel for pixel what drawing every label at
// every refresh gives: an untouched label's pixels are already Black there.
//
// The board keeps the box of each label's text, as the surface gives it
// (Graphics::TextBox), and whether a drawing met that box since the label
// was last drawn. A box larger than the pixels only draws more. One board
// serves the labels of one plant on one surface.
#pragma once

#include <cstddef>
#include <vector>

#include "display/Graphics.h"

class LabelBoard {
  public:
    using Slot = std::size_t;

    // A new label, with no text drawn yet.
    Slot add();
    // Whether a drawing may have touched the label's pixels since it was
    // last drawn: then it must be drawn at its refresh, changed or not.
    bool touched(Slot slot) const { return labels_[slot].touched; }
    // The box of the label's text as last drawn; empty before.
    const PixelBox& box(Slot slot) const { return labels_[slot].box; }
    // Notes that the label has just been drawn, its text with the box `box`.
    void drawn(Slot slot, const PixelBox& box);
    // Notes a drawing that may have set pixels of `box` to a colour other
    // than Black: every label whose box it meets is touched.
    void overdrawn(const PixelBox& box);

  private:
    struct Label {
        PixelBox box;
        bool touched = false;
    };
    std::vector<Label> labels_;
};
