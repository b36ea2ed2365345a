// The goal page in the main window over the stand-in service, driven as a user does: opening Goals
// from the sidebar and a goal's card, renaming the goal in place, logging progress, setting a cover
// image through its dialog (shown on the grid's card too), archiving with Undo, and reaching "Goal
// not found" for a deleted goal.

#include "tests/app/wiring/stand_in_window.h"
#include "tests/app/wiring/window_shots.h"

#include "platform/router/router.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

const QString kShots = QStringLiteral("/work/shots/s18-goaldetail");

class GoalDetailWindowTest : public ::testing::Test {
protected:
    std::optional<nlohmann::ordered_json> stored(const QString &id)
    {
        return window.service.entities().current(QStringLiteral("goals"), window.adaId, id);
    }
    QQuickItem *waitFor(const QString &name)
    {
        QQuickItem *item = nullptr;
        waitUntil([&] { return (item = window.shownItem(name)) != nullptr; });
        return item;
    }
    // Clicks a field, replaces its text and presses Enter.
    void retype(QQuickItem *field, const QString &text)
    {
        window.click(field);
        window.press(Qt::Key_A, Qt::ControlModifier);
        window.type(text);
    }
    // Opens the app bar's menu and chooses the entry `key`.
    void chooseMenuEntry(const QString &key)
    {
        window.click(waitFor(QStringLiteral("goalMenu")));
        QQuickItem *row = waitFor(QStringLiteral("choiceMenuRow_") + key);
        ASSERT_TRUE(row) << key.toStdString();
        window.click(row);
    }

    StandInWindow window;
};

// A goal shorter than the window keeps its connections at the bottom, 24 above it, inset 20 in
// the 720-wide column.
TEST_F(GoalDetailWindowTest, TheConnectionsSitAtTheBottomOfAShortGoal)
{
    const QString id = QStringLiteral("6a1e2d3c-4b5a-4f6e-8d7c-9b0a1f2e3d4c");
    window.service.entities().create(QStringLiteral("goals"), window.adaId,
                                     {{"id", id.toStdString()},
                                      {"user_id", window.adaId.toStdString()},
                                      {"title", "Run"},
                                      {"goal_type", "habit"},
                                      {"status", "active"},
                                      {"sort_order", 0},
                                      {"completed_at", nullptr},
                                      {"archived_at", nullptr}});
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    window.context->window()->resize(1280, 2400);
    window.context->router()->go(QStringLiteral("/goals/") + id);
    QQuickItem *connections = waitFor(QStringLiteral("itemConnectionsSection"));
    QQuickItem *sheet = waitFor(QStringLiteral("goalSheet"));
    ASSERT_TRUE(connections && sheet);
    const auto bottomOf = [](QQuickItem *item) { return item->mapToScene(QPointF(0, item->height())).y(); };
    EXPECT_TRUE(waitUntil([&] { return std::abs(bottomOf(connections) - (bottomOf(sheet) - 24)) < 0.5; }))
        << bottomOf(connections) << " in a sheet ending at " << bottomOf(sheet);
    const double columnLeft = sheet->mapToScene(QPointF(0, 0)).x() + (sheet->width() - 720) / 2;
    EXPECT_DOUBLE_EQ(connections->mapToScene(QPointF(0, 0)).x(), columnLeft + 20);
    EXPECT_DOUBLE_EQ(connections->width(), 720 - 40);
    saveThemeShots(window, QStringLiteral("goal_page_short"), 1280);
    saveThemeShots(window, QStringLiteral("goal_page_short"), 480);
}

