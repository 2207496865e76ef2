// A drawing surface that records every call, for checking what the plant
// draws and in what order.
#pragma once

#include <string>
#include <vector>

#include "Graphics.h"

struct Ritning {
    enum class Typ { Line, Ellipse, Rectangle, String };
    Typ typ;
    Color farg;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // line ends, or box x, y, w, h
    std::string text;                    // String only
    float tx = 0, ty = 0;                // String only
    std::string font_family;
    float font_size = 0;

    bool operator==(const Ritning&) const = default;
};

class InspelningsYta final : public Graphics {
  public:
    void DrawLine(const Pen& pen, int x1, int y1, int x2, int y2) override;
    void DrawEllipse(const Pen& pen, int x, int y, int w, int h) override;
    void DrawRectangle(const Pen& pen, int x, int y, int w, int h) override;
    void DrawString(const char* text, const Font& font, const SolidBrush& brush, float x,
                    float y) override;

    std::vector<Ritning> ritningar;
};

// Shorthands for expected calls.
Ritning linje(Color c, int x1, int y1, int x2, int y2);
Ritning ellips(Color c, int x, int y, int w, int h);
Ritning rektangel(Color c, int x, int y, int w, int h);
// A text in the schematic's font ("CourierNew", 8 points).
Ritning text(Color c, const std::string& t, float x, float y);

#include <ostream>

// Readable failure messages.
void PrintTo(const Ritning& r, std::ostream* os);
