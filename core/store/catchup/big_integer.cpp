/*
 * Reads decimal integers of unbounded length from text and orders them by sign, then by digits.
 * Parsing leaves no leading zeros and no negative zero, and the comparison relies on both.
 */
#include "core/store/catchup/big_integer.h"

namespace quellory {

namespace {

std::strong_ordering compareMagnitudes(const QString &a, const QString &b)
{
    // Without leading zeros the longer text is larger: "10" exceeds "9", though it sorts first as
    // text.
    if (a.size() != b.size())
        return a.size() <=> b.size();
    const int order = a.compare(b);
    return order <=> 0;
}

} // namespace

std::optional<BigInteger> BigInteger::parse(const QString &text)
{
    const bool negative = text.startsWith(QLatin1Char('-'));
    const QString digits = negative ? text.mid(1) : text;
    if (digits.isEmpty())
        return std::nullopt;
    // A plus sign, a space or a second minus is refused too.
    for (const QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    qsizetype firstSignificant = 0;
    // Stops before the last digit, so "000" keeps "0".
    while (firstSignificant + 1 < digits.size() && digits.at(firstSignificant) == QLatin1Char('0'))
        ++firstSignificant;
    const QString magnitude = digits.mid(firstSignificant);
    const bool zero = magnitude == QLatin1String("0");
    // "-0" drops its sign; otherwise it would order below "0".
    return BigInteger(negative && !zero, magnitude);
}

QString BigInteger::toString() const
{
    return m_negative ? QLatin1Char('-') + m_digits : m_digits;
}

std::strong_ordering operator<=>(const BigInteger &a, const BigInteger &b)
{
    if (a.m_negative != b.m_negative)
        return a.m_negative ? std::strong_ordering::less : std::strong_ordering::greater;
    const std::strong_ordering magnitude = compareMagnitudes(a.m_digits, b.m_digits);
    // Among negative numbers the larger magnitude is the smaller number.
    return a.m_negative ? 0 <=> magnitude : magnitude;
}

bool isNonNegativeDecimal(const QString &text)
{
    // "-0" passes; unparsable text gives false.
    const auto value = BigInteger::parse(text);
    return value && !value->isNegative();
}

} // namespace quellory
