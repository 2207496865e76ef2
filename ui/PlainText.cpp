// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/PlainText.h"

#include <QMessageBox>

namespace ui {

QString tool_tip_text(const QString& text) {
    if (text.isEmpty()) {
        return {};
    }
    // Escaped, the text holds no markup of its own; the paragraph's
    // white-space keeps its runs of spaces, tabs and line breaks.
    return QStringLiteral("<p style=\"white-space:pre-wrap\">") + text.toHtmlEscaped() +
           QStringLiteral("</p>");
}

QString reflowed(const QString& text) {
    QStringList paragraphs = text.split(QStringLiteral("\n\n"));
    for (QString& paragraph : paragraphs) {
        paragraph.replace(QLatin1Char('\n'), QLatin1Char(' '));
    }
    return paragraphs.join(QStringLiteral("\n\n"));
}

QString isolated(const QString& text) {
    return QChar(0x2068) + text + QChar(0x2069);
}

namespace {

int plain_box(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
              QMessageBox::StandardButtons buttons) {
    QMessageBox box(icon, title, text, buttons, parent);
    box.setTextFormat(Qt::PlainText);
    return box.exec();
}

}  // namespace

void warn_plainly(QWidget* parent, const QString& title, const QString& text) {
    plain_box(parent, QMessageBox::Warning, title, text, QMessageBox::Ok);
}

bool ask_plainly(QWidget* parent, const QString& title, const QString& question) {
    return plain_box(parent, QMessageBox::Question, title, question,
                     QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

}  // namespace ui
