// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the class's results make of trainees' names: file names that are
// safe and distinct, and CSV fields a spreadsheet reads as the name.
#include <gtest/gtest.h>

#include "classroom/Results.h"

namespace {

using classroom::csv_field;
using classroom::file_stem;

// Stems are matched against the taken ones without regard to case: Anna meets anna, then anna-2,
// and so becomes Anna-3. The suffix follows the whole name, so ANNA-2 gives ANNA-2-2. Only leading
// dots are replaced; the second pair in ../../etc/passwd stays.
TEST(ClassResults, FileNamesFromNamesAreSafeAndDistinct) {
    const QSet<QString> taken = {QStringLiteral("anna"), QStringLiteral("anna-2")};
    const struct {
        QString name;
        QString stem;
    } cases[] = {
        {QStringLiteral("Bo"), QStringLiteral("Bo")},
        {QStringLiteral("Anna"), QStringLiteral("Anna-3")},
        {QStringLiteral("ANNA-2"), QStringLiteral("ANNA-2-2")},
        {QStringLiteral("../../etc/passwd"), QStringLiteral("___.._etc_passwd")},
        {QStringLiteral("a\\b c"), QStringLiteral("a_b_c")},
        {QStringLiteral(".hidden"), QStringLiteral("_hidden")},
        {QStringLiteral("..."), QStringLiteral("___")},
        {QStringLiteral("Åsa Öberg"), QStringLiteral("Åsa_Öberg")},
        {QStringLiteral("\u202E"), QStringLiteral("_")},
        {QString(60, QLatin1Char('x')), QString(40, QLatin1Char('x'))},
    };
    // The taken set does not grow between cases, so no expected stem depends on the order of the
    // table.
    for (const auto& test : cases) {
        EXPECT_EQ(file_stem(test.name, taken), test.stem) << test.name.toStdString();
    }
}

// The apostrophe that stops a formula stands inside the quotes, where inner quotes are doubled. A
// leading space is enough to need quoting, while +1 gets the apostrophe alone.
TEST(ClassResults, CsvFieldsAreQuotedAndNeverFormulas) {
    const struct {
        const char* text;
        // False marks a number, so -5 keeps its leading minus without an apostrophe.
        bool is_text;
        const char* field;
    } cases[] = {
        {"Anna", true, "Anna"},
        {"Svensson, Anna", true, "\"Svensson, Anna\""},
        {"Anna \"A\" B", true, "\"Anna \"\"A\"\" B\""},
        {" Anna", true, "\" Anna\""},
        {"=HYPERLINK(\"x\")", true, "\"'=HYPERLINK(\"\"x\"\")\""},
        {"+1", true, "'+1"},
        {"-5", false, "-5"},
        {"@home", true, "'@home"},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(csv_field(test.text, test.is_text), test.field) << test.text;
    }
}

}  // namespace
