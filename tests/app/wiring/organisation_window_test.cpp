// The organisation data behind a real main window over the stand-in service: the sidebar's favourite
// removal offers Undo and puts the row back in its place, and dropping an area sends the new order.
#include "tests/app/wiring/stand_in_window.h"

#include "app/shell/qml/sidebar_model.h"
#include "platform/ui/overlay_stack.h"
#include "ui/toast/toast_controller.h"

#include <QDir>
#include <QQuickWindow>
#include <QTest>

#include <algorithm>

#include <gtest/gtest.h>

namespace quellory {
namespace {

using namespace testing;

// The shell's sidebar is cast back to its model here. The test takes the reference once, after
// boot and sign-in, and reads every later state of the rows through it.
SidebarModel &sidebarOf(StandInWindow &window)
{
    return *qobject_cast<SidebarModel *>(window.context->shell()->sidebar());
}

// The ids come in row order, so comparing the list with an expected one checks both which
// favourites are there and where each stands.
QStringList favoriteIds(SidebarModel &sidebar)
{
    QStringList ids;
    for (const QVariant &row : sidebar.favoriteRows())
        ids << row.toMap().value(QStringLiteral("entityId")).toString();
    return ids;
}

QStringList areaIds(SidebarModel &sidebar)
{
    QStringList ids;
    for (const QVariant &row : sidebar.areaRows())
        ids << row.toMap().value(QStringLiteral("id")).toString();
    return ids;
}

TEST(OrganisationWindowTest, ARemovedFavouriteComesBackInItsPlaceOnUndo)
{
    StandInWindow window;
    auto &entities = window.service.entities();
    int order = 0;
    // Everything is stored before boot. The counter rises inside the second create, so a1, a2 and
    // a3 get area orders 0, 1 and 2 but favourite orders 1000, 2000 and 3000.
    for (const char *id : {"a1", "a2", "a3"}) {
        entities.create(QStringLiteral("areas"), window.adaId,
                        {{"id", id}, {"name", std::string("Area ") + id}, {"sort_order", order}});
        entities.create(QStringLiteral("favorites"), window.adaId,
                        {{"entity_id", id}, {"entity_type", "area"}, {"sort_order", (++order) * 1000}});
    }
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    SidebarModel &sidebar = sidebarOf(window);
    // Areas and favourites are both waited for, as the steps below use the two lists.
    ASSERT_TRUE(waitUntil([&] { return favoriteIds(sidebar).size() == 3 && areaIds(sidebar).size() == 3; }));

    OverlayStack &overlays = window.overlays();
    const int before = overlays.topId();
    sidebar.openFavoriteMenu(QStringLiteral("area"), QStringLiteral("a2"), QRectF(40, 200, 0, 0));
    ASSERT_TRUE(waitUntil([&] { return overlays.topId() != before; })) << "the menu shows";
    // Closing the menu with the value "remove" stands for picking that entry; no menu item is
    // clicked.
    overlays.closeWithValue(overlays.topId(), QStringLiteral("remove"));
    // The middle favourite is the one removed, so an undo that put it first or last would fail the
    // order check below.
    ASSERT_TRUE(waitUntil([&] { return favoriteIds(sidebar) == QStringList{"a1", "a3"}; }));

    auto &toasts = window.context->providers().notifier(toastControllerProvider);
    ASSERT_TRUE(waitUntil([&] { return toasts.current().has_value(); }));
    EXPECT_EQ(toasts.current()->message, QStringLiteral("Removed from favorites"));
    QTest::qWait(300);
    const QString dir = QStringLiteral(QUELLORY_BINARY_DIR "/test-output/screenshots");
    QDir().mkpath(dir);
    window.context->window()->grabWindow().save(dir + QStringLiteral("/favorite_removed_undo_window.png"));

    EXPECT_TRUE(toasts.runUndoShortcut());
    EXPECT_TRUE(waitUntil([&] {
        return favoriteIds(sidebar) == QStringList{"a1", "a2", "a3"};
    })) << favoriteIds(sidebar).join(u' ').toStdString();
    // The service holds the same order.
    EXPECT_TRUE(waitUntil([&] {
        std::vector<std::pair<qint64, QString>> stored;
        for (const auto &row : entities.all(QStringLiteral("favorites"), window.adaId))
            stored.emplace_back(row.at("sort_order").get<qint64>(),
                                QString::fromStdString(row.at("entity_id").get<std::string>()));
        // Pairs sort by their order number first. With a2 in the middle its place is proved
        // without fixing its number: 2000 and 1500 would both pass.
        std::ranges::sort(stored);
        return stored.size() == 3 && stored[1].second == QStringLiteral("a2");
    }));

    // Dropping the last area on the first gap shows and sends the new order.
    sidebar.dropArea(QStringLiteral("a3"), 0);
    // There is no wait here: the model must show the new order as soon as dropArea returns, before
    // the service has answered.
    EXPECT_EQ(areaIds(sidebar), (QStringList{"a3", "a1", "a2"}));
    EXPECT_TRUE(waitUntil([&] {
        return entities.current(QStringLiteral("areas"), window.adaId, QStringLiteral("a3"))
                   ->at("sort_order") == 0;
    }));
    // The order is asked for again once the service has stored 0 for a3, which started at 2.
    EXPECT_TRUE(waitUntil([&] { return areaIds(sidebar) == QStringList{"a3", "a1", "a2"}; }));
}

} // namespace
} // namespace quellory
