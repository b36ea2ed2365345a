/*
 * Declares two providers with empty defaults, one for the switch value and one for its setter, and
 * registers both as seams.
 */
#include "features/preferences/public/launch_at_startup_switch.h"

#include "platform/providers/seams.h"

namespace quellory {

const Provider<std::optional<bool>> launchAtStartupSwitchProvider(
    QStringLiteral("launchAtStartupSwitchProvider"), [](Ref &) { return std::optional<bool>(); });
// The default function is empty and throws std::bad_function_call when called, so test it first.
const Provider<std::function<void(bool)>> setLaunchAtStartupProvider(
    QStringLiteral("setLaunchAtStartupProvider"), [](Ref &) { return std::function<void(bool)>(); });

namespace {
const SeamRegistration launchAtStartupSwitchSeam(launchAtStartupSwitchProvider, "s21");
const SeamRegistration setLaunchAtStartupSeam(setLaunchAtStartupProvider, "s21");
} // namespace

} // namespace quellory
