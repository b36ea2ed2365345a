#pragma once

// The application's three short sound effects: a soft "bubble" when something is marked done, a
// goal-complete chime and a streak-milestone chime. Sounds play only after start-up has initialised
// audio and while the completion-sounds setting is on; a failure to play is logged and otherwise
// ignored, so a sound never blocks or breaks an action.

#include <QString>

#include <functional>
#include <map>
#include <memory>

namespace quellory {

inline constexpr auto tapSoundPath = "sounds/bubble_button.wav";
inline constexpr auto goalCompleteSoundPath = "sounds/goal_complete.wav";
inline constexpr auto streakMilestoneSoundPath = "sounds/streak_milestone.wav";
inline constexpr double soundVolume = 0.3;

// Plays short sounds from the application's assets. May throw; AudioService catches it.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    // The one-time set-up: mix with whatever else plays (no audio focus), this volume, keep the
    // resources once a sound ends.
    virtual void configure(double volume) = 0;
    // `assetPath` is relative to the asset folder ("sounds/bubble_button.wav").
    virtual void play(const QString &assetPath) = 0;
};

using SoundPlayerFactory = std::function<std::unique_ptr<SoundPlayer>()>;

// A player that plays nothing: for machines without sound (CI, offscreen tests).
std::unique_ptr<SoundPlayer> makeSilentPlayer();

// Whether "assets/" + path is among the application's own asset files.
using SoundAssetProbe = std::function<bool(const QString &assetPath)>;
// Looks in the application's resources (":/quellory/assets/").
bool bundledSoundExists(const QString &assetPath);

class AudioService {
public:
    explicit AudioService(SoundPlayerFactory makePlayer, SoundAssetProbe probe = bundledSoundExists);
    ~AudioService();
    AudioService(const AudioService &) = delete;
    AudioService &operator=(const AudioService &) = delete;

    // Allows sounds (start-up); idempotent.
    void initialize() { m_initialised = true; }
    // Releases the player; sounds stop until the next initialize (the quit step "dispose audio").
    void dispose();
    // Mirrors the completion-sounds preference.
    void setEnabled(bool enabled) { m_enabled = enabled; }

    // Plays one asset when initialised and enabled; creates and configures the player at the first
    // sound. Never fails: "[AudioService] Audio playback failed: " + the error is logged.
    void play(const QString &assetPath);
    void playTap();
    // The goal sound, or the tap when its file is missing.
    void playGoalComplete();
    // The streak sound, or the goal sound (and so the tap) when its file is missing.
    void playStreakMilestone();
    // Asked once per path; later calls get the same answer.
    bool assetAvailable(const QString &assetPath);

    bool isInitialised() const { return m_initialised; }
    bool isEnabled() const { return m_enabled; }
    bool hasPlayer() const { return m_player != nullptr; }

private:
    bool playable() const { return m_initialised && m_enabled; }

    SoundPlayerFactory m_makePlayer;
    SoundAssetProbe m_probe;
    std::unique_ptr<SoundPlayer> m_player;
    bool m_initialised = false;
    bool m_configured = false;
    bool m_enabled = true;
    std::map<QString, bool> m_assetChecks;
};

// The platform's haptic pulses. A desktop has no haptic engine: its pulses are empty; a test or a
// device that has one fills them.
struct Haptics {
    std::function<void()> pulse;       // marking something done
    std::function<void()> strongPulse; // a celebration
    std::function<void()> selection;   // taking a mark back
};

// A haptic pulse, then the tap sound.
void completionFeedback(const Haptics &haptics, AudioService &audio);
// A stronger pulse when asked, then the goal sound.
void celebrationFeedback(const Haptics &haptics, AudioService &audio, bool strongHaptic = true);
void playStreakMilestoneSound(AudioService &audio);

} // namespace quellory
