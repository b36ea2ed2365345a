/*
 * Translates presets into X11 keycodes and modifier masks, grabs them on the root window and runs
 * the stored action when a matching key press arrives. Registration grabs one combination once per
 * lock state, and event matching removes the same lock bits again, so lockVariants() and
 * handleEvent() must agree on which bits are ignored. m_grabs links the two sides: it holds the
 * keycode, the mask without added lock bits, and the action. Releases end with a round trip to the
 * server, so the combination is free when the call returns.
 */
#include "app/desktop/hotkeys/x11_hotkey_grabber.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTimer>

#include <cstdlib>

namespace quellory {

namespace {

constexpr std::uint8_t kBadAccess = 10;

// Keysyms (X11/keysymdef.h) of the keys a preset may name.
constexpr std::uint32_t kKeysymSpace = 0x20;
constexpr std::uint32_t kKeysymComma = 0x2c;
constexpr std::uint32_t kKeysymPeriod = 0x2e;
constexpr std::uint32_t kKeysymZero = 0x30;
constexpr std::uint32_t kKeysymOne = 0x31;
constexpr std::uint32_t kKeysymLowerA = 0x61;
constexpr std::uint32_t kKeysymReturn = 0xff0d;

QString errorText(const xcb_generic_error_t &error)
{
    if (error.error_code == kBadAccess)
        return QString::fromLatin1("X11 BadAccess: the combination is grabbed by another client");
    return QString::fromLatin1("X11 error %1").arg(error.error_code);
}

} // namespace

std::optional<std::uint32_t> x11KeysymForHidUsage(std::uint32_t usage)
{
    // Both ranges are contiguous in HID and in keysyms, so an offset is enough: 0x70005 is one
    // past a and gives 0x61 + 1 = 0x62, which is b.
    if (usage >= 0x70004 && usage <= 0x7001D) // a..z
        return kKeysymLowerA + (usage - 0x70004);
    if (usage >= 0x7001E && usage <= 0x70026) // 1..9
        return kKeysymOne + (usage - 0x7001E);
    switch (usage) {
    // Zero needs its own case: HID places it after 9, while its keysym comes before that of 1.
    case 0x70027:
        return kKeysymZero;
    case 0x70028:
        return kKeysymReturn;
    case hidUsage::space:
        return kKeysymSpace;
    case 0x70036:
        return kKeysymComma;
    case hidUsage::period:
        return kKeysymPeriod;
    default:
        return std::nullopt;
    }
}

std::optional<std::uint16_t> x11ModifierMask(const QList<HotkeyModifier> &modifiers)
{
    std::uint16_t mask = 0;
    for (const HotkeyModifier modifier : modifiers) {
        switch (modifier) {
        case HotkeyModifier::alt:
            mask |= XCB_MOD_MASK_1;
            break;
        case HotkeyModifier::capsLock:
            mask |= XCB_MOD_MASK_LOCK;
            break;
        case HotkeyModifier::control:
            mask |= XCB_MOD_MASK_CONTROL;
            break;
        case HotkeyModifier::meta:
            mask |= XCB_MOD_MASK_4;
            break;
        case HotkeyModifier::shift:
            mask |= XCB_MOD_MASK_SHIFT;
            break;
        case HotkeyModifier::fn:
            // One unsupported modifier rejects the whole list; dropping it would grab a different,
            // shorter combination.
            return std::nullopt;
        }
    }
    return mask;
}

X11HotkeyGrabber::X11HotkeyGrabber(xcb_connection_t *connection, bool filterApplicationEvents)
    : m_connection(connection)
{
    const xcb_setup_t *setup = xcb_get_setup(m_connection);
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(setup);
    if (screens.rem > 0)
        m_root = screens.data->root;
    // Without the filter, the owner of the connection has to pass events to handleEvent() itself.
    if (filterApplicationEvents && QCoreApplication::instance()) {
        QCoreApplication::instance()->installNativeEventFilter(this);
        m_filtering = true;
    }
}

X11HotkeyGrabber::~X11HotkeyGrabber()
{
    // The application object may already be gone at this point. The ungrabs and the round trip
    // below still use the connection, so it must be open.
    if (m_filtering && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
    for (const auto &entry : m_grabs)
        ungrab(entry.second);
    waitUntilReleased();
}

std::unique_ptr<X11HotkeyGrabber> X11HotkeyGrabber::forApplication()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !qGuiApp)
        return nullptr;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return nullptr;
    return std::make_unique<X11HotkeyGrabber>(x11->connection(), true);
}

// Reads the server's keyboard map on each call and returns the lowest keycode that carries the
// keysym in any column. A registered grab keeps the keycode found at that time, so a later layout
// change does not move it.
std::optional<xcb_keycode_t> X11HotkeyGrabber::keycodeForHidUsage(std::uint32_t usage) const
{
    const std::optional<std::uint32_t> keysym = x11KeysymForHidUsage(usage);
    if (!keysym)
        return std::nullopt;
    const xcb_setup_t *setup = xcb_get_setup(m_connection);
    // Keycodes lie between 8 and 255, so the count is at most 248 and fits the 8-bit request
    // field.
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t *reply = xcb_get_keyboard_mapping_reply(
        m_connection,
        xcb_get_keyboard_mapping(m_connection, setup->min_keycode, static_cast<std::uint8_t>(count)),
        nullptr);
    if (!reply)
        return std::nullopt;
    std::optional<xcb_keycode_t> keycode;
    const xcb_keysym_t *keysyms = xcb_get_keyboard_mapping_keysyms(reply);
    const int perKeycode = reply->keysyms_per_keycode;
    for (int code = 0; code < count && !keycode; ++code) {
        for (int column = 0; column < perKeycode; ++column) {
            // The map is a flat array with perKeycode entries for each key. With 7 entries per
            // key, key index 2 and column 1 are at position 15; with min_keycode 8 that key has
            // keycode 10.
            if (keysyms[code * perKeycode + column] == *keysym) {
                keycode = static_cast<xcb_keycode_t>(setup->min_keycode + code);
                break;
            }
        }
    }
    std::free(reply);
    return keycode;
}

