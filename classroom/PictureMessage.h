// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The plant's picture on the wire: what changed in a trainee's retained
// picture (display/picture/PictureGraphics.h) since the version a client
// saw, as one "picture" message:
//
//   {"type":"picture","version":V,"full":true,"fonts":[[FAMILY,SIZE],...],
//    "items":[ITEM,...],"removed":[ID,...]}
//
// "full" (only when true) means: drop the picture you have and take these
// items as the whole of it; "fonts" comes with a full picture and whenever
// the list grew; "removed" lists the ids of items gone, which a client
// keeps hidden, as an id may be drawn again. Each ITEM is an array, and
// replaces the item of its id, going after every other:
//
//   [ID,"l",COLOUR,X1,Y1,X2,Y2]   a line, both ends included
//   [ID,"e",COLOUR,X,Y,W,H]       the outline of the ellipse in the box
//   [ID,"r",COLOUR,X,Y,W,H]       the outline of the box
//   [ID,"t",COLOUR,FONT,X,Y,TEXT] a text with its top-left at X, Y, in fonts[FONT]
//   [ID,TEXT]                     the text of item ID, known to the client, now reads TEXT
//
// COLOUR is 0xRRGGBB as a number; coordinates are pixels of the 790 x 571
// picture, origin top-left; font sizes are points at 96 dpi; texts are
// UTF-8 (the plant draws Windows-1252). Items are drawn in order, on the
// background colour 0xD3D3D3, each shape with a pen one pixel wide.
#pragma once

#include <QJsonObject>
#include <cstdint>
#include <optional>

#include "classroom/Trainee.h"
#include "display/picture/PictureGraphics.h"

namespace classroom {

// The picture's size in pixels: the operator window's client area.
inline constexpr int kPictureWidth = 790;
inline constexpr int kPictureHeight = 571;
// The background colour every picture is drawn on.
inline constexpr int kPictureBackground = 0xD3D3D3;

// The message that brings a client who saw version `seen` (0: none) up to
// `picture`'s version now; nothing if nothing changed since.
std::optional<QJsonObject> picture_message(const PictureGraphics& picture, std::uint64_t seen);

// Where the operator window puts a menu and the travel-time dialog, in
// pixels of the picture: the menu's top-left relative to its element's
// position, the dialog's top-left.
inline constexpr int kMenuDx = -20;
inline constexpr int kMenuDy = -60;
inline constexpr int kDialogX = 20;
inline constexpr int kDialogY = 30;

// The answer to a press at (x, y) of `trainee`'s picture:
//   {"type":"menu","x":X,"y":Y} when it lands on no valve or pump, else also
//   "element":NAME,"pump":BOOL,"gt":CONSTANT,"menu_x":MX,"menu_y":MY,
//   "dialog_x":DX,"dialog_y":DY
// with the element found as the window finds it (Trainee::element_at()).
QJsonObject menu_message(Trainee& trainee, int x, int y);

}  // namespace classroom
