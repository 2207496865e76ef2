// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A drawing surface that records every call, for checking what the plant
// draws and in what order.
#pragma once

#include <string>
#include <vector>

#include "display/Graphics.h"

struct DrawCall {
    enum class Kind { Line, Ellipse, Rectangle, String };
    Kind kind;
    Color color;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // line ends, or box x, y, w, h
    std::string text;                    // String only
    float tx = 0, ty = 0;                // String only
    std::string font_family;
    float font_size = 0;

    bool operator==(const DrawCall&) const = default;
};

class RecordingSurface final : public Graphics {
  public:
    void DrawLine(const Pen& pen, int x1, int y1, int x2, int y2) override;
    void DrawEllipse(const Pen& pen, int x, int y, int w, int h) override;
    void DrawRectangle(const Pen& pen, int x, int y, int w, int h) override;
    void DrawString(const char* text, const Font& font, const SolidBrush& brush, float x,
                    float y) override;

    std::vector<DrawCall> calls;
};

// Shorthands for expected calls.
DrawCall line(Color c, int x1, int y1, int x2, int y2);
DrawCall ellipse(Color c, int x, int y, int w, int h);
DrawCall rectangle(Color c, int x, int y, int w, int h);
// A text in the schematic's font ("CourierNew", 8 points).
DrawCall text(Color c, const std::string& t, float x, float y);

#include <ostream>

// Readable failure messages.
void PrintTo(const DrawCall& r, std::ostream* os);
