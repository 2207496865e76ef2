// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The language of the windows other than the plant window: Morvika's own
// catalogue and Qt's, for the standard buttons and dialogs, installed into
// the running application for a locale's interface languages.
//
// English is the source language and needs no catalogue. The catalogues
// Morvika has are compiled into the program (resource folder
// ":/i18n", files "morvika_<language>.qm"), so that the program, the tests
// and an installed copy all find the same ones without a search path. Qt's
// are read from Qt's own translations folder (QLibraryInfo's
// TranslationsPath), as qtbase_<language>.qm or, where Qt ships one
// catalogue for the language (Swedish does), qt_<language>.qm; a missing Qt
// catalogue leaves Qt's own texts in English and is no error.
//
// The plant window, the event log, the CSV and the snapshot files never
// change with the language: their texts are not passed through tr().
//
// Lifetime: the QCoreApplication must exist before and outlive the object;
// the catalogues are removed when it is destroyed. Texts already shown keep
// their language: create the windows after it.
#pragma once

#include <QLocale>
#include <QString>
#include <QTranslator>
#include <memory>

namespace ui {

class Translations {
  public:
    // Installs the catalogues of the first of `locale`'s interface languages
    // (QLocale::uiLanguages(), in order) that Morvika has; none, and so
    // English, when it has none of them. For the desktop's language pass
    // QLocale::system(), which follows LANGUAGE, LC_ALL, LC_MESSAGES and
    // LANG.
    explicit Translations(const QLocale& locale);
    ~Translations();
    Translations(const Translations&) = delete;
    Translations& operator=(const Translations&) = delete;

  private:
    std::unique_ptr<QTranslator> own_;
    std::unique_ptr<QTranslator> qt_;
};

}  // namespace ui
