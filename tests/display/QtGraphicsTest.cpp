// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The Qt drawing surface: which pixels each drawing call sets, text that a
// LightGray overdraw erases exactly, and the Windows-1252 texts.

#include <QImage>
#include <QRect>
#include <QTest>
#include <functional>
#include <vector>

#include "display/qt/QtGraphics.h"
#include "model/NOD.h"
#include "tests/TestFont.h"
#include "tests/model/ComponentTestAccess.h"

namespace {

// Most tests draw on a surface of this size, and some expected numbers rest on it: the clipped
// line's last pixel is x = 199 because the width is 200.
const QSize kSize(200, 120);
// Must stay equal to QtGraphics::background(), which a_new_surface_is_light_gray checks. qRgb sets
// full alpha, so the value can be compared directly with QImage::pixel().
const QRgb kGray = qRgb(211, 211, 211);

using Drawing = std::function<void(QtGraphics&)>;

// Runs the calls on a fresh surface, so no pixel from another drawing can slip into a comparison.
// The image is returned by value because the surface ends with this function.
QImage rita(const Drawing& ritare) {
    QtGraphics yta(kSize);
    ritare(yta);
    return yta.image();
}

// The smallest rectangle holding every pixel that is not background.
QRect painted_area(const QImage& bild) {
    // Starts as a null rectangle, which a union ignores, so the first painted pixel sets the area
    // alone. An image of bare background therefore gives an empty rectangle, which callers test
    // with isEmpty().
    QRect omrade;
    for (int y = 0; y < bild.height(); ++y) {
        for (int x = 0; x < bild.width(); ++x) {
            if (bild.pixel(x, y) != kGray) {
                omrade |= QRect(x, y, 1, 1);
            }
        }
    }
    return omrade;
}

// Counts exact matches only: a blended shade, as antialiasing would leave, counts neither as the
// pen's colour nor as background. The tests use this to prove that each painted pixel has the full
// colour.
int count_with_colour(const QImage& bild, QRgb farg) {
    int n = 0;
    for (int y = 0; y < bild.height(); ++y) {
        for (int x = 0; x < bild.width(); ++x) {
            n += bild.pixel(x, y) == farg ? 1 : 0;
        }
    }
    return n;
}

}  // namespace

// Lets a std::function travel through QTest::addColumn and QFETCH, which store values by metatype.
// The macro specialises a Qt template, so it has to stand at global scope, outside the unnamed
// namespace.
Q_DECLARE_METATYPE(Drawing)

class QtGraphicsTest : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test calls this slot by its name before the first test, and runs none of the tests if it
    // fails.
    void initTestCase();
    void a_new_surface_is_light_gray();
    // Qt Test pairs a slot ending in _data with the test of the same name: it fills the table,
    // then the test runs once for each row. Renaming one without the other breaks the pair.
    void shapes_set_their_pixels_data();
    void shapes_set_their_pixels();
    void text_has_its_top_left_corner_at_the_point();
    void light_gray_overdraw_erases_the_text_exactly_data();
    void light_gray_overdraw_erases_the_text_exactly();
    void two_updates_of_a_label_leave_only_the_new_text();
    void a_text_drawn_again_after_a_crossing_is_whole_again();
    void a_text_drawn_again_in_another_colour_ends_as_if_drawn_at_once();
    void clear_restores_the_background();
    void the_image_shows_drawings_made_after_it_was_read();
    void texts_are_decoded_as_windows_1252();
    void a_text_box_holds_every_pixel_the_text_sets_data();
    void a_text_box_holds_every_pixel_the_text_sets();
};

// The limits on where ink may lie hold for one particular font, so a different one stops the run
// here with its reason instead of failing later in puzzling ways. An empty string means the font
// fits.
void QtGraphicsTest::initTestCase() {
    const QString mismatch = test_font_mismatch();
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
}

void QtGraphicsTest::a_new_surface_is_light_gray() {
    QtGraphics yta(kSize);
    const QImage& bild = yta.image();
    QCOMPARE(bild.size(), kSize);
    QCOMPARE(count_with_colour(bild, kGray), kSize.width() * kSize.height());
    QCOMPARE(QtGraphics::background(), QColor(211, 211, 211));
}

