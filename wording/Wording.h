// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The one wording of the model's typed texts in a language: a typed failure
// (base/Status.h) from its code's translation and its arguments, and what a
// lesson's check measured (lesson::CheckFigure). The windows word them in
// the application's language (ui/ModelTexts); the class server words them
// for each trainee in theirs (classroom/ClassTexts), from the same code.
//
// A Wording is a catalogue and the form of numbers: the application's
// installed catalogues and default locale, or one catalogue of its own and a
// locale, or English as the sources write it with the C locale's numbers
// (what lesson::figure_text() and Status::message() give).
#pragma once

#include <QLocale>
#include <QString>
#include <span>
#include <vector>

#include "base/Status.h"

class QTranslator;

namespace lesson {
struct CheckFigure;
}

namespace wording {

class Wording {
  public:
    // The application's language: its installed catalogues
    // (QCoreApplication::translate) and the default QLocale.
    static Wording application();
    // English as the sources write it, numbers as the C locale writes them.
    static Wording english();
    // The language of `catalogue` (which must outlive the wording), numbers
    // as `locale` writes them; a text it lacks stays English.
    static Wording of(const QTranslator& catalogue, QLocale locale);

    // `source` of the catalogue's `context` in this language.
    QString translate(const char* context, const char* source) const;
    const QLocale& locale() const { return locale_; }

  private:
    Wording(const QTranslator* catalogue, bool application, QLocale locale)
        : catalogue_(catalogue), application_(application), locale_(std::move(locale)) {}
    const QTranslator* catalogue_;
    bool application_;
    QLocale locale_;
};

// `pattern` with each of %1 to %9 replaced by `text_of` its argument, in
// one pass, so that an argument holding "%2" (text from a file may) is not
// filled in turn; a place with no argument is left out.
template <class Argument, class TextOf>
QString filled(const QString& pattern, const std::vector<Argument>& arguments,
               const TextOf& text_of) {
    QString text;
    text.reserve(pattern.size());
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == QLatin1Char('%') && i + 1 < pattern.size() && pattern[i + 1] >= QLatin1Char('1') &&
            pattern[i + 1] <= QLatin1Char('9')) {
            const auto index = static_cast<std::size_t>(pattern[i + 1].unicode() - '1');
            if (index < arguments.size()) {
                text += text_of(arguments[index]);
            }
            ++i;
            continue;
        }
        text += c;
    }
    return text;
}

// The failure `failure` in `words`' language: a typed one from its code's
// translation and its arguments (numbers as the language writes them, a
// phrase and the system's words translated where a translation exists, a
// failure within worded in turn); one told in words only as those words.
QString problem_text(const Status& failure, const Wording& words);

// What a lesson's check measured in `words`' language, numbers as the
// language writes them; lesson::figure_text() in English.
QString check_figure_text(const lesson::CheckFigure& figure, const Wording& words);

// The error numbers whose system words are listed for the catalogue
// (context "SystemProblem"), and those words as the C library gives them.
struct ListedSystemWords {
    int error;
    const char* words;
};
std::span<const ListedSystemWords> listed_system_words();

}  // namespace wording
