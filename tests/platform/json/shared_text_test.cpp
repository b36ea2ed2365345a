/*
 * Checks that a shared text made from a QString and one taken from a JSON string are equal, that a
 * copy keeps the same address, and that converting back to JSON or QString restores the text.
 */
#include "platform/json/shared_text.h"

#include <gtest/gtest.h>

#include <memory>

namespace quellory {
namespace {

TEST(SharedText, ComparesAndWritesAsItsText)
{
    const SharedText made(QStringLiteral("Grüße"));
    const Json row{{"t", "Grüße"}};
    const SharedText read = SharedText::fromJsonString(row["t"]);
    const SharedText copy = read;

    EXPECT_EQ(made, read);
    EXPECT_EQ(copy.address(), read.address());
    EXPECT_TRUE(read.isShared());
    EXPECT_EQ(read, QStringLiteral("Grüße"));
    EXPECT_FALSE(read == QStringLiteral("Grusse"));
    EXPECT_EQ(SharedText(QString()), SharedText(QStringLiteral("")));
    EXPECT_EQ(toJson(read), Json("Grüße"));
    EXPECT_EQ(QString(made), QStringLiteral("Grüße"));
}

} // namespace
} // namespace quellory