void QtGraphicsTest::shapes_set_their_pixels_data() {
    QTest::addColumn<Drawing>("ritare");
    QTest::addColumn<QRgb>("farg");
    QTest::addColumn<QRect>("omrade");  // every pixel set lies in here, edges touched
    // A count of -1 means that no exact number is given; the test then checks that the shape is an
    // outline instead.
    QTest::addColumn<int>("antal");     // pixels set

    QTest::newRow("horizontal line, both ends")
        << Drawing([](QtGraphics& y) { y.DrawLine(Pen(Color::Red()), 10, 20, 30, 20); })
        << qRgb(255, 0, 0) << QRect(10, 20, 21, 1) << 21;
    // The start lies below the end, so the row covers a negative direction too. Both ends are set:
    // y = 35 to 50 makes 16 pixels.
    QTest::newRow("vertical line drawn upward")
        << Drawing([](QtGraphics& y) { y.DrawLine(Pen(Color::Blue()), 40, 50, 40, 35); })
        << qRgb(0, 0, 255) << QRect(40, 35, 1, 16) << 16;
    // One pixel for each x from 5 to 15, so 11 and not 11 times 11.
    QTest::newRow("diagonal line")
        << Drawing([](QtGraphics& y) { y.DrawLine(Pen(Color::Red()), 5, 5, 15, 15); })
        << qRgb(255, 0, 0) << QRect(5, 5, 11, 11) << 11;
    // The top and bottom rows have 31 pixels each. The two sides add 21 - 2 = 19 each, as their
    // corners are already counted, for 100 in all.
    QTest::newRow("rectangle outline covers w + 1 by h + 1")
        << Drawing([](QtGraphics& y) { y.DrawRectangle(Pen(Color::Red()), 10, 10, 30, 20); })
        << qRgb(255, 0, 0) << QRect(10, 10, 31, 21) << 2 * 31 + 2 * 19;
    QTest::newRow("ellipse inscribed in its box")
        << Drawing([](QtGraphics& y) { y.DrawEllipse(Pen(Color::Red()), 60, 40, 40, 40); })
        << qRgb(255, 0, 0) << QRect(60, 40, 41, 41) << -1;
    QTest::newRow("small node circle")
        << Drawing([](QtGraphics& y) { y.DrawEllipse(Pen(Color::Red()), 45, 95, 10, 10); })
        << qRgb(255, 0, 0) << QRect(45, 95, 11, 11) << -1;
    // The line runs on to x = 400, but only x = 150 to 199 lies on the surface, which leaves 50
    // pixels.
    QTest::newRow("clipped at the edge")
        << Drawing([](QtGraphics& y) { y.DrawLine(Pen(Color::Blue()), 150, 60, 400, 60); })
        << qRgb(0, 0, 255) << QRect(150, 60, 50, 1) << 50;
}

void QtGraphicsTest::shapes_set_their_pixels() {
    QFETCH(Drawing, ritare);
    QFETCH(QRgb, farg);
    QFETCH(QRect, omrade);
    QFETCH(int, antal);

    const QImage bild = rita(ritare);
    // Equality, not containment: a shape that falls one pixel short of any edge of its rectangle
    // fails as well as one that goes beyond it.
    QCOMPARE(painted_area(bild), omrade);
    // Counts whatever is not background, in any colour, so that the next comparison catches stray
    // shades.
    const int satta = kSize.width() * kSize.height() - count_with_colour(bild, kGray);
    // Without antialiasing every pixel drawn has exactly the pen's colour.
    QCOMPARE(count_with_colour(bild, farg), satta);
    if (antal >= 0) {
        QCOMPARE(satta, antal);
    } else {
        // An outline, not a filled shape: the centre stays background.
        QCOMPARE(bild.pixel(omrade.center()), kGray);
        // A filled ellipse would cover about 78 % of its box, an outline far less. For the 41 by
        // 41 box the limit is 840 of 1681 pixels.
        QVERIFY(satta < omrade.width() * omrade.height() / 2);
    }
}

