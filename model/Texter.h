// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The plant's own texts that are not plain ASCII, as Windows-1252 bytes.
#pragma once

#include "display/Text1252.h"

namespace texter {

// Value-label formats of the flow.
inline constexpr W1252 kFlode{"flöde : %.1f "};
inline constexpr W1252 kFlodeUtanBlank{"flöde : %.1f"};

}  // namespace texter
