#pragma once

#include "ui/audio/audio_service.h"

#include <QCoro/QCoroTask>

namespace quellory {

// The desktop's player: one QSoundEffect per asset, loaded from the application's resources on its
// first play and kept. QSoundEffect mixes with other audio and never takes the output for itself.
std::unique_ptr<SoundPlayer> makeSoundEffectPlayer();

// The player for this machine: silent without a GUI application, under the offscreen platform or on
// CI (no sound device there), else QSoundEffect.
SoundPlayerFactory platformSoundPlayerFactory();

// The application's one sound-effect service, made on first use over this machine's player.
std::shared_ptr<AudioService> applicationAudio();
// The start-up step that allows sounds (the player itself comes with the first sound).
QCoro::Task<> initializeApplicationAudio();

} // namespace quellory
