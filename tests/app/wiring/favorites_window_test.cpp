// The favourites page in a real main window over the stand-in service: reached from the sidebar's
// Favorites heading, it lists the starred items in order, opens one with a click, moves one with
// Alt+Down, drags one by its handle and removes one with Delete, with Undo putting it back.
#include "tests/app/wiring/stand_in_window.h"
#include "tests/app/wiring/window_shots.h"

#include "features/organisation/favorites/screen/favorites_screen_model.h"
#include "ui/toast/toast_controller.h"

#include <QQuickWindow>
#include <QTest>

#include <algorithm>

#include <gtest/gtest.h>

namespace quellory {
namespace {

using namespace testing;

// The service's favourites in their stored order.
QStringList storedOrder(StandInWindow &window)
{
    // Pairs compare by their first member, so putting sort_order first makes the plain sort below
    // give the stored order; equal orders would fall back to the id. The ids carry no type prefix:
    // "home" here is "area:home" in shownKeys().
    std::vector<std::pair<qint64, QString>> stored;
    for (const auto &row : window.service.entities().all(QStringLiteral("favorites"), window.adaId))
        stored.emplace_back(row.at("sort_order").get<qint64>(),
                            QString::fromStdString(row.at("entity_id").get<std::string>()));
    std::ranges::sort(stored);
    QStringList ids;
    for (const auto &[order, id] : stored)
        ids << id;
    return ids;
}

// The model behind the page, or null while the page isn't shown. Callers that dereference the
// result directly must first have waited for the page.
FavoritesScreenModel *pageModel(StandInWindow &window)
{
    QQuickItem *page = window.shownItem(QStringLiteral("favoritesPage"));
    return page ? qobject_cast<FavoritesScreenModel *>(page->property("screenModel").value<QObject *>()) : nullptr;
}

// The keys of the page's rows from top to bottom, in the form "area:home". Without a page the list
// is empty, so it can be polled during navigation.
QStringList shownKeys(StandInWindow &window)
{
    QStringList keys;
    if (FavoritesScreenModel *model = pageModel(window))
        for (const KeyedItem &item : model->rows()->items())
            keys << item.key;
    return keys;
}

// Seeds three areas and a task as favourites. The counter is read for the area before it is raised
// for the favourite: "home" gets 0 as an area and 1000 as a favourite, "work" 1 and 2000, "club" 2
// and 3000. The task follows at 4000.
void seedFavorites(StandInWindow &window)
{
    auto &entities = window.service.entities();
    int order = 0;
    for (const auto &[id, name] : {std::pair{"home", "Home"}, std::pair{"work", "Work"}, std::pair{"club", "Club"}}) {
        entities.create(QStringLiteral("areas"), window.adaId, {{"id", id}, {"name", name}, {"sort_order", order}});
        entities.create(QStringLiteral("favorites"), window.adaId,
                        {{"entity_id", id}, {"entity_type", "area"}, {"sort_order", (++order) * 1000}});
    }
    // The task is already completed, and the tests still expect it among the favourites.
    entities.create(QStringLiteral("tasks"), window.adaId,
                    {{"id", "t1"}, {"title", "File the taxes"}, {"completed_at", "2026-01-05T10:00:00.000Z"}});
    entities.create(QStringLiteral("favorites"), window.adaId,
                    {{"entity_id", "t1"}, {"entity_type", "task"}, {"sort_order", 4000}});
}

// The steps share one window and build on each other: each expected order starts from the one the
// step before left behind, so changing a move means changing the lists after it.
TEST(FavoritesWindowTest, ListOpenMoveDragAndRemoveAsAUserWould)
{
    StandInWindow window;
    seedFavorites(window);
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());

