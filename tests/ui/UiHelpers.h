// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Shared pieces of the window tests: the event log in a temporary directory
// with a fixed clock, the expected log lines, and reading the screen.
#pragma once

#include <QAbstractItemView>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QRect>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "tests/LogLines.h"
#include "tests/TestLog.h"
#include "ui/InstructorModule.h"

class VVS;

// The instructor factory linked into the test program, as the operator
// window's source for F2: the window is made without loading the library.
Result<ui::InstructorLibrary> linked_instructor();

// A window's test log (a temporary directory, the clock fixed at
// 11 December 2004, 14:03:22), its file read as bytes for Qt's comparisons.
class WindowLog : public TestLog {
  public:
    QByteArray content() const { return QByteArray::fromStdString(TestLog::content()); }
};

// A log line of LogLines.h as bytes, for Qt's comparisons.
inline QByteArray bytes(const std::string& line) {
    return QByteArray::fromStdString(line);
}

// The component named `name` in the chain from `first`, or null.
VVS* component(VVS* first, const char* name);

// What the widget paints now, as 32-bit RGB.
QImage painted(QWidget& widget);
// What the screen shows of the window, as 32-bit RGB: the widget's last
// paint that reached the screen.
QImage on_screen(QWidget& window);
// The text of `row` in `column` of a list or table view, as it shows it.
QString cell_text(const QAbstractItemView& view, int row, int column);

// True if some pixel within `box` has exactly the colour `colour`.
bool has_colour(const QImage& image, const QRect& box, QColor colour);

// What a reader gets of `text` where Qt guesses whether it is markup (a tool
// tip, a label or message box left to guess): the plain text of the markup
// if Qt takes it for markup, else the text itself.
QString as_read(const QString& text);
// The words a label shows, as a screen reader is given them.
QString shown_words(QWidget& label);

// While it lives, answers the modal windows that open: every 20 ms it hands
// the one open, if any, to `answer`, which is to close it. For a test whose
// action opens a dialog, whose event loop then runs inside the action. An
// answer may open another modal window (a dialog's own question), which is
// answered in turn.
class ModalAnswers {
  public:
    explicit ModalAnswers(std::function<void(QWidget& modal)> answer);

  private:
    std::function<void(QWidget& modal)> answer_;
    QTimer timer_;
    bool pending_ = false;  // an answer is on its way
};
