// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "classroom/PictureMessage.h"

#include <QJsonArray>

#include "display/Text1252.h"

namespace classroom {

namespace {

// Turns a trainee's picture, and a press on it, into JSON messages. picture_message() asks the
// picture what changed since the version a client saw and passes each drawn item to item_array(),
// which uses the same version to choose between an item's long and short form. The plant's texts
// and names go through utf8_of() on their way into a message.
double colour_number(Color c) {
    // Red ends up in the highest byte: 211, 211, 211 gives 0xD3D3D3, or 13882323.
    return static_cast<double>((c.r << 16) | (c.g << 8) | c.b);
}

QString utf8_of(const std::string& cp1252) {
    return QString::fromStdString(cp1252_to_utf8(cp1252));
}

const char* kind_code(PictureGraphics::Kind kind) {
    switch (kind) {
        case PictureGraphics::Kind::line:
            return "l";
        case PictureGraphics::Kind::ellipse:
            return "e";
        case PictureGraphics::Kind::rectangle:
            return "r";
        case PictureGraphics::Kind::text:
            return "t";
    }
    // Reached only by a value outside the enumerators. The switch has no default, so that a
    // compiler can warn when a new kind lacks its case.
    return "l";
}

QJsonArray item_array(const PictureGraphics::Item& item, bool full, std::uint64_t seen) {
    const double id = static_cast<double>(item.id);
    if (item.kind == PictureGraphics::Kind::text) {
        // The short form needs a client that has the item in its present place. With `seen` 7, a
        // text placed at version 5 sends only its id and words, one placed at 8 sends everything.
        // A full picture replaces what the client has, so there the long form is needed.
        if (!full && item.placed <= seen) {
            return {id, utf8_of(item.text)};
        }
        return {id,
                QLatin1String("t"),
                colour_number(item.colour),
                static_cast<double>(item.font),
                static_cast<double>(item.x),
                static_cast<double>(item.y),
                utf8_of(item.text)};
    }
    return {id,
            QLatin1String(kind_code(item.kind)),
            colour_number(item.colour),
            item.a,
            item.b,
            item.c,
            item.d};
}

}  // namespace

std::optional<QJsonObject> picture_message(const PictureGraphics& picture, std::uint64_t seen) {
    const PictureGraphics::Changes changes = picture.changes_since(seen);
    // A full change is sent even with no items, as the client must still drop its old picture.
    if (!changes.full && changes.drawn.empty() && changes.removed.empty() &&
        !changes.fonts_changed) {
        return std::nullopt;
    }
    QJsonObject message;
    message.insert(QStringLiteral("type"), QStringLiteral("picture"));
    message.insert(QStringLiteral("version"), static_cast<double>(picture.version()));
    if (changes.full) {
        message.insert(QStringLiteral("full"), true);
    }
    if (changes.fonts_changed) {
        QJsonArray fonts;
        // The whole list goes out in its own order, because text items name their font by its
        // index.
        for (const PictureGraphics::FontName& font : picture.fonts()) {
            fonts.append(
                QJsonArray{QString::fromStdString(font.family), static_cast<double>(font.size)});
        }
        message.insert(QStringLiteral("fonts"), fonts);
    }
    QJsonArray items;
    for (const PictureGraphics::Item* item : changes.drawn) {
        items.append(item_array(*item, changes.full, seen));
    }
    message.insert(QStringLiteral("items"), items);
    if (!changes.removed.empty()) {
        QJsonArray removed;
        for (const std::uint64_t id : changes.removed) {
            removed.append(static_cast<double>(id));
        }
        message.insert(QStringLiteral("removed"), removed);
    }
    return message;
}

QJsonObject menu_message(Trainee& trainee, int x, int y) {
    QJsonObject message;
    message.insert(QStringLiteral("type"), QStringLiteral("menu"));
    message.insert(QStringLiteral("x"), x);
    message.insert(QStringLiteral("y"), y);
    const VVS* element = trainee.element_at(x, y);
    // The missing "element" tells the client that the press hit nothing.
    if (element == nullptr) {
        return message;
    }
    message.insert(QStringLiteral("element"), utf8_of(element->get_namn()));
    message.insert(QStringLiteral("pump"), element->is_pump());
    message.insert(QStringLiteral("gt"), element->get_gt());
    // Counted from the element, not from the press: an element at (100, 200) puts the menu at (80,
    // 140) wherever it was hit.
    message.insert(QStringLiteral("menu_x"), element->get_x() + kMenuDx);
    message.insert(QStringLiteral("menu_y"), element->get_y() + kMenuDy);
    message.insert(QStringLiteral("dialog_x"), kDialogX);
    message.insert(QStringLiteral("dialog_y"), kDialogY);
    return message;
}

}  // namespace classroom
