// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "classroom/ClassTexts.h"

namespace classroom {

// Answers each request for a text in the language passed with it, from one Swedish catalogue, and
// falls back to the English where that catalogue gives nothing. The constructor keeps the outcome
// of the load in swedish_loaded_, and has() holds back every lookup until it is true.
ClassTexts::ClassTexts() {
    swedish_loaded_ = swedish_.load(QStringLiteral(":/class-i18n/morvika_sv.qm"));
}

bool ClassTexts::has(const QString& language) const {
    return language == QStringLiteral("sv") && swedish_loaded_;
}

QString ClassTexts::alarm_text(const std::string& english, const lesson::Text* lesson_text,
                               const QString& language) const {
    const std::string code = language.toStdString();
    // The lesson's text counts only if its English is the very text asked for; otherwise the
    // catalogue is tried.
    if (lesson_text != nullptr && lesson_text->english() == english && lesson_text->has(code)) {
        return QString::fromStdString(lesson_text->in(code));
    }
    if (has(language) && !english.empty()) {
        const QString translated = swedish_.translate("Alarm", english.c_str());
        // QTranslator gives a null string for a text it does not hold, so empty here means "use
        // the English".
        if (!translated.isEmpty()) {
            return translated;
        }
    }
    return QString::fromStdString(english);
}

QString ClassTexts::text(const char* context, const char* source, const QString& language) const {
    if (has(language)) {
        const QString translated = swedish_.translate(context, source);
        if (!translated.isEmpty()) {
            return translated;
        }
    }
    return QString::fromUtf8(source);
}

wording::Wording ClassTexts::wording(const QString& language) const {
    if (has(language)) {
        return wording::Wording::of(swedish_, QLocale(QLocale::Swedish, QLocale::Sweden));
    }
    return wording::Wording::english();
}

QString ClassTexts::problem_text(const Status& failure, const QString& language) const {
    return wording::problem_text(failure, wording(language));
}

}  // namespace classroom
