// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "wording/Wording.h"

#include <QCoreApplication>
#include <QTranslator>
#include <cerrno>

#include "lesson/LessonRun.h"
#include "model/PlantTime.h"

namespace wording {

namespace {

// The system's words for the error numbers a chosen file most often meets,
// as the C library words them.
constexpr ListedSystemWords kSystemWords[] = {
    {ENOENT, QT_TRANSLATE_NOOP("SystemProblem", "No such file or directory")},
    {EACCES, QT_TRANSLATE_NOOP("SystemProblem", "Permission denied")},
    {EPERM, QT_TRANSLATE_NOOP("SystemProblem", "Operation not permitted")},
    {EISDIR, QT_TRANSLATE_NOOP("SystemProblem", "Is a directory")},
    {ENOTDIR, QT_TRANSLATE_NOOP("SystemProblem", "Not a directory")},
    {ENOSPC, QT_TRANSLATE_NOOP("SystemProblem", "No space left on device")},
    {EDQUOT, QT_TRANSLATE_NOOP("SystemProblem", "Disk quota exceeded")},
    {EROFS, QT_TRANSLATE_NOOP("SystemProblem", "Read-only file system")},
    {ELOOP, QT_TRANSLATE_NOOP("SystemProblem", "Too many levels of symbolic links")},
    {ENAMETOOLONG, QT_TRANSLATE_NOOP("SystemProblem", "File name too long")},
    {EIO, QT_TRANSLATE_NOOP("SystemProblem", "Input/output error")},
    {EBUSY, QT_TRANSLATE_NOOP("SystemProblem", "Device or resource busy")},
};

// Declared ahead because it and problem_argument_text() call each other: an argument may itself be
// a failure, worded in turn to whatever depth the failures are nested.
QString problem_words(const Problem& problem, const Wording& words);

// One argument of a failure of the context `context` in `words`' language.
QString problem_argument_text(const ProblemArgument& argument, const char* context,
                              const Wording& words) {
    using Kind = ProblemArgument::Kind;
    switch (argument.kind) {
        case Kind::text:
            return QString::fromStdString(argument.text);
        case Kind::phrase:
            // A phrase that names its own context is looked up there, any other in the context of
            // the failure that holds it.
            return words.translate(argument.context ? argument.context : context,
                                   argument.text.c_str());
        case Kind::number:
        case Kind::decimal: {
            // Without thousands' separators: "[0.0001, 8000]" is a range,
            // "[0.0001, 8,000]" would not read as one.
            QLocale locale = words.locale();
            locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
            // The shortest digits that read back as the same value. The kind matters for small
            // values: 0.00001 gets an exponent as a number and is written out in plain digits as a
            // decimal.
            return locale.toString(argument.number, argument.kind == Kind::decimal ? 'f' : 'g',
                                   QLocale::FloatingPointShortest);
        }
        // QString::number takes no account of the locale, so a whole number has the same ungrouped
        // digits in every language.
        case Kind::whole:
            return QString::number(argument.whole);
        // Here `whole` holds the error number. A listed error takes its words from the table, so
        // that they can be translated; any other keeps the text that came with the argument,
        // untranslated.
        case Kind::system:
            for (const ListedSystemWords& listed : kSystemWords) {
                if (static_cast<std::uint64_t>(listed.error) == argument.whole) {
                    return words.translate("SystemProblem", listed.words);
                }
            }
            return QString::fromStdString(argument.text);
        case Kind::problem:
            return argument.inner ? problem_words(*argument.inner, words)
                                  : QString::fromStdString(argument.text);
    }
    return {};
}

QString problem_words(const Problem& problem, const Wording& words) {
    const char* context = problem.code->context;
    // The pattern is translated before its places are filled, so a translation may put %2 before
    // %1. `problem.code` is followed unchecked and must not be null.
    return filled(words.translate(context, problem.code->pattern), problem.arguments,
                  [context, &words](const ProblemArgument& argument) {
                      return problem_argument_text(argument, context, words);
                  });
}

}  // namespace

Wording Wording::application() {
    // The default locale is copied here, while translate() asks the application at each call: a
    // Wording kept across a change of the default locale would go on writing numbers in the old
    // one.
    return Wording(nullptr, true, QLocale());
}

Wording Wording::english() {
    // With neither the application nor a catalogue to ask, translate() falls through to the source
    // text.
    return Wording(nullptr, false, QLocale::c());
}

Wording Wording::of(const QTranslator& catalogue, QLocale locale) {
    return Wording(&catalogue, false, std::move(locale));
}

QString Wording::translate(const char* context, const char* source) const {
    if (application_) {
        return QCoreApplication::translate(context, source);
    }
    if (catalogue_ != nullptr) {
        const QString translated = catalogue_->translate(context, source);
        // QTranslator gives an empty string for a text it does not have, so an empty result means
        // the English source is used.
        if (!translated.isEmpty()) {
            return translated;
        }
    }
    return QString::fromUtf8(source);
}

QString problem_text(const Status& failure, const Wording& words) {
    const Problem* typed = failure.typed();
    return typed != nullptr ? problem_words(*typed, words)
                            : QString::fromStdString(failure.message());
}

QString check_figure_text(const lesson::CheckFigure& f, const Wording& words) {
    // Each text is written out where it is used, marked for the catalogue's
    // tools under its context.
    const auto in_language = [&words](const char* source) {
        // This context must stay the same as in the QT_TRANSLATE_NOOP marks below, or the lookups
        // miss and the texts stay English.
        return words.translate("CheckFigure", source);
    };
    const QLocale& locale = words.locale();
    // One decimal with the locale's sign: 12.34 gives "12.3" in English and "12,3" in German.
    const auto seconds = [&locale](double s) { return locale.toString(s, 'f', 1); };
    // Counts keep the locale's grouping, unlike the numbers in a failure: 1200 is "1,200" in
    // American English, but "1200" with the C locale.
    const auto count = [&locale](std::uint64_t n) {
        return locale.toString(static_cast<qulonglong>(n));
    };
    const auto time = [](std::uint64_t step) {
        return QString::fromStdString(plant_time_text(step));
    };
    using Kind = lesson::LessonCheck::Kind;
    // Stays empty without bounds. Each part brings its own leading space, so it can be appended as
    // it is.
    QString window;
    if (f.from) {
        window += in_language(QT_TRANSLATE_NOOP("CheckFigure", " from %1")).arg(time(*f.from));
    }
    if (f.until) {
        window += in_language(QT_TRANSLATE_NOOP("CheckFigure", " until %1")).arg(time(*f.until));
    }
    switch (f.kind) {
        case Kind::band:
            return in_language(QT_TRANSLATE_NOOP("CheckFigure", "%1 s outside"))
                       .arg(seconds(f.seconds)) +
                   window;
        case Kind::action: {
            QString text = in_language(QT_TRANSLATE_NOOP("CheckFigure", "not done")) + window;
            if (f.done) {
                // Replaces the whole text, so the window is told only for an action not done.
                text = f.late_after
                           ? in_language(QT_TRANSLATE_NOOP("CheckFigure", "done at %1, after %2"))
                                 .arg(time(*f.done), time(*f.late_after))
                           : in_language(QT_TRANSLATE_NOOP("CheckFigure", "done at %1"))
                                 .arg(time(*f.done));
            }
            if (!f.came_first.empty()) {
                // Both places are filled in one call, so a "%2" within `came_first` is left as it
                // stands.
                text += in_language(QT_TRANSLATE_NOOP("CheckFigure", ", %1 came first at %2"))
                            .arg(QString::fromStdString(f.came_first), time(f.came_first_at));
            }
            return text;
        }
        case Kind::end:
            if (f.at_end) {
                return f.holds ? in_language(QT_TRANSLATE_NOOP("CheckFigure", "holds at the end"))
                               : in_language(
                                     QT_TRANSLATE_NOOP("CheckFigure", "does not hold at the end"));
            }
            return f.holds ? in_language(QT_TRANSLATE_NOOP("CheckFigure", "holds now"))
                           : in_language(QT_TRANSLATE_NOOP("CheckFigure", "does not hold now"));
        case Kind::acknowledged: {
            if (f.never_raised) {
                return in_language(QT_TRANSLATE_NOOP("CheckFigure", "never raised"));
            }
            QString text = in_language(QT_TRANSLATE_NOOP("CheckFigure", "%1 of %2 in time"))
                               .arg(count(f.in_time), count(f.judged));
            // For example, 2 in time of 3 judged, with 12.34 seconds and one waiting, reads "2 of
            // 3 in time, longest 12.3 s, one waiting". `seconds` is shown only if something was
            // acknowledged.
            text += f.any_acknowledged
                        ? in_language(QT_TRANSLATE_NOOP("CheckFigure", ", longest %1 s"))
                              .arg(seconds(f.seconds))
                        : in_language(QT_TRANSLATE_NOOP("CheckFigure", ", none acknowledged"));
            if (f.waiting) {
                text += in_language(QT_TRANSLATE_NOOP("CheckFigure", ", one waiting"));
            }
            return text;
        }
    }
    return {};
}

std::span<const ListedSystemWords> listed_system_words() {
    // The same table that problem_argument_text() searches; it is static, so the span stays valid
    // for the whole run.
    return kSystemWords;
}

}  // namespace wording
