// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "classroom/TraineePage.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QRegularExpression>
#include <algorithm>

namespace classroom {

namespace {

// Every text of the page and its script that is not the plant's own.
constexpr const char* kPageTexts[] = {
    QT_TRANSLATE_NOOP("TraineePage", "Morvika – trainee"),
    QT_TRANSLATE_NOOP("TraineePage", "Join the class with the code your teacher gives you."),
    QT_TRANSLATE_NOOP("TraineePage", "Code"),
    QT_TRANSLATE_NOOP("TraineePage", "Your name"),
    QT_TRANSLATE_NOOP("TraineePage", "Join"),
    QT_TRANSLATE_NOOP("TraineePage", "Plant time"),
    QT_TRANSLATE_NOOP("TraineePage", "Start"),
    QT_TRANSLATE_NOOP("TraineePage", "The lesson is over."),
    QT_TRANSLATE_NOOP("TraineePage", "Alarms"),
    QT_TRANSLATE_NOOP("TraineePage", "Priority"),
    QT_TRANSLATE_NOOP("TraineePage", "Time"),
    QT_TRANSLATE_NOOP("TraineePage", "Tag"),
    QT_TRANSLATE_NOOP("TraineePage", "Message"),
    QT_TRANSLATE_NOOP("TraineePage", "State"),
    QT_TRANSLATE_NOOP("TraineePage", "No alarms"),
    QT_TRANSLATE_NOOP("TraineePage", "Acknowledge"),
    QT_TRANSLATE_NOOP("TraineePage", "Acknowledge all"),
    QT_TRANSLATE_NOOP("TraineePage", "Shelve 10 min"),
    QT_TRANSLATE_NOOP("TraineePage", "Messages"),
    QT_TRANSLATE_NOOP("TraineePage", "Connecting…"),
    QT_TRANSLATE_NOOP("TraineePage", "Connection lost: joining again in %1 s"),
    QT_TRANSLATE_NOOP("TraineePage", "This trainee was taken over by another connection."),
    QT_TRANSLATE_NOOP("TraineePage",
                      "The class has ended. This page joins again by itself if your teacher "
                      "resumes it."),
    QT_TRANSLATE_NOOP("TraineePage", "The plant is frozen: read the task, then press Start."),
    QT_TRANSLATE_NOOP("TraineePage", "The lesson froze the plant: press Start to go on."),
    QT_TRANSLATE_NOOP("TraineePage", "Score: %1 % (%2)"),
    QT_TRANSLATE_NOOP("TraineePage", "passed"),
    QT_TRANSLATE_NOOP("TraineePage", "not passed"),
    QT_TRANSLATE_NOOP("TraineePage", "%1: %2 of %3 points (%4)"),
    QT_TRANSLATE_NOOP("TraineePage", "▲ High"),
    QT_TRANSLATE_NOOP("TraineePage", "◆ Medium"),
    QT_TRANSLATE_NOOP("TraineePage", "● Low"),
    QT_TRANSLATE_NOOP("TraineePage", "Unacknowledged"),
    QT_TRANSLATE_NOOP("TraineePage", "Acknowledged"),
    QT_TRANSLATE_NOOP("TraineePage", "Returned, unacknowledged"),
    QT_TRANSLATE_NOOP("TraineePage", "Shelved"),
    QT_TRANSLATE_NOOP("TraineePage", "Likely cause: %1"),
    QT_TRANSLATE_NOOP("TraineePage", "What to do: %1"),
};

// The name is relative to ":/trainee/" and the callers pass fixed names, so a request's path never
// reaches this lookup. A resource that cannot be opened gives an empty array, the same as an empty
// file.
QByteArray resource(const QString& name) {
    QFile file(QStringLiteral(":/trainee/") + name);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readAll();
}

// Used for words that land in the page's markup; "<", ">", "&" and the double quote become
// entities, so a text can also stand inside a double-quoted attribute.
QString html_escaped(const QString& text) {
    return text.toHtmlEscaped();
}

// JSON that can stand inside a <script> block: no "<", ">" or "&" that
// could end it or be read as markup.
QByteArray script_json(const QJsonObject& object) {
    QByteArray json = QJsonDocument(object).toJson(QJsonDocument::Compact);
    // In JSON these three characters can occur only inside strings, so replacing them across the
    // whole text leaves the structure intact, and a JSON parser turns each escape back into its
    // character.
    json.replace("<", "\\u003c").replace(">", "\\u003e").replace("&", "\\u0026");
    return json;
}

// Copies the template piece by piece into a second string, putting a value in place of each
// placeholder. Values go only to the output and are not searched again, so a translation that
// holds "@@" stays as it is.
QByteArray page_html(const QString& language, const ClassTexts& texts) {
    QString html = QString::fromUtf8(resource(QStringLiteral("index.html")));
    QJsonObject words;
    // The English source is the key, so a word the script looks up must stand in kPageTexts with
    // exactly the same spelling.
    for (const char* source : kPageTexts) {
        words.insert(QString::fromUtf8(source), texts.text("TraineePage", source, language));
    }
    // At least one character other than "@" must stand between the markers, so "@@@@" is left
    // alone.
    static const QRegularExpression placeholder(QStringLiteral("@@([^@]+)@@"));
    QString filled;
    qsizetype from = 0;
    for (QRegularExpressionMatchIterator it = placeholder.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        // The text between the last placeholder and this one. For "a@@Join@@b" the match starts at
        // 1 and ends at 9: "a" is copied here, and the "b" at 9 after the loop.
        filled += QStringView(html).mid(from, match.capturedStart() - from);
        const QString key = match.captured(1);
        // "language" and "texts" are reserved keys, compared with case; any other key is itself
        // the English text to look up.
        if (key == QStringLiteral("language")) {
            // Inserted without escaping, so the caller must pass a plain tag such as
            // page_language() returns.
            filled += language;
        } else if (key == QStringLiteral("texts")) {
            // Not HTML-escaped, because entities are not decoded inside a script block;
            // script_json() does the escaping that fits there.
            filled += QString::fromUtf8(script_json(words));
        } else {
            filled += html_escaped(texts.text("TraineePage", key.toUtf8().constData(), language));
        }
        from = match.capturedEnd();
    }
    // With no placeholder at all, this copies the whole template.
    filled += QStringView(html).mid(from);
    return filled.toUtf8();
}

}  // namespace

QString page_language(const QByteArray& accept_language) {
    // "sv-SE,sv;q=0.9,en;q=0.8": the languages by weight, the first given
    // first among equals.
    struct Choice {
        double weight;
        qsizetype order;
        QString language;
    };
    std::vector<Choice> choices;
    const QList<QByteArray> parts = accept_language.split(',');
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QList<QByteArray> fields = parts[i].split(';');
        const QString tag = QString::fromLatin1(fields.front().trimmed()).toLower();
        // A language without a weight counts as 1, the full weight.
        double weight = 1.0;
        for (qsizetype f = 1; f < fields.size(); ++f) {
            const QByteArray field = fields[f].trimmed();
            if (field.startsWith("q=")) {
                bool ok = false;
                weight = field.mid(2).toDouble(&ok);
                // An unreadable weight counts as zero, which drops the language below.
                if (!ok) {
                    weight = 0.0;
                }
            }
        }
        const QString primary = tag.section(QLatin1Char('-'), 0, 0);
        // A weight of zero means the browser does not want the language. For
        // "de,sv;q=0.5,en;q=0.8", "de" is dropped here, and "en" then wins over "sv" by 0.8 to
        // 0.5.
        if (weight > 0.0 && (primary == QStringLiteral("sv") || primary == QStringLiteral("en"))) {
            choices.push_back({weight, i, primary});
        }
    }
    const auto best =
        std::min_element(choices.begin(), choices.end(), [](const Choice& p, const Choice& q) {
            // "Less" here means preferred, so the minimum is the best choice: the greater weight,
            // then the earlier place in the header.
            return p.weight > q.weight || (p.weight == q.weight && p.order < q.order);
        });
    // An empty header, or one naming neither language, leaves no choices, and the end iterator
    // must not be dereferenced.
    return best == choices.end() ? QStringLiteral("en") : best->language;
}

