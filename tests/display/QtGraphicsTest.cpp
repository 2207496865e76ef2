// The Qt drawing surface: which pixels each drawing call sets, text that a
// LightGray overdraw erases exactly, and the Windows-1252 texts.

#include <QImage>
#include <QRect>
#include <QTest>
#include <functional>

#include "NOD.h"
#include "QtGraphics.h"

namespace {

const QSize kStorlek(200, 120);
const QRgb kGra = qRgb(211, 211, 211);

using Ritare = std::function<void(QtGraphics&)>;

QImage rita(const Ritare& ritare) {
    QtGraphics yta(kStorlek);
    ritare(yta);
    return yta.image();
}

// The smallest rectangle holding every pixel that is not background.
QRect ritat_omrade(const QImage& bild) {
    QRect omrade;
    for (int y = 0; y < bild.height(); ++y) {
        for (int x = 0; x < bild.width(); ++x) {
            if (bild.pixel(x, y) != kGra) {
                omrade |= QRect(x, y, 1, 1);
            }
        }
    }
    return omrade;
}

int antal_med_farg(const QImage& bild, QRgb farg) {
    int n = 0;
    for (int y = 0; y < bild.height(); ++y) {
        for (int x = 0; x < bild.width(); ++x) {
            n += bild.pixel(x, y) == farg ? 1 : 0;
        }
    }
    return n;
}

}  // namespace

Q_DECLARE_METATYPE(Ritare)

class QtGraphicsTest : public QObject {
    Q_OBJECT

  private slots:
    void en_ny_yta_ar_ljusgra();
    void former_satter_sina_pixlar_data();
    void former_satter_sina_pixlar();
    void texten_har_sitt_ovre_vanstra_horn_i_punkten();
    void ljusgra_overritning_raderar_texten_exakt_data();
    void ljusgra_overritning_raderar_texten_exakt();
    void tva_uppdateringar_av_en_etikett_lamnar_bara_den_nya_texten();
    void clear_aterstaller_bakgrunden();
    void bilden_visar_ritningar_gjorda_efter_att_den_lasts();
    void texter_avkodas_som_windows_1252();
};

void QtGraphicsTest::en_ny_yta_ar_ljusgra() {
    QtGraphics yta(kStorlek);
    const QImage& bild = yta.image();
    QCOMPARE(bild.size(), kStorlek);
    QCOMPARE(antal_med_farg(bild, kGra), kStorlek.width() * kStorlek.height());
    QCOMPARE(QtGraphics::background(), QColor(211, 211, 211));
}

void QtGraphicsTest::former_satter_sina_pixlar_data() {
    QTest::addColumn<Ritare>("ritare");
    QTest::addColumn<QRgb>("farg");
    QTest::addColumn<QRect>("omrade");  // every pixel set lies in here, edges touched
    QTest::addColumn<int>("antal");     // pixels set

    QTest::newRow("horizontal line, both ends")
        << Ritare([](QtGraphics& y) { y.DrawLine(Pen(Color::Red()), 10, 20, 30, 20); })
        << qRgb(255, 0, 0) << QRect(10, 20, 21, 1) << 21;
    QTest::newRow("vertical line drawn upward")
        << Ritare([](QtGraphics& y) { y.DrawLine(Pen(Color::Blue()), 40, 50, 40, 35); })
        << qRgb(0, 0, 255) << QRect(40, 35, 1, 16) << 16;
    QTest::newRow("diagonal line")
        << Ritare([](QtGraphics& y) { y.DrawLine(Pen(Color::Red()), 5, 5, 15, 15); })
        << qRgb(255, 0, 0) << QRect(5, 5, 11, 11) << 11;
    QTest::newRow("rectangle outline covers w + 1 by h + 1")
        << Ritare([](QtGraphics& y) { y.DrawRectangle(Pen(Color::Red()), 10, 10, 30, 20); })
        << qRgb(255, 0, 0) << QRect(10, 10, 31, 21) << 2 * 31 + 2 * 19;
    QTest::newRow("ellipse inscribed in its box")
        << Ritare([](QtGraphics& y) { y.DrawEllipse(Pen(Color::Red()), 60, 40, 40, 40); })
        << qRgb(255, 0, 0) << QRect(60, 40, 41, 41) << -1;
    QTest::newRow("small node circle")
        << Ritare([](QtGraphics& y) { y.DrawEllipse(Pen(Color::Red()), 45, 95, 10, 10); })
        << qRgb(255, 0, 0) << QRect(45, 95, 11, 11) << -1;
    QTest::newRow("clipped at the edge")
        << Ritare([](QtGraphics& y) { y.DrawLine(Pen(Color::Blue()), 150, 60, 400, 60); })
        << qRgb(0, 0, 255) << QRect(150, 60, 50, 1) << 50;
}

