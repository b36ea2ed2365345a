#include "features/notes/versions/version_history_surface.h"

#include "core/store/collections/collection_providers.h"
#include "features/notes/public/note_repository.h"
#include "features/notes/public/note_row_menu.h"
#include "features/notes/page/open_note_editors.h"
#include "features/notes/versions/note_version_restore.h"
#include "features/notes/versions/version_history_models.h"
#include "ui/actions/task_action_seams.h"
#include "features/tasks/public/task_mutations.h"
#include "platform/async/detach.h"
#include "platform/ui/overlay_stack.h"
#include "ui/surfaces/confirm_dialogs.h"
#include "ui/surfaces/surfaces.h"
#include "ui/toast/failure_toast.h"
#include "ui/toast/toast_controller.h"

namespace quellory {

namespace {

struct Window {
    QPointer<Surfaces> surfaces;
    std::function<ProviderContainer *()> live;
    Scheduler *scheduler = nullptr;

    ProviderContainer *container() const { return live ? live() : nullptr; }
};

// The restored (or, after a conflict, re-read) note reaches the notes list and every open editor of
// it, the side panel's daily note among them.
void publishNote(ProviderContainer *container, const Note &note, bool inList)
{
    if (!container || container->isDisposed())
        return;
    if (inList)
        replaceListedNote(*container, note);
    container->read(openNoteEditorsProvider)->offerSaved(note, nullptr);
}

NoteVersionRestoreSteps noteRestoreSteps(ProviderContainer *container)
{
    NoteVersionRestoreSteps steps;
    steps.repository = container->read(noteRepositoryProvider);
    steps.findLoadedNote = [container](const QString &noteId) { return listedNote(*container, noteId); };
    steps.publish = [container](const Note &note, bool inList) { publishNote(container, note, inList); };
    return steps;
}

QCoro::Task<Task> restoreTaskVersionIn(ProviderContainer *container, QString taskId, qint64 version,
                                       std::optional<qint64> expected)
{
    Task restored =
        co_await container->notifier(taskMutationsProvider).restoreVersion(taskId, version, expected);
    co_return restored;
}

SurfaceContent contentWith(const char *component, QObject *model)
{
    return {QString::fromLatin1(component),
            QVariantMap{{QStringLiteral("model"), QVariant::fromValue(model)}}};
}

// Shows the preview over the panel; ends when it closes, true when it restored the version.
QCoro::Task<bool> openVersionPreview(Window window, VersionEntityType kind, QString id, EntityVersion version)
{
    ProviderContainer *container = window.container();
    if (!window.surfaces || !window.surfaces->stack() || !container || !window.scheduler)
        co_return false;
    QPointer<OverlayStack> stack = window.surfaces->stack();
    auto restored = std::make_shared<bool>(false);
    auto overlayId = std::make_shared<int>(0);
    VersionPreviewModel::Seams seams;
    seams.confirmRestore = [surfaces = window.surfaces] { return confirmVersionRestore(surfaces); };
    seams.restoreNote = [container](QString noteId, QString versionId, std::optional<qint64> expected) {
        return restoreNoteVersion(noteRestoreSteps(container), std::move(noteId), std::move(versionId),
                                  expected);
    };
    seams.restoreTask = [container](QString taskId, qint64 version, std::optional<qint64> expected) {
        return restoreTaskVersionIn(container, std::move(taskId), version, expected);
    };
    seams.close = [stack, overlayId, restored](bool result) {
        *restored = result;
        if (stack)
            stack->close(*overlayId);
    };
    seams.showToast = [container](const QString &message) {
        if (!container->isDisposed())
            showToast(container->notifier(toastControllerProvider), message);
    };
    seams.showFailure = [container](std::exception_ptr failure, std::function<void()> retry) {
        if (container->isDisposed())
            return;
        std::optional<ToastCallback> again;
        if (retry)
            again = ToastCallback(std::move(retry));
        showFailureToast(container->notifier(toastControllerProvider), failure, std::move(again));
    };
    QPointer<VersionPreviewModel> model =
        new VersionPreviewModel(*container, *window.scheduler, kind, std::move(id), std::move(version),
                                std::move(seams), window.surfaces);
    SharedFuture<OverlayResult> closing =
        window.surfaces->showSurface(contentWith(kVersionPreviewComponent, model), SurfaceIntent::read);
    // The push is synchronous: the new overlay is the topmost one now.
    *overlayId = stack->topId();
    co_await closing.task();
    if (model)
        deleteAfterExit(stack, *overlayId, model.data());
    co_return *restored;
}

} // namespace

QCoro::Task<bool> confirmVersionRestore(QPointer<Surfaces> surfaces)
{
    if (!surfaces)
        co_return false;
    AlertDialogContent content = confirmDialogContent(
        QStringLiteral("Restore"),
        QStringLiteral(
            "This will revert to this version. Your current content will be saved as a snapshot first."),
        QStringLiteral("Restore version?"), false);
    const OverlayResult result = co_await surfaces->showAppDialog(content.toSurfaceContent()).task();
    co_return isConfirmed(result);
}

QCoro::Task<bool> showVersionHistory(QPointer<Surfaces> surfaces, std::function<ProviderContainer *()> live,
                                     Scheduler *scheduler, VersionEntityType kind, QString id)
{
    ProviderContainer *container = live ? live() : nullptr;
    if (!surfaces || !surfaces->stack() || !container)
        co_return false;
    QPointer<OverlayStack> stack = surfaces->stack();
    auto restored = std::make_shared<bool>(false);
    auto overlayId = std::make_shared<int>(0);
    const Window window{surfaces, live, scheduler};
    VersionHistoryPanelModel::Seams seams;
    seams.openPreview = [window, kind, id](EntityVersion version) {
        return openVersionPreview(window, kind, id, std::move(version));
    };
    seams.close = [stack, overlayId, restored](bool result) {
        *restored = result;
        if (stack)
            stack->close(*overlayId);
    };
    QPointer<VersionHistoryPanelModel> model =
        new VersionHistoryPanelModel(*container, kind, std::move(id), std::move(seams), surfaces);
    SharedFuture<OverlayResult> closing =
        surfaces->showSurface(contentWith(kVersionHistoryPanelComponent, model), SurfaceIntent::read);
    *overlayId = stack->topId();
    co_await closing.task();
    if (model)
        deleteAfterExit(stack, *overlayId, model.data());
    co_return *restored;
}

std::vector<Override> versionHistoryOverrides(const WindowServices &window)
{
    return {presentVersionHistoryProvider.overrideWithValue(PresentVersionHistory(
        [surfaces = window.surfaces, live = window.liveProviders,
         scheduler = window.scheduler](SheetHeights, TaggableEntityType kind, QString id) {
            const VersionEntityType entity =
                kind == TaggableEntityType::note ? VersionEntityType::note : VersionEntityType::task;
            return showVersionHistory(surfaces, live, scheduler, entity, std::move(id));
        }))};
}

} // namespace quellory
