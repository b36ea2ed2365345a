/*
 * Defines the window's audio providers with defaults that work unbound: sounds on, a service with
 * a silent player and empty haptic pulses.
 */
#include "ui/audio/audio_providers.h"

#include "platform/providers/seams.h"

namespace quellory {

const StateProvider<bool> completionSoundsEnabledProvider(QStringLiteral("completionSoundsEnabledProvider"),
                                                          [](Ref &) { return true; });
const SeamRegistration completionSoundsSeam(completionSoundsEnabledProvider, "s24");

const Provider<std::shared_ptr<AudioService>> audioServiceProvider(
    QStringLiteral("audioServiceProvider"),
    [](Ref &) { return std::make_shared<AudioService>(makeSilentPlayer); }, KeepAlive::yes);

const Provider<Haptics> hapticsProvider(QStringLiteral("hapticsProvider"), [](Ref &) { return Haptics{}; });

ProviderSubscription<bool> followCompletionSounds(ProviderContainer &providers, std::shared_ptr<AudioService> audio)
{
    // listen reports the later changes, so the present setting is copied first. The callback holds
    // a shared pointer, which keeps the service alive as long as the callback exists.
    audio->setEnabled(providers.read(completionSoundsEnabledProvider));
    return providers.listen(completionSoundsEnabledProvider,
                            [audio](const std::optional<bool> &, bool enabled) { audio->setEnabled(enabled); });
}

} // namespace quellory
