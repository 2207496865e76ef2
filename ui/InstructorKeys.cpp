// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/InstructorKeys.h"

#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

#include "ui/PlantClock.h"
#include "ui/SnapshotFiles.h"

namespace ui {

namespace {

template <class Handler>
void add_key(QWidget* window, const char* key, Handler handler) {
    auto* shortcut = new QShortcut(QKeySequence(QString::fromLatin1(key)), window);
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, window, handler);
}

}  // namespace

void add_instructor_keys(QWidget* window, PlantClock& clock) {
    PlantClock* c = &clock;
    add_key(window, keys::kRunFreeze, [c] { c->toggle_running(); });
    add_key(window, keys::kStep, [c] { c->step_once(); });
    add_key(window, keys::kSlower, [c] { c->slower(); });
    add_key(window, keys::kFaster, [c] { c->faster(); });
    add_key(window, keys::kSave, [window, c] { save_snapshot_with_dialog(window, *c); });
    add_key(window, keys::kLoad, [window, c] { load_snapshot_with_dialog(window, *c); });
}

}  // namespace ui
