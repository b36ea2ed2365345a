// The goals screen in the main window over the stand-in service, driven as a user does: opening
// Goals from the sidebar, creating a goal in the editor, completing it with its celebration,
// dismissing that with Escape, and finding the goal on the archived goals page once archived.

#include "tests/app/wiring/stand_in_window.h"
#include "tests/app/wiring/window_shots.h"

#include "features/goals/public/goal_mutations.h"
#include "features/goals/screen/goal_celebration_host.h"
#include "features/settings/archived/archived_page_model.h"
#include "platform/router/router.h"
#include "ui/theme/theme.h"

#include <QDir>
#include <QKeyEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

// The second test makes this directory before its first photograph. The grid test passes no path
// to saveThemeShots, so its pictures do not depend on this one.
const QString kShots = QStringLiteral("/work/shots/s17-goals");

// Reads the service's own records and not the window's state, so a goal found here has really
// reached the service. The rows come back by value, as a snapshot of that moment.
std::vector<nlohmann::ordered_json> storedGoals(StandInWindow &window)
{
    return window.service.entities().all(QStringLiteral("goals"), window.adaId);
}

// Clicks the list (0) or grid (1) segment of the header's view switch.
void chooseView(StandInWindow &window, int segment)
{
    // A failed ASSERT returns from this helper alone. The calling test goes on and then fails at
    // its own wait for the list or grid card.
    QQuickItem *viewMode = window.shownItem(QStringLiteral("goalsViewMode"));
    ASSERT_TRUE(viewMode);
    // The segment is looked up inside the switch, because a name such as "segment_1" says nothing
    // of which control it belongs to.
    window.click(StandInWindow::shownItem(viewMode, QStringLiteral("segment_%1").arg(segment)));
}

// Puts an active numeric goal at 2 of 10 books straight into the service's store. The grid test
// calls it before boot, so the goals are there when the window first asks for them.
void seedGoal(StandInWindow &window, const QString &id, const char *title, int order)
{
    window.service.entities().create(QStringLiteral("goals"), window.adaId,
                                     {{"id", id.toStdString()},
                                      {"user_id", window.adaId.toStdString()},
                                      {"title", title},
                                      {"goal_type", "numeric"},
                                      {"status", "active"},
                                      {"target_value", 10},
                                      {"current_value", 2},
                                      {"unit", "books"},
                                      {"sort_order", order},
                                      {"completed_at", nullptr},
                                      {"archived_at", nullptr}});
}