std::vector<std::uint16_t> X11HotkeyGrabber::lockVariants(std::uint16_t modifiers) const
{
    // Num Lock (Mod2) and Caps Lock must not stop the shortcut, so each lock state is grabbed too,
    // unless the shortcut itself names Caps Lock.
    std::vector<std::uint16_t> variants{modifiers, static_cast<std::uint16_t>(modifiers | XCB_MOD_MASK_2)};
    // A passive grab matches the modifier state exactly. Control+Alt is 0x0C, so the grabs are
    // 0x0C, 0x1C with Num Lock, 0x0E with Caps Lock and 0x1E with both.
    if (!(modifiers & XCB_MOD_MASK_LOCK)) {
        variants.push_back(static_cast<std::uint16_t>(modifiers | XCB_MOD_MASK_LOCK));
        variants.push_back(static_cast<std::uint16_t>(modifiers | XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2));
    }
    return variants;
}

// Either every lock variant is grabbed and the entry is stored, or the ones obtained are released
// and HotkeyRegistrationError is thrown with m_grabs unchanged.
void X11HotkeyGrabber::registerHotkey(const RegisteredHotkey &hotkey, std::function<void()> onKeyDown)
{
    const std::optional<std::uint16_t> modifiers = x11ModifierMask(hotkey.modifiers);
    if (!modifiers)
        throw HotkeyRegistrationError("the fn modifier has no X11 equivalent");
    const std::optional<xcb_keycode_t> keycode = keycodeForHidUsage(hotkey.key);
    if (!keycode)
        throw HotkeyRegistrationError("the key has no keycode in the current X11 keyboard map");

    // All grabs are sent before the first reply is awaited, which saves a round trip per variant.
    std::vector<xcb_void_cookie_t> cookies;
    for (const std::uint16_t variant : lockVariants(*modifiers))
        cookies.push_back(xcb_grab_key_checked(m_connection, 1, m_root, variant, *keycode,
                                               XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    std::optional<QString> failure;
    // Every cookie is checked even after a failure, so that each error is collected here and freed
    // instead of reaching the event queue. Only the first one is reported.
    for (const xcb_void_cookie_t cookie : cookies) {
        if (xcb_generic_error_t *error = xcb_request_check(m_connection, cookie)) {
            if (!failure)
                failure = errorText(*error);
            std::free(error);
        }
    }
    Grab grab{*keycode, *modifiers, std::move(onKeyDown)};
    if (failure) {
        // Release the variants that did succeed (an ungrab only ever releases our own grabs).
        ungrab(grab);
        waitUntilReleased();
        throw HotkeyRegistrationError(failure->toStdString());
    }
    m_grabs[hotkey.identifier] = std::move(grab);
}

void X11HotkeyGrabber::ungrab(const Grab &grab)
{
    for (const std::uint16_t variant : lockVariants(grab.modifiers))
        xcb_ungrab_key(m_connection, grab.keycode, m_root, variant);
}

void X11HotkeyGrabber::unregisterHotkey(const QString &identifier)
{
    const auto found = m_grabs.find(identifier);
    if (found == m_grabs.end())
        return;
    ungrab(found->second);
    m_grabs.erase(found);
    waitUntilReleased();
}

void X11HotkeyGrabber::unregisterAll()
{
    for (const auto &entry : m_grabs)
        ungrab(entry.second);
    m_grabs.clear();
    waitUntilReleased();
}

// A flush only sends the ungrabs: another client's grab can still reach the server first and be
// refused. A round trip returns once the server has released them.
void X11HotkeyGrabber::waitUntilReleased()
{
    std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
}

bool X11HotkeyGrabber::handleEvent(const xcb_generic_event_t *event)
{
    // The top bit marks events sent by another client through SendEvent; masking it off lets those
    // match as well.
    if ((event->response_type & 0x7f) != XCB_KEY_PRESS)
        return false;
    const auto *press = reinterpret_cast<const xcb_key_press_event_t *>(event);
    for (const auto &entry : m_grabs) {
        const Grab &grab = entry.second;
        std::uint16_t ignored = XCB_MOD_MASK_2;
        if (!(grab.modifiers & XCB_MOD_MASK_LOCK))
            ignored |= XCB_MOD_MASK_LOCK;
        // Clears the ignored lock bits and, with 0xff, the mouse button bits above the modifiers.
        // State 0x1E with Num Lock and Caps Lock on becomes 0x0C and matches Control+Alt. If the
        // shortcut names Caps Lock, that bit stays and must be set.
        const std::uint16_t relevant = press->state & ~ignored & 0xff;
        if (press->detail == grab.keycode && relevant == grab.modifiers) {
            // Run after the event filter returns: the action may re-register and change m_grabs.
            QTimer::singleShot(0, QCoreApplication::instance(), grab.onKeyDown);
            return true;
        }
    }
    return false;
}

bool X11HotkeyGrabber::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    // The cast below is valid only for this event type.
    if (eventType != "xcb_generic_event_t")
        return false;
    return handleEvent(static_cast<const xcb_generic_event_t *>(message));
}

} // namespace quellory
