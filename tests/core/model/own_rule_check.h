#pragma once

// Checks shared by the tests of records with a comparison and hash of their own.

#include "core/model/own_rule_record.h"

#include <QString>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <vector>

namespace quellory::testing {

// What comparing two values showed: equality both ways and whether the hashes agree.
struct Comparison {
    bool equal = false;
    bool equalReversed = false;
    bool sameHash = false;
};

template <typename T> std::size_t hashOfValue(const T &value)
{
    if constexpr (OwnRuleRecord<T>) {
        return value.hashCode();
    } else {
        return hashValue(value);
    }
}

template <typename T> Comparison compare(const T &a, const T &b)
{
    return {a == b, b == a, hashOfValue(a) == hashOfValue(b)};
}

// One row of an equality table. `sameHash`, when given, is what the record's hash rule says of the
// two hashes beyond "equal values hash equal" (unequal values that still hash equal, or inputs
// that must differ).
struct EqualityCase {
    const char *what;
    std::function<Comparison()> run;
    bool equal;
    std::optional<bool> sameHash = std::nullopt;
};

inline void PrintTo(const EqualityCase &row, std::ostream *out)
{
    *out << row.what;
}

inline void checkEqualityCase(const EqualityCase &row)
{
    const auto outcome = row.run();
    EXPECT_EQ(outcome.equal, row.equal);
    EXPECT_EQ(outcome.equalReversed, outcome.equal) << "not symmetric";
    if (outcome.equal) {
        EXPECT_TRUE(outcome.sameHash) << "equal values must hash equal";
    }
    if (row.sameHash) {
        EXPECT_EQ(outcome.sameHash, *row.sameHash);
    }
}

// A named change of one field.
template <typename T> struct FieldChange {
    const char *field;
    std::function<void(T &)> change;
};

// Every listed field takes part in equality: the unchanged copy is equal and hashes equal, each
// changed copy is unequal.
template <typename T> void expectEveryFieldCounts(const T &base, const std::vector<FieldChange<T>> &changes)
{
    const T copy = base;
    EXPECT_TRUE(copy == base);
    EXPECT_EQ(hashOfValue(copy), hashOfValue(base));
    for (const auto &[field, change] : changes) {
        T changed = base;
        change(changed);
        EXPECT_FALSE(changed == base) << field;
        EXPECT_FALSE(base == changed) << field;
    }
}

} // namespace quellory::testing
