#include "SnapshotFiles.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <variant>

#include "PlantClock.h"
#include "Snapshot.h"

namespace Morvika {

namespace {

const QString kFilter = QStringLiteral("Morvika snapshots (*.morvika);;All files (*)");
const QString kSuffix = QStringLiteral("morvika");

// The folder the last snapshot was saved to or loaded from, for the next
// dialog of this run.
QString& last_folder() {
    static QString folder;
    return folder;
}

std::string native_path(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

QString message(const char* what, const QString& path, const std::string& problem) {
    return QStringLiteral("Cannot %1 the snapshot '%2': %3")
        .arg(QLatin1String(what), path, QString::fromLocal8Bit(problem));
}

}  // namespace

QString save_snapshot(const QString& path, const PlantClock& clock) {
    const std::string problem = snapshot::save_file(native_path(path), clock.capture());
    return problem.empty() ? QString() : message("save", path, problem);
}

QString load_snapshot(const QString& path, PlantClock& clock) {
    auto loaded = snapshot::load_file(native_path(path));
    if (const auto* problem = std::get_if<std::string>(&loaded)) {
        return message("load", path, *problem);
    }
    clock.restore(std::get<snapshot::PlantState>(loaded));
    return {};
}

void save_snapshot_with_dialog(QWidget* parent, const PlantClock& clock) {
    QFileDialog dialog(parent, QStringLiteral("Save snapshot"), last_folder(), kFilter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(kSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return;
    }
    const QString path = dialog.selectedFiles().constFirst();
    last_folder() = QFileInfo(path).absolutePath();
    if (const QString failure = save_snapshot(path, clock); !failure.isEmpty()) {
        QMessageBox::warning(parent, QStringLiteral("Save snapshot"), failure);
    }
}

void load_snapshot_with_dialog(QWidget* parent, PlantClock& clock) {
    const QString path = QFileDialog::getOpenFileName(parent, QStringLiteral("Load snapshot"),
                                                      last_folder(), kFilter);
    if (path.isEmpty()) {
        return;
    }
    last_folder() = QFileInfo(path).absolutePath();
    if (const QString failure = load_snapshot(path, clock); !failure.isEmpty()) {
        QMessageBox::warning(parent, QStringLiteral("Load snapshot"), failure);
    }
}

}  // namespace Morvika
