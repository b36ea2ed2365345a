// Streak milestones announced 1.5 s after they are posted: the toast's sentence, the pulse, the
// streak sound only while completion sounds are on, and the milestone cleared afterwards.

#include "features/habits/data/streak_milestone_listener.h"

#include "features/habits/public/habit_providers.h"
#include "ui/audio/audio_providers.h"
#include "ui/audio/audio_service.h"
#include "ui/toast/toast_controller.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

using namespace std::chrono_literals;

class RecordingPlayer final : public SoundPlayer {
public:
    explicit RecordingPlayer(QStringList *played) : m_played(played) {}
    void configure(double) override {}
    void play(const QString &assetPath) override { *m_played << assetPath; }

private:
    QStringList *m_played;
};

TEST(StreakMilestoneListener, AnnouncesEachMilestoneAfterAPause)
{
    const struct {
        bool sounds;
        StreakMilestoneEvent event;
        const char *toast;
    } cases[] = {
        {true,
         {QStringLiteral("h1"), QStringLiteral("Read"), QStringLiteral("day"), 7},
         "7-day streak on Read, keep it going"},
        {true,
         {QStringLiteral("h1"), QStringLiteral("Read"), QStringLiteral("week"), 365},
         "365-week streak on Read, keep it going"},
        {false,
         {QStringLiteral("h1"), QStringLiteral("Read"), QStringLiteral("day"), 100},
         "100-day streak on Read, quite the run"},
    };
    for (const auto &entry : cases) {
        SCOPED_TRACE(entry.toast);
        QStringList played;
        int pulses = 0;
        auto audio =
            std::make_shared<AudioService>([&played] { return std::make_unique<RecordingPlayer>(&played); },
                                           [](const QString &) { return true; });
        audio->initialize();
        audio->setEnabled(entry.sounds);
        VirtualScheduler scheduler;
        ProviderContainer container(
            scheduler, {audioServiceProvider.overrideWithValue(audio),
                        hapticsProvider.overrideWithValue(Haptics{{}, [&pulses] { ++pulses; }, {}})});
        {
            StreakMilestoneListener listener(container);
            container.notifier(streakMilestoneProvider).set(entry.event);
            scheduler.advance(1499ms);
            EXPECT_FALSE(container.read(toastControllerProvider).has_value()) << "not before 1.5 s";
            scheduler.advance(1ms);
            const auto toast = container.read(toastControllerProvider);
            ASSERT_TRUE(toast.has_value());
            EXPECT_EQ(toast->message, QString::fromUtf8(entry.toast));
            EXPECT_EQ(toast->tone, ToastTone::success);
            EXPECT_EQ(pulses, 1);
            EXPECT_EQ(played, entry.sounds ? QStringList{QString::fromLatin1(streakMilestoneSoundPath)}
                                           : QStringList{});
            EXPECT_EQ(container.read(streakMilestoneProvider), std::nullopt);
        }
        // A listener gone before its pause ends announces nothing.
        container.notifier(toastControllerProvider).clear();
        {
            StreakMilestoneListener listener(container);
            container.notifier(streakMilestoneProvider).set(entry.event);
        }
        scheduler.advance(2s);
        EXPECT_FALSE(container.read(toastControllerProvider).has_value());
        container.dispose();
    }
}

} // namespace
} // namespace quellory
