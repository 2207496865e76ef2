// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/model/RecordingSurface.h"

// Turns each drawing call into a DrawCall appended to calls, so the vector keeps the order of
// drawing. The shorthands build both the recorded values and the ones tests expect, which lets
// whole lists be compared with ==. Of a pen or brush only the colour is kept.
void RecordingSurface::DrawLine(const Pen& pen, int x1, int y1, int x2, int y2) {
    calls.push_back(line(pen.color, x1, y1, x2, y2));
}

void RecordingSurface::DrawEllipse(const Pen& pen, int x, int y, int w, int h) {
    calls.push_back(ellipse(pen.color, x, y, w, h));
}

void RecordingSurface::DrawRectangle(const Pen& pen, int x, int y, int w, int h) {
    calls.push_back(rectangle(pen.color, x, y, w, h));
}

void RecordingSurface::DrawString(const char* t, const Font& font, const SolidBrush& brush, float x,
                                  float y) {
    // text() fills in the schematic's font, so the font really passed has to overwrite it;
    // otherwise a wrong font would compare equal.
    DrawCall r = text(brush.color, t, x, y);
    r.font_family = font.family;
    r.font_size = font.size;
    calls.push_back(r);
}

// The values follow the order of DrawCall's fields, so a field added in the middle shifts them
// here and in the shorthands below.
DrawCall line(Color c, int x1, int y1, int x2, int y2) {
    return {DrawCall::Kind::Line, c, x1, y1, x2, y2, {}, 0, 0, {}, 0};
}

DrawCall ellipse(Color c, int x, int y, int w, int h) {
    return {DrawCall::Kind::Ellipse, c, x, y, w, h, {}, 0, 0, {}, 0};
}

DrawCall rectangle(Color c, int x, int y, int w, int h) {
    return {DrawCall::Kind::Rectangle, c, x, y, w, h, {}, 0, 0, {}, 0};
}

DrawCall text(Color c, const std::string& t, float x, float y) {
    return {DrawCall::Kind::String, c, 0, 0, 0, 0, t, x, y, "CourierNew", 8.0f};
}

void PrintTo(const DrawCall& r, std::ostream* os) {
    // Indexed by the value of DrawCall::Kind, so the names must keep the enum's order.
    static const char* const kKinds[] = {"Line", "Ellipse", "Rectangle", "String"};
    *os << kKinds[static_cast<int>(r.kind)] << "(rgb " << int(r.color.r) << "," << int(r.color.g)
        << "," << int(r.color.b) << "; ";
    if (r.kind == DrawCall::Kind::String) {
        *os << '"' << r.text << "\" at " << r.tx << "," << r.ty << " " << r.font_family << " "
            << r.font_size;
    } else {
        *os << r.x1 << "," << r.y1 << "," << r.x2 << "," << r.y2;
    }
    *os << ")";
}
