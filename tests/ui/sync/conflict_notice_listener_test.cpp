/*
 * Turns notices about conflict copies into toasts whose "Open" action leads to the copy. The
 * listener reaches the app only through four callbacks, which here record toasts and routes in the
 * fixture. Notices come in by a direct call or through two streams, one for tasks and one for
 * notes, and both share the memory of the last copy shown.
 */
#include "ui/sync/conflict_notice_listener.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace quellory {
namespace {

using namespace std::chrono_literals;

class ConflictNoticeListenerTest : public ::testing::Test {
protected:
    // The recording callbacks hold `this`, so the toasts and their actions may be used only while
    // the fixture lives. The path is built from kind and id: `task` and `t9` give `/tasks/t9`.
    ConflictNoticeOutlets outlets()
    {
        return {
            .showToast = [this](ActionToast toast) { toasts.push_back(std::move(toast)); },
            .pushRoute = [this](const QString &route) { routes.push_back(route); },
            .entityRoutePath = [](const QString &kind, const QString &id) { return "/" + kind + "s/" + id; },
            .stripMentionMarkup =
                [](const QString &title) { return QString(title).remove(QStringLiteral("@[")); },
        };
    }

    static ConflictNotice notice(const char *id, const char *title)
    {
        return {QString::fromUtf8(id), QString::fromUtf8(title)};
    }

    std::vector<ActionToast> toasts;
    std::vector<QString> routes;
};

TEST_F(ConflictNoticeListenerTest, ToastPerKindOpensTheCopy)
{
    ConflictNoticeListener listener(outlets());
    // Both titles contain the same `@[`. It must vanish from the task's text and stay in the
    // note's, which shows that only task titles go through `stripMentionMarkup`.
    listener.onTaskNotice(notice("t9", "Call @[Ann (conflict)"));
    listener.onNoteNotice(notice("n4", "Minutes @[draft (conflict)"));

    struct Expected {
        const char *text;
        const char *route;
    };
    const Expected expected[] = {
        {"This task was changed elsewhere. Your version is saved as \"Call Ann (conflict)\".", "/tasks/t9"},
        // Note titles carry no mention markup to strip.
        {"This note was changed elsewhere. Your version is saved as \"Minutes @[draft (conflict)\".",
         "/notes/n4"},
    };
    // Has to stop the test on a mismatch, because the loop uses the toast's index for `expected`
    // too.
    ASSERT_EQ(toasts.size(), std::size(expected));
    for (std::size_t i = 0; i < toasts.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(toasts[i].tone, ToastTone::info);
        EXPECT_EQ(toasts[i].duration, Duration(10s));
        EXPECT_EQ(toasts[i].actionLabel, QStringLiteral("Open"));
        EXPECT_EQ(toasts[i].text, QString::fromUtf8(expected[i].text));
        // Running the action pushes exactly the route checked next; until then a toast only offers
        // to open the copy.
        toasts[i].action();
        EXPECT_EQ(routes.back(), QString::fromUtf8(expected[i].route));
    }
}

TEST_F(ConflictNoticeListenerTest, SameCopyShowsOnceAcrossBothSources)
{
    Stream<std::optional<ConflictNotice>> taskNotices;
    Stream<std::optional<ConflictNotice>> noteNotices;
    ConflictNoticeListener listener(outlets());
    listener.listen(taskNotices, noteNotices);

    taskNotices.add(notice("c1", "Plan (conflict)"));
    noteNotices.add(notice("c1", "Plan (conflict)"));
    // An empty notice shows nothing and does not clear the memory either, so `c1` right after it
    // is still a repeat.
    taskNotices.add(std::nullopt);
    taskNotices.add(notice("c1", "Plan (conflict)"));
    EXPECT_EQ(toasts.size(), 1u);

    // Only the last copy is remembered: another one in between lets the first show again.
    noteNotices.add(notice("c2", "Diary (conflict)"));
    // `c2` has replaced `c1` as the remembered copy: 1 toast before, one for `c2` and one for `c1`
    // make 3.
    taskNotices.add(notice("c1", "Plan (conflict)"));
    EXPECT_EQ(toasts.size(), 3u);
}

TEST_F(ConflictNoticeListenerTest, OpenActionOutlivesTheListener)
{
    auto listener = std::make_unique<ConflictNoticeListener>(outlets());
    Stream<std::optional<ConflictNotice>> taskNotices;
    Stream<std::optional<ConflictNotice>> noteNotices;
    listener->listen(taskNotices, noteNotices);
    taskNotices.add(notice("t1", "A (conflict)"));
    listener.reset();

    taskNotices.add(notice("t2", "B (conflict)"));
    ASSERT_EQ(toasts.size(), 1u) << "a gone listener stops listening";
    // The listener is already destroyed here, so the action must carry what it needs, the route
    // callback and the path, and not reach back into the listener.
    toasts[0].action();
    EXPECT_EQ(routes, (std::vector<QString>{QStringLiteral("/tasks/t1")}));
}

} // namespace
} // namespace quellory
