// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/InstructorModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace ui {

QString instructor_library_path() {
    const QDir bin(QCoreApplication::applicationDirPath());
    const QString installed =
        QDir::cleanPath(bin.absoluteFilePath(QStringLiteral(MORVIKA_INSTRUCTOR_RELATIVE_DIR "/") +
                                             QLatin1String(kInstructorLibraryName)));
    if (QFileInfo::exists(installed)) {
        return installed;
    }
#ifdef MORVIKA_BUILD_INSTRUCTOR_LIBRARY
    const QString built = QStringLiteral(MORVIKA_BUILD_INSTRUCTOR_LIBRARY);
    if (QFileInfo::exists(built)) {
        return built;
    }
#endif
    return installed;
}

Result<InstructorLibrary> load_instructor_library(const QString& path) {
    // Never unloaded: the window's code and metaobjects must stay mapped
    // while any window made by it exists, and those live to the end.
    QLibrary library(path);
    // Every undefined symbol is resolved now, so that a library that does
    // not fit the program fails here with the symbol's name rather than
    // stopping the program at the first call that needs it.
    library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
    if (!library.load()) {
        return Status::error(library.errorString().toStdString());
    }
    auto factory = reinterpret_cast<InstructorFactory>(library.resolve(kInstructorFactoryName));
    if (factory == nullptr) {
        return Status::error(QStringLiteral("%1 has no function %2")
                                 .arg(path, QLatin1String(kInstructorFactoryName))
                                 .toStdString());
    }
    return InstructorLibrary{factory};
}

Result<InstructorLibrary> instructor_library() {
    return load_instructor_library(instructor_library_path());
}

}  // namespace ui
