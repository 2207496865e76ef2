// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/TrendExport.h"

#include <QBuffer>
#include <QFile>
#include <QFileDialog>
#include <QImage>

#include "base/FileWrite.h"
#include "base/QuoteText.h"
#include "model/PlantHistory.h"
#include "ui/ModelTexts.h"
#include "ui/PlainText.h"

namespace ui {

namespace {

// The file's name quoted as in the snapshot messages (QuoteText.h).
QString failure(const QString& path, const QString& problem) {
    return QObject::tr("Cannot write %1: %2")
        .arg(QString::fromStdString(quote_path(path.toStdString())), problem);
}

// Writes `bytes` as the snapshots are written: through a temporary file that
// replaces `path` when done, following a symbolic link, keeping an existing
// file's permissions, and refusing anything but a regular file.
QString write_whole(const QString& path, const QByteArray& bytes) {
    const Status written =
        replace_file(QFile::encodeName(path).toStdString(),
                     std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    if (!written) {
        return failure(path, problem_text(written));
    }
    return {};
}

// Asks for a file to save to with the standard dialog, then writes it with
// `write`, which returns a failure's message; shows that in a message box.
template <class Write>
void save_with_dialog(QWidget* parent, const QString& title, const QString& filter,
                      const QString& suffix, Write write) {
    QFileDialog dialog(parent, title, QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(suffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return;
    }
    if (const QString problem = write(dialog.selectedFiles().constFirst()); !problem.isEmpty()) {
        warn_plainly(parent, title, problem);
    }
}

}  // namespace

QString export_history(const QString& path, const PlantHistory& history) {
    return write_whole(path, QByteArray::fromStdString(history.to_csv()));
}

QString save_picture(const QString& path, const QImage& picture) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "PNG")) {
        return failure(path, QObject::tr("the picture could not be made"));
    }
    return write_whole(path, bytes);
}

void export_history_with_dialog(QWidget* parent, const PlantHistory& history) {
    save_with_dialog(parent, QObject::tr("Export history"),
                     QObject::tr("CSV files (*.csv);;All files (*)"), QStringLiteral("csv"),
                     [&](const QString& path) { return export_history(path, history); });
}

void save_picture_with_dialog(QWidget* parent, const QImage& picture) {
    save_with_dialog(parent, QObject::tr("Save chart"),
                     QObject::tr("PNG pictures (*.png);;All files (*)"), QStringLiteral("png"),
                     [&](const QString& path) { return save_picture(path, picture); });
}

}  // namespace ui