void QtGraphicsTest::text_has_its_top_left_corner_at_the_point() {
    const QImage bild = rita([](QtGraphics& y) {
        y.DrawString("Tryck : 2.0", TextFont(), SolidBrush(Color::Black()), 50.0f, 40.0f);
    });
    const QRect omrade = painted_area(bild);
    QVERIFY(!omrade.isEmpty());
    // The ink starts just right of and below the point and stays within one
    // line of an 8-point face.
    QVERIFY2(omrade.left() >= 50 && omrade.left() <= 52,
             qPrintable(QString::number(omrade.left())));
    // A few pixels of room are left because the point is the corner of the text's line, while
    // capitals begin a little below the top of that line.
    QVERIFY2(omrade.top() >= 40 && omrade.top() <= 44, qPrintable(QString::number(omrade.top())));
    QVERIFY(omrade.bottom() < 40 + 16);
    QVERIFY(omrade.width() > 30 && omrade.width() < 90);
    const int satta = kSize.width() * kSize.height() - count_with_colour(bild, kGray);
    // All ink is pure black, with no smoothed edges. Erasing by overdrawing relies on this, since
    // a half-tone edge would not be covered exactly.
    QCOMPARE(count_with_colour(bild, qRgb(0, 0, 0)), satta);
}

void QtGraphicsTest::light_gray_overdraw_erases_the_text_exactly_data() {
    QTest::addColumn<QByteArray>("gammal");
    QTest::addColumn<QByteArray>("ny");
    QTest::addColumn<float>("x");
    QTest::addColumn<float>("y");

    QTest::newRow("pressure label")
        << QByteArray("Tryck : 0.0") << QByteArray("Tryck : 1.9") << 55.0f << 20.0f;
    // The literal is split after \xF6 because a hex escape takes in all hex digits that follow:
    // "\xF6de" would be read as one escape.
    QTest::newRow("flow label with o-umlaut") << QByteArray(
                                                     "fl\xF6"
                                                     "de : -14.1 ")
                                              << QByteArray(
                                                     "fl\xF6"
                                                     "de : 3.0 ")
                                              << 10.0f << 60.0f;
    // The new text covers only the start of the old one, so anything the erasing missed further
    // right stays visible.
    QTest::newRow("shorter new text")
        << QByteArray("vpos : 1.00") << QByteArray("1") << 100.0f << 90.0f;
    // Drawing and erasing must round a fractional point to the same pixels, or a rim of the old
    // text would remain.
    QTest::newRow("fractional position")
        << QByteArray("speed : 0.4") << QByteArray("speed : 0.5") << 20.5f << 33.25f;
}

void QtGraphicsTest::light_gray_overdraw_erases_the_text_exactly() {
    QFETCH(QByteArray, gammal);
    QFETCH(QByteArray, ny);
    QFETCH(float, x);
    QFETCH(float, y);
    const Font font = TextFont();

    const QImage overritad = rita([&](QtGraphics& yta) {
        yta.DrawString(gammal.constData(), font, SolidBrush(Color::Black()), x, y);
        yta.DrawString(gammal.constData(), font, SolidBrush(Color::LightGray()), x, y);
        yta.DrawString(ny.constData(), font, SolidBrush(Color::Black()), x, y);
    });
    const QImage bara_ny = rita([&](QtGraphics& yta) {
        yta.DrawString(ny.constData(), font, SolidBrush(Color::Black()), x, y);
    });
    // Guards the comparison below, which two blank images would also pass.
    QVERIFY(!painted_area(bara_ny).isEmpty());
    QCOMPARE(overritad, bara_ny);
}

void QtGraphicsTest::two_updates_of_a_label_leave_only_the_new_text() {
    // A real node's label, refreshed with two different pressures.
    QtGraphics yta(kSize);
    VVS* first = nullptr;
    NOD nod(first, yta, 0.0, false, "N1", 50, 50);
    nod.display();
    // A copy, not a reference: image() returns the surface's own image, which the second display()
    // changes.
    const QImage forsta = yta.image();
    // The first value is the pressure that the expected label shows, 12.5.
    ComponentTestAccess::satt_tillstand(nod, 12.5, 0.05, 0.001, 0.0);
    nod.display();

    // The label stands 5 right of and 20 below the node's point (50, 50). The whole image is
    // compared, so display() may leave nothing else on the surface, not even a remnant of the
    // first pressure.
    const QImage vantat = rita([](QtGraphics& y) {
        y.DrawString("Tryck : 12.5", TextFont(), SolidBrush(Color::Black()), 55.0f, 70.0f);
    });
    QVERIFY(forsta != vantat);
    QCOMPARE(yta.image(), vantat);
}

