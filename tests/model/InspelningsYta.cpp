/*
 * Turns drawing calls into Ritning entries appended to ritningar, so a test can compare the list,
 * order included, with the calls it expects. The recording methods build their entries with the
 * same free functions that tests use for expected values, so both sides fill the unused fields
 * alike and the defaulted equality can compare whole entries. PrintTo writes an entry out for
 * failure messages, choosing the fields by its kind.
 */
#include "InspelningsYta.h"

void InspelningsYta::DrawLine(const Pen& pen, int x1, int y1, int x2, int y2) {
    ritningar.push_back(linje(pen.color, x1, y1, x2, y2));
}

void InspelningsYta::DrawEllipse(const Pen& pen, int x, int y, int w, int h) {
    ritningar.push_back(ellips(pen.color, x, y, w, h));
}

void InspelningsYta::DrawRectangle(const Pen& pen, int x, int y, int w, int h) {
    ritningar.push_back(rektangel(pen.color, x, y, w, h));
}

void InspelningsYta::DrawString(const char* t, const Font& font, const SolidBrush& brush, float x,
                                float y) {
    // text() presets CourierNew at 8 points. Both are overwritten with the font really passed, so
    // a string drawn in another font compares unequal to the shorthand.
    Ritning r = text(brush.color, t, x, y);
    r.font_family = font.family;
    r.font_size = font.size;
    ritningar.push_back(r);
}

Ritning linje(Color c, int x1, int y1, int x2, int y2) {
    return {Ritning::Typ::Line, c, x1, y1, x2, y2, {}, 0, 0, {}, 0};
}

Ritning ellips(Color c, int x, int y, int w, int h) {
    return {Ritning::Typ::Ellipse, c, x, y, w, h, {}, 0, 0, {}, 0};
}

Ritning rektangel(Color c, int x, int y, int w, int h) {
    return {Ritning::Typ::Rectangle, c, x, y, w, h, {}, 0, 0, {}, 0};
}

Ritning text(Color c, const std::string& t, float x, float y) {
    return {Ritning::Typ::String, c, 0, 0, 0, 0, t, x, y, "CourierNew", 8.0f};
}

void PrintTo(const Ritning& r, std::ostream* os) {
    // Indexed by the enum's value, so the order must follow Ritning::Typ.
    static const char* const kTyper[] = {"Line", "Ellipse", "Rectangle", "String"};
    *os << kTyper[static_cast<int>(r.typ)] << "(rgb " << int(r.farg.r) << "," << int(r.farg.g)
        << "," << int(r.farg.b) << "; ";
    if (r.typ == Ritning::Typ::String) {
        *os << '"' << r.text << "\" at " << r.tx << "," << r.ty << " " << r.font_family << " "
            << r.font_size;
    } else {
        *os << r.x1 << "," << r.y1 << "," << r.x2 << "," << r.y2;
    }
    *os << ")";
}