void QtGraphicsTest::former_satter_sina_pixlar() {
    QFETCH(Ritare, ritare);
    QFETCH(QRgb, farg);
    QFETCH(QRect, omrade);
    QFETCH(int, antal);

    const QImage bild = rita(ritare);
    QCOMPARE(ritat_omrade(bild), omrade);
    const int satta = kStorlek.width() * kStorlek.height() - antal_med_farg(bild, kGra);
    // Without antialiasing every pixel drawn has exactly the pen's colour.
    QCOMPARE(antal_med_farg(bild, farg), satta);
    if (antal >= 0) {
        QCOMPARE(satta, antal);
    } else {
        // An outline, not a filled shape: the centre stays background.
        QCOMPARE(bild.pixel(omrade.center()), kGra);
        QVERIFY(satta < omrade.width() * omrade.height() / 2);
    }
}

void QtGraphicsTest::texten_har_sitt_ovre_vanstra_horn_i_punkten() {
    const QImage bild = rita([](QtGraphics& y) {
        y.DrawString("Tryck : 2.0", TextFont(), SolidBrush(Color::Black()), 50.0f, 40.0f);
    });
    const QRect omrade = ritat_omrade(bild);
    QVERIFY(!omrade.isEmpty());
    // The ink starts just right of and below the point and stays within one
    // line of an 8-point face.
    QVERIFY2(omrade.left() >= 50 && omrade.left() <= 52,
             qPrintable(QString::number(omrade.left())));
    QVERIFY2(omrade.top() >= 40 && omrade.top() <= 44, qPrintable(QString::number(omrade.top())));
    QVERIFY(omrade.bottom() < 40 + 16);
    QVERIFY(omrade.width() > 30 && omrade.width() < 90);
    const int satta = kStorlek.width() * kStorlek.height() - antal_med_farg(bild, kGra);
    QCOMPARE(antal_med_farg(bild, qRgb(0, 0, 0)), satta);
}

void QtGraphicsTest::ljusgra_overritning_raderar_texten_exakt_data() {
    QTest::addColumn<QByteArray>("gammal");
    QTest::addColumn<QByteArray>("ny");
    QTest::addColumn<float>("x");
    QTest::addColumn<float>("y");

    QTest::newRow("pressure label")
        << QByteArray("Tryck : 0.0") << QByteArray("Tryck : 1.9") << 55.0f << 20.0f;
    QTest::newRow("flow label with o-umlaut") << QByteArray(
                                                     "fl\xF6"
                                                     "de : -14.1 ")
                                              << QByteArray(
                                                     "fl\xF6"
                                                     "de : 3.0 ")
                                              << 10.0f << 60.0f;
    QTest::newRow("shorter new text")
        << QByteArray("vpos : 1.00") << QByteArray("1") << 100.0f << 90.0f;
    QTest::newRow("fractional position")
        << QByteArray("speed : 0.4") << QByteArray("speed : 0.5") << 20.5f << 33.25f;
}

void QtGraphicsTest::ljusgra_overritning_raderar_texten_exakt() {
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
    QVERIFY(!ritat_omrade(bara_ny).isEmpty());
    QCOMPARE(overritad, bara_ny);
}

void QtGraphicsTest::tva_uppdateringar_av_en_etikett_lamnar_bara_den_nya_texten() {
    // A real node's label, refreshed with two different pressures.
    QtGraphics yta(kStorlek);
    VVS* first = nullptr;
    NOD nod(first, yta, 0.0, false, "N1", 50, 50);
    nod.display();
    const QImage forsta = yta.image();
    nod.satt_tillstand(12.5, 0.05, 0.001, 0.0);
    nod.display();

    const QImage vantat = rita([](QtGraphics& y) {
        y.DrawString("Tryck : 12.5", TextFont(), SolidBrush(Color::Black()), 55.0f, 70.0f);
    });
    QVERIFY(forsta != vantat);
    QCOMPARE(yta.image(), vantat);
}

void QtGraphicsTest::clear_aterstaller_bakgrunden() {
    QtGraphics yta(kStorlek);
    yta.DrawRectangle(Pen(Color::Red()), 5, 5, 50, 50);
    yta.DrawString("V1", TextFont(), SolidBrush(Color::Black()), 10.0f, 10.0f);
    yta.clear();
    QCOMPARE(antal_med_farg(yta.image(), kGra), kStorlek.width() * kStorlek.height());
}

void QtGraphicsTest::bilden_visar_ritningar_gjorda_efter_att_den_lasts() {
    QtGraphics yta(kStorlek);
    const QImage& bild = yta.image();
    yta.DrawLine(Pen(Color::Blue()), 0, 0, 0, 0);
    QCOMPARE(yta.image().pixel(0, 0), qRgb(0, 0, 255));
    QCOMPARE(&yta.image(), &bild);
}

void QtGraphicsTest::texter_avkodas_som_windows_1252() {
    QCOMPARE(fran_cp1252("fl\xF6"
                         "de"),
             QStringLiteral("flöde"));
    QCOMPARE(fran_cp1252("\xC4\xE4\xE5\xD6"), QStringLiteral("ÄäåÖ"));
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
    QCOMPARE(ritat_omrade(med_byte).width(), ritat_omrade(utan_prickar).width());
    QVERIFY(antal_med_farg(med_byte, qRgb(0, 0, 0)) > antal_med_farg(utan_prickar, qRgb(0, 0, 0)));
}

QTEST_MAIN(QtGraphicsTest)
#include "QtGraphicsTest.moc"