void QtGraphicsTest::a_text_drawn_again_after_a_crossing_is_whole_again() {
    // The second drawing of the same text in the same place and colour
    // changes nothing and may be skipped, but not once another drawing has
    // crossed it: here a LightGray line through its middle.
    const char* text = "Tryck : 12.5";
    const Font font = TextFont();
    const QImage only_text = rita([&](QtGraphics& yta) {
        yta.DrawString(text, font, SolidBrush(Color::Black()), 55.0f, 20.0f);
    });
    const QImage crossed = rita([&](QtGraphics& yta) {
        yta.DrawString(text, font, SolidBrush(Color::Black()), 55.0f, 20.0f);
        yta.DrawLine(Pen(Color::LightGray()), 40, 26, 160, 26);
    });
    // Makes sure the line really removed ink; otherwise the redrawing below would have nothing to
    // restore.
    QVERIFY(crossed != only_text);
    QtGraphics yta(kSize);
    yta.DrawString(text, font, SolidBrush(Color::Black()), 55.0f, 20.0f);
    yta.DrawLine(Pen(Color::LightGray()), 40, 26, 160, 26);
    // Empties the record of changes, so that the check after the redrawing sees that call alone
    // and not the line.
    yta.take_changed();
    yta.DrawString(text, font, SolidBrush(Color::Black()), 55.0f, 20.0f);
    QCOMPARE(yta.image(), only_text);
    QVERIFY(!yta.take_changed().isEmpty());
    // Drawn once more, untouched: no pixel changes, and none is reported.
    yta.DrawString(text, font, SolidBrush(Color::Black()), 55.0f, 20.0f);
    QCOMPARE(yta.image(), only_text);
    QVERIFY(yta.take_changed().isEmpty());
}

