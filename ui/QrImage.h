// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A QR code of a text, for a phone or a tablet to read: encoded by
// libqrencode, its modules drawn here as black squares on white.
#pragma once

#include <QImage>
#include <QString>

namespace ui {

// The code of `text` (UTF-8, error correction level M) with a quiet zone
// of four modules, each module `scale` pixels square; a null image if the
// text cannot be encoded (too long for any QR code).
QImage qr_image(const QString& text, int scale);

}  // namespace ui
