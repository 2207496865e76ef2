// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace ui {

namespace {

// Where the build puts Morvika's compiled catalogues among the resources.
const QString kOwnFolder = QStringLiteral(":/i18n");

// Qt's catalogue for `language`: qtbase, or the single qt catalogue of a
// language that Qt has not split into modules.
std::unique_ptr<QTranslator> qt_catalogue(const QLocale& language) {
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const QString& name : {QStringLiteral("qtbase"), QStringLiteral("qt")}) {
        auto translator = std::make_unique<QTranslator>();
        if (translator->load(language, name, QStringLiteral("_"), folder)) {
            return translator;
        }
    }
    return nullptr;
}

// Qt's own texts in the windows that Debian's Swedish catalogue of Qt lacks:
// the standard buttons, which Qt asks for in the context QPlatformTheme,
// newer than that catalogue (it has them only for QDialogButtonBox), and
// the file dialog's "Look in:" and "Show " (before a column's name). Listed here, lupdate keeps
// them in Morvika's catalogue, which is asked first.
[[maybe_unused]] constexpr const char* kQtTextsMissing[] = {
    QT_TRANSLATE_NOOP("QPlatformTheme", "OK"),    QT_TRANSLATE_NOOP("QPlatformTheme", "Cancel"),
    QT_TRANSLATE_NOOP("QPlatformTheme", "Save"),  QT_TRANSLATE_NOOP("QPlatformTheme", "Open"),
    QT_TRANSLATE_NOOP("QPlatformTheme", "Close"), QT_TRANSLATE_NOOP("QFileDialog", "Look in:"),
    QT_TRANSLATE_NOOP("QFileDialog", "Show "),
};

}  // namespace

Translations::Translations(const QLocale& locale) {
    auto own = std::make_unique<QTranslator>();
    if (!own->load(locale, QStringLiteral("morvika"), QStringLiteral("_"), kOwnFolder)) {
        return;
    }
    // Qt's first: the translator installed last is asked first, so that
    // Morvika's catalogue can add to Qt's where Qt's lacks a text.
    qt_ = qt_catalogue(QLocale(own->language()));
    if (qt_ != nullptr) {
        QCoreApplication::installTranslator(qt_.get());
    }
    own_ = std::move(own);
    QCoreApplication::installTranslator(own_.get());
}

Translations::~Translations() {
    if (own_ != nullptr) {
        QCoreApplication::removeTranslator(own_.get());
    }
    if (qt_ != nullptr) {
        QCoreApplication::removeTranslator(qt_.get());
    }
}

}  // namespace ui
