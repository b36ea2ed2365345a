// The tags of the main window over the stand-in service: the sidebar lists the tags feature's list, and
// a tag row's menu deletes the tag with Undo or leads to all tags.

#include "tests/app/wiring/stand_in_window.h"
#include "tests/app/wiring/window_shots.h"

#include "features/organisation/public/tag_collections.h"
#include "platform/ui/overlay_stack.h"
#include "ui/toast/toast_controller.h"

#include <QAccessible>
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
    // The sidebar may still be taking in rows that arrive after sign-in, moving the row under the
    // pointer: a click that opened nothing is tried again, as a user would.
    const bool shown = waitUntil(
        [&] {
            window.clickAtRest(QStringLiteral("sidebarTagRow_") + tagId, Qt::RightButton);
            return waitUntil([&] { return overlays.topId() != before; }, std::chrono::seconds(1));
        },
        std::chrono::seconds(20));
    EXPECT_TRUE(shown) << "the menu shows";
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
    // Tall enough that the sidebar's tags section stands above its footer without scrolling.
    window.context->window()->resize(1280, 1100);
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

    // "Rename…" opens the editor on the tag.
    const int renameMenu = openTagMenu(window, work);
    overlays.closeWithValue(renameMenu, QStringLiteral("edit"));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("tagNameField")) != nullptr; }));
    EXPECT_EQ(window.shownItem(QStringLiteral("tagNameField"))->property("text").toString(), QStringLiteral("Work"));
    EXPECT_EQ(window.shownItem(QStringLiteral("tagEditorTitle"))->property("text").toString(), QStringLiteral("Edit tag"));
    const int editor = overlays.topId();
    window.click(window.shownItem(QStringLiteral("tagEditorCancel")));
    EXPECT_TRUE(waitUntil([&] { return overlays.topId() != editor; }));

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

// Clicks the control and waits for an overlay above the current one; answers its id.
int openOverlay(StandInWindow &window, const QString &control)
{
    OverlayStack &overlays = window.overlays();
    const int before = overlays.topId();
    QQuickItem *item = window.shownItem(control);
    EXPECT_TRUE(item) << control.toStdString();
    if (!item)
        return before;
    window.click(item);
    EXPECT_TRUE(waitUntil([&] { return overlays.topId() != before; })) << control.toStdString();
    return overlays.topId();
}

QString itemText(StandInWindow &window, const QString &name)
{
    QQuickItem *item = window.shownItem(name);
    return item ? item->property("text").toString() : QString();
}

