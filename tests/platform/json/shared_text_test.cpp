#include "platform/json/shared_text.h"

#include <gtest/gtest.h>

#include <memory>

namespace quellory {
namespace {

TEST(SharedText, SharesTheStringsOfTheRowBeingReadAndCopiesEverythingElse)
{
    auto row = std::make_shared<const Json>(
        Json{{"body", "Grüße, world"}, {"nested", {{"inner", "deep text"}}}, {"empty", ""}});
    const std::weak_ptr<const Json> watched = row;
    const Json detached = (*row)["body"];

    SharedText shared, nested, copied, empty, outside;
    {
        const SharedTextSource source(row);
        shared = SharedText::fromJsonString((*row)["body"]);
        nested = SharedText::fromJsonString((*row)["nested"]["inner"]); // not one of the row's members
        copied = SharedText::fromJsonString(detached);                  // a copy of one
        empty = SharedText::fromJsonString((*row)["empty"]);
    }
    outside = SharedText::fromJsonString((*row)["body"]); // no row being read any more

    EXPECT_EQ(shared.address(), (*row)["body"].get_ref<const std::string &>().data());
    EXPECT_NE(nested.address(), (*row)["nested"]["inner"].get_ref<const std::string &>().data());
    EXPECT_NE(copied.address(), (*row)["body"].get_ref<const std::string &>().data());
    EXPECT_NE(outside.address(), (*row)["body"].get_ref<const std::string &>().data());
    EXPECT_EQ(shared.toString(), QStringLiteral("Grüße, world"));
    EXPECT_EQ(nested.toString(), QStringLiteral("deep text"));
    EXPECT_TRUE(empty.isEmpty());

    // The text keeps its row for as long as it lives, and only that long.
    row.reset();
    EXPECT_FALSE(watched.expired());
    EXPECT_EQ(shared.toString(), QStringLiteral("Grüße, world"));
    shared = SharedText();
    EXPECT_TRUE(watched.expired());
}

TEST(SharedText, ComparesAndWritesAsItsText)
{
    const SharedText made(QStringLiteral("Grüße"));
    auto row = std::make_shared<const Json>(Json{{"t", "Grüße"}});
    const SharedTextSource source(row);
    const SharedText read = SharedText::fromJsonString((*row)["t"]);

    EXPECT_EQ(made, read);
    EXPECT_EQ(read, QStringLiteral("Grüße"));
    EXPECT_FALSE(read == QStringLiteral("Grusse"));
    EXPECT_EQ(SharedText(QString()), SharedText(QStringLiteral("")));
    EXPECT_EQ(toJson(read), Json("Grüße"));
    EXPECT_EQ(QString(made), QStringLiteral("Grüße"));
}

} // namespace
} // namespace quellory
