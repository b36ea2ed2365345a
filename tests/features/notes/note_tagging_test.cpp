// Hashtags typed into a note: which text before the caret names a tag, and the names that never
// become one.

#include "features/notes/data/note_tagging.h"
#include "platform/async/scheduler.h"
#include "tests/support/run_task.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

TEST(HashtagBeforeTest, OnlyAWholeHashtagEndingAtTheCaretCounts)
{
    struct Case {
        const char *label;
        QString text;
        qsizetype caret;
        std::optional<TypedHashtag> expected;
    };
    const Case cases[] = {
        {"the whole text", QStringLiteral("#home"), 5, TypedHashtag{0, QStringLiteral("#home")}},
        {"after a blank", QStringLiteral("Call #Garden-2"), 14, TypedHashtag{5, QStringLiteral("#Garden-2")}},
        {"letters of any script", QStringLiteral("x #café_ü"), 9, TypedHashtag{2, QStringLiteral("#café_ü")}},
        {"the caret inside the word", QStringLiteral("#home"), 3, TypedHashtag{0, QStringLiteral("#ho")}},
        {"text after the caret is ignored", QStringLiteral("#home and more"), 5, TypedHashtag{0, QStringLiteral("#home")}},
        {"glued to a word", QStringLiteral("page#2"), 6, std::nullopt},
        {"a bare hash", QStringLiteral("a #"), 3, std::nullopt},
        {"a blank before the caret", QStringLiteral("#home "), 6, std::nullopt},
        {"a double hash", QStringLiteral("##home"), 6, std::nullopt},
        {"next to a chip", QString(QChar(0xFFFC)) + QStringLiteral("#x"), 3, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(hashtagBefore(c.text, c.caret), c.expected) << c.label;
}

TEST(TagNoteByNameTest, EmptyAndOverLongNamesGiveNoTagWithoutAsking)
{
    // Nothing is bound: a name that passed would fail on the missing tags list.
    VirtualScheduler scheduler;
    ProviderContainer container{scheduler};
    for (const QString &typed : {QStringLiteral("#"), QStringLiteral(" ## "), QStringLiteral("#") + QString(101, u'a')})
        EXPECT_FALSE(testing::runToEnd(tagNoteByName(&container, {}, QStringLiteral("n1"), typed)))
            << typed.size();
}

} // namespace
} // namespace quellory
