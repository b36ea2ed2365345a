#pragma once

// The platform's global-hotkey facility: grabs a key combination system-wide and reports its
// key-down. The operating system may refuse a combination another application holds.

#include "app/desktop/hotkeys/hotkey_preset.h"

#include <QString>

#include <functional>
#include <memory>
#include <stdexcept>

namespace quellory {

// One system-wide registration; every registration gets a new identifier.
struct RegisteredHotkey {
    QString identifier; // random version-4 UUID text
    std::uint32_t key = 0;
    QList<HotkeyModifier> modifiers;
    QString scope = QStringLiteral("system-wide");

    static RegisteredHotkey fromPreset(const HotkeyPreset &preset);
};

// A registration the platform refused (combination held elsewhere, key unknown, no facility).
class HotkeyRegistrationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class GlobalHotkeyGrabber {
public:
    virtual ~GlobalHotkeyGrabber() = default;

    // Grabs the combination; `onKeyDown` runs on the event loop for each press.
    // Throws HotkeyRegistrationError when the platform refuses it.
    virtual void registerHotkey(const RegisteredHotkey &hotkey, std::function<void()> onKeyDown) = 0;
    // Releases one registration; unknown identifiers are ignored. Throws on a platform failure.
    virtual void unregisterHotkey(const QString &identifier) = 0;
    // Releases every registration this grabber holds. Throws on a platform failure.
    virtual void unregisterAll() = 0;
};

// Where no global hotkeys exist (Wayland, offscreen): every registration is refused, so the
// settings page shows the shortcut as not registered.
class UnavailableHotkeyGrabber final : public GlobalHotkeyGrabber {
public:
    explicit UnavailableHotkeyGrabber(QString platformName);

    void registerHotkey(const RegisteredHotkey &hotkey, std::function<void()> onKeyDown) override;
    void unregisterHotkey(const QString &identifier) override;
    void unregisterAll() override;

private:
    QString m_platformName;
};

// The grabber for the running GUI platform: X11 on "xcb", unavailable elsewhere.
std::unique_ptr<GlobalHotkeyGrabber> createPlatformHotkeyGrabber();

} // namespace quellory