TEST_F(GoalDetailWindowTest, EditLogCoverArchiveAndMissing)
{
    QDir().mkpath(kShots);
    const QString id = QStringLiteral("0b5c4f2e-7d1a-4c1b-9a3e-1f2d3c4b5a60");
    window.service.entities().create(
        QStringLiteral("goals"), window.adaId,
        {{"id", id.toStdString()}, {"user_id", window.adaId.toStdString()}, {"title", "Read books"}, {"description", "Fiction and history"},
         {"goal_type", "numeric"}, {"status", "active"}, {"target_value", 12}, {"current_value", 3},
         {"unit", "books"}, {"sort_order", 0}, {"completed_at", nullptr}, {"archived_at", nullptr}});
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());

    window.click(waitFor(QStringLiteral("navRow_goals")));
    ASSERT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/goals"); }));
    QQuickItem *card = waitFor(QStringLiteral("goalCard_") + id);
    ASSERT_TRUE(card);
    window.click(card);
    ASSERT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/goals/") + id; }));

    // The title, edited in place, is saved on Enter.
    QQuickItem *title = waitFor(QStringLiteral("goalPageTitle"));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->property("text").toString(), QStringLiteral("Read books"));
    retype(title, QStringLiteral("Read 12 books"));
    window.press(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return stored(id)->at("title") == "Read 12 books"; }));

    // "Update" logs a value; the panel and the log show it.
    window.click(waitFor(QStringLiteral("goalUpdateProgress")));
    QQuickItem *value = waitFor(QStringLiteral("goalValueField"));
    ASSERT_TRUE(value);
    EXPECT_EQ(value->property("text").toString(), QStringLiteral("3"));
    window.photograph(kShots, QStringLiteral("update_progress_dialog"));
    retype(value, QStringLiteral("abc"));
    window.click(waitFor(QStringLiteral("goalValueConfirm")));
    QQuickItem *error = waitFor(QStringLiteral("goalValueError"));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->property("text").toString(), QStringLiteral("Enter a number"));
    retype(waitFor(QStringLiteral("goalValueField")), QStringLiteral("6"));
    window.click(waitFor(QStringLiteral("goalValueConfirm")));
    ASSERT_TRUE(waitUntil([&] { return stored(id)->at("current_value") == 6.0; }));
    ASSERT_TRUE(waitFor(QStringLiteral("goalLogRow_0")));
    QQuickItem *percent = waitFor(QStringLiteral("goalProgressPercent"));
    ASSERT_TRUE(percent);
    EXPECT_TRUE(waitUntil([&] { return percent->property("text").toString() == QStringLiteral("50% complete"); }))
        << percent->property("text").toString().toStdString();
    // A second entry brings the chart.
    window.click(waitFor(QStringLiteral("goalUpdateProgress")));
    retype(waitFor(QStringLiteral("goalValueField")), QStringLiteral("8"));
    window.click(waitFor(QStringLiteral("goalValueConfirm")));
    ASSERT_TRUE(waitFor(QStringLiteral("goalLogRow_1")));
    ASSERT_TRUE(waitFor(QStringLiteral("goalProgressChart")));

    // The cover image through its dialog: no "Remove" without one; saved as typed, trimmed. The
    // address names a local file that is not there, so nothing leaves the machine and the page
    // shows its load failure.
    QTemporaryDir images;
    const QString address = QUrl::fromLocalFile(images.filePath(QStringLiteral("cover.png"))).toString();
    chooseMenuEntry(QStringLiteral("cover_image"));
    QQuickItem *field = waitFor(QStringLiteral("coverImageField"));
    ASSERT_TRUE(field);
    EXPECT_EQ(window.shownItem(QStringLiteral("coverImageRemove")), nullptr);
    window.click(field);
    window.type(QStringLiteral("  ") + address + QStringLiteral(" "));
    window.photograph(kShots, QStringLiteral("cover_image_dialog"));
    window.click(waitFor(QStringLiteral("coverImageSave")));
    ASSERT_TRUE(waitUntil([&] { return stored(id)->value("cover_image_url", nlohmann::ordered_json()) == address.toStdString(); }));
    ASSERT_TRUE(waitFor(QStringLiteral("goalCover")));
    ASSERT_TRUE(waitFor(QStringLiteral("goalCoverFailed")));
    window.photograph(kShots, QStringLiteral("goal_page"));

    // Archived from the menu: the page is left and Undo brings the goal back.
    chooseMenuEntry(QStringLiteral("archive"));
    ASSERT_TRUE(waitUntil([&] { return !stored(id)->at("archived_at").is_null(); }));
    ASSERT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/goals"); }));
    QQuickItem *undo = waitFor(QStringLiteral("toastButton_Undo"));
    ASSERT_TRUE(undo);
    window.click(undo);
    ASSERT_TRUE(waitUntil([&] { return stored(id)->at("archived_at").is_null(); }));
    ASSERT_TRUE(waitFor(QStringLiteral("goalCard_") + id));
    // The grid's card shows the cover, here its load failure.
    window.click(
        StandInWindow::shownItem(waitFor(QStringLiteral("goalsViewMode")), QStringLiteral("segment_1")));
    ASSERT_TRUE(waitFor(QStringLiteral("goalGridCoverFailed_") + id));
    window.photograph(kShots, QStringLiteral("goals_grid_cover"));

    // Deleted elsewhere, its address shows "Goal not found".
    window.service.entities().remove(QStringLiteral("goals"), window.adaId, id);
    const QString gone = QStringLiteral("7e0d1c2b-3a4f-4e5d-8c6b-9a0f1e2d3c4b");
    window.context->router()->push(QStringLiteral("/goals/") + gone);
    ASSERT_TRUE(waitFor(QStringLiteral("goalMissing")));
}

} // namespace
} // namespace quellory::testing
