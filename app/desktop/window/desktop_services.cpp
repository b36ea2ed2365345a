/*
 * Starts the main window's desktop side in two phases. start() runs its steps straight through:
 * window setup, listener, quick capture. It also queues runReadySteps, which restores the bounds,
 * intercepts closing and then shows or hides the window. Steps run through guarded, so one failure
 * does not stop the next. The remaining functions convert between presets and their display texts
 * and wrap the services as callables for the boot.
 */
#include "app/desktop/window/desktop_services.h"

#include "app/desktop/hotkeys/quick_capture_service.h"
#include "app/desktop/window/desktop_log.h"
#include "platform/async/detach.h"

namespace quellory {

namespace {

// Runs one start step; its failure is logged and the start goes on.
template <typename Step> void guarded(const QString &name, Step &&step)
{
    try {
        step();
    } catch (...) {
        logDesktop(name + QStringLiteral(" failed: ") + currentErrorText());
    }
}

QString flagText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

// Holds a plain reference, so the service must outlive the returned function.
QuickCaptureStart quickCaptureStarter(QuickCaptureService &service)
{
    return [&service](const HotkeyPreset &createTask, bool trayEnabled, const HotkeyPreset &scratchPad) {
        service.initialize(createTask, trayEnabled, scratchPad);
    };
}

// m_deps is filled first and the other members are built from it, not from the moved-from
// parameter, so it must stay declared before them. The window, displays and scheduler pointers are
// dereferenced here and must not be null.
DesktopServices::DesktopServices(DesktopServicesDeps deps)
    : m_deps(std::move(deps)),
      m_bounds(m_deps.preferences, *m_deps.window, *m_deps.displays, m_deps.options),
      m_closeHandler(*m_deps.window, m_deps.hasTrayHost, m_deps.quitApp),
      m_listener(*m_deps.window, m_bounds, m_closeHandler, *m_deps.scheduler)
{
}

DesktopServices::~DesktopServices() = default;

QCoro::Task<> DesktopServices::start(HotkeyPreset createTaskPreset, HotkeyPreset scratchPadPreset, bool startHidden,
                                     bool trayEnabled)
{
    logDesktop(QStringLiteral("start (hidden=%1, tray=%2)").arg(flagText(startHidden), flagText(trayEnabled)));
    MainWindowManager &window = *m_deps.window;
    guarded(QStringLiteral("window manager start"), [&] { window.ensureInitialized(); });
    guarded(QStringLiteral("main window options"), [&] {
        window.applyOptions(m_deps.options);
        // Queued instead of called, because the ready steps ask whether a tray icon exists and
        // quick capture, which creates it, starts further down. The token is checked first since
        // the services may be gone when the task runs.
        m_deps.scheduler->microtask([this, startHidden, alive = m_alive.token()] {
            if (alive)
                detach(runReadySteps(startHidden), QStringLiteral("DesktopProviders"));
        });
    });
    guarded(QStringLiteral("main window listener"), [&] { m_listener.attach(trayEnabled); });
    guarded(QStringLiteral("quick capture start"), [&] {
        if (m_deps.startQuickCapture)
            m_deps.startQuickCapture(createTaskPreset, trayEnabled, scratchPadPreset);
    });
    co_return;
}

QCoro::Task<> DesktopServices::start(DesktopStart start)
{
    // The parameter named start hides the member function, hence this->.
    return this->start(hotkeyPresetFromText(HotkeyTarget::createTask, start.createTaskHotkey),
                       hotkeyPresetFromText(HotkeyTarget::scratchPad, start.scratchPadHotkey), start.startHidden,
                       start.trayEnabled);
}

QCoro::Task<> DesktopServices::runReadySteps(bool startHidden)
{
    const AliveToken alive = m_alive.token();
    MainWindowManager &window = *m_deps.window;
    guarded(QStringLiteral("main window buttons"), [&] { window.setWindowButtons(true, true, true); });
    co_await m_bounds.restore();
    // The services may have been destroyed during the await, so no member may be touched before
    // this check.
    if (!alive)
        co_return;
    guarded(QStringLiteral("prevent close"), [&] { window.setPreventClose(true); });
    // Quick capture has started by now: a start at login stays hidden only when its tray icon
    // really shows, or nothing would lead to the window.
    const bool trayShown = m_deps.hasTrayHost && m_deps.hasTrayHost();
    // A hidden start with a tray icon hides the window; a hidden start without one shows it, as
    // does a normal start. The bounds are already restored, so the window appears in its final
    // place.
    guarded(QStringLiteral("main window show"), [&] {
        if (startHidden && trayShown)
            window.hide();
        else
            window.showAndFocus();
    });
}

std::vector<QString> hotkeyPresetTexts(HotkeyTarget target)
{
    std::vector<QString> texts;
    for (const HotkeyPreset &preset : hotkeyPresetsFor(target))
        texts.push_back(hotkeyDisplayText(preset));
    return texts;
}

// Matching is by exact display text, so a saved text that no longer names a preset falls back to
// the first one. The preset list must not be empty.
HotkeyPreset hotkeyPresetFromText(HotkeyTarget target, const QString &text)
{
    const std::vector<HotkeyPreset> &presets = hotkeyPresetsFor(target);
    for (const HotkeyPreset &preset : presets) {
        if (hotkeyDisplayText(preset) == text)
            return preset;
    }
    return presets.front();
}

std::function<QCoro::Task<>(DesktopStart)> desktopServicesStep(DesktopServices &services)
{
    return [&services](DesktopStart start) { return services.start(std::move(start)); };
}

} // namespace quellory
