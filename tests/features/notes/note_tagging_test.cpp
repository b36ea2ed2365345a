// Hashtags typed into a note: the names that never become a tag.

#include "features/notes/data/note_tagging.h"
#include "platform/async/scheduler.h"
#include "tests/support/run_task.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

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
