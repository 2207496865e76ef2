// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The trainee's page, as the class server answers it over plain HTTP: the
// page itself at "/", its script at "/page.js" and its style at
// "/page.css", all three compiled into the program (resources under
// ":/trainee"), so that nothing is fetched from elsewhere.
//
// The page's words are in the language the browser asks for first
// (Accept-Language) among those Morvika has, English or Swedish: the page's
// placeholders "@@TEXT@@" are replaced by TEXT through the catalogue
// (context "TraineePage"), and the script finds its own words in a JSON
// block of the page. Every answer forbids anything from elsewhere
// (Content-Security-Policy: only the server itself), sniffing and caching.
//
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

#include "classroom/ClassTexts.h"

namespace classroom {

// "sv" or "en": the first language of an Accept-Language header that
// Morvika has, by the weights given; English if none.
QString page_language(const QByteArray& accept_language);

// A page file's answer.
struct PageFile {
    QByteArray content_type;
    QByteArray body;
};

// What GET `path` of the page answers in `language`; nothing if the page
// has no such file.
std::optional<PageFile> page_file(const QByteArray& path, const QString& language,
                                  const ClassTexts& texts);

// The headers every page answer carries, after Content-Type.
QByteArray page_headers();

// The texts of the page and its script, in English, for the catalogue.
std::vector<const char*> page_texts();

}  // namespace classroom
