#pragma once

// Global hotkeys on X11: passive key grabs on the root window through xcb. A combination another
// client already grabs makes the X server answer BadAccess, which is reported as a refusal.

#include "app/desktop/hotkeys/hotkey_grabber.h"

#include <QAbstractNativeEventFilter>

#include <xcb/xcb.h>

#include <map>
#include <optional>

namespace quellory {

// The X keysym of a HID usage the grabber knows (letters, digits, space, period, comma, Return),
// or none.
std::optional<std::uint32_t> x11KeysymForHidUsage(std::uint32_t usage);
// The X modifier mask of a list of modifiers, or none when one has no X11 equivalent (fn).
std::optional<std::uint16_t> x11ModifierMask(const QList<HotkeyModifier> &modifiers);

class X11HotkeyGrabber final : public GlobalHotkeyGrabber, public QAbstractNativeEventFilter {
public:
    // Grabs on the first screen's root window of `connection`, which must outlive the grabber.
    // With `filterApplicationEvents` key presses are taken from the application's event stream.
    X11HotkeyGrabber(xcb_connection_t *connection, bool filterApplicationEvents);
    ~X11HotkeyGrabber() override;

    // The grabber for the running application when its platform is "xcb", else null.
    static std::unique_ptr<X11HotkeyGrabber> forApplication();

    void registerHotkey(const RegisteredHotkey &hotkey, std::function<void()> onKeyDown) override;
    void unregisterHotkey(const QString &identifier) override;
    void unregisterAll() override;

    // Runs the matching registration's key-down action (from the event loop); true when it matched.
    bool handleEvent(const xcb_generic_event_t *event);
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

    std::optional<xcb_keycode_t> keycodeForHidUsage(std::uint32_t usage) const;

private:
    struct Grab {
        xcb_keycode_t keycode = 0;
        std::uint16_t modifiers = 0;
        std::function<void()> onKeyDown;
    };

    std::vector<std::uint16_t> lockVariants(std::uint16_t modifiers) const;
    void ungrab(const Grab &grab);
    void waitUntilReleased();

    xcb_connection_t *m_connection;
    xcb_window_t m_root = 0;
    bool m_filtering = false;
    std::map<QString, Grab> m_grabs;
};

} // namespace quellory
