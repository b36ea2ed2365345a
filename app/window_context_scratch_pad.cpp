// The scratch pad of the window: the floating panel of a wide window with its saved place, the
// scratch page of a narrow one, and the pad's view model in each.

#include "app/window_context.h"

#include "app/desktop/hotkeys/quick_add_trigger.h"
#include "app/desktop/window/secondary_windows.h"
#include "app/scratch_pad_window.h"
#include "app/shell/scratch_pad_panel.h"
#include "app/shell/shell_frame_model.h"
#include "core/api/api_providers.h"
#include "core/session/teardown/teardown_seams.h"
#include "core/session/wiring/session_overrides.h"
#include "features/notes/scratch_pad_model.h"
#include "features/tasks/daysections/calendar_day_providers.h"
#include "features/tasks/detail/task_edit_ports.h"
#include "platform/async/detach.h"
#include "platform/providers/held_subscription.h"
#include "platform/router/router.h"

namespace quellory {

namespace {

// Sign-out closes the pad's windows with the session they took from this one.
class ClosePopOutsAtSignOut final : public SignOutPopOuts {
public:
    explicit ClosePopOutsAtSignOut(SecondaryWindows windows) : m_windows(std::move(windows)) {}
    QCoro::Task<> closeAll() override { return m_windows.closeAll(); }

private:
    SecondaryWindows m_windows;
};

// Hides the floating panel of the window, while there is one.
std::function<void()> hidePanelOf(QPointer<WindowContext> window)
{
    return [window] {
        if (window)
            window->shellFrame()->setScratchPadRequested(false);
    };
}

// The panel gives way to the window only once there is one.
QCoro::Task<> popOutInto(SecondaryWindows windows, std::function<void()> hidePanel)
{
    if (co_await windows.openScratchPad())
        hidePanel();
}

} // namespace

std::optional<SecondaryWindows> WindowContext::secondaryWindows()
{
    if (!m_bus || !m_busEndpoint)
        return std::nullopt;
    if (!m_scratchPadWindows) {
        SecondaryWindowStart start;
        start.serviceUrl = m_serviceUrl;
        start.mainWindowId = m_windowId;
        const QPointer<WindowContext> self(this);
        start.mainDeviceId = [self] {
            return self && self->m_providers && !self->m_providers->isDisposed()
                       ? self->m_providers->read(deviceIdProvider)
                       : QString();
        };
        start.themeMode = [self] { return self ? self->themeMode() : ThemeMode::system; };
        m_scratchPadWindows = std::make_shared<ScratchPadWindows>(*m_bus, *m_busEndpoint, std::move(start));
    }
    return SecondaryWindows(m_scratchPadWindows);
}

std::vector<Override> WindowContext::secondaryWindowOverrides()
{
    std::optional<SecondaryWindows> windows = secondaryWindows();
    if (!windows)
        return {};
    return {signOutPopOutsProvider.overrideWithValue(
        std::shared_ptr<SignOutPopOuts>(std::make_shared<ClosePopOutsAtSignOut>(std::move(*windows))))};
}

void WindowContext::popOutScratchPad()
{
    std::optional<SecondaryWindows> windows = secondaryWindows();
    if (!windows)
        return;
    detach(popOutInto(*windows, hidePanelOf(this)), QStringLiteral("ScratchPadPanel.popOut"));
}

ScratchPadPosition &WindowContext::scratchPadPosition()
{
    if (!m_scratchPadPosition) {
        m_scratchPadPosition =
            std::make_unique<ScratchPadPosition>(m_providers->read(devicePreferencesProvider), m_scheduler);
        detach(m_scratchPadPosition->load(), QStringLiteral("ScratchPadPosition.load"));
    }
    return *m_scratchPadPosition;
}

QObject *WindowContext::createScratchPadPanel(QObject *owner)
{
    return new ScratchPadPanelModel(scratchPadPosition(), hidePanelOf(this), owner);
}

QObject *WindowContext::createScratchPadModel(QObject *owner, const QString &mode)
{
    const QPointer<WindowContext> self(this);
    ScratchPadSeams seams;
    const bool page = mode == QLatin1String("page");
    if (page) {
        seams.close = [self] {
            if (Router *current = self ? self->router() : nullptr; current && !current->pop())
                current->go(QStringLiteral("/tasks/today"));
        };
    } else {
        seams.close = hidePanelOf(this);
        if (m_bus)
            seams.popOut = [self] {
                if (self)
                    self->popOutScratchPad();
            };
    }
    auto *pad = new ScratchPadModel(*m_providers, page ? ScratchPadHost::page : ScratchPadHost::floating,
                                    std::move(seams), containerDraftStore(*m_providers), owner);
    // The hotkey and the tray bring the pad up and ask for its focus.
    pad->hold(holdSubscription(m_providers->listen(
        scratchPadFocusRequestProvider, [pad](const auto &, const int &) { pad->requestFocus(); })));
    return pad;
}

void WindowContext::handScratchPageToPanel()
{
    Router *current = router();
    if (!m_shellFrame->wide() || !current || current->matchedLocation() != QLatin1String(kScratchPadRoute))
        return;
    if (!current->pop())
        current->go(QStringLiteral("/tasks/today"));
    m_shellFrame->setScratchPadRequested(true);
}

} // namespace quellory
