// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The font a test of text pixels runs in. Its ctest entry pins what
// "CourierNew" resolves to and names the font in MORVIKA_TEST_FONT (see
// tests/CMakeLists.txt); a run that finds another font tests something
// else than it claims.
#pragma once

#include <QByteArray>
#include <QFont>
#include <QFontInfo>
#include <QString>

#include "display/Graphics.h"

// What is wrong with the font the schematic's text is drawn in: empty if it
// is the one MORVIKA_TEST_FONT names, or if that is not set.
inline QString test_font_mismatch() {
    const QString wanted = QString::fromUtf8(qgetenv("MORVIKA_TEST_FONT"));
    if (wanted.isEmpty()) {
        return {};
    }
    // Requested as the Qt surface requests it.
    const Font schematic = TextFont();
    QFont font(QString::fromUtf8(schematic.family.data(),
                                 static_cast<qsizetype>(schematic.family.size())));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(schematic.size);
    const QString found = QFontInfo(font).family();
    if (found == wanted) {
        return {};
    }
    return QStringLiteral("the schematic's font resolves to %1, not to %2").arg(found, wanted);
}
