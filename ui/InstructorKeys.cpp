// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/InstructorKeys.h"

#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

#include "ui/PlantControl.h"
#include "ui/SnapshotFiles.h"

namespace ui {

namespace {

// Ties the shortcut and its connection to the window's lifetime. Window context lets the operator
// and instructor windows both have F5, each answering only while active.
template <class Handler>
void add_key(QWidget* window, const char* key, Handler handler) {
    auto* shortcut = new QShortcut(QKeySequence(QString::fromLatin1(key)), window);
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, window, handler);
}

}  // namespace

// Each handler keeps its own copy of `plant` and calls it at every press. Call this once per
// window: a second F5 there would be ambiguous, and activated() would not fire.
void add_instructor_keys(QWidget* window, std::function<PlantControl&()> plant) {
    add_key(window, keys::kRunFreeze, [plant] { plant().toggle_running(); });
    add_key(window, keys::kStep, [plant] { plant().step_once(); });
    add_key(window, keys::kSlower, [plant] { plant().slower(); });
    add_key(window, keys::kFaster, [plant] { plant().faster(); });
    add_key(window, keys::kSave, [window, plant] { save_snapshot_with_dialog(window, plant()); });
    add_key(window, keys::kLoad, [window, plant] { load_snapshot_with_dialog(window, plant()); });
}

}  // namespace ui