TEST(GoalsWindowTest, GridTilesAimAt340AndTheCardLiftsUnderThePointer)
{
    StandInWindow window;
    // Fixed ids let the test build the cards' object names. An id's index here is also the goal's
    // sort order, and the position checks below count on that.
    const QStringList ids = {QStringLiteral("1b5c4f2e-7d1a-4c1b-9a3e-1f2d3c4b5a61"),
                             QStringLiteral("2b5c4f2e-7d1a-4c1b-9a3e-1f2d3c4b5a62"),
                             QStringLiteral("3b5c4f2e-7d1a-4c1b-9a3e-1f2d3c4b5a63")};
    seedGoal(window, ids[0], "Read books", 0);
    seedGoal(window, ids[1], "Run a marathon", 1);
    seedGoal(window, ids[2], "Learn Welsh", 2);
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    window.context->router()->go(QStringLiteral("/goals"));
    // The name "goalCard_" belongs to the list view and "goalGridCard_" to the grid, so this also
    // shows that the screen starts as a list. Waiting for the last goal means the rows have
    // arrived.
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("goalCard_") + ids[2]) != nullptr; }));

    // The switch by keys: Right from List picks Grid; Left on List is left to the page.
    QQuickItem *viewMode = nullptr;
    // The lambda stores what it finds as well as testing it, so the item that ended the wait is
    // the one used afterwards. The same pattern recurs through these tests.
    ASSERT_TRUE(
        waitUntil([&] { return (viewMode = window.shownItem(QStringLiteral("goalsViewMode"))) != nullptr; }));
    EXPECT_EQ(QSizeF(viewMode->width(), viewMode->height()), QSizeF(72, 32));
    viewMode->forceActiveFocus(Qt::TabFocusReason);
    // The event is built by hand and sent to the switch so that its accepted flag can be read
    // afterwards. A QKeyEvent starts out accepted, so false means the switch turned the key down.
    QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    QCoreApplication::sendEvent(viewMode, &left);
    EXPECT_FALSE(left.isAccepted());
    window.press(Qt::Key_Right);
    QQuickItem *grid = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (grid = window.shownItem(QStringLiteral("goalsGrid"))) != nullptr; }));

    // The grid's width is set through the window's: tiles of about 340 with gaps of 12.
    const struct {
        // The cases sit around 704, which is 2 * (340 + 12). All three fit width / 352 rounded up:
        // 700 and 704 give 2 columns, 705 gives 3. The tile then shares what the gaps leave: (700
        // - 12) / 2 = 344 and (705 - 24) / 3 = 227.
        double width;
        int columns;
        double tileWidth;
    } cases[] = {{700, 2, 344}, {704, 2, 346}, {705, 3, 227}};
    QQuickWindow *shown = window.context->window();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.width);
        // The grid is the page's width less 32, up to 720.
        QQuickItem *header = window.shownItem(QStringLiteral("goalsHeader"));
        ASSERT_TRUE(header);
        // Each pass changes the window by the difference still missing from the page's width; a
        // grid of 700 wants a header of 732. The page may lay itself out differently after a
        // resize, so the difference is measured again, at most three times.
        for (int step = 0; step < 3 && grid->width() != c.width; ++step) {
            shown->resize(shown->width() + int(c.width + 32 - header->width()), 800);
            QTest::qWait(150);
        }
        // The width must match exactly, since the expected tile sizes and positions are worked out
        // from it.
        ASSERT_EQ(grid->width(), c.width);
        window.drawPendingFrame();
        EXPECT_EQ(grid->property("columns").toInt(), c.columns);
        for (int index = 0; index < 3; ++index) {
            QQuickItem *card = window.shownItem(QStringLiteral("goalGridCard_") + ids[index]);
            ASSERT_TRUE(card);
            EXPECT_DOUBLE_EQ(card->width(), c.tileWidth) << index;
            EXPECT_DOUBLE_EQ(card->x(), (index % c.columns) * (c.tileWidth + 12)) << index;
            // Tiles fill row by row, and a tile's height is its width / 0.85. For index 2 at width
            // 700, column 0 and row 1 give x = 0 and y = 344 / 0.85 + 12, about 416.7. At 705 it
            // is column 2 of row 0, so x = 2 * 239 = 478 and y = 0. The integer division picks the
            // row.
            EXPECT_DOUBLE_EQ(card->y(), (index / c.columns) * (c.tileWidth / 0.85 + 12)) << index;
        }
    }
    saveThemeShots(window, QStringLiteral("goals_grid"), 1280);
    // The narrow pictures come last because the checks that follow need the window below 600 wide.
    saveThemeShots(window, QStringLiteral("goals_grid"), 480);
    // The header makes its actions anew for the narrow layout.
    ASSERT_TRUE(
        waitUntil([&] { return (viewMode = window.shownItem(QStringLiteral("goalsViewMode"))) != nullptr; }));
    // The pointer was fetched again just above because the one from the wide header no longer
    // stands for the switch on show. The narrow switch is 92 by 44, against 72 by 32 before.
    EXPECT_EQ(QSizeF(viewMode->width(), viewMode->height()), QSizeF(92, 44)) << "below 600 wide";
    QQuickItem *title = StandInWindow::shownItem(window.shownItem(QStringLiteral("goalsHeader")),
                                                 QStringLiteral("pageHeaderTitle"));
    ASSERT_TRUE(title);
    // The title's right edge is compared with the switch's left edge in scene coordinates, because
    // an item's own x is relative to its parent.
    EXPECT_LE(title->mapToScene(QPointF(title->width(), 0)).x(), viewMode->mapToScene(QPointF(0, 0)).x())
        << "the wider switch stays clear of the title";
    // Back to the wide window, with time for the layout to settle, before a pointer position is
    // taken from a card.
    shown->resize(1280, 800);
    QTest::qWait(300);

    // Under the pointer the card rises a pixel with its border raised; pressed, it sinks; a tap
    // opens the goal.
    QQuickItem *card = window.shownItem(QStringLiteral("goalGridCard_") + ids[0]);
    QQuickItem *frame = StandInWindow::shownItem(card, QStringLiteral("goalGridFrame_") + ids[0]);
    // This name carries no goal id, so it has to be searched for inside the one card.
    QQuickItem *content = StandInWindow::shownItem(card, QStringLiteral("liftContent"));
    ASSERT_TRUE(frame && content);
    // A point a quarter of the way down the card, worked out once while the card is at rest. The
    // move, press and release all use it, so the card's own shift by a pixel does not change where
    // the pointer is.
    const QPoint onCover = card->mapToScene(QPointF(card->width() / 2, card->height() / 4)).toPoint();
    QTest::mouseMove(shown, onCover);
    ASSERT_TRUE(waitUntil([&] { return card->property("lifted").toBool(); }));
    // Qt's y axis points down, so -1 is a pixel above the resting place and the 1 expected while
    // pressed is a pixel below it.
    EXPECT_TRUE(waitUntil([&] { return content->y() == -1; }));
    // The border is a grouped property, so it is read as an object first and its colour from that.
    EXPECT_TRUE(waitUntil([&] {
        return frame->property("border").value<QObject *>()->property("color").value<QColor>() ==
               window.context->theme()->border();
    }));
    // Press and release are sent apart, where a single click would leave no moment to see the card
    // sunk. The release at the same point then completes the tap.
    QTest::mousePress(shown, Qt::LeftButton, {}, onCover);
    EXPECT_TRUE(waitUntil([&] { return !card->property("lifted").toBool() && content->y() == 1; }));
    QTest::mouseRelease(shown, Qt::LeftButton, {}, onCover);
    EXPECT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/goals/") + ids[0]; }));
}

