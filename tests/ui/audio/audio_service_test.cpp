/*
 * Checks when the audio service makes a player, which file it plays and how it stays out of the
 * way of the action that triggered it. The service gets a player factory and an asset probe, so
 * the fixture can record each player made, path looked for and sound played without a device.
 * Feedback functions run a haptic and then ask the service for a sound; the service plays only
 * when it is initialised and enabled. The last tests read the real bundled files and follow the
 * user's setting.
 */
#include "ui/audio/audio_providers.h"
#include "ui/audio/audio_service.h"

#include "platform/async/scheduler.h"
#include "platform/log/log.h"

#include <QFile>

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

namespace quellory {
namespace {

// What the players a service made were asked to do, across all of them.
struct PlayerLog {
    int made = 0;
    QStringList calls;
    bool throwOnPlay = false;
};

// Writes to a log owned by the fixture, so the calls can still be read after the service has
// released the player. The log must outlive the player.
class RecordingPlayer final : public SoundPlayer {
public:
    explicit RecordingPlayer(PlayerLog &log) : m_log(log) {}
    void configure(double volume) override { m_log.calls << QStringLiteral("configure %1").arg(volume); }
    void play(const QString &assetPath) override
    {
        // Thrown before the call is recorded, so a failed sound leaves no play entry behind.
        if (m_log.throwOnPlay)
            throw std::runtime_error("device busy");
        m_log.calls << QStringLiteral("play ") + assetPath;
    }

private:
    PlayerLog &m_log;
};

class AudioServiceTest : public ::testing::Test {
protected:
    // Counts each player as it is made, which shows both that creation is delayed and that a
    // player is reused.
    SoundPlayerFactory factory()
    {
        return [this] {
            ++players.made;
            return std::make_unique<RecordingPlayer>(players);
        };
    }
    SoundAssetProbe probeOf(std::set<QString> present)
    {
        // The set is copied into the probe, so a caller may pass a temporary. Each lookup is
        // recorded, repeated ones included, to show whether answers are remembered.
        return [this, present](const QString &path) {
            probed << path;
            return present.contains(path);
        };
    }
    // Every call returns a new object that writes to the same list, so the order of effects is
    // kept across several feedback calls.
    Haptics haptics()
    {
        return Haptics{[this] { felt << QStringLiteral("pulse"); }, [this] { felt << QStringLiteral("strong"); },
                       [this] { felt << QStringLiteral("selection"); }};
    }