void QtGraphicsTest::a_text_drawn_again_in_another_colour_ends_as_if_drawn_at_once() {
    // The same text in the same place in another colour is drawn later, in
    // the last colour asked for. Each sequence must end in the pixels it
    // gives when the image is read after every call, which draws at once.
    const char* text = "Rensa";
    const Font font = TextFont();
    // The returned closure outlives this call, so it captures its arguments by value. For the text
    // that copies only the pointer, which is enough for string literals.
    const auto draw = [&](const char* what, Color colour, float y = 20.0f) -> Drawing {
        return [=](QtGraphics& yta) { yta.DrawString(what, font, SolidBrush(colour), 55.0f, y); };
    };
    // The order of calls matters in these cases. If the erasing in the crossed case were drawn
    // after the line, it would cut LightGray gaps into the blue.
    const struct {
        const char* name;
        std::vector<Drawing> calls;
        std::vector<Drawing> same_as;  // empty: only the reading after each call
    } cases[] = {
        {"a blink, step after step",
         {draw(text, Color::Red()), draw(text, Color::LightGray()), draw(text, Color::Red()),
          draw(text, Color::LightGray()), draw(text, Color::Red())},
         {draw(text, Color::Red())}},
        {"erased, then crossed by a line",
         {draw(text, Color::Black()), draw(text, Color::LightGray()),
          [](QtGraphics& yta) { yta.DrawLine(Pen(Color::Blue()), 40, 26, 160, 26); }},
         {}},
        {"a label's update: the old text erased, the new one drawn",
         {draw("Tryck : 1.0", Color::Black()), draw("Tryck : 1.0", Color::LightGray()),
          draw("Tryck : 1.1", Color::Black())},
         {draw("Tryck : 1.1", Color::Black())}},
        {"back to the colour it has",
         {draw(text, Color::Black()), draw(text, Color::Red()), draw(text, Color::Black())},
         {draw(text, Color::Black())}},
        {"recoloured, then a text a little lower over it",
         {draw(text, Color::Black()), draw(text, Color::Red()),
          draw("Tryck : 2.0", Color::Blue(), 26.0f)},
         {}},
        {"recoloured, then cleared",
         {draw(text, Color::Black()), draw(text, Color::Red()),
          [](QtGraphics& yta) { yta.clear(); }},
         {[](QtGraphics&) {}}},
    };
    // Both surfaces get the same calls. Reading image() after each one forces at_once to draw it,
    // while later may hold recolourings back until its single reading at the end.
    for (const auto& c : cases) {
        QtGraphics at_once(kSize);
        QtGraphics later(kSize);
        for (const Drawing& call : c.calls) {
            call(at_once);
            at_once.image();
            call(later);
        }
        QVERIFY2(later.image() == at_once.image(), c.name);
        // Agreement between the two surfaces could hide a mistake they share, so these cases are
        // also held against a simpler drawing. The cleared case lists one call that draws nothing,
        // so its list is not empty and a blank surface is compared.
        if (!c.same_as.empty()) {
            QVERIFY2(later.image() == rita([&](QtGraphics& yta) {
                         for (const Drawing& call : c.same_as) {
                             call(yta);
                         }
                     }),
                     c.name);
        }
    }

    // A recolouring not yet drawn is reported as changed, over every pixel
    // it changes, so that the window copies it once it is drawn.
    QtGraphics yta(kSize);
    draw(text, Color::Black())(yta);
    // Reading the image here draws the black text before the recolouring, and the copy keeps it
    // for the comparison.
    const QImage black = yta.image();
    yta.take_changed();
    draw(text, Color::Red())(yta);
    // Taken before image() is read, while the recolouring may still be waiting: the report has to
    // cover pixels that are not yet set.
    const QRegion changed = yta.take_changed();
    const QImage red = yta.image();
    int differing = 0;
    for (int y = 0; y < red.height(); ++y) {
        for (int x = 0; x < red.width(); ++x) {
            if (red.pixel(x, y) != black.pixel(x, y)) {
                ++differing;
                QVERIFY(changed.contains(QPoint(x, y)));
            }
        }
    }
    // Without a differing pixel the loop would have checked nothing and passed.
    QVERIFY(differing > 0);
}

void QtGraphicsTest::clear_restores_the_background() {
    QtGraphics yta(kSize);
    yta.DrawRectangle(Pen(Color::Red()), 5, 5, 50, 50);
    yta.DrawString("V1", TextFont(), SolidBrush(Color::Black()), 10.0f, 10.0f);
    yta.clear();
    QCOMPARE(count_with_colour(yta.image(), kGray), kSize.width() * kSize.height());
}

void QtGraphicsTest::the_image_shows_drawings_made_after_it_was_read() {
    QtGraphics yta(kSize);
    const QImage& bild = yta.image();
    // A line whose ends coincide still sets its one pixel.
    yta.DrawLine(Pen(Color::Blue()), 0, 0, 0, 0);
    QCOMPARE(yta.image().pixel(0, 0), qRgb(0, 0, 255));
    // The address is the same after new drawings, so image() hands out one object and not a new
    // image for each call.
    QCOMPARE(&yta.image(), &bild);
}

void QtGraphicsTest::texts_are_decoded_as_windows_1252() {
    QCOMPARE(fran_cp1252("fl\xF6"
                         "de"),
             QStringLiteral("flöde"));
    QCOMPARE(fran_cp1252("\xC4\xE4\xE5\xD6"), QStringLiteral("ÄäåÖ"));
    // Bytes 0x80 and 0x9F are where Windows-1252 departs from Latin-1: they give U+20AC and
    // U+0178. 0x81 has no character there and passes through as U+0081.
    QCOMPARE(fran_cp1252("\x80\x9F\x81"), QString(QChar(0x20AC)) + QChar(0x0178) + QChar(0x81));
    QCOMPARE(fran_cp1252(""), QString());

    // The decoded text is what reaches the screen: "ö" is drawn, not a box.
    const QImage med_byte = rita([](QtGraphics& y) {
        y.DrawString(
            "fl\xF6"
            "de",
            TextFont(), SolidBrush(Color::Black()), 10.0f, 10.0f);
    });
    const QImage utan_prickar = rita([](QtGraphics& y) {
        y.DrawString("flode", TextFont(), SolidBrush(Color::Black()), 10.0f, 10.0f);
    });
    // The dots add ink above the letter but no width, so equal widths with more black pixels show
    // that the byte became a single "ö".
    QCOMPARE(painted_area(med_byte).width(), painted_area(utan_prickar).width());
    QVERIFY(count_with_colour(med_byte, qRgb(0, 0, 0)) >
            count_with_colour(utan_prickar, qRgb(0, 0, 0)));
}

