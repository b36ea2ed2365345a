/*
 * Plays asset sounds through cached Qt effects and decides which player and which shared service
 * the application gets. The first call to applicationAudio builds the service over the factory
 * chosen for this machine, and later calls return the same object. A play request looks up its
 * effect by asset path, creates it if it is new and restarts it. When an application object exists
 * as the service is built, a post routine disposes of the service during that object's teardown.
 */
#include "ui/audio/sound_effect_player.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QSoundEffect>
#include <QUrl>

#include <map>
#include <stdexcept>

namespace quellory {

namespace {

class SoundEffectPlayer final : public SoundPlayer {
public:
    void configure(double volume) override { m_volume = volume; }

    void play(const QString &assetPath) override
    {
        // A failed load is reported by throwing, so callers must expect an exception here; the
        // effect stays in the map either way.
        QSoundEffect &effect = effectFor(assetPath);
        if (effect.status() == QSoundEffect::Error)
            throw std::runtime_error("cannot load " + assetPath.toStdString());
        // A sound asked for while the previous one still plays starts over rather than waiting.
        effect.stop();
        effect.play();
    }

private:
    QSoundEffect &effectFor(const QString &assetPath)
    {
        auto known = m_effects.find(assetPath);
        if (known == m_effects.end()) {
            // Held by pointer because a QObject can be neither copied nor moved; the returned
            // reference stays valid as later paths are added, since nothing is erased.
            auto effect = std::make_unique<QSoundEffect>();
            effect->setSource(QUrl(QStringLiteral("qrc:/quellory/assets/") + assetPath));
            effect->setVolume(float(m_volume));
            effect->setLoopCount(1);
            known = m_effects.emplace(assetPath, std::move(effect)).first;
        }
        return *known->second;
    }

    double m_volume = soundVolume;
    std::map<QString, std::unique_ptr<QSoundEffect>> m_effects;
};

} // namespace

std::unique_ptr<SoundPlayer> makeSoundEffectPlayer()
{
    return std::make_unique<SoundEffectPlayer>();
}

SoundPlayerFactory platformSoundPlayerFactory()
{
    // The cast also yields null when there is no application at all, so that case is silent too
    // and platformName is not asked.
    const bool silent = !qobject_cast<QGuiApplication *>(QCoreApplication::instance())
                        || QGuiApplication::platformName() == QLatin1String("offscreen")
                        || qEnvironmentVariableIsSet("CI");
    if (silent)
        return makeSilentPlayer;
    return makeSoundEffectPlayer;
}

namespace {

std::shared_ptr<AudioService> &sharedAudio()
{
    // Starts empty and is returned by reference, so applicationAudio can fill the same pointer
    // that the post routine later reads.
    static std::shared_ptr<AudioService> audio;
    return audio;
}

// The sound effects go before the application object, whose audio devices they use.
void releaseApplicationAudio()
{
    if (const auto &audio = sharedAudio())
        audio->dispose();
}

} // namespace

std::shared_ptr<AudioService> applicationAudio()
{
    std::shared_ptr<AudioService> &audio = sharedAudio();
    if (!audio) {
        audio = std::make_shared<AudioService>(platformSoundPlayerFactory());
        // Registered inside the creation branch, so the routine is added at most once. The pointer
        // is not cleared on disposal: a later caller still gets the same, already disposed
        // service.
        if (QCoreApplication::instance())
            qAddPostRoutine(releaseApplicationAudio);
    }
    return audio;
}

QCoro::Task<> initializeApplicationAudio()
{
    applicationAudio()->initialize();
    // Nothing is awaited, so the body never suspends; co_return is what makes the function a
    // coroutine.
    co_return;
}

} // namespace quellory
