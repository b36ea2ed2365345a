#pragma once

// The window's view of the sound effects: the service, the completion-sounds setting it follows and
// the haptic pulses.

#include "platform/providers/providers.h"
#include "ui/audio/audio_service.h"

#include <memory>

namespace quellory {

// The completion-sounds preference (local "completion_sounds", service "notif_completion_sounds"),
// on by default. Kept in memory until the preference store binds it.
extern const StateProvider<bool> completionSoundsEnabledProvider;

// The sound effects; a silent service unless the window lends the application's.
extern const Provider<std::shared_ptr<AudioService>> audioServiceProvider;

// The haptic pulses; none on a desktop.
extern const Provider<Haptics> hapticsProvider;

// Copies the completion-sounds setting into the service now and at every change, while the
// subscription lives.
[[nodiscard]] ProviderSubscription<bool> followCompletionSounds(ProviderContainer &providers,
                                                                std::shared_ptr<AudioService> audio);

} // namespace quellory
