// The scratch pad of the window: the floating panel of a wide window with its saved place and the
// pad's view model in it, its pop-out windows, and the hand-off from the narrow window's page.

#include "app/host/window_shell.h"
#include "app/host/window_theme_mode.h"
#include "app/window_context.h"
#include "app/window_context_p.h"

#include "app/desktop/hotkeys/quick_add_trigger.h"
#include "app/desktop/window/secondary_windows.h"
#include "app/scratch_pad_window.h"
#include "app/shell/scratch_pad_panel.h"
#include "app/shell/shell_frame_model.h"
#include "core/api/api_providers.h"
#include "core/session/teardown/teardown_seams.h"
#include "core/session/wiring/session_overrides.h"
#include "core/store/entity_cache.h"
#include "core/sync/service/sync_service.h"
#include "core/sync/service/sync_service_providers.h"
#include "core/sync/wiring/sync_overrides.h"
#include "features/notes/scratch_pad/window_scratch_pad.h"
#include "features/tasks/auxiliary/auxiliary_providers.h"
#include "features/tasks/daysections/calendar_day_providers.h"
#include "features/tasks/detail/task_edit_ports.h"
#include "platform/async/detach.h"
#include "platform/providers/held_subscription.h"
#include "platform/router/router.h"
#include "ui/surfaces/surfaces.h"

