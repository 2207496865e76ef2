// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The operator window's picture of a plant state, for the browser test to
// hold the trainee's page against: the plant stepped as the window steps it
// (one step a tick, each step's labels drawn) to step N with the commands
// of a solution file after their steps, drawn by the window's own surface
// (QtGraphics) and, in the same calls, recorded.
//
//   window_picture STEPS SOLUTION
//
// prints one JSON object: "calls", the drawing calls that stand, in the
// form the page keeps them ([KIND, COLOUR, ...] as in a picture message,
// without ids), and "pixels", [X, Y, COLOUR] of the window's image where
// its shapes set their colour and at a few points of bare background.
// Exits 2 on bad arguments or a solution it cannot read.

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>
#include <string>

#include "classroom/PictureMessage.h"
#include "display/picture/PictureGraphics.h"
#include "display/qt/QtGraphics.h"
#include "lesson/PlantPace.h"
#include "model/Steg.h"
#include "runner/PlantRunner.h"

namespace {

// Draws on both surfaces at once; the first, the window's, tells which
// pixels a text may touch, so that the labels are drawn as the window
// draws them.
class BothSurfaces final : public Graphics {
  public:
    BothSurfaces(Graphics& one, Graphics& other) : one_(one), other_(other) {}
    void DrawLine(const Pen& pen, int x1, int y1, int x2, int y2) override {
        one_.DrawLine(pen, x1, y1, x2, y2);
        other_.DrawLine(pen, x1, y1, x2, y2);
    }
    void DrawEllipse(const Pen& pen, int x, int y, int w, int h) override {
        one_.DrawEllipse(pen, x, y, w, h);
        other_.DrawEllipse(pen, x, y, w, h);
    }
    void DrawRectangle(const Pen& pen, int x, int y, int w, int h) override {
        one_.DrawRectangle(pen, x, y, w, h);
        other_.DrawRectangle(pen, x, y, w, h);
    }
    void DrawString(const char* text, const Font& font, const SolidBrush& brush, float x,
                    float y) override {
        one_.DrawString(text, font, brush, x, y);
        other_.DrawString(text, font, brush, x, y);
    }
    PixelBox TextBox(const char* text, const Font& font, float x, float y) override {
        return one_.TextBox(text, font, x, y);
    }

  private:
    Graphics& one_;
    Graphics& other_;
};

int fail(const std::string& reason) {
    std::fprintf(stderr, "window_picture: %s\n", reason.c_str());
    return 2;
}

int rgb_of(QRgb pixel) {
    return static_cast<int>(pixel & 0xFFFFFFu);
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        return fail("usage: window_picture STEPS SOLUTION");
    }
    bool ok = false;
    const qulonglong steps = QString::fromLocal8Bit(argv[1]).toULongLong(&ok);
    if (!ok) {
        return fail("STEPS is a whole number");
    }
    QFile file(QString::fromLocal8Bit(argv[2]));
    if (!file.open(QIODevice::ReadOnly)) {
        return fail("cannot read the solution");
    }
    std::vector<Command> commands;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.isEmpty() || line.startsWith('#')) {
            continue;
        }
        Result<Command> command = parse_command(line.toStdString());
        if (!command) {
            return fail(command.status().message());
        }
        commands.push_back(*command);
    }

    QtGraphics window(QSize(classroom::kPictureWidth, classroom::kPictureHeight));
    PictureGraphics recorded;
    BothSurfaces surface(window, recorded);
    PlantRunner runner(surface, {.keep_history = false, .keep_backtrack = false});
    // The trainee's plant starts drawn whole: the symbols and the labels of
    // the start.
    for (VVS* k = runner.circuit().first; k != nullptr; k = k->nextkomp()) {
        k->rita();
    }
    redraw_labels(runner.circuit().first);
    std::size_t next = 0;
    while (true) {
        while (next < commands.size() && commands[next].step == runner.step()) {
            if (Status given = runner.give(commands[next++]); !given) {
                return fail(given.message());
            }
        }
        if (runner.step() >= steps) {
            break;
        }
        lesson::advance_pace(runner, nullptr, 1, true);
    }

    QJsonArray calls;
    const std::optional<QJsonObject> whole = classroom::picture_message(recorded, 0);
    for (const QJsonValue value : whole->value(QStringLiteral("items")).toArray()) {
        QJsonArray call = value.toArray();
        call.removeFirst();
        calls.append(call);
    }
    const QImage& image = window.image();
    QJsonArray pixels;
    for (const PictureGraphics::Item* item : recorded.items()) {
        if (item->kind == PictureGraphics::Kind::text) {
            continue;
        }
        // A point of the shape: the middle of a line, the left of an
        // ellipse's outline, the top-left corner of a box; kept where the
        // window set the shape's colour there.
        int x = item->a;
        int y = item->b;
        if (item->kind == PictureGraphics::Kind::line) {
            x = (item->a + item->c) / 2;
            y = (item->b + item->d) / 2;
        } else if (item->kind == PictureGraphics::Kind::ellipse) {
            y = item->b + item->d / 2;
        }
        const int colour = (item->colour.r << 16) | (item->colour.g << 8) | item->colour.b;
        if (rgb_of(image.pixel(x, y)) == colour) {
            pixels.append(QJsonArray{x, y, colour});
        }
    }
    for (const QPoint bare : {QPoint(5, 5), QPoint(780, 560), QPoint(700, 250), QPoint(300, 540)}) {
        pixels.append(QJsonArray{bare.x(), bare.y(), rgb_of(image.pixel(bare))});
    }
    const QJsonObject out{{QStringLiteral("calls"), calls}, {QStringLiteral("pixels"), pixels}};
    std::fputs(QJsonDocument(out).toJson(QJsonDocument::Compact).constData(), stdout);
    return 0;
}
