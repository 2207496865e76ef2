// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/SnapshotFiles.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <variant>

#include "base/QuoteText.h"
#include "model/Snapshot.h"
#include "ui/ModelTexts.h"
#include "ui/PlainText.h"
#include "ui/PlantControl.h"

namespace ui {

namespace {

const QString kSuffix = QStringLiteral("morvika");

// The dialogs' file types, in the language of the moment.
QString filter() {
    return QObject::tr("Morvika snapshots (*.morvika);;All files (*)");
}

// The folder the last snapshot was saved to or loaded from, for the next
// dialog of this run.
QString& last_folder() {
    static QString folder;
    return folder;
}

std::string native_path(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// The file's name quoted as the simulator quotes it, so that a name with
// control or bidirectional characters shows them as escapes.
QString quoted_path(const QString& path) {
    return QString::fromStdString(quote_path(path.toStdString()));
}

QString save_failure(const QString& path, const Status& problem) {
    return QObject::tr("Cannot save the snapshot %1: %2")
        .arg(quoted_path(path), problem_text(problem));
}

// Why a plant that is not restorable() is left as it is.
QString not_restorable() {
    return QObject::tr(
        "A trainee's plant is not put into a snapshot: its run must replay from "
        "its lesson's start. Go back to a backtrack point instead.");
}

QString load_failure(const QString& path, const Status& problem) {
    return QObject::tr("Cannot load the snapshot %1: %2")
        .arg(quoted_path(path), problem_text(problem));
}

}  // namespace

QString save_snapshot(const QString& path, const PlantControl& clock) {
    const Status saved = snapshot::save_file(native_path(path), clock.capture());
    return saved.ok() ? QString() : save_failure(path, saved);
}

QString load_snapshot(const QString& path, PlantControl& clock) {
    if (!clock.restorable()) {
        return not_restorable();
    }
    const Result<snapshot::PlantState> loaded = snapshot::load_file(native_path(path));
    if (!loaded) {
        return load_failure(path, loaded.status());
    }
    clock.restore(*loaded);
    return {};
}

void save_snapshot_with_dialog(QWidget* parent, const PlantControl& clock) {
    QFileDialog dialog(parent, QObject::tr("Save snapshot"), last_folder(), filter());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(kSuffix);
    if (const QString name = clock.snapshot_name(); !name.isEmpty()) {
        dialog.selectFile(name + QLatin1Char('.') + kSuffix);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return;
    }
    const QString path = dialog.selectedFiles().constFirst();
    last_folder() = QFileInfo(path).absolutePath();
    if (const QString failure = save_snapshot(path, clock); !failure.isEmpty()) {
        warn_plainly(parent, QObject::tr("Save snapshot"), failure);
    }
}

void load_snapshot_with_dialog(QWidget* parent, PlantControl& clock) {
    if (!clock.restorable()) {
        warn_plainly(parent, QObject::tr("Load snapshot"), not_restorable());
        return;
    }
    const QString path =
        QFileDialog::getOpenFileName(parent, QObject::tr("Load snapshot"), last_folder(), filter());
    if (path.isEmpty()) {
        return;
    }
    last_folder() = QFileInfo(path).absolutePath();
    if (const QString failure = load_snapshot(path, clock); !failure.isEmpty()) {
        warn_plainly(parent, QObject::tr("Load snapshot"), failure);
    }
}

}  // namespace ui