    // The Favorites heading of the sidebar leads to the page.
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("sectionAction_Favorites")) != nullptr; }));
    window.click(window.shownItem(QStringLiteral("sectionAction_Favorites")));
    ASSERT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/favorites"); }));
    const QStringList seeded{"area:home", "area:work", "area:club", "task:t1"};
    ASSERT_TRUE(waitUntil([&] { return shownKeys(window) == seeded; })) << shownKeys(window).join(u' ').toStdString();
    EXPECT_EQ(pageModel(window)->subtitle(), QStringLiteral("4 pinned"));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("favoriteRow_task:t1")) != nullptr; }));
    QTest::mouseMove(window.context->window(), QPoint(700, 760)); // no hover highlight in the pictures
    saveThemeShots(window, QStringLiteral("favorites_page"), 1280);
    saveThemeShots(window, QStringLiteral("favorites_page"), 480);
    // The last pictures were asked for at a width of 480, so the window gets its wide size back,
    // with time to lay out, before rows are clicked by position.
    window.context->window()->resize(1280, 800);
    QTest::qWait(300);

    // A click opens the item.
    window.click(window.shownItem(QStringLiteral("favoriteRow_area:work")));
    ASSERT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/areas/work"); }));
    window.context->router()->go(QStringLiteral("/favorites"));
    ASSERT_TRUE(waitUntil([&] { return shownKeys(window) == seeded; }));

    // Alt+Down on the focused first row moves it one place, here and on the service.
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("favoriteRow_area:home")) != nullptr; }));
    // The key press goes to whatever has focus, so the row must take it first.
    window.shownItem(QStringLiteral("favoriteRow_area:home"))->forceActiveFocus();
    window.press(Qt::Key_Down, Qt::AltModifier);
    const QStringList moved{"area:work", "area:home", "area:club", "task:t1"};
    EXPECT_TRUE(waitUntil([&] { return shownKeys(window) == moved; })) << shownKeys(window).join(u' ').toStdString();
    // The page and the service are awaited separately, since a row that moved on screen doesn't
    // prove that the new order was stored.
    EXPECT_TRUE(waitUntil([&] { return storedOrder(window) == QStringList{"work", "home", "club", "t1"}; }))
        << storedOrder(window).join(u' ').toStdString();
    // Alt+Up on the first row does nothing.
    window.shownItem(QStringLiteral("favoriteRow_area:work"))->forceActiveFocus();
    window.press(Qt::Key_Up, Qt::AltModifier);
    // A fixed wait, because the expected result is no change: polling for the unchanged order
    // would succeed at once, before a wrong move could show.
    QTest::qWait(100);
    EXPECT_EQ(shownKeys(window), moved);

    // Dragging the last row by its handle above the first puts it first.
    QQuickItem *last = window.shownItem(QStringLiteral("favoriteRow_task:t1"));
    QQuickItem *first = window.shownItem(QStringLiteral("favoriteRow_area:work"));
    ASSERT_TRUE(last && first);
    // The pointer goes onto the row before its handle is looked up, and the search starts at that
    // row, so another row's handle can't be picked up instead.
    window.hover(last);
    QQuickItem *handle = StandInWindow::shownItem(last, QStringLiteral("favoriteReorderHandle"));
    ASSERT_TRUE(handle);
    QQuickWindow *shown = window.context->window();
    const QPoint from = StandInWindow::centreOf(handle);
    // Four pixels below the first row's top edge, in scene coordinates, so the drop falls in the
    // row's upper part and means "before it".
    const QPoint to = first->mapToScene(QPointF(first->width() / 2, 4)).toPoint();
    QTest::mousePress(shown, Qt::LeftButton, {}, from);
    // The pointer travels in tenths with the event loop running in between, so the page sees a
    // drag and not a single jump. Over 150 pixels each step covers 15, and the tenth lands exactly
    // on the target.
    for (int step = 1; step <= 10; ++step) {
        QTest::mouseMove(shown, from + (to - from) * step / 10);
        QTest::qWait(10);
    }
    QTest::mouseRelease(shown, Qt::LeftButton, {}, to);
    const QStringList dragged{"task:t1", "area:work", "area:home", "area:club"};
    EXPECT_TRUE(waitUntil([&] { return shownKeys(window) == dragged; })) << shownKeys(window).join(u' ').toStdString();
    EXPECT_TRUE(waitUntil([&] { return storedOrder(window) == QStringList{"t1", "work", "home", "club"}; }))
        << storedOrder(window).join(u' ').toStdString();

    // Delete on a focused row removes it; Undo brings it back in its place. The reorder's answer
    // lands first: an answer that arrived after the removal would list the row again.
    window.settleRequests();
    window.shownItem(QStringLiteral("favoriteRow_area:home"))->forceActiveFocus();
    window.press(Qt::Key_Delete);
    EXPECT_TRUE(waitUntil([&] { return shownKeys(window) == QStringList{"task:t1", "area:work", "area:club"}; }));
    auto &toasts = window.context->providers().notifier(toastControllerProvider);
    // This has to be an ASSERT, as the next line dereferences the current toast.
    ASSERT_TRUE(waitUntil([&] { return toasts.current().has_value(); }));
    EXPECT_EQ(toasts.current()->message, QStringLiteral("Removed from favorites"));
    EXPECT_EQ(pageModel(window)->subtitle(), QStringLiteral("3 pinned"));
    EXPECT_TRUE(toasts.runUndoShortcut());
    // Undo must restore the place as well as the row: "area:home" returns between "area:work" and
    // "area:club", not at the end.
    EXPECT_TRUE(waitUntil([&] { return shownKeys(window) == dragged; })) << shownKeys(window).join(u' ').toStdString();
    EXPECT_TRUE(waitUntil([&] { return storedOrder(window) == QStringList{"t1", "work", "home", "club"}; }))
        << storedOrder(window).join(u' ').toStdString();
}

TEST(FavoritesWindowTest, RemovingTheLastFavouriteShowsTheEmptyState)
{
    StandInWindow window;
    window.service.entities().create(QStringLiteral("areas"), window.adaId,
                                     {{"id", "home"}, {"name", "Home"}, {"sort_order", 0}});
    window.service.entities().create(QStringLiteral("favorites"), window.adaId,
                                     {{"entity_id", "home"}, {"entity_type", "area"}, {"sort_order", 1000}});
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    window.context->router()->go(QStringLiteral("/favorites"));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("favoriteRow_area:home")) != nullptr; }));

    // The row's menu: "Remove from favorites".
    OverlayStack &overlays = window.overlays();
    // The menu is recognised by a change of the top overlay's id, so the id must be read before
    // the right click.
    const int before = overlays.topId();
    window.click(window.shownItem(QStringLiteral("favoriteRow_area:home")), Qt::RightButton);
    ASSERT_TRUE(waitUntil([&] { return overlays.topId() != before; })) << "the menu shows";
    // Closes the menu with the value of its remove entry in place of clicking it, so what gets
    // tested is how the page acts on that answer.
    overlays.closeWithValue(overlays.topId(), QStringLiteral("remove"));
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("favoritesEmpty")) != nullptr; }));
    // The empty state is part of the page, so its model can still be reached here.
    EXPECT_EQ(pageModel(window)->subtitle(), QStringLiteral("Nothing pinned yet"));
    EXPECT_TRUE(waitUntil([&] { return storedOrder(window).isEmpty(); }));
}

} // namespace
} // namespace quellory
