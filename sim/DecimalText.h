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

// Whether a fixed-point text reads as a negative zero ("-0.00"), as a negative value too small for
// the places shown comes out: a sign before digits that are all 0. Its users drop the sign. For
// std::string and QString alike.
template <class Text>
bool IsNegativeZero(const Text& text) {
    if (text.size() == 0 || text[0] != u'-') return false;
    for (decltype(text.size()) i = 1; i < text.size(); ++i)
        if (text[i] >= u'1' && text[i] <= u'9') return false;
    return true;
}
