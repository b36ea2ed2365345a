#pragma once

// Where a window learns whether the desktop asks for less motion.

#include "ui/theme/layout_tokens.h"

#include <QString>

#include <optional>

namespace quellory {

// The environment variable that overrides the desktop's answer: "1" asks for reduced motion, "0"
// for full motion (tests and screenshots set it; anything else is ignored).
inline constexpr char kReducedMotionVariable[] = "QUELLORY_REDUCED_MOTION";

// The settings from what was read: the override first, then the desktop's "enable-animations" as
// gsettings prints it ("false") or as the settings portal answers it ("(<<false>>,)"). Nothing
// readable means animations stay on.
AccessibilitySettings accessibilitySettingsFrom(const std::optional<QString> &override,
                                                const std::optional<QString> &enableAnimations);

// The settings that QUELLORY_REDUCED_MOTION forces ("1" or "0"), if it is set.
std::optional<AccessibilitySettings> forcedAccessibilitySettings();

// Reads the override and the desktop setting (gsettings, else the settings portal), each asked at
// most once and for at most a short while. It waits on other programs: windows call it off the GUI
// thread.
AccessibilitySettings readDesktopAccessibilitySettings();

} // namespace quellory
