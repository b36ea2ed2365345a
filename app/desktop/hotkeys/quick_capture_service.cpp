/*
 * Registers two global hotkeys and a tray icon and routes their events to the callbacks in
 * m_actions. initialize() empties those slots, so setActions() has to come after it. The handlers
 * look a slot up when they run, which lets callbacks installed later take effect without
 * registering again. setActions() also releases a shortcut whose slot is empty and brings it back
 * when the slot is filled. The handlers share m_alive, which turns them into no-ops once the
 * service is gone.
 */
#include "app/desktop/hotkeys/quick_capture_service.h"

#include "platform/log/stack_trace.h"
#include "platform/log/log.h"

namespace quellory {

namespace {

QString tagged(const char *text)
{
    return QString::fromLatin1("[QuickCaptureService] ") + QString::fromLatin1(text);
}

// Runs `body` on the service only while it lives.
template <typename F> std::function<void()> guarded(const std::shared_ptr<bool> &alive, F body)
{
    // Holds only a weak reference, so a handler kept by the hotkey service or the tray does not
    // extend the flag's life. The value is tested as well because a handler still running may hold
    // the flag after the destructor has cleared it.
    return [weak = std::weak_ptr<bool>(alive), body] {
        if (auto flag = weak.lock(); flag && *flag)
            body();
    };
}

} // namespace

QuickCaptureService::QuickCaptureService(std::shared_ptr<HotkeyService> hotkeys,
                                         std::shared_ptr<QuickCaptureTray> tray,
                                         std::shared_ptr<MainWindowControl> mainWindow)
    : m_hotkeys(std::move(hotkeys)), m_tray(std::move(tray)), m_mainWindow(std::move(mainWindow))
{
}

QuickCaptureService::~QuickCaptureService()
{
    *m_alive = false;
}

void QuickCaptureService::initialize(const HotkeyPreset &createTaskPreset, bool trayEnabled,
                                     const HotkeyPreset &scratchPadPreset)
{
    if (m_initialized)
        return;
    m_actions = {};
    // Kept so that followSlot() can register the shortcut again after releasing it.
    m_scratchPadPreset = scratchPadPreset;
    m_createTaskPreset = createTaskPreset;
    m_scratchPadHeldBack = m_createTaskHeldBack = false;
    try {
        m_hotkeys->initialize();
        m_hotkeys->registerScratchPad(scratchPadPreset, guarded(m_alive, [this] { scratchPadKeyDown(); }));
        m_hotkeys->registerCreateTask(createTaskPreset, guarded(m_alive, [this] { createTaskKeyDown(); }));
        if (trayEnabled && m_tray)
            m_tray->initialize(trayHandlers());
        // Set last: a throw from any step above leaves it false, so the next call runs the whole
        // sequence again.
        m_initialized = true;
    } catch (...) {
        logLine(tagged("initialize failed: ") + exceptionMessage(std::current_exception()) +
                QLatin1Char('\n') + currentStackTrace());
    }
}

void QuickCaptureService::setActions(QuickCaptureActions actions)
{
    m_actions = std::move(actions);
    applyAvailability();
}

// The tray is updated even before initialisation, while the hotkeys are touched only after it. A
// tray failure is logged and does not stop the hotkeys from following their slots.
void QuickCaptureService::applyAvailability()
{
    if (m_tray) {
        try {
            m_tray->setItemsAvailable(bool(m_actions.onQuickAddTask), bool(m_actions.onScratchPad));
        } catch (...) {
            logLine(tagged("setItemsAvailable failed: ") + exceptionMessage(std::current_exception()));
        }
    }
    if (!m_initialized)
        return;
    followSlot(HotkeyTarget::scratchPad, bool(m_actions.onScratchPad));
    followSlot(HotkeyTarget::createTask, bool(m_actions.onCreateTaskHotkey));
}

// Moves one shortcut between registered and held back. With an empty slot and a held key, the key
// is released and heldBack becomes true; when the slot is filled later, the stored preset is
// registered and heldBack returns to false. A key that is not held and was not released here is
// left alone, so repeated calls with the same slots change nothing.
void QuickCaptureService::followSlot(HotkeyTarget target, bool filled)
{
    const bool scratchPad = target == HotkeyTarget::scratchPad;
    bool &heldBack = scratchPad ? m_scratchPadHeldBack : m_createTaskHeldBack;
    const std::optional<HotkeyPreset> &preset = scratchPad ? m_scratchPadPreset : m_createTaskPreset;
    const bool held = (scratchPad ? m_hotkeys->scratchPadHotkey() : m_hotkeys->createTaskHotkey()).has_value();
    if (!filled && held) {
        m_hotkeys->release(target);
        heldBack = true;
    } else if (filled && heldBack && preset) {
        heldBack = false;
        m_hotkeys->registerHotkey(target, *preset);
    }
}

void QuickCaptureService::setTrayEnabled(bool enabled)
{
    if (!m_tray)
        return;
    try {
        if (enabled) {
            m_tray->initialize(trayHandlers());
            // Callbacks may have been installed while the tray was off, so a tray created now is
            // given the current state of the slots.
            m_tray->setItemsAvailable(bool(m_actions.onQuickAddTask), bool(m_actions.onScratchPad));
        } else
            m_tray->dispose();
    } catch (...) {
        logLine(tagged("setTrayEnabled failed: ") + exceptionMessage(std::current_exception()));
    }
}

void QuickCaptureService::setScratchPadPreset(const HotkeyPreset &preset)
{
    setPreset(HotkeyTarget::scratchPad, preset);
}

void QuickCaptureService::setCreateTaskPreset(const HotkeyPreset &preset)
{
    setPreset(HotkeyTarget::createTask, preset);
}

void QuickCaptureService::setPreset(HotkeyTarget target, const HotkeyPreset &preset)
{
    if (m_initialized)
        m_hotkeys->registerHotkey(target, preset);
}

void QuickCaptureService::showMainWindow()
{
    try {
        if (m_mainWindow)
            m_mainWindow->showAndFocus();
    } catch (...) {
        logLine(tagged("showMainWindow failed: ") + exceptionMessage(std::current_exception()));
    }
}

void QuickCaptureService::dispose()
{
    try {
        m_hotkeys->dispose();
        if (m_tray)
            m_tray->dispose();
    } catch (...) {
        logLine(tagged("dispose failed: ") + exceptionMessage(std::current_exception()));
    }
    // Outside the try block, so the service ends uninitialised with empty slots even after a
    // failure, and initialize() can run again.
    m_initialized = false;
    m_actions = {};
}

QuickCaptureTrayHandlers QuickCaptureService::trayHandlers()
{
    QuickCaptureTrayHandlers handlers;
    handlers.quickAddTask = guarded(m_alive, [this] {
        showMainWindow();
        runSlot(&QuickCaptureActions::onQuickAddTask);
    });
    handlers.quit = guarded(m_alive, [this] { runSlot(&QuickCaptureActions::onQuit); });
    // Unlike quick add and show, this does not bring the main window forward: the action behind
    // the slot decides that.
    handlers.scratchPad = guarded(m_alive, [this] { runSlot(&QuickCaptureActions::onScratchPad); });
    handlers.showApp = guarded(m_alive, [this] {
        showMainWindow();
        runSlot(&QuickCaptureActions::onShowApp);
    });
    return handlers;
}

// The window comes forward even when the slot is empty, since runSlot() then does nothing.
void QuickCaptureService::createTaskKeyDown()
{
    showMainWindow();
    runSlot(&QuickCaptureActions::onCreateTaskHotkey);
}

void QuickCaptureService::scratchPadKeyDown()
{
    // The toggle decides itself whether the window comes forward.
    runSlot(&QuickCaptureActions::onScratchPad);
}

void QuickCaptureService::runSlot(std::function<void()> QuickCaptureActions::*slot)
{
    // A copy: the action may dispose the service and empty its slots.
    const std::function<void()> action = m_actions.*slot;
    if (action)
        action();
}

} // namespace quellory
