#include "features/settings/settings_haptic.h"

#include "platform/providers/provider_container.h"
#include "ui/audio/audio_providers.h"

namespace quellory {

std::function<void()> settingsHaptic(const WindowServices &window)
{
    return [live = window.liveProviders] {
        ProviderContainer *container = live ? live() : nullptr;
        if (!container)
            return;
        if (const auto pulse = container->read(hapticsProvider).selection)
            pulse();
    };
}

} // namespace quellory
