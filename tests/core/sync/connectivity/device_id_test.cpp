/*
 * Checks that loading the device identifier keeps a stored value that is valid and otherwise
 * creates a random UUID and stores it. Each row runs against fresh in-memory preferences, and the
 * returned value is compared with the stored one.
 */
#include "core/sync/connectivity/device_id.h"

#include "tests/support/run_task.h"

#include <QUuid>
#include <gtest/gtest.h>

#include <optional>

namespace quellory {
namespace {

TEST(DeviceIdTest, keepsValidIdentifiersAndReplacesOthers)
{
    struct Case {
        const char *name;
        std::optional<QVariant> stored;
        bool kept;
    };
    // The length limit lies between the 64 and 65 character rows. A regular expression ending in $
    // can match before a final newline, which the line break row would expose.
    const std::vector<Case> cases = {
        {"missing", std::nullopt, false},
        {"empty", QVariant(QString()), false},
        {"short", QVariant(QStringLiteral("a")), true},
        {"all allowed characters", QVariant(QStringLiteral("Ab.9_-z")), true},
        {"64 characters", QVariant(QString(64, u'x')), true},
        {"65 characters", QVariant(QString(65, u'x')), false},
        {"a space", QVariant(QStringLiteral("ab cd")), false},
        {"a slash", QVariant(QStringLiteral("ab/cd")), false},
        {"a line break at the end", QVariant(QStringLiteral("abcd\n")), false},
        {"not text", QVariant(42), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto preferences = std::make_shared<InMemoryLocalPreferences>();
        // The missing row leaves the key unset, which is a different input from a stored empty
        // string.
        if (c.stored)
            testing::runToEnd(preferences->set(QStringLiteral("device_id"), *c.stored));
        const QString id = testing::runToEnd(loadOrCreateDeviceId(preferences));
        const QVariant stored = preferences->values().at(QStringLiteral("device_id"));
        EXPECT_EQ(stored.toString(), id);
        if (c.kept) {
            EXPECT_EQ(id, c.stored->toString());
        } else {
            // 32 hex digits and 4 hyphens; with braces it would be 38.
            EXPECT_EQ(id.size(), 36);
            EXPECT_FALSE(QUuid::fromString(id).isNull());
            EXPECT_EQ(QUuid::fromString(id).version(), QUuid::Random);
        }
    }
}

TEST(DeviceIdTest, aCreatedIdentifierIsStableAfterwards)
{
    auto preferences = std::make_shared<InMemoryLocalPreferences>();
    const QString first = testing::runToEnd(loadOrCreateDeviceId(preferences));
    EXPECT_EQ(testing::runToEnd(loadOrCreateDeviceId(preferences)), first);
}

} // namespace
} // namespace quellory
