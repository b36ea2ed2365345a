// The sidebar's "Filters" and "Tags" sections in the main window over the stand-in service: a saved
// filter dragged to another place keeps it there on the service, "Create filter" opens the editor,
// and the tags in use are listed by use.

#include "tests/app/wiring/stand_in_window.h"
#include "tests/app/wiring/window_shots.h"
#include "tools/stand-in-service/fault_injection.h"
#include "ui/toast/toast_presenter.h"

#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace quellory::testing {
namespace {

using Json = nlohmann::ordered_json;

QString seed(StandInWindow &window, const char *kind, Json row)
{
    const Json stored = window.service.entities().create(QString::fromLatin1(kind), window.adaId, std::move(row));
    return QString::fromStdString(stored.at("id").get<std::string>());
}

QString seedFilter(StandInWindow &window, const char *name, const char *color, int sortOrder)
{
    return seed(window, "filters",
                {{"name", name},
                 {"color", color},
                 {"is_default", false},
                 {"criteria", {{"entity_types", {"task"}}}},
                 {"sort_order", sortOrder}});
}

QString seedTag(StandInWindow &window, const char *name, const char *color, int usage)
{
    return seed(window, "tags", {{"name", name}, {"color", color}, {"sort_order", 0}, {"usage_count", usage}});
}

qint64 storedSortOrder(StandInWindow &window, const QString &filterId)
{
    return window.service.entities().get(QStringLiteral("filters"), window.adaId, filterId).at("sort_order").get<qint64>();
}

// Drags the filter's grip from its row down to the gap at `slot`, through the pointer.
void dragFilter(StandInWindow &window, const QString &filterId, int slot)
{
    QQuickItem *row = window.shownItem(QStringLiteral("sidebarFilterRow_") + filterId);
    ASSERT_TRUE(row);
    window.hover(row);
    QQuickItem *grip = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        grip = window.shownItem(QStringLiteral("sidebarFilterGrip_") + filterId);
        return grip && grip->opacity() == 1.0;
    }));
    QQuickItem *gap = window.shownItem(QStringLiteral("filterDropSlot_") + QString::number(slot));
    ASSERT_TRUE(gap);
    StandInWindow::bringIntoView(gap); // a long sidebar scrolls the gap up first
    StandInWindow::bringIntoView(grip);
    QWindow *shown = window.context->window();
    const QPoint from = StandInWindow::centreOf(grip);
    const QPoint to(from.x(), StandInWindow::centreOf(gap).y());
    QTest::mousePress(shown, Qt::LeftButton, {}, from);
    for (int step = 1; step <= 10; ++step) {
        QTest::mouseMove(shown, from + (to - from) * step / 10);
        QTest::qWait(16);
    }
    QTest::mouseRelease(shown, Qt::LeftButton, {}, to);
}

