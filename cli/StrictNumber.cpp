/*
 * Builds two CLI11 validators: one refuses an empty file name, the other turns a decimal text into
 * a range-checked whole number. StrictInteger parses by hand into __int128, so the bounds of any
 * 64-bit field can be compared without overflow. It then writes the number back into the option's
 * text, so CLI11 parses only a canonical decimal.
 */
#include "cli/StrictNumber.h"

#include <string>

#include "sim/DecimalText.h"

CLI::Validator FileNameValue() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            return text.empty() ? "an empty file name names no file" : std::string();
        },
        "FILE", "FileName");
}

CLI::Validator StrictInteger(__int128 min, __int128 max) {
    const std::string range = "a whole number from " + DecimalText(min) + " to " + DecimalText(max);
    return CLI::Validator(
        [min, max, range](std::string& text) -> std::string {
            if (text.empty()) return "an empty value is not a number; give " + range;
            const bool negative = text.front() == '-';
            const std::string digits = negative ? text.substr(1) : text;
            if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) {
                return "'" + text + "' is not a decimal whole number; give " + range;
            }
            // 38 digits always fit; no bound of a field is that long.
            const std::size_t first = std::min(digits.find_first_not_of('0'), digits.size() - 1);
            // `first` skips leading zeros but keeps the last digit. So "-007" keeps "7" and
            // becomes -7, and "000" keeps one "0". A value of over 38 significant digits is
            // refused before the loop can overflow.
            if (digits.size() - first > 38) return text + " is out of range; give " + range;
            __int128 value = 0;
            for (std::size_t i = first; i < digits.size(); ++i)
                value = value * 10 + (digits[i] - '0');
            if (negative) value = -value;
            if (value < min || value > max) return text + " is out of range; give " + range;
            // The canonical form replaces what the user typed, so "-0" reaches CLI11 as "0" and
            // "010" as "10".
            text = DecimalText(value);
            return {};
        },
        "", "StrictInteger");
}
