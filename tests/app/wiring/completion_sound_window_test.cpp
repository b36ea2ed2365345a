// The main window over the stand-in service: completing a task on Today plays the completion sound
// through the application's sound service, and only while the completion-sounds setting is on.

#include "tests/app/wiring/stand_in_window.h"

#include "ui/audio/audio_providers.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

using namespace testing;

TEST(CompletionSoundWindowTest, ARowsCompletionSoundsOnlyWhileTheSettingIsOn)
{
    StandInWindow window;
    window.seedTask(QStringLiteral("water"), QStringLiteral("Water the plants"));
    window.seedTask(QStringLiteral("milk"), QStringLiteral("Buy milk"));
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    const auto row = [&](const char *id) { return window.shownItem(QStringLiteral("taskRow_") + QLatin1String(id)); };
    ASSERT_TRUE(waitUntil([&] { return row("water") && row("milk"); }));
    const auto completed = [&](const char *id) {
        const auto stored = window.service.entities().current(QStringLiteral("tasks"), window.adaId, QLatin1String(id));
        return stored && stored->contains("completed_at") && (*stored)["completed_at"].is_string();
    };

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

} // namespace
} // namespace quellory
