/*
 * Switches the scratch pad between a panel floating in the main window and windows of its own.
 * Toggling, popping out and the sign-out overrides all go through secondaryWindows(), which makes
 * one ScratchPadWindows on first use and answers nothing without a bus and an endpoint. What
 * lend() hands out holds a QPointer to the host, and the pad windows' start data asks for the live
 * container at each call, so neither relies on the host or a session still being there.
 */
#include "app/host/scratch_pad_host.h"

#include "app/desktop/window/secondary_windows.h"
#include "app/scratch_pad_window.h"
#include "app/shell/shell_frame_model.h"
#include "core/api/api_providers.h"
#include "core/session/teardown/teardown_seams.h"
#include "core/session/wiring/session_overrides.h"
#include "core/store/entity_cache.h"
#include "core/sync/wiring/sync_overrides.h"
#include "features/preferences/theme_mode_preference.h"
#include "features/tasks/public/task_edit_ports.h"
#include "platform/async/detach.h"

#include <QPointer>
#include <QQuickWindow>

namespace quellory {

namespace {

// Keeps its own SecondaryWindows, so that closing at sign-out doesn't go through the host.
class ClosePopOutsAtSignOut final : public SignOutPopOuts {
public:
    explicit ClosePopOutsAtSignOut(SecondaryWindows windows) : m_windows(std::move(windows)) {}
    QCoro::Task<> closeAll() override { return m_windows.closeAll(); }

private:
    SecondaryWindows m_windows;
};

// The panel gives way to the window only once there is one.
QCoro::Task<> popOutInto(SecondaryWindows windows, QPointer<WindowScratchPadHost> host)
{
    // Both parameters are taken by value because the caller's locals are gone once this suspends.
    // The host is tested after the await, as it may be destroyed while the window opens; a failed
    // open leaves the panel as it was.
    if (co_await windows.openScratchPad() && host)
        host->show(false);
}

} // namespace

WindowScratchPadHost::WindowScratchPadHost(ScratchPadHostInputs inputs) : m_inputs(std::move(inputs)) {}

WindowScratchPadHost::~WindowScratchPadHost() = default;

void WindowScratchPadHost::show(bool shown)
{
    m_inputs.frame->setScratchPadRequested(shown);
}

// True means that a pad was hidden or an opening was started; the opening runs detached, so its
// outcome isn't reported here.
bool WindowScratchPadHost::toggleWindow()
{
    std::optional<SecondaryWindows> windows = secondaryWindows();
    if (!windows)
        return false;
    // m_windows is set here, since secondaryWindows() makes it before it answers with a value.
    for (ScratchPadWindow *pad : m_windows->openWindows()) {
        // A pad that is visible but not active isn't hidden; it falls through to openScratchPad()
        // below. A pad without a QQuickWindow is passed over.
        if (QQuickWindow *shown = pad->window(); shown && shown->isVisible() && shown->isActive()) {
            shown->hide();
            return true;
        }
    }
    detach(windows->openScratchPad(), QStringLiteral("SecondaryWindows.openScratchPad"));
    return true;
}

std::optional<SecondaryWindows> WindowScratchPadHost::secondaryWindows()
{
    if (!m_inputs.bus || !m_inputs.endpoint)
        return std::nullopt;
    // Made once and then reused, so the windows that popOut() opens belong to the same set that
    // sign-out closes.
    if (!m_windows) {
        SecondaryWindowStart start;
        start.serviceUrl = m_inputs.serviceUrl;
        start.mainWindowId = m_inputs.mainWindowId;
        // The start data outlives this call and may outlive the container, so its callbacks
        // capture the lookup and not a container. With none alive, the device id is empty, the
        // drafts sit on a null cache and the store is null.
        const auto live = m_inputs.liveProviders;
        start.mainDeviceId = [live] {
            ProviderContainer *providers = live();
            return providers ? providers->read(deviceIdProvider) : QString();
        };
        start.themeMode = m_inputs.themeMode;
        start.drafts = [live] {
            ProviderContainer *providers = live();
            return providers ? containerDraftStore(*providers)
                             : EditorDraftStore(entityCacheDraftRows(nullptr));
        };
        start.store = [live]() -> QPointer<EntityCache> {
            ProviderContainer *providers = live();
            return providers ? QPointer<EntityCache>(providers->read(syncEntityCacheProvider))
                             : QPointer<EntityCache>();
        };
        m_windows = std::make_shared<ScratchPadWindows>(*m_inputs.bus, *m_inputs.endpoint, std::move(start));
    }
    return SecondaryWindows(m_windows);
}

std::vector<Override> WindowScratchPadHost::overrides()
{
    std::optional<SecondaryWindows> windows = secondaryWindows();
    if (!windows)
        return {};
    // Asked at each sign-out: a pad popped out after the window's sign-out was set up counts too.
    WindowImageCachesList openedWindows = [pads = std::weak_ptr<ScratchPadWindows>(m_windows)] {
        // The set is held weakly, so this override doesn't keep it alive, and once it is gone the
        // list is empty. Pads without image caches are left out: three open pads, one of them
        // without, give two entries.
        std::vector<std::shared_ptr<WindowImageCaches>> caches;
        if (const auto open = pads.lock())
            for (const ScratchPadWindow *pad : open->openWindows())
                if (auto own = pad->imageCaches())
                    caches.push_back(std::move(own));
        return caches;
    };
    return {signOutPopOutsProvider.overrideWithValue(std::shared_ptr<SignOutPopOuts>(
                std::make_shared<ClosePopOutsAtSignOut>(std::move(*windows)))),
            openedWindowsImageCachesProvider.overrideWithValue(std::move(openedWindows))};
}

void WindowScratchPadHost::popOut()
{
    std::optional<SecondaryWindows> windows = secondaryWindows();
    if (!windows)
        return;
    detach(popOutInto(*windows, QPointer<WindowScratchPadHost>(this)),
           QStringLiteral("ScratchPadPanel.popOut"));
}

void WindowScratchPadHost::lend(WindowServices &services)
{
    const QPointer<WindowScratchPadHost> self(this);
    services.showScratchPanel = [self](bool shown) {
        if (self)
            self->show(shown);
    };
    services.scratchPanelFits = [self] { return self && self->m_inputs.frame->wide(); };
    // Without a bus this function isn't assigned at all, whereas the two above are set in every
    // window.
    if (m_inputs.bus)
        services.popOutScratchPad = [self] {
            if (self)
                self->popOut();
        };
}

} // namespace quellory
