// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The texts a trainee reads in their own language that the program's
// catalogue holds: the default alarms' messages, causes and actions, which
// the model keeps in English and the windows translate under the context
// "Alarm", and the trainee page's texts. The class's trainees each have a language of their own, so
// the catalogues are loaded here once and asked per trainee rather than installed into the
// application, whose one language they would set for all.
//
// The catalogues are the windows' own (translations/morvika_<language>.ts),
// built into the class's library under ":/class-i18n".
#pragma once

#include <QString>
#include <QTranslator>
#include <string>

#include "base/Status.h"
#include "lesson/Text.h"
#include "wording/Wording.h"

namespace classroom {

class ClassTexts {
  public:
    // Loads the catalogues; a language without one reads English.
    ClassTexts();

    // Whether the catalogue of `language` ("sv") was loaded.
    bool has(const QString& language) const;

    // An alarm's text (message, cause or action) as `language` reads it:
    // the lesson's own text in that language when the lesson gives one for
    // this English text (`lesson_text` may be null), else the catalogue's
    // translation of a default alarm's text, else the English as it is.
    QString alarm_text(const std::string& english, const lesson::Text* lesson_text,
                       const QString& language) const;

    // `source`, an English text of the catalogue's `context` (the trainee
    // page's "TraineePage"), as `language` reads it; as it stands where the
    // catalogue has no translation.
    QString text(const char* context, const char* source, const QString& language) const;

    // The wording of `language`: its catalogue and its numbers' form
    // (a decimal comma in Swedish); English for a language without one.
    wording::Wording wording(const QString& language) const;
    // `failure` as `language` reads it (wording::problem_text).
    QString problem_text(const Status& failure, const QString& language) const;

  private:
    QTranslator swedish_;
    bool swedish_loaded_ = false;
};

}  // namespace classroom