// The tags page reached from the sidebar: sections, search, a new tag from the editor (and its
// refusals), a merge through a row's actions, then a tag's page with what carries the tag.
TEST(TagsWindowTest, TheTagsPageSearchesCreatesAndMerges)
{
    StandInWindow window;
    const QString work = seedTag(window, "Work", 3);
    const QString home = seedTag(window, "Home", 1);
    seedTag(window, "Spare", 0);
    window.seedTask(QStringLiteral("t1"), QStringLiteral("Quarterly report"));
    window.service.entities().create(QStringLiteral("entity_tag_associations"), window.adaId,
                                     {{"entity_type", "task"}, {"entity_id", "t1"}, {"tag_id", work.toStdString()}});
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    // Tall enough that the sidebar's tags section stands above its footer without scrolling.
    window.context->window()->resize(1280, 1100);
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("sidebarAllTagsLink")) != nullptr; }));
    ASSERT_TRUE(window.clickAtRest(QStringLiteral("sidebarAllTagsLink")));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("tagsPage")) != nullptr; }));
    ASSERT_TRUE(waitUntil([&] {
        return itemText(window, QStringLiteral("pageHeaderSubtitle")) == QStringLiteral("3 tags · 1 unused");
    }));
    EXPECT_TRUE(window.shownItem(QStringLiteral("tagsUnusedHeader")));
    // A used tag's row carries its count, read aloud with its noun; an unused tag's row has none.
    EXPECT_EQ(itemText(window, QStringLiteral("tagCount_") + work), QStringLiteral("3"));
    QAccessibleInterface *workCount =
        QAccessible::queryAccessibleInterface(window.shownItem(QStringLiteral("tagCount_") + work));
    ASSERT_TRUE(workCount);
    EXPECT_EQ(workCount->text(QAccessible::Name), QStringLiteral("3 items"));
    saveThemeShots(window, QStringLiteral("tags-page"), 1280);

    // Search: "#wo" keeps only Work, as one plain list.
    window.click(window.shownItem(QStringLiteral("tagsSearchToggle")));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("tagsSearchField")) != nullptr; }));
    window.type(QStringLiteral("#wo"));
    EXPECT_TRUE(waitUntil([&] {
        return window.shownItem(QStringLiteral("tagRow_") + work) && !window.shownItem(QStringLiteral("tagRow_") + home);
    }));
    EXPECT_FALSE(window.shownItem(QStringLiteral("tagsUnusedHeader")));

    // A new tag that another tag's name already has is refused in the dialog; a new name is created,
    // closes the search and says where it stands.
    OverlayStack &overlays = window.overlays();
    const int editor = openOverlay(window, QStringLiteral("tagsNewTag"));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("tagNameField")) != nullptr; }));
    window.type(QStringLiteral("home"));
    window.click(window.shownItem(QStringLiteral("tagEditorPrimary")));
    EXPECT_TRUE(waitUntil([&] {
        return itemText(window, QStringLiteral("tagEditorError")) == QStringLiteral("You already have a tag called \"Home\".");
    }));
    saveThemeShots(window, QStringLiteral("tag-editor"), 1280);
    window.click(window.shownItem(QStringLiteral("tagNameField")));
    window.press(Qt::Key_A, Qt::ControlModifier);
    window.type(QStringLiteral(" #Errands"));
    window.press(Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return overlays.topId() != editor; })) << "the editor closes";
    auto &toasts = window.context->providers().notifier(toastControllerProvider);
    EXPECT_TRUE(waitUntil([&] {
        return toasts.current() && toasts.current()->message == QStringLiteral("Created \"Errands\", under Unused");
    }));
    EXPECT_FALSE(window.shownItem(QStringLiteral("tagsSearchField"))) << "the search closed to show the new tag";
    const auto stored = window.service.entities().all(QStringLiteral("tags"), window.adaId);
    EXPECT_TRUE(std::ranges::any_of(stored, [](const auto &row) { return row.at("name") == "Errands"; }));

    // Merge Home into Work through Home's actions.
    const int menu = openOverlay(window, QStringLiteral("tagActions_") + home);
    overlays.closeWithValue(menu, QStringLiteral("merge"));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("mergeCandidate_") + work) != nullptr; }));
    EXPECT_EQ(itemText(window, QStringLiteral("mergeTitle")), QStringLiteral("Merge \"Home\" into…"));
    EXPECT_FALSE(window.shownItem(QStringLiteral("mergeConfirm"))->isEnabled()) << "no target yet";
    window.click(window.shownItem(QStringLiteral("mergeCandidate_") + work));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("mergeConfirm"))->isEnabled(); }));
    saveThemeShots(window, QStringLiteral("merge-dialog"), 1280);
    window.click(window.shownItem(QStringLiteral("mergeConfirm")));
    EXPECT_TRUE(waitUntil([&] { return !window.service.entities().current(QStringLiteral("tags"), window.adaId, home); }));
    EXPECT_TRUE(waitUntil([&] { return toasts.current() && toasts.current()->message.startsWith(QStringLiteral("Merged into \"Work\"")); }));
    EXPECT_TRUE(waitUntil([&] { return !window.shownItem(QStringLiteral("tagRow_") + home); }));

    // A row opens its tag's page, which lists what carries the tag.
    window.click(window.shownItem(QStringLiteral("tagRow_") + work));
    ASSERT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/tags/") + work; }));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("tagSection_task")) != nullptr; }));
    EXPECT_EQ(itemText(window, QStringLiteral("tagPageTitle")), QStringLiteral("#Work"));
    EXPECT_TRUE(window.shownItem(QStringLiteral("tagPageChip")));
    EXPECT_TRUE(window.shownItem(QStringLiteral("tagItem_t1")));
    saveThemeShots(window, QStringLiteral("tag-page"), 1280);
    window.click(window.shownItem(QStringLiteral("tagItem_t1")));
    EXPECT_TRUE(waitUntil([&] { return window.location() != QStringLiteral("/tags/") + work; })) << "the item opens";
}

