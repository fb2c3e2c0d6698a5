#pragma once

#include <string>

#include <fmt/format.h>

#include "sim/DecimalText.h"

// `value` with `places` decimals, as the reports print figures; a negative value too small for
// the places reads 0.00, not -0.00.
inline std::string FixedText(double value, int places) {
    std::string text = fmt::format("{:.{}f}", value, places);
    if (IsNegativeZero(text)) text.erase(0, 1);
    return text;
}
