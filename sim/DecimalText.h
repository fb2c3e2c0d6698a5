#pragma once

#include <string>

// Whole numbers of 128 bits in decimal, for the counts and exact sums that pass 64 bits.
inline std::string DecimalText(unsigned __int128 value) {
    std::string digits;
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(value % 10)));
        value /= 10;
    } while (value != 0);
    return digits;
}

inline std::string DecimalText(__int128 value) {
    std::string digits = DecimalText(value < 0 ? -static_cast<unsigned __int128>(value)
                                               : static_cast<unsigned __int128>(value));
    if (value < 0) digits.insert(digits.begin(), '-');
    return digits;
}
