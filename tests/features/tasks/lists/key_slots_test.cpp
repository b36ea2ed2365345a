// Key slots: equal keys get one number whatever copy of the text they come in, also once more
// copies came than the table of addresses holds, and a copy's address finds only its own key.
#include "core/items/lists/key_slots.h"

#include <gtest/gtest.h>

#include <vector>

namespace quellory {
namespace {

// A copy of `text` with data of its own.
QString ownCopy(const QString &text)
{
    return QString(text.constData(), text.size());
}

TEST(KeySlotsTest, EqualKeysShareANumberWhateverCopyTheyComeIn)
{
    KeySlots keySlots;
    const QString a = QStringLiteral("project-a");
    const QString b = QStringLiteral("project-b");
    EXPECT_EQ(keySlots.slotOf(a), 0U);
    EXPECT_EQ(keySlots.slotOf(b), 1U);
    EXPECT_EQ(keySlots.slotOf(QString(a)), 0U) << "a shared copy";
    EXPECT_FALSE(keySlots.slotOfCopy(ownCopy(a).constData()))
        << "a copy never met is not known by its address";
    EXPECT_EQ(keySlots.find(ownCopy(b)), 1U);
    EXPECT_FALSE(keySlots.find(QStringLiteral("project-c")));
    EXPECT_EQ(keySlots.size(), 2U);

    // More copies of their own than the address table holds, each held by its record: the table
    // starts afresh on the way, and every copy still finds its key's number.
    std::vector<QString> copies;
    for (int k = 0; k < 40'000; ++k)
        copies.push_back(ownCopy(k % 2 ? a : b));
    for (int k = 0; k < 40'000; ++k) {
        ASSERT_EQ(keySlots.slotOf(copies[std::size_t(k)]), k % 2 ? 0U : 1U) << k;
        if (const auto byAddress = keySlots.slotOfCopy(copies[std::size_t(k)].constData()))
            ASSERT_EQ(*byAddress, k % 2 ? 0U : 1U) << k;
    }
    EXPECT_EQ(keySlots.slotOf(ownCopy(QStringLiteral("project-c"))), 2U);
    EXPECT_EQ(keySlots.keyOf(2), QStringLiteral("project-c"));
    EXPECT_EQ(keySlots.size(), 3U);
}

} // namespace
} // namespace quellory
