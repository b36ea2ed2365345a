// The main window over the stand-in service: completing a task on Today plays the completion sound
// through the application's sound service, and only while the completion-sounds setting is on; the
// task page's and the side panel's completion boxes animate and sound as a row's check does.

#include "tests/app/wiring/stand_in_window.h"
#include "tests/app/wiring/window_shots.h"

#include "app/shell/panel_layout_state.h"
#include "features/tasks/row/completion_controls.h"
#include "platform/router/router.h"
#include "ui/audio/audio_providers.h"
#include "ui/theme/theme.h"

#include <QTest>

#include <algorithm>

#include <gtest/gtest.h>

namespace quellory {
namespace {

using namespace testing;

bool storedAsCompleted(StandInWindow &window, const char *id)
{
    const auto stored =
        window.service.entities().current(QStringLiteral("tasks"), window.adaId, QLatin1String(id));
    return stored && stored->contains("completed_at") && (*stored)["completed_at"].is_string();
}

// Ada signed in on Today with two open tasks, "water" and "milk".
class CompletionSoundWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.seedTask(QStringLiteral("water"), QStringLiteral("Water the plants"));
        window.seedTask(QStringLiteral("milk"), QStringLiteral("Buy milk"));
        ASSERT_TRUE(window.boot());
        ASSERT_TRUE(window.signIn());
    }

    StandInWindow window;
};

TEST_F(CompletionSoundWindowTest, ARowsCompletionSoundsOnlyWhileTheSettingIsOn)
{
    const auto row = [&](const char *id) { return window.shownItem(QStringLiteral("taskRow_") + QLatin1String(id)); };
    ASSERT_TRUE(waitUntil([&] { return row("water") && row("milk"); }));
    const auto completed = [&](const char *id) { return storedAsCompleted(window, id); };

    ProviderContainer &providers = window.context->providers();
    const std::shared_ptr<AudioService> audio = providers.read(audioServiceProvider);
    ASSERT_TRUE(audio->isInitialised()) << "start-up allows sounds";
    providers.notifier(completionSoundsEnabledProvider).set(false);
    window.click(window.shownItem(row("water"), QStringLiteral("checkArea")));
    ASSERT_TRUE(waitUntil([&] { return completed("water"); }));
    EXPECT_FALSE(audio->hasPlayer()) << "sounds off: no player is even made";

    providers.notifier(completionSoundsEnabledProvider).set(true);
    window.click(window.shownItem(row("milk"), QStringLiteral("checkArea")));
    EXPECT_TRUE(waitUntil([&] { return audio->hasPlayer(); })) << "the completion made the player and played";
    EXPECT_TRUE(waitUntil([&] { return completed("milk"); }));
}

// Clicks a completion box and follows its check's fill: it completes the task, moves through the
// way between empty and full rather than jumping, and the sound service made its player.
void completeThroughTheBox(StandInWindow &window, QQuickItem *box, const char *id)
{
    ASSERT_TRUE(box);
    auto *check = box->property("controller").value<MarkCompleteController *>();
    ASSERT_TRUE(check);
    EXPECT_DOUBLE_EQ(check->property("fill").toDouble(), 0);
    EXPECT_DOUBLE_EQ(box->property("strokeWidth").toDouble(), 2) << "no priority: the ring is 2 wide";
    EXPECT_EQ(box->property("ringColor").value<QColor>(), window.context->theme()->inkMuted());
    QQuickItem *painter = StandInWindow::shownItem(box, QStringLiteral("markCompletePainter"));
    ASSERT_TRUE(painter);

    ProviderContainer &providers = window.context->providers();
    const std::shared_ptr<AudioService> audio = providers.read(audioServiceProvider);
    window.click(box);
    // The drawn fill, frame by frame until full.
    std::vector<double> fills;
    ASSERT_TRUE(waitUntil([&] {
        QTest::qWait(4);
        fills.push_back(painter->property("fill").toDouble());
        return fills.back() == 1.0;
    }));
    EXPECT_TRUE(check->property("value").toBool());
    EXPECT_TRUE(std::ranges::any_of(fills, [](double fill) { return fill > 0 && fill < 1; }))
        << "the check fills in over time";
    EXPECT_TRUE(waitUntil([&] { return audio->hasPlayer(); })) << "the completion played";
    EXPECT_TRUE(waitUntil([&] { return storedAsCompleted(window, id); }));
}

TEST_F(CompletionSoundWindowTest, ThePagesAndThePanelsBoxesCompleteAsARowDoes)
{
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("taskRow_milk")) != nullptr; }));
    const std::shared_ptr<AudioService> audio = window.context->providers().read(audioServiceProvider);
    ASSERT_TRUE(audio->isInitialised());
    ASSERT_FALSE(audio->hasPlayer());

    window.context->router()->push(QStringLiteral("/tasks/water"));
    QQuickItem *pageBox = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] { return (pageBox = window.shownItem(QStringLiteral("taskPageCompletion"))) != nullptr; }));
    QTest::qWait(300); // the page's entrance
    completeThroughTheBox(window, pageBox, "water");
    QTest::qWait(300);
    saveThemeShots(window, QStringLiteral("task_page_completed"), 1280);
    saveThemeShots(window, QStringLiteral("task_page_completed"), 480);
    // The narrow page's footer gives both times on one line.
    QQuickItem *times = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] { return (times = window.shownItem(QStringLiteral("createdCompletedText"))) != nullptr; }));
    EXPECT_EQ(times->property("text").toString(), QStringLiteral("Created just now · Completed just now"));
    window.context->router()->pop();

    // The side panel, docked beside Today; the sound service starts over so its player shows anew.
    audio->dispose();
    audio->initialize();
    window.context->window()->resize(1280, 800);
    PanelLayoutState &panels = *window.context->shell()->panels();
    panels.toggleSidebarCollapsed();
    ASSERT_TRUE(waitUntil([&] { return panels.windowWidth() == 1280 && panels.detailDocked(); }));
    QQuickItem *row = nullptr;
    ASSERT_TRUE(
        waitUntil([&] { return (row = window.shownItem(QStringLiteral("taskRow_milk"))) != nullptr; }));
    QTest::qWait(300);
    window.click(row);
    QQuickItem *panelBox = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        QQuickItem *panel = window.shownItem(QStringLiteral("detailPanelFrame"));
        return panel && (panelBox = StandInWindow::shownItem(panel, QStringLiteral("panelTaskCompletion")));
    }));
    QTest::qWait(400); // the panel settles
    completeThroughTheBox(window, panelBox, "milk");
}

} // namespace
} // namespace quellory