TEST(GoalsWindowTest, CreateCompleteCelebrateAndFindTheArchivedGoal)
{
    // Makes missing parent directories too, and succeeds when the directory is already there.
    QDir().mkpath(kShots);
    // Nothing is seeded, so the goals screen must first show its empty state, and any goal found
    // later was made by this test.
    StandInWindow window;
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());

    QQuickItem *navRow = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (navRow = window.shownItem(QStringLiteral("navRow_goals"))) != nullptr; }));
    window.click(navRow);
    // The route and the screen's content are waited for separately, as the location can change
    // before the items are there to be found.
    ASSERT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/goals"); }));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("goalsEmptyState")) != nullptr; }));

    // The editor: "Create goal" waits for a title; a count goal needs its target.
    window.click(window.shownItem(QStringLiteral("addGoalTile")));
    QQuickItem *title = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (title = window.shownItem(QStringLiteral("goalTitleField"))) != nullptr; }));
    QQuickItem *create = window.shownItem(QStringLiteral("goalEditorCreate"));
    ASSERT_TRUE(create);
    EXPECT_FALSE(create->isEnabled());
    QTest::qWait(200);
    window.click(title);
    window.type(QStringLiteral("Read books"));
    ASSERT_TRUE(waitUntil([&] { return create->isEnabled(); }));
    window.click(window.shownItem(QStringLiteral("goalType_numeric")));
    QQuickItem *target = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (target = window.shownItem(QStringLiteral("goalTargetField"))) != nullptr; }));
    // With a title typed the button is enabled, so the missing target has to be noticed when it is
    // clicked and not through the button's state.
    window.click(create);
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("goalTargetField")) != nullptr; }))
        << "the editor stays open without a target";
    window.click(target);
    window.type(QStringLiteral("12"));
    window.photograph(kShots, QStringLiteral("goal_editor"));
    window.click(window.shownItem(QStringLiteral("goalEditorCreate")));
    ASSERT_TRUE(waitUntil([&] { return storedGoals(window).size() == 1; }));
    // The row is copied out, because storedGoals returns a temporary vector and a reference to its
    // first element would dangle after this statement.
    const auto stored = storedGoals(window).front();
    EXPECT_EQ(stored.at("title"), "Read books");
    EXPECT_EQ(stored.at("goal_type"), "numeric");
    // JSON numbers compare by value across integer and floating types, so a stored 12 and a stored
    // 12.0 both match.
    EXPECT_EQ(stored.at("target_value"), 12.0);
    // The test did not choose this id, so it is read from the service. The locations and object
    // names that follow are built from it.
    const QString id = QString::fromStdString(stored.at("id").get<std::string>());
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("goalTitleField")) == nullptr; }))
        << "the editor closed";
    // The new goal's page opens; its Back returns to the list.
    ASSERT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/goals/") + id; }));
    QQuickItem *back = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (back = window.shownItem(QStringLiteral("goalBack"))) != nullptr; }));
    window.click(back);
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("goalCard_") + id) != nullptr; }));
    EXPECT_EQ(window.location(), QStringLiteral("/goals"));
    window.photograph(kShots, QStringLiteral("goals_screen"));
    chooseView(window, 1);
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("goalGridCard_") + id) != nullptr; }));
    window.photograph(kShots, QStringLiteral("goals_grid"));
    // The list is put back before the goal's toggle is used, and the list card's return shows that
    // the switch works in both directions.
    chooseView(window, 0);
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("goalCard_") + id) != nullptr; }));

    // Completing it shows the celebration at once; Escape dismisses it.
    window.click(window.shownItem(QStringLiteral("goalToggle_") + id));
    QQuickItem *celebration = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        celebration = window.shownItem(QStringLiteral("goalCelebration"));
        return celebration != nullptr;
    }));
    QQuickItem *celebrationTitle = window.shownItem(QStringLiteral("goalCelebrationTitle"));
    ASSERT_TRUE(celebrationTitle);
    EXPECT_EQ(celebrationTitle->property("text").toString(), QStringLiteral("Read books"));
    // The celebration shows at once, so its presence does not prove that the completion was
    // stored. The service is polled for a set completed_at as well.
    ASSERT_TRUE(waitUntil([&] {
        return !window.service.entities().current(QStringLiteral("goals"), window.adaId, id)->at("completed_at").is_null();
    }));
    QTest::qWait(1700); // the entrance has run
    window.photograph(kShots, QStringLiteral("goal_celebration"));
    window.press(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("goalCelebration")) == nullptr; }));
    // The item leaving the screen and the provider's state clearing are checked apart, so a
    // celebration that is hidden but still pending would fail here.
    EXPECT_FALSE(window.context->providers().read(goalCelebrationProvider));

    // Archived (from the goal's page elsewhere), it is listed on the archived goals page and comes
    // back to the goals screen when unarchived there.
    QCoro::waitFor(window.context->providers().notifier(goalMutationsProvider).setArchived(id, true));
    // QCoro::waitFor runs the event loop until the coroutine finishes, so archiving is over before
    // the archived page is opened.
    window.context->router()->go(QStringLiteral("/settings/archived-goals"));
    QQuickItem *row = nullptr;
    // Rows are named by position. This is the one goal there is, so it must be row 0.
    ASSERT_TRUE(waitUntil([&] { return (row = window.shownItem(QStringLiteral("archivedRow0"))) != nullptr; }));
    QQuickItem *rowTitle = StandInWindow::shownItem(row, QStringLiteral("archiveRowTitle"));
    ASSERT_TRUE(rowTitle);
    EXPECT_EQ(rowTitle->property("text").toString(), QStringLiteral("Read books"));
    window.click(StandInWindow::shownItem(row, QStringLiteral("archiveRowRestore")));
    // Restoring keeps the goal's record and clears its archived_at, so the row must still exist
    // for this read.
    ASSERT_TRUE(waitUntil([&] {
        return window.service.entities().current(QStringLiteral("goals"), window.adaId, id)->at("archived_at").is_null();
    }));
    // The page's last row has gone, so its empty text takes over.
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("archiveEmptyText")) != nullptr; }));
}

} // namespace
} // namespace quellory::testing