TEST(SidebarCollectionsWindowTest, FiltersReorderByDragAndTagsShowByUse)
{
    StandInWindow window;
    const QString work = seedFilter(window, "Work", "#E5484D", 0);
    const QString errands = seedFilter(window, "Errands", "#3F7CAC", 1);
    const QString starred = seedFilter(window, "Starred", "#6A9F58", 2);
    const QString banana = seedTag(window, "Banana", "#E2A03F", 3);
    const QString apple = seedTag(window, "apple", "#6A9F58", 3);
    const QString home = seedTag(window, "Home", "#8064A2", 7);
    const QString idle = seedTag(window, "Someday", "#716A65", 0);
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    window.context->window()->resize(1280, 800);

    ASSERT_TRUE(waitUntil([&] {
        return window.shownItem(QStringLiteral("sidebarFilterRow_") + starred) &&
               window.shownItem(QStringLiteral("sidebarTagRow_") + home);
    }));
    EXPECT_FALSE(window.shownItem(QStringLiteral("sidebarTagRow_") + idle));
    const auto topOf = [&](const QString &name) {
        QQuickItem *item = window.shownItem(name);
        return item ? item->mapToScene(QPointF()).y() : -1.0;
    };
    // The section's column places its rows at its next layout pass, after they are made.
    const auto tagTops = [&] {
        return std::vector{topOf(QStringLiteral("sidebarTagRow_") + home),
                           topOf(QStringLiteral("sidebarTagRow_") + apple),
                           topOf(QStringLiteral("sidebarTagRow_") + banana)};
    };
    EXPECT_TRUE(waitUntil([&] {
        const std::vector<double> tops = tagTops();
        return tops[0] < tops[1] && tops[1] < tops[2];
    })) << "home, apple, banana at "
        << ::testing::PrintToString(tagTops());
    QQuickItem *allTags = window.shownItem(QStringLiteral("sidebarAllTagsLink"));
    ASSERT_TRUE(allTags) << "one tag is not in use";
    // Pictured with the pointer over a filter: its grip and actions button show.
    window.hover(window.shownItem(QStringLiteral("sidebarFilterRow_") + errands));
    saveThemeShots(window, QStringLiteral("sidebar_filters_tags"), 1280);

    // The first filter dragged below the last: the service keeps the new order.
    dragFilter(window, work, 3);
    EXPECT_TRUE(waitUntil([&] {
        return storedSortOrder(window, errands) == 0 && storedSortOrder(window, starred) == 1 &&
               storedSortOrder(window, work) == 2;
    }));
    EXPECT_LT(topOf(QStringLiteral("sidebarFilterRow_") + starred), topOf(QStringLiteral("sidebarFilterRow_") + work));

    // A refused drop puts the list back and says so.
    FaultRule refuse;
    refuse.kind = FaultKind::BadRequest;
    refuse.method = QStringLiteral("POST");
    refuse.path = QStringLiteral("/filters/reorder");
    window.service.faults().arm(refuse);
    dragFilter(window, work, 0);
    EXPECT_TRUE(waitUntil([&] { return window.context->toasts()->property("tone").toString() == u"error"; }));
    EXPECT_TRUE(waitUntil([&] {
        return topOf(QStringLiteral("sidebarFilterRow_") + starred) < topOf(QStringLiteral("sidebarFilterRow_") + work);
    }));
    EXPECT_EQ(storedSortOrder(window, work), 2);

    // Deleting the open filter through its row's actions button leaves its page for Today.
    window.click(window.shownItem(QStringLiteral("sidebarFilterRow_") + starred));
    ASSERT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/filters/") + starred; }));
    OverlayStack &overlays = window.overlays();
    const int beforeMenu = overlays.topId();
    window.hover(window.shownItem(QStringLiteral("sidebarFilterRow_") + starred));
    QQuickItem *actions = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        actions = window.shownItem(QStringLiteral("sidebarFilterActions_") + starred);
        return actions && actions->opacity() == 1.0;
    }));
    window.click(actions);
    ASSERT_TRUE(waitUntil([&] { return overlays.topId() != beforeMenu; })) << "the menu shows";
    const int menu = overlays.topId();
    overlays.closeWithValue(menu, QStringLiteral("delete"));
    ASSERT_TRUE(waitUntil([&] { return overlays.topId() != beforeMenu && overlays.topId() != menu; }))
        << "the confirmation shows";
    overlays.closeWithValue(overlays.topId(), true);
    EXPECT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/tasks/today"); }));
    EXPECT_TRUE(waitUntil([&] {
        return !window.service.entities().current(QStringLiteral("filters"), window.adaId, starred) &&
               !window.shownItem(QStringLiteral("sidebarFilterRow_") + starred);
    }));

    // A tag row opens its page; the link opens all tags.
    window.click(window.shownItem(QStringLiteral("sidebarTagRow_") + home));
    EXPECT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/tags/") + home; }));
    window.click(window.shownItem(QStringLiteral("sidebarAllTagsLink")));
    EXPECT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/tags"); }));

    // "Create filter" opens the editor.
    const int before = overlays.topId();
    window.click(window.shownItem(QStringLiteral("sectionAction_Filters")));
    ASSERT_TRUE(waitUntil([&] { return overlays.topId() != before; })) << "the editor opens";
    // The user has tags: "Add tag" opens the tag picker, ticking one gives a chip with the tag's name.
    QQuickItem *addTag = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (addTag = window.shownItem(QStringLiteral("tagChips_add"))) != nullptr; }));
    const int editor = overlays.topId();
    window.click(addTag);
    ASSERT_TRUE(waitUntil([&] { return overlays.topId() != editor; })) << "the tag picker shows";
    QQuickItem *homeRow = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        for (int i = 0; i < 8 && !homeRow; ++i) {
            QQuickItem *row = window.shownItem(QStringLiteral("tagRow_") + QString::number(i));
            if (row && row->property("modelData").toMap().value(QStringLiteral("label")) == QStringLiteral("Home"))
                homeRow = row;
        }
        return homeRow != nullptr;
    }));
    window.click(homeRow);
    EXPECT_TRUE(waitUntil([&] {
        const QVariantList chips = window.shownItem(QStringLiteral("tagChips"))->property("chips").toList();
        return chips.size() == 1 && chips[0].toMap().value(QStringLiteral("label")) == QStringLiteral("Home");
    }));
    overlays.dismissAll();
}

} // namespace
} // namespace quellory::testing
