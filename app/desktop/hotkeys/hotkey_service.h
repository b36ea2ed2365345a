#pragma once

// The two system-wide shortcuts of the process: registers each with the platform's grabber,
// re-registers on a preset change (always releasing the old one first) and publishes whether each
// is held, which the desktop settings page shows. Refusals are logged, never thrown.

#include "app/desktop/hotkeys/hotkey_grabber.h"
#include "app/desktop/hotkeys/hotkey_preset.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>

namespace quellory {

struct HotkeyRegistrationStatus {
    bool scratchPadRegistered = false;
    bool createTaskRegistered = false;

    bool operator==(const HotkeyRegistrationStatus &) const = default;
};

class HotkeyService : public QObject {
    Q_OBJECT
public:
    using Action = std::function<void()>;

    explicit HotkeyService(std::shared_ptr<GlobalHotkeyGrabber> grabber, QObject *parent = nullptr);
    ~HotkeyService() override;

    // Releases whatever the grabber still holds and clears this service's registrations; a failure
    // is logged with its trace and leaves the service uninitialised.
    void initialize();

    // Registers the shortcut for `preset`, replacing the current one; without an action the stored
    // one stays in use. Does nothing until initialised.
    void registerScratchPad(const HotkeyPreset &preset, Action onKeyDown = {});
    void registerCreateTask(const HotkeyPreset &preset, Action onKeyDown = {});
    void registerHotkey(HotkeyTarget target, const HotkeyPreset &preset, Action onKeyDown = {});

    // Releases one shortcut; its action is kept for a later registration.
    void release(HotkeyTarget target);

    // Releases every shortcut and returns to the uninitialised state.
    void dispose();

    bool initialized() const { return m_initialized; }
    const std::optional<RegisteredHotkey> &scratchPadHotkey() const { return m_scratchPad.hotkey; }
    const std::optional<RegisteredHotkey> &createTaskHotkey() const { return m_createTask.hotkey; }
    HotkeyRegistrationStatus status() const { return m_status; }

Q_SIGNALS:
    void statusChanged(quellory::HotkeyRegistrationStatus status);

private:
    struct Slot {
        std::optional<RegisteredHotkey> hotkey;
        Action action;
    };

    Slot &slotFor(HotkeyTarget target);
    void releaseCurrent(HotkeyTarget target);
    void setRegistered(HotkeyTarget target, bool registered);
    void publishStatus(HotkeyRegistrationStatus status);
    void runAction(HotkeyTarget target);

    std::shared_ptr<GlobalHotkeyGrabber> m_grabber;
    bool m_initialized = false;
    Slot m_scratchPad;
    Slot m_createTask;
    HotkeyRegistrationStatus m_status;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace quellory
