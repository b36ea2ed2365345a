/*
 * Builds the models behind the floating scratch pad, asks where a pad's text should be saved, and
 * moves the narrow scratch page over to the panel. Both ways of asking create a SaveNoteForm,
 * start a detached read of the areas to fill its list, wait until the form is answered and return
 * a copy of its result. The waits can outlast the window, the pad or the form, so these are held
 * through QPointer or fetched again through `live` after a suspension.
 */
#include "features/notes/scratch_pad/floating_scratch_pad.h"

#include "features/notes/scratch_pad/save_note_form.h"
#include "features/notes/scratch_pad/scratch_pad_panel.h"
#include "features/notes/scratch_pad/window_scratch_pad.h"
#include "core/items/lookups/item_lookups.h"
#include "features/tasks/public/calendar_day_providers.h"
#include "platform/async/detach.h"
#include "platform/router/router.h"
#include "ui/surfaces/form_dialog.h"
#include "ui/surfaces/surfaces.h"

#include <QCoro/QCoroSignal>
#include <QPointer>

namespace quellory {

namespace {

// The narrow window's scratch page (see the notes module's routes).
constexpr auto scratchPageRoute = "/scratch";

// Lets the floating panel go, in a window that has one.
std::function<void()> panelHider(const WindowServices &window)
{
    // Captures a copy of the callback instead of the window reference, so the returned function
    // stays valid after the WindowServices object is gone. With no callback set it does nothing.
    return [show = window.showScratchPanel] {
        if (show)
            show(false);
    };
}

// Fills the dialog's "Save to" list once the areas are read.
QCoro::Task<> loadDestinations(std::function<ProviderContainer *()> live, QPointer<SaveNoteForm> form)
{
    ProviderContainer *providers = live ? live() : nullptr;
    if (!providers)
        co_return;
    if (!providers->read(destinationAreasProvider).hasValue()) {
        try {
            // Only the wait matters here, as the value is read again below. After a failure
            // noteDestinationOptions finds no value and returns an empty list, and setDestinations
            // still ends the form's loading state.
            co_await providers->readFuture(destinationAreasProvider);
        } catch (...) {
            // Without the areas the Inbox is the only place.
        }
        // The container may have gone during the wait, so the pointer from before it must not be
        // used again.
        providers = live();
    }
    // The user may have answered and closed the form while the areas were being read.
    if (form && providers)
        form->setDestinations(noteDestinationOptions(*providers));
}

// The "Save note" dialog: the proposed title, editable, and the place chosen from the list.
QCoro::Task<std::optional<SaveAsNoteRequest>> chooseNoteDestination(std::function<ProviderContainer *()> live,
                                                                    QPointer<Surfaces> surfaces,
                                                                    SaveAsNotePrefill prefill)
{
    if (!live || !live() || !surfaces)
        co_return std::nullopt;
    const QPointer<SaveNoteForm> form = new SaveNoteForm(prefill.title, surfaces);
    // Detached, so the dialog opens without waiting for the areas and offers the Inbox meanwhile.
    // A QCoro task runs at once up to its first suspension, so areas that are already loaded are
    // in the list before the dialog shows.
    detach(loadDestinations(live, form), QStringLiteral("SaveNoteDialog"));
    co_await runFormDialog(surfaces, QStringLiteral("SaveNoteDialog"), form, true);
    // A form destroyed during the wait counts as cancelled: both give no request.
    std::optional<SaveAsNoteRequest> answer = form ? form->result() : std::nullopt;
    co_return answer;
}

} // namespace

NoteDestinationChooser noteDestinationChooser(const WindowServices &window)
{
    return [live = window.liveProviders, surfaces = window.surfaces](SaveAsNotePrefill prefill) {
        return chooseNoteDestination(live, surfaces, std::move(prefill));
    };
}

QCoro::Task<std::optional<SaveAsNoteRequest>> chooseNoteDestinationInPad(std::function<ProviderContainer *()> live,
                                                                         QPointer<ScratchPadModel> pad,
                                                                         SaveAsNotePrefill prefill)
{
    if (!pad || !live || !live())
        co_return std::nullopt;
    const QPointer<SaveNoteForm> form = new SaveNoteForm(prefill.title, pad);
    detach(loadDestinations(live, form), QStringLiteral("SaveNoteDialog"));
    pad->showSaveNoteForm(form);
    // The form emits `finished` a single time, so nothing may suspend between showing it and this
    // wait, or the answer could be missed.
    co_await qCoro(form.data(), &SaveNoteForm::finished);
    // Copied out first, because the result belongs to the form, which is let go below.
    std::optional<SaveAsNoteRequest> answer = form ? form->result() : std::nullopt;
    // The pad drops its pointer before the form is deleted, so the view is not left bound to a
    // dying object. deleteLater leaves the deletion to the event loop, as the form's own signal
    // may have led here.
    if (pad)
        pad->showSaveNoteForm(nullptr);
    if (form)
        form->deleteLater();
    co_return answer;
}

// The load is detached, so the first reader may get the position before the stored place has
// arrived. KeepAlive keeps the one position in its container when nothing is watching it.
const Provider<std::shared_ptr<ScratchPadPosition>> scratchPadPositionProvider(
    QStringLiteral("scratchPadPositionProvider"),
    [](Ref &ref) {
        auto position =
            std::make_shared<ScratchPadPosition>(ref.read(devicePreferencesProvider), ref.scheduler());
        detach(position->load(), QStringLiteral("ScratchPadPosition.load"));
        return position;
    },
    KeepAlive::yes);

QObject *makeScratchPadPanelModel(const PanelRequest &request)
{
    return new ScratchPadPanelModel(*request.window.providers->read(scratchPadPositionProvider),
                                    panelHider(request.window), request.owner);
}

QObject *makeFloatingScratchPadModel(const PanelRequest &request)
{
    ScratchPadSeams seams;
    seams.close = panelHider(request.window);
    seams.chooseDestination = noteDestinationChooser(request.window);
    seams.popOut = request.window.popOutScratchPad;
    seams.openItem = request.window.navigator.itemOpener();
    seams.showMenu = scratchPadMenus(request.window.surfaces, request.window.theme);
    seams.showBlockMenu = windowBlockMenu(request.window.surfaces);
    return makeWindowScratchPad(*request.window.providers, ScratchPadHost::floating, std::move(seams),
                                request.owner);
}

void handScratchPageToPanel(const WindowServices &window)
{
    // Acts only when the panel fits and the router is on "/scratch"; on "/notes", say, nothing
    // changes. The page leaves before the panel is asked for, so the pad is not shown in both
    // places.
    Router *current = window.navigator.router();
    if (!window.scratchPanelFits || !window.scratchPanelFits() || !current ||
        current->matchedLocation() != QLatin1String(scratchPageRoute))
        return;
    // pop returns false when no page lies beneath, as when the window started on the scratch page.
    if (!current->pop())
        current->go(QStringLiteral("/tasks/today"));
    if (window.showScratchPanel)
        window.showScratchPanel(true);
}

} // namespace quellory
