#pragma once

// Cursors and horizons of the service's collection feeds: decimal texts of any size, compared as
// integers. They are never converted to a machine integer, so a service whose revisions outgrow
// 64 bits keeps working.

#include <QString>

#include <compare>
#include <optional>

namespace quellory {

class BigInteger {
public:
    // Optional "-" followed by one or more ASCII digits; leading zeros are allowed. Anything else
    // (empty text, "+", spaces, fractions) is not a decimal integer.
    static std::optional<BigInteger> parse(const QString &text);

    bool isNegative() const { return m_negative; }
    // Canonical form: no leading zeros, "0" never negative.
    QString toString() const;

    friend std::strong_ordering operator<=>(const BigInteger &a, const BigInteger &b);
    friend bool operator==(const BigInteger &a, const BigInteger &b) = default;

private:
    BigInteger(bool negative, QString digits) : m_negative(negative), m_digits(std::move(digits)) {}
    bool m_negative = false;
    QString m_digits; // without leading zeros; "0" for zero
};

// Parses as a big integer and is not negative.
bool isNonNegativeDecimal(const QString &text);

} // namespace quellory
