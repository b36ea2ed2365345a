#pragma once

// Properties that every record of the catalogue keeps, checked on random records: a JSON round
// trip gives an equal value with the same text form; equal values hash equal; a change to any one
// field makes the records unequal. Each domain's test file instantiates the suite for its records.

#include "record_random.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

template <typename R> class CatalogueProperty : public ::testing::Test {
protected:
    // Local values must survive ISO-8601 text without a zone designator: a zone without daylight
    // saving has no repeated hour.
    DeviceTimeZoneOverride m_zone{"Asia/Tokyo"};
};

TYPED_TEST_SUITE_P(CatalogueProperty);

constexpr int kPropertyRuns = 40;

TYPED_TEST_P(CatalogueProperty, JsonRoundTripGivesAnEqualValue)
{
    testing::RecordRandom random(0x5eed);
    for (int run = 0; run < kPropertyRuns; ++run) {
        const auto original = random.record<TypeParam>();
        const auto json = toJson(original);
        const auto decoded = fromJson<TypeParam>(parseJson(dumpJson(json)));
        ASSERT_EQ(decoded, original) << toString(original).toStdString() << "\n" << json.dump();
        ASSERT_EQ(hashValue(decoded), hashValue(original));
        ASSERT_EQ(toString(decoded), toString(original));
    }
}

TYPED_TEST_P(CatalogueProperty, EqualValuesHashEqualAndEveryFieldCounts)
{
    testing::RecordRandom random(0xfeed);
    for (int run = 0; run < kPropertyRuns; ++run) {
        const auto original = random.record<TypeParam>();
        const TypeParam copy = original;
        ASSERT_EQ(copy, original);
        ASSERT_EQ(hashValue(copy), hashValue(original));

        forEachField<TypeParam>([&](const auto &f, auto) {
            const auto other = random.fieldValue(f);
            const auto changed = copyWith(original, [&](TypeParam &r) { setField(f, r, other); });
            const bool sameField = valueEquals(other, quellory::fieldValue(f, original));
            EXPECT_EQ(changed == original, sameField) << f.name;
            if (sameField) {
                EXPECT_EQ(hashValue(changed), hashValue(original)) << f.name;
            }
        });
    }
}

REGISTER_TYPED_TEST_SUITE_P(CatalogueProperty, JsonRoundTripGivesAnEqualValue,
                            EqualValuesHashEqualAndEveryFieldCounts);

} // namespace
} // namespace quellory