namespace quellory {

namespace {

// Sign-out closes the pad's windows with the session they took from this one.
class ClosePopOutsAtSignOut final : public SignOutPopOuts {
public:
    explicit ClosePopOutsAtSignOut(SecondaryWindows windows) : m_windows(std::move(windows)) {}
    QCoro::Task<> closeAll() override { return m_windows.closeAll(); }

private:
    // Comes from secondaryWindows(), whose handles share one ScratchPadWindows, so closing here
    // also reaches windows opened by popOutScratchPad().
    SecondaryWindows m_windows;
};

// Hides the floating panel of the window, while there is one.
std::function<void()> hidePanelOf(QPointer<WindowContext> window)
{
    // The callback holds a guarded pointer, so it may be kept longer than the window and then does
    // nothing.
    return [window] {
        if (window)
            window->shell()->shellFrame()->setScratchPadRequested(false);
    };
}

void addProjectRows(QList<ChoiceMenuItem> &items, const QString &id, const QString &name, int level)
{
    // The value carries the kind and the id, which chooseNoteDestination() takes apart again. The
    // label is indented four spaces a level: a project at level 1 gets 4, a sub-project at level 2
    // gets 8.
    items.push_back({QStringLiteral("project:") + id, QString(level * 4, u' ') + name, QString()});
}

// The places a note can go: the Inbox, then each area with its projects and their sub-projects.
QList<ChoiceMenuItem> noteDestinationItems(ProviderContainer &providers)
{
    QList<ChoiceMenuItem> items{{QStringLiteral("inbox"), QStringLiteral("Inbox"), QString()}};
    const auto &areas = providers.read(destinationAreasProvider);
    // While the areas have no value, still loading for example, the list offers just the Inbox
    // instead of holding up the sheet.
    if (!areas.hasValue())
        return items;
    for (const auto &area : areas.value()) {
        items.push_back({QStringLiteral("area:") + area->id, area->name, QString()});
        for (const auto &project : area->projects) {
            addProjectRows(items, project->id, project->name, 1);
            for (const auto &sub : project->subprojects)
                addProjectRows(items, sub->id, sub->name, 2);
        }
    }
    return items;
}

// The save-as-note sheet: the proposed title goes to the place chosen from the list.
QCoro::Task<std::optional<SaveAsNoteRequest>> chooseNoteDestination(QPointer<WindowContext> self,
                                                                    SaveAsNotePrefill prefill)
{
    if (!self || !self->surfaces())
        co_return std::nullopt;
    const QList<ChoiceMenuItem> items = noteDestinationItems(self->providers());
    // Nothing after this wait touches self, since the window can close while the menu is open; the
    // items and the prefill live in the coroutine's own frame.
    const std::optional<QString> chosen = co_await self->surfaces()->showChoiceMenu(
        std::nullopt, items, std::nullopt,
        QStringLiteral("Save \u201C") + prefill.title + QStringLiteral("\u201D to"));
    // No choice means the sheet was dismissed, and the caller gets no request at all, unlike the
    // Inbox, which gives a request without an area or project id.
    if (!chosen)
        co_return std::nullopt;
    SaveAsNoteRequest request{prefill.title};
    // The label is looked up by value, and trimmed() takes off the indent that addProjectRows()
    // put in front of nested names. The Inbox leaves destinationLabel unset.
    for (const ChoiceMenuItem &item : items)
        if (item.value == *chosen && *chosen != QLatin1String("inbox"))
            request.destinationLabel = item.label.trimmed();
    // The prefix decides which id is filled, and its length is what mid() skips: "area:42" gives
    // areaId "42", "project:42" gives projectId "42". Changing a prefix means changing the items
    // and these numbers together.
    if (chosen->startsWith(QLatin1String("area:")))
        request.areaId = chosen->mid(5);
    else if (chosen->startsWith(QLatin1String("project:")))
        request.projectId = chosen->mid(8);
    co_return request;
}

// The panel gives way to the window only once there is one.
QCoro::Task<> popOutInto(SecondaryWindows windows, std::function<void()> hidePanel)
{
    // Both parameters are taken by value because the caller detaches this coroutine and returns
    // while the window may still be opening.
    if (co_await windows.openScratchPad())
        hidePanel();
}

} // namespace

std::optional<SecondaryWindows> WindowContext::secondaryWindows()
{
    // Pop-out windows talk over the bus, so without a bus and an endpoint there are none, and
    // callers must handle the empty result.
    if (!d->m_bus || !d->m_busEndpoint)
        return std::nullopt;
    // Built on first use and then kept, so every handle returned below works on the same set of
    // windows.
    if (!d->m_scratchPadWindows) {
        SecondaryWindowStart start;
        start.serviceUrl = d->m_serviceUrl;
        start.mainWindowId = d->m_windowId;
        const QPointer<WindowContext> self(this);
        // This and the callbacks below look up the container each time they are called, so they
        // follow a replaced container and fall back to an empty answer when there is no live one.
        start.mainDeviceId = [self] {
            return self && self->d->m_providers && !self->d->m_providers->isDisposed()
                       ? self->d->m_providers->read(deviceIdProvider)
                       : QString();
        };
        start.themeMode = [self] { return self ? self->themeMode().mode() : ThemeMode::system; };
        // The fallback is still a usable store object, built over a null cache, because the
        // callback has to return a store by value.
        start.drafts = [self] {
            return self && self->d->m_providers && !self->d->m_providers->isDisposed()
                       ? containerDraftStore(*self->d->m_providers)
                       : EditorDraftStore(entityCacheDraftRows(nullptr));
        };
        start.store = [self]() -> QPointer<EntityCache> {
            return self && self->d->m_providers && !self->d->m_providers->isDisposed()
                       ? QPointer<EntityCache>(self->d->m_providers->read(syncEntityCacheProvider))
                       : QPointer<EntityCache>();
        };
        d->m_scratchPadWindows =
            std::make_shared<ScratchPadWindows>(*d->m_bus, *d->m_busEndpoint, std::move(start));
    }
    return SecondaryWindows(d->m_scratchPadWindows);
}

std::vector<Override> WindowContext::secondaryWindowOverrides()
{
    std::optional<SecondaryWindows> windows = secondaryWindows();
    // Without windows there is nothing to close at sign-out, so no override is added.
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
    // Made on first use, when m_providers must already be set. The window owns the place, so a
    // panel model created later gets the same object.
    if (!d->m_scratchPadPosition) {
        d->m_scratchPadPosition = std::make_unique<ScratchPadPosition>(
            d->m_providers->read(devicePreferencesProvider), d->m_scheduler);
        // The load is detached, so the caller may get the position before the saved place has been
        // read.
        detach(d->m_scratchPadPosition->load(), QStringLiteral("ScratchPadPosition.load"));
    }
    return *d->m_scratchPadPosition;
}

QObject *WindowContext::createScratchPadPanel(QObject *owner)
{
    return new ScratchPadPanelModel(scratchPadPosition(), hidePanelOf(this), owner);
}

QObject *WindowContext::createScratchPadModel(QObject *owner)
{
    const QPointer<WindowContext> self(this);
    ScratchPadSeams seams;
    seams.close = hidePanelOf(this);
    seams.chooseDestination = [self](SaveAsNotePrefill prefill) {
        return chooseNoteDestination(self, std::move(prefill));
    };
    // Without a bus the seam stays empty, as no pop-out window could be opened.
    if (d->m_bus)
        seams.popOut = [self] {
            if (self)
                self->popOutScratchPad();
        };
    return makeWindowScratchPad(*d->m_providers, ScratchPadHost::floating, std::move(seams), owner);
}

void WindowContext::handScratchPageToPanel()
{
    Router *current = router();
    // Only a wide window showing the scratch-pad page hands over; in a narrow one the page stays
    // where it is.
    if (!d->m_windowShell->shellFrame()->wide() || !current ||
        current->matchedLocation() != QLatin1String(kScratchPadRoute))
        return;
    // pop() fails when there is no page to go back to, for instance when the pad was the first
    // location; the today page then takes its place.
    if (!current->pop())
        current->go(QStringLiteral("/tasks/today"));
    d->m_windowShell->shellFrame()->setScratchPadRequested(true);
}

} // namespace quellory
