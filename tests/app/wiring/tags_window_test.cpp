// The tags of the main window over the stand-in service: the sidebar lists the tags feature's list, and
// a tag row's menu deletes the tag with Undo or leads to all tags.

#include "tests/app/wiring/stand_in_window.h"

#include "features/organisation/tags/tag_collections.h"
#include "platform/ui/overlay_stack.h"
#include "ui/toast/toast_controller.h"

#include <QTest>

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

QString seedTag(StandInWindow &window, const char *name, int usage)
{
    const auto stored = window.service.entities().create(
        QStringLiteral("tags"), window.adaId, {{"name", name}, {"color", "#995C74"}, {"sort_order", 0}, {"usage_count", usage}});
    return QString::fromStdString(stored.at("id").get<std::string>());
}

// Opens the row's menu through a secondary click and answers its id in the overlay stack.
int openTagMenu(StandInWindow &window, const QString &tagId)
{
    OverlayStack &overlays = window.overlays();
    const int before = overlays.topId();
    QQuickItem *row = window.shownItem(QStringLiteral("sidebarTagRow_") + tagId);
    EXPECT_TRUE(row);
    if (!row)
        return before;
    QTest::mouseClick(window.context->window(), Qt::RightButton, {}, StandInWindow::centreOf(row));
    EXPECT_TRUE(waitUntil([&] { return overlays.topId() != before; })) << "the menu shows";
    return overlays.topId();
}

TEST(TagsWindowTest, ATagRowsMenuDeletesWithUndoAndLeadsToAllTags)
{
    StandInWindow window;
    const QString home = seedTag(window, "Home", 3);
    const QString work = seedTag(window, "Work", 2);
    window.service.entities().create(QStringLiteral("entity_tag_associations"), window.adaId,
                                     {{"entity_type", "task"}, {"entity_id", "t1"}, {"tag_id", home.toStdString()}});
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("sidebarTagRow_") + work) != nullptr; }));

    OverlayStack &overlays = window.overlays();
    window.overlays().closeWithValue(openTagMenu(window, home), QStringLiteral("delete"));
    EXPECT_TRUE(waitUntil([&] { return !window.shownItem(QStringLiteral("sidebarTagRow_") + home); }))
        << "the row leaves at once";
    EXPECT_TRUE(waitUntil([&] { return !window.service.entities().current(QStringLiteral("tags"), window.adaId, home); }));

    auto &toasts = window.context->providers().notifier(toastControllerProvider);
    ASSERT_TRUE(waitUntil([&] { return toasts.current().has_value(); }));
    EXPECT_EQ(toasts.current()->message, QStringLiteral("Deleted \"Home\""));
    EXPECT_EQ(toasts.current()->duration, std::chrono::seconds(6));
    EXPECT_TRUE(toasts.runUndoShortcut());
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("sidebarTagRow_") + home) != nullptr; }))
        << "Undo brings the row back";
    EXPECT_TRUE(window.service.entities().current(QStringLiteral("tags"), window.adaId, home));

    // "Manage tags" leads to all tags; a menu answered after its tag went elsewhere does nothing.
    overlays.closeWithValue(openTagMenu(window, work), QStringLiteral("manage"));
    EXPECT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/tags"); }));
    const int stale = openTagMenu(window, work);
    window.service.entities().remove(QStringLiteral("tags"), window.adaId, work);
    window.context->providers().notifier(tagsProvider).removeTag(work);
    overlays.closeWithValue(stale, QStringLiteral("delete"));
    QTest::qWait(200);
    EXPECT_FALSE(toasts.current() && toasts.current()->message == QStringLiteral("Deleted \"Work\""));
}

} // namespace
} // namespace quellory::testing