// The path is compared whole, so "/page.js?x=1" matches nothing. Only the HTML depends on the
// language; the script and the style are the same bytes for both.
std::optional<PageFile> page_file(const QByteArray& path, const QString& language,
                                  const ClassTexts& texts) {
    if (path == "/" || path == "/index.html") {
        return PageFile{"text/html; charset=utf-8", page_html(language, texts)};
    }
    if (path == "/page.js") {
        return PageFile{"text/javascript; charset=utf-8", resource(QStringLiteral("page.js"))};
    }
    if (path == "/page.css") {
        return PageFile{"text/css; charset=utf-8", resource(QStringLiteral("page.css"))};
    }
    return std::nullopt;
}

// Each line ends in CRLF, but the blank line that closes the headers is left to the caller. Inline
// script code or styles added to the page would be blocked, as only files from the server itself
// are admitted. Vary is there because the same path answers in different languages.
QByteArray page_headers() {
    return "Content-Security-Policy: default-src 'none'; script-src 'self'; style-src 'self'; "
           "img-src 'self'; connect-src 'self'; base-uri 'none'; form-action 'none'; "
           "frame-ancestors 'none'\r\n"
           "X-Content-Type-Options: nosniff\r\n"
           "Referrer-Policy: no-referrer\r\n"
           "Cache-Control: no-store\r\n"
           "Vary: Accept-Language\r\n";
}

// Copies only the pointers; they point to string literals, which last as long as the program.
std::vector<const char*> page_texts() {
    return {std::begin(kPageTexts), std::end(kPageTexts)};
}

}  // namespace classroom
