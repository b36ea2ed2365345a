/*
 * Plays the sound effects through a player that is made at the first sound and kept until dispose.
 * Each request passes the initialised and enabled check, and a missing celebration sound falls
 * back to a simpler one. Errors from making, configuring or playing end in the log.
 */
#include "ui/audio/audio_service.h"

#include "platform/log/log.h"

#include <QFile>

#include <exception>

namespace quellory {

namespace {

class SilentPlayer final : public SoundPlayer {
public:
    void configure(double) override {}
    void play(const QString &) override {}
};

void call(const std::function<void()> &pulse)
{
    // Calling an empty std::function throws, and empty pulses are the normal case on a desktop.
    if (pulse)
        pulse();
}

} // namespace

std::unique_ptr<SoundPlayer> makeSilentPlayer()
{
    return std::make_unique<SilentPlayer>();
}

bool bundledSoundExists(const QString &assetPath)
{
    return QFile::exists(QStringLiteral(":/quellory/assets/") + assetPath);
}

AudioService::AudioService(SoundPlayerFactory makePlayer, SoundAssetProbe probe)
    : m_makePlayer(std::move(makePlayer)), m_probe(std::move(probe))
{
}

AudioService::~AudioService() = default;

void AudioService::dispose()
{
    m_player.reset();
    // The next player is a new object and has to be configured again. The enabled setting and the
    // remembered asset checks survive.
    m_configured = false;
    m_initialised = false;
}

void AudioService::play(const QString &assetPath)
{
    if (!playable())
        return;
    try {
        if (!m_player) {
            // No factory means silence, while a factory that returns null counts as a failure and
            // is asked again at the next sound.
            m_player = m_makePlayer ? m_makePlayer() : makeSilentPlayer();
            if (!m_player)
                throw std::runtime_error("no audio player");
        }
        if (!m_configured) {
            m_player->configure(soundVolume);
            // Set only after configure returns, so a set-up that throws is tried again at the next
            // sound.
            m_configured = true;
        }
        m_player->play(assetPath);
    } catch (...) {
        logLine(QStringLiteral("[AudioService] Audio playback failed: ") + exceptionMessage(std::current_exception()));
    }
}

void AudioService::playTap()
{
    play(QString::fromLatin1(tapSoundPath));
}

void AudioService::playGoalComplete()
{
    // Checked before the asset lookup, so the probe is not run while sounds are off.
    if (!playable())
        return;
    const QString path = QString::fromLatin1(goalCompleteSoundPath);
    if (assetAvailable(path))
        play(path);
    else
        playTap();
}

void AudioService::playStreakMilestone()
{
    if (!playable())
        return;
    const QString path = QString::fromLatin1(streakMilestoneSoundPath);
    if (assetAvailable(path))
        play(path);
    else
        playGoalComplete();
}

bool AudioService::assetAvailable(const QString &assetPath)
{
    const auto known = m_assetChecks.find(assetPath);
    if (known != m_assetChecks.end())
        return known->second;
    bool available = false;
    try {
        available = m_probe && m_probe(assetPath);
    } catch (...) {
        // A probe that throws counts as a missing file, and that answer is remembered like any
        // other.
        available = false;
    }
    m_assetChecks.emplace(assetPath, available);
    return available;
}

void completionFeedback(const Haptics &haptics, AudioService &audio)
{
    // The pulse does not depend on the sound setting: it is given even when playTap stays silent.
    call(haptics.pulse);
    audio.playTap();
}

void celebrationFeedback(const Haptics &haptics, AudioService &audio, bool strongHaptic)
{
    if (strongHaptic)
        call(haptics.strongPulse);
    audio.playGoalComplete();
}

void playStreakMilestoneSound(AudioService &audio)
{
    audio.playStreakMilestone();
}

} // namespace quellory
