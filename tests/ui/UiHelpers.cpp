// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/ui/UiHelpers.h"

#include <QAccessible>
#include <QApplication>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QTextDocument>

#include "model/VVS.h"
#include "ui/InstructorEntry.h"

// Follows the nextkomp() links and returns the first match, so with duplicate names the one nearer
// `first` wins; a null `first` gives null.
VVS* component(VVS* first, const char* name) {
    for (VVS* k = first; k != nullptr; k = k->nextkomp()) {
        if (k->get_namn() == name) {
            return k;
        }
    }
    return nullptr;
}

// grab() renders the widget afresh, whatever the screen holds. Both this and on_screen() convert
// to one format, so comparing their images compares colours, not pixel layouts.
QImage painted(QWidget& widget) {
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QImage on_screen(QWidget& window) {
    return window.screen()
        ->grabWindow(window.winId())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

QString cell_text(const QAbstractItemView& view, int row, int column) {
    return view.model()->index(row, column).data().toString();
}

bool has_colour(const QImage& image, const QRect& box, QColor colour) {
    // Clipping keeps pixel() inside the image; a box wholly outside leaves an empty rectangle, no
    // loop turn and false.
    const QRect within = box & image.rect();
    for (int y = within.top(); y <= within.bottom(); ++y) {
        for (int x = within.left(); x <= within.right(); ++x) {
            if (image.pixel(x, y) == colour.rgb()) {
                return true;
            }
        }
    }
    return false;
}

QString as_read(const QString& text) {
    if (!Qt::mightBeRichText(text)) {
        return text;
    }
    // For example, "<b>V4</b>" comes back as "V4".
    QTextDocument document;
    document.setHtml(text);
    return document.toPlainText();
}

QString shown_words(QWidget& label) {
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(&label);
    return reader != nullptr ? reader->text(QAccessible::Name) : QStringLiteral("<unreadable>");
}

ModalAnswers::ModalAnswers(std::function<void(QWidget& modal)> answer)
    : answer_(std::move(answer)) {
    timer_.setInterval(20);
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || pending_) {
            return;
        }
        // Answered from the event loop, not from the timer's call: a timer
        // does not fire again while its call runs, and a question the
        // answer opens would wait for ever.
        pending_ = true;
        // With timer_ as context, a call still queued when this object is destroyed is dropped, so
        // `this` cannot dangle.
        QMetaObject::invokeMethod(
            &timer_,
            [this, shown = QPointer<QWidget>(modal)] {
                // Cleared before answer_ runs: the answer may sit in a nested event loop, where
                // later ticks must be able to queue the next one.
                pending_ = false;
                // The window may have closed or been covered since the tick; a later tick then
                // takes whichever is active.
                if (shown != nullptr && shown == QApplication::activeModalWidget()) {
                    answer_(*shown);
                }
            },
            Qt::QueuedConnection);
    });
    timer_.start();
}

Result<ui::InstructorLibrary> linked_instructor() {
    return ui::InstructorLibrary{&morvika_make_instructor_window};
}