void QtGraphicsTest::a_text_box_holds_every_pixel_the_text_sets_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<float>("x");
    QTest::addColumn<float>("y");

    QTest::newRow("pressure label") << QByteArray("Tryck : 10.0") << 5.0f << 20.0f;
    QTest::newRow("flow label with o-umlaut") << QByteArray(
                                                     "fl\xF6"
                                                     "de : -14.1 ")
                                              << 10.0f << 30.0f;
    // Starts at x = 320, beyond the width of kSize; the test draws on a wider surface for this row
    // and the long ones.
    QTest::newRow("the filter's warning") << QByteArray("Rensa") << 320.0f << 10.0f;
    QTest::newRow("a long value") << QByteArray("Tryck : 123456789012.5") << 0.0f << 0.0f;
    QTest::newRow("ascenders, descenders and accents")
        << QByteArray("gjpqy|\xC5\xC4\xD6\xC9_") << 40.0f << 12.0f;
    QTest::newRow("fractional position") << QByteArray("speed : 0.4") << 20.5f << 33.25f;
    QByteArray every;
    // An int, so that the loop can pass 0xFF and end; an eight-bit counter would wrap round.
    for (int c = 0x21; c <= 0xFF; ++c) {
        if (c < 0x7F || c > 0xA0) {
            every.append(static_cast<char>(c));
        }
    }
    QTest::newRow("every visible Windows-1252 character") << every << 3.0f << 15.0f;
}

void QtGraphicsTest::a_text_box_holds_every_pixel_the_text_sets() {
    QFETCH(QByteArray, text);
    QFETCH(float, x);
    QFETCH(float, y);
    // Wide enough for the longest row. Text clipped at the edge would shrink the painted area and
    // make a correct box look too loose.
    QtGraphics yta(QSize(1600, 60));
    // Asked before anything is drawn, as the box must follow from text, font and point alone.
    const PixelBox box = yta.TextBox(text.constData(), TextFont(), x, y);
    yta.DrawString(text.constData(), TextFont(), SolidBrush(Color::Black()), x, y);
    const QRect omrade = painted_area(yta.image());
    QVERIFY(!omrade.isEmpty());
    const QString message = QStringLiteral("box %1 %2 %3 %4, pixels %5 %6 %7 %8")
                                .arg(box.left)
                                .arg(box.top)
                                .arg(box.right)
                                .arg(box.bottom)
                                .arg(omrade.left())
                                .arg(omrade.top())
                                .arg(omrade.right())
                                .arg(omrade.bottom());
    // Every pixel inside, and the box hardly larger (a pixel of margin and
    // the rounding of the font's metrics): a loose box would make
    // neighbouring labels draw each other for nothing.
    QVERIFY2(box.left <= omrade.left() && box.top <= omrade.top() && box.right >= omrade.right() &&
                 box.bottom >= omrade.bottom(),
             qPrintable(message));
    // Each side is checked by itself, so that a box shifted one way cannot make up for it on the
    // other. Up to 5 pixels of slack are allowed per side.
    QVERIFY2(omrade.left() - box.left <= 5 && omrade.top() - box.top <= 5 &&
                 box.right - omrade.right() <= 5 && box.bottom - omrade.bottom() <= 5,
             qPrintable(message));
    // A text without characters sets no pixel, so its box is empty wherever the point lies.
    QVERIFY(yta.TextBox("", TextFont(), x, y).empty());
}

// Supplies main() with the application object that fonts need. The include after it brings in the
// code moc makes for Q_OBJECT, needed here because the class is defined in a source file and not a
// header.
QTEST_MAIN(QtGraphicsTest)
#include "QtGraphicsTest.moc"