    PlayerLog players;
    QStringList probed;
    QStringList felt;
};

const QString kTap = QString::fromLatin1(tapSoundPath);
const QString kGoal = QString::fromLatin1(goalCompleteSoundPath);
const QString kStreak = QString::fromLatin1(streakMilestoneSoundPath);

TEST_F(AudioServiceTest, SoundsOffMakeNoPlayerButTheHapticsStillRun)
{
    AudioService audio(factory(), probeOf({kTap, kGoal, kStreak}));
    audio.initialize();
    audio.setEnabled(false);
    completionFeedback(haptics(), audio);
    celebrationFeedback(haptics(), audio);
    // The last argument turns the haptic off, and that is why only one "strong" is felt after two
    // celebrations.
    celebrationFeedback(haptics(), audio, false);
    playStreakMilestoneSound(audio);
    // No player at all, not merely a silent one: with sounds off the audio device is never asked
    // for.
    EXPECT_EQ(players.made, 0);
    EXPECT_FALSE(audio.hasPlayer());
    EXPECT_EQ(felt, (QStringList{QStringLiteral("pulse"), QStringLiteral("strong")}));

    audio.setEnabled(true);
    completionFeedback(haptics(), audio);
    // Enabling needs no second initialize, and the volume is set before the first sound.
    EXPECT_EQ(players.calls, (QStringList{QStringLiteral("configure 0.3"), QStringLiteral("play ") + kTap}));
}

TEST_F(AudioServiceTest, OnePlayerIsMadeAtTheFirstSoundAndReleasedAtDispose)
{
    AudioService audio(factory(), probeOf({kTap, kGoal, kStreak}));
    audio.playTap();
    EXPECT_EQ(players.made, 0) << "nothing plays before start-up initialises audio";

    audio.initialize();
    // Initialising twice must be harmless; the count below stays at 1.
    audio.initialize();
    audio.playTap();
    audio.playGoalComplete();
    EXPECT_EQ(players.made, 1);
    EXPECT_EQ(players.calls, (QStringList{QStringLiteral("configure 0.3"), QStringLiteral("play ") + kTap,
                                          QStringLiteral("play ") + kGoal}));

    audio.dispose();
    EXPECT_FALSE(audio.hasPlayer());
    audio.playTap();
    EXPECT_EQ(players.made, 1) << "disposed: silent until initialised again";

    audio.initialize();
    audio.playTap();
    EXPECT_EQ(players.made, 2);
    // Two in total, one for each player, since the volume belongs to the player and is lost with
    // it.
    EXPECT_EQ(players.calls.count(QStringLiteral("configure 0.3")), 2) << "a fresh player is set up again";
}

// The streak sound falls back to the goal sound and that one to the tap. With both files missing
// the streak therefore takes two steps down, while a missing goal file does not affect a streak
// file that exists.
TEST_F(AudioServiceTest, MissingGoalAndStreakFilesFallBackDownToTheTap)
{
    const struct {
        const char *name;
        std::set<QString> present;
        QString goalPlays;
        QString streakPlays;
    } cases[] = {
        {"all present", {kTap, kGoal, kStreak}, kGoal, kStreak},
        {"no streak file", {kTap, kGoal}, kGoal, kGoal},
        {"no goal file", {kTap, kStreak}, kTap, kStreak},
        {"neither", {kTap}, kTap, kTap},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture is shared by all cases of the loop, so the records of the previous service
        // have to go first.
        players.calls.clear();
        probed.clear();
        AudioService audio(factory(), probeOf(c.present));
        audio.initialize();
        celebrationFeedback(haptics(), audio);
        playStreakMilestoneSound(audio);
        playStreakMilestoneSound(audio);
        // The first call is the volume set-up and is skipped.
        EXPECT_EQ(players.calls.mid(1), (QStringList{QStringLiteral("play ") + c.goalPlays,
                                                     QStringLiteral("play ") + c.streakPlays,
                                                     QStringLiteral("play ") + c.streakPlays}));
        EXPECT_EQ(probed.count(kGoal), 1) << "each file is looked for once";
        // The streak sound is played twice, so a second lookup would mean that the first answer
        // was not kept.
        EXPECT_LE(probed.count(kStreak), 1);
    }
}

TEST_F(AudioServiceTest, APlaybackFailureIsLoggedAndNeverReachesTheAction)
{
    players.throwOnPlay = true;
    AudioService audio(factory(), probeOf({kTap}));
    audio.initialize();
    // Capturing has to begin before the sound is played, or the message would be missed.
    LogCapture log;
    EXPECT_NO_THROW(completionFeedback(haptics(), audio));
    EXPECT_TRUE(log.contains(QStringLiteral("[AudioService] Audio playback failed: device busy")))
        << log.lines().join(u'\n').toStdString();
    // The haptic is felt even though the sound throws.
    EXPECT_EQ(felt, QStringList{QStringLiteral("pulse")});
}

// The three sounds ship in the application's resources as readable PCM WAV files.
TEST(BundledSounds, TheThreeSoundsAreShortWavFilesInTheResources)
{
    for (const char *path : {tapSoundPath, goalCompleteSoundPath, streakMilestoneSoundPath}) {
        SCOPED_TRACE(path);
        EXPECT_TRUE(bundledSoundExists(QString::fromLatin1(path)));
        // The path constants are relative; this prefix leads to them inside the resources.
        QFile file(QStringLiteral(":/quellory/assets/") + QString::fromLatin1(path));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // A plain PCM WAV header takes 44 bytes, so anything longer has sample data after it.
        ASSERT_GT(bytes.size(), 44);
        EXPECT_EQ(bytes.left(4), "RIFF");
        // Bytes 4 to 7 hold the size and are skipped; the form type and the first chunk's name
        // follow directly.
        EXPECT_EQ(bytes.mid(8, 8), "WAVEfmt ");
        EXPECT_LT(bytes.size(), 64 * 1024) << "a short effect";
    }
    // Shows that the check really looks the file up and does not accept every path.
    EXPECT_FALSE(bundledSoundExists(QStringLiteral("sounds/missing.wav")));
}

TEST(CompletionSoundsSetting, TheServiceFollowsItFromTheStart)
{
    VirtualScheduler scheduler;
    ProviderContainer providers(scheduler);
    // Changed before the service exists, so the value can only reach it by being copied when
    // following starts.
    providers.notifier(completionSoundsEnabledProvider).set(false);
    auto audio = std::make_shared<AudioService>(makeSilentPlayer);
    auto following = followCompletionSounds(providers, audio);
    EXPECT_FALSE(audio->isEnabled()) << "copied when followed";
    // The scheduler is not advanced here, so a change must reach the service at once.
    providers.notifier(completionSoundsEnabledProvider).set(true);
    EXPECT_TRUE(audio->isEnabled());
    providers.notifier(completionSoundsEnabledProvider).set(false);
    EXPECT_FALSE(audio->isEnabled());
}

} // namespace
} // namespace quellory
