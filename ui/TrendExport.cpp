#include "TrendExport.h"

#include <QBuffer>
#include <QFileDialog>
#include <QImage>
#include <QMessageBox>
#include <QSaveFile>

#include "PlantHistory.h"

namespace Morvika {

namespace {

QString failure(const QString& path, const QString& problem) {
    return QStringLiteral("Cannot write '%1': %2").arg(path, problem);
}

// Writes `bytes` through a temporary file that replaces `path` when done.
QString write_whole(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        return failure(path, file.errorString());
    }
    return {};
}

QString ask_for_file(QWidget* parent, const QString& title, const QString& filter,
                     const QString& suffix) {
    QFileDialog dialog(parent, title, QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(suffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().constFirst();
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
        return failure(path, QStringLiteral("the picture could not be made"));
    }
    return write_whole(path, bytes);
}

void export_history_with_dialog(QWidget* parent, const PlantHistory& history) {
    const QString path =
        ask_for_file(parent, QStringLiteral("Export history"),
                     QStringLiteral("CSV files (*.csv);;All files (*)"), QStringLiteral("csv"));
    if (path.isEmpty()) {
        return;
    }
    if (const QString problem = export_history(path, history); !problem.isEmpty()) {
        QMessageBox::warning(parent, QStringLiteral("Export history"), problem);
    }
}

void save_picture_with_dialog(QWidget* parent, const QImage& picture) {
    const QString path =
        ask_for_file(parent, QStringLiteral("Save chart"),
                     QStringLiteral("PNG pictures (*.png);;All files (*)"), QStringLiteral("png"));
    if (path.isEmpty()) {
        return;
    }
    if (const QString problem = save_picture(path, picture); !problem.isEmpty()) {
        QMessageBox::warning(parent, QStringLiteral("Save chart"), problem);
    }
}

}  // namespace Morvika