// In the custom order the rows move with Alt+Down and are stored in that order; the Delete key
// deletes the focused row's tag at once, with Undo.
TEST(TagsWindowTest, TheKeyboardReordersAndDeletesInTheCustomOrder)
{
    StandInWindow window;
    const QString first = QString::fromStdString(window.service.entities()
                                                     .create(QStringLiteral("tags"), window.adaId,
                                                             {{"name", "First"}, {"sort_order", 0}, {"usage_count", 1}})
                                                     .at("id")
                                                     .get<std::string>());
    const QString second = QString::fromStdString(window.service.entities()
                                                      .create(QStringLiteral("tags"), window.adaId,
                                                              {{"name", "Second"}, {"sort_order", 1}, {"usage_count", 2}})
                                                      .at("id")
                                                      .get<std::string>());
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    window.context->router()->go(QStringLiteral("/tags"));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("tagRow_") + first) != nullptr; }));

    OverlayStack &overlays = window.overlays();
    const int sortMenu = openOverlay(window, QStringLiteral("tagsSortButton"));
    // The custom order stands below a divider, after the three computed orders.
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("choiceMenuRow_manual")) != nullptr; }));
    const auto rowY = [&](const char *name) {
        QQuickItem *row = window.shownItem(QString::fromLatin1(name));
        return row ? row->mapToScene(QPointF(0, 0)).y() : -1.0;
    };
    EXPECT_LT(rowY("choiceMenuRow_recent"), rowY("choiceMenuDivider"));
    EXPECT_LT(rowY("choiceMenuDivider"), rowY("choiceMenuRow_manual"));
    overlays.closeWithValue(sortMenu, QStringLiteral("manual"));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("tagReorderHandle_") + first) != nullptr; }));
    EXPECT_FALSE(window.shownItem(QStringLiteral("tagActions_") + first)) << "no actions button in the custom order";

    window.shownItem(QStringLiteral("tagRow_") + first)->forceActiveFocus();
    window.press(Qt::Key_Down, Qt::AltModifier);
    EXPECT_TRUE(waitUntil([&] {
        return window.service.entities().get(QStringLiteral("tags"), window.adaId, second).at("sort_order") == 0 &&
               window.service.entities().get(QStringLiteral("tags"), window.adaId, first).at("sort_order") == 1;
    }));

    window.shownItem(QStringLiteral("tagRow_") + second)->forceActiveFocus();
    window.press(Qt::Key_Delete);
    EXPECT_TRUE(waitUntil([&] { return !window.service.entities().current(QStringLiteral("tags"), window.adaId, second); }));
    auto &toasts = window.context->providers().notifier(toastControllerProvider);
    EXPECT_TRUE(waitUntil([&] { return toasts.current() && toasts.current()->message == QStringLiteral("Deleted \"Second\""); }));
}

// A tag's page for a tag the list does not know shows "#Tag" until its contents name it; a failed
// load (the service knows no such tag yet) offers Retry.
TEST(TagsWindowTest, ATagPageFallsBackToTheContentsNameAndRetries)
{
    StandInWindow window;
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    window.context->router()->go(QStringLiteral("/tags/gone"));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("tagPage")) != nullptr; }));
    EXPECT_EQ(itemText(window, QStringLiteral("tagPageTitle")), QStringLiteral("#Tag"));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("tagPageError")) != nullptr; }));
    EXPECT_FALSE(window.shownItem(QStringLiteral("tagPageChip")));
    // Now the tag exists on the service, without being in the window's list yet.
    window.service.entities().create(QStringLiteral("tags"), window.adaId,
                                     {{"id", "gone"}, {"name", "Archive"}, {"sort_order", 0}, {"usage_count", 0}});
    window.click(window.shownItem(QStringLiteral("tagPageRetry")));
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("tagPageEmpty")) != nullptr; }));
    EXPECT_EQ(itemText(window, QStringLiteral("tagPageTitle")), QStringLiteral("#Archive"));
}

} // namespace
} // namespace quellory::testing
