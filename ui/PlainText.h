// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Texts that came from a file or a person, shown as they are: a lesson's
// title, description and messages, a check's name, an alarm's tag and
// message, a trainee's name, a file's name, a problem quoting a file.
//
// Qt reads a text as markup wherever it guesses it is (Qt::mightBeRichText:
// a tag near its start) in a label, a message box and a tool tip; markup can
// load a picture from any path it names, and an image of /dev/zero or of a
// named pipe ends or blocks the program. Such texts are therefore never
// handed to Qt to guess: labels are plain text, message boxes go through the
// functions here, and tool tips through tool_tip_text().
#pragma once

#include <QString>

class QWidget;

namespace ui {

// `text` as a tool tip: markup that shows exactly `text`, its spaces and
// line breaks kept and long lines wrapped. Empty stays empty: no tip.
QString tool_tip_text(const QString& text);

// A lesson's text as paragraphs to be wrapped to the reader's width: a
// single line break, which the file's author wrapped by hand, becomes a
// space; an empty line stays the end of a paragraph.
QString reflowed(const QString& text);

// `text` set apart from the sentence it is put into: between U+2068 FIRST
// STRONG ISOLATE and U+2069 POP DIRECTIONAL ISOLATE. Its own direction, and
// any bidirectional control in it (an override, an embedding), end with it,
// so the rest of the sentence reads in its own order.
QString isolated(const QString& text);

// A warning box over `parent` with `text` as plain text; returns once it is
// closed.
void warn_plainly(QWidget* parent, const QString& title, const QString& text);
// A question over `parent` answered Yes or No, `question` as plain text;
// true for Yes.
bool ask_plainly(QWidget* parent, const QString& title, const QString& question);

}  // namespace ui
