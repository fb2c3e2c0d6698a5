/*
 * Turns the text of a line edit into a 32-bit integer and back. Reading goes through ParseDecimal,
 * which accepts only blanks, one sign and decimal digits, and then through a range check for the
 * signed or unsigned type. When either refuses, the user is warned, the edit takes focus with its
 * text selected, and the target value is left as it was. Writing puts the plain decimal form of
 * the value in the edit.
 */
#include "dialogs/Ddx.h"

#include <limits>

#include <QLineEdit>

#include "dialogs/Product.h"
#include "dialogs/Prompter.h"

namespace {

bool IsBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

// The magnitude and sign of a decimal number; nullopt when the text is not one. Digits beyond
// what 64 bits hold are refused as well, so the caller's range check is never fooled by a wrap.
struct Number {
    bool negative;
    std::uint64_t magnitude;
};

// Only spaces and tabs are trimmed, at both ends. Empty text, blanks alone or a bare sign give
// nullopt. A plus is accepted even when a minus is not.
std::optional<Number> ParseDecimal(QStringView text, bool allowMinus) {
    qsizetype i = 0, end = text.size();
    while (i < end && IsBlank(text[i])) ++i;
    while (end > i && IsBlank(text[end - 1])) --end;
    bool negative = false;
    if (i < end && (text[i] == u'+' || (allowMinus && text[i] == u'-'))) {
        negative = text[i] == u'-';
        ++i;
    }
    if (i == end) return std::nullopt;
    std::uint64_t magnitude = 0;
    for (; i < end; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9') return std::nullopt;
        // Stops before the multiply can wrap. The bound is (2^64 - 1 - 9) / 10, slightly strict,
        // so the only magnitudes it refuses are far above any 32-bit range.
        if (magnitude > (std::numeric_limits<std::uint64_t>::max() - 9) / 10) return std::nullopt;
        magnitude = magnitude * 10 + (c - u'0');
    }
    return Number{negative, magnitude};
}

void RefuseEntry(QLineEdit& edit, CPrompter& prompter, const QString& text) {
    prompter.Message(edit.window(), ProductName(), text, CPrompter::Icon::Warning);
    edit.setFocus(Qt::OtherFocusReason);
    edit.selectAll();
}

}  // namespace

std::optional<std::int32_t> ParseInt32(QStringView text) {
    const auto number = ParseDecimal(text, true);
    if (!number) return std::nullopt;
    constexpr std::uint64_t kMaxPositive = std::numeric_limits<std::int32_t>::max();
    // A minus allows one more: 2147483648 after a minus becomes INT32_MIN, while without a minus
    // it is refused.
    if (number->magnitude > kMaxPositive + (number->negative ? 1 : 0)) return std::nullopt;
    const auto magnitude = static_cast<std::int64_t>(number->magnitude);
    // The negation is done in 64 bits, so INT32_MIN is reached without overflow.
    return static_cast<std::int32_t>(number->negative ? -magnitude : magnitude);
}

std::optional<std::uint32_t> ParseUInt32(QStringView text) {
    const auto number = ParseDecimal(text, false);
    // Minus is not allowed here, so "-5" fails at the digit check. "+7" gives 7.
    if (!number || number->magnitude > std::numeric_limits<std::uint32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(number->magnitude);
}

bool DdxReadInt(QLineEdit& edit, std::int32_t& value, CPrompter& prompter) {
    const auto parsed = ParseInt32(edit.text());
    if (!parsed) {
        RefuseEntry(edit, prompter, QStringLiteral("Please enter an integer."));
        return false;
    }
    value = *parsed;
    return true;
}

bool DdxReadUInt(QLineEdit& edit, std::uint32_t& value, CPrompter& prompter) {
    const auto parsed = ParseUInt32(edit.text());
    if (!parsed) {
        RefuseEntry(edit, prompter, QStringLiteral("Please enter a positive integer."));
        return false;
    }
    value = *parsed;
    return true;
}

void DdxWriteInt(QLineEdit& edit, std::int32_t value) {
    edit.setText(QString::number(value));
}

void DdxWriteUInt(QLineEdit& edit, std::uint32_t value) {
    edit.setText(QString::number(value));
}
