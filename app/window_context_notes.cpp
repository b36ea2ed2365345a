// A new note of the window, filed in the project or area page shown.

#include "app/window_context.h"
#include "app/window_context_p.h"

#include "app/desktop/hotkeys/quick_add_trigger.h"
#include "app/navigation/item_opener.h"
#include "app/palette/quick_find_actions.h"

#include "core/store/collections/collection_providers.h"
#include "features/notes/data/note_repository.h"
#include "features/notes/page/note_page_model.h"
#include "features/organisation/areas/destination_lookups.h"
#include "platform/async/detach.h"
#include "platform/router/router.h"
#include "ui/toast/failure_toast.h"
#include "ui/toast/toast_controller.h"

#include <QPointer>

namespace quellory {

namespace {

// The new note's identifier; none when the service gave none back.
QCoro::Task<std::optional<QString>> createEmptyNote(std::shared_ptr<NoteRepository> repository, QString title,
                                                    std::optional<QString> areaId,
                                                    std::optional<QString> projectId)
{
    // The arguments arrive by value because the coroutine can outlive the call that started it;
    // references could dangle once it suspends below.
    CreateNoteRequest request;
    request.title = std::move(title);
    request.areaId = std::move(areaId);
    request.projectId = std::move(projectId);
    const Note created = co_await repository->createNote(std::move(request));
    co_return created.id.isEmpty() ? std::nullopt : std::optional<QString>(created.id);
}

} // namespace

// Builds the opener on the first call, keeps it for later ones, and starts it without waiting for
// the note. Without a live container it does nothing.
void WindowContext::openNewNote(std::optional<QString> areaId, std::optional<QString> projectId)
{
    if (!d->m_providers || d->m_providers->isDisposed())
        return;
    // One opener serves every later call, possibly across several containers, so its callbacks
    // must look the container up and never capture it.
    if (!d->m_newNoteOpener) {
        // Each step reads the window's container when it runs: a sign-out may replace it meanwhile.
        const QPointer<WindowContext> self(this);
        // Null in three cases: the window is destroyed, it has no container, or the container is
        // disposed. Each callback below handles that null in its own way.
        const auto providers = [self]() -> ProviderContainer * {
            return self && self->d->m_providers && !self->d->m_providers->isDisposed()
                       ? self->d->m_providers.get()
                       : nullptr;
        };
        NewNoteSeams seams;
        // Without a container there is nothing to check the id against, so it is dropped and the
        // note gets no project from here. The area lookup below works the same way.
        seams.validProjectIdOrNull = [providers](const std::optional<QString> &projectId) {
            ProviderContainer *container = providers();
            return container ? validProjectIdOrNull(*container, projectId) : std::nullopt;
        };
        seams.validAreaIdOrNull = [providers](const std::optional<QString> &areaId) {
            ProviderContainer *container = providers();
            return container ? validAreaIdOrNull(*container, areaId) : std::nullopt;
        };
        seams.createNote = [providers](QString title, std::optional<QString> areaId,
                                       std::optional<QString> projectId) {
            ProviderContainer *container = providers();
            // This lambda is not a coroutine, so the exception leaves the call itself, before
            // there is a task to await.
            if (!container)
                throw std::runtime_error("the window's session has ended");
            return createEmptyNote(container->read(noteRepositoryProvider), std::move(title),
                                   std::move(areaId), std::move(projectId));
        };
        seams.showFailureToast = [providers](std::exception_ptr error, std::function<void()> retry) {
            // Once the session has ended there is no toast controller to reach, so the error and
            // its retry are dropped silently.
            if (ProviderContainer *container = providers())
                showFailureToast(container->notifier(toastControllerProvider), error,
                                 ToastCallback(std::move(retry)));
        };
        seams.registerOpenNote = [providers](const QString &noteId) {
            // The updater works on its own copy of the set and returns it; an id already present
            // leaves the set as it was. It captures noteId by reference, so it must run before
            // this callback returns.
            if (ProviderContainer *container = providers())
                container->notifier(freshNoteIdsProvider).update([&noteId](QSet<QString> ids) {
                    ids.insert(noteId);
                    return ids;
                });
        };
        seams.openNoteFromLink = [providers](const QString &noteId) {
            if (ProviderContainer *container = providers())
                openNoteFromLink(*container, noteId);
        };
        d->m_newNoteOpener = std::make_shared<NewNoteOpener>(std::move(seams));
    }
    detach(d->m_newNoteOpener->open(std::move(areaId), std::move(projectId)),
           QStringLiteral("WindowContext.openNewNote"));
}

// Derives the area and project from the location shown and passes on just those two of the quick
// add defaults.
void WindowContext::openNewNoteHere()
{
    if (!d->m_providers || d->m_providers->isDisposed())
        return;
    Router *current = router();
    // Without a router the lookup gets an empty location instead of being skipped.
    const QuickAddDefaults defaults = quickAddDefaultsForRoute(current ? current->location() : QString());
    openNewNote(defaults.areaId, defaults.projectId);
}

} // namespace quellory
