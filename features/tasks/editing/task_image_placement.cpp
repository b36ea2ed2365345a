/*
 * Puts an uploaded picture into the task description or note it belongs to, and keeps the list of
 * task editors that can take one directly. For a task, the open editors are asked first; when none
 * takes the block, the stored task is fetched, its description is rebuilt with the block, and the
 * result goes out through the task mutations. The container is checked again after the fetch,
 * because the window can close while it runs.
 */
#include "features/tasks/editing/task_image_placement.h"

#include "core/api/error_presentation.h"
#include "features/editor/public/document_loading.h"
#include "features/editor/public/stored_document.h"
#include "features/editor/public/markdown_export.h"
#include "features/notes/public/editor_image_upload.h"
#include "features/notes/public/note_image_placement.h"
#include "features/tasks/public/task_mutations.h"
#include "features/tasks/public/task_repository.h"
#include "platform/editor/editor_state.h"
#include "platform/log/log.h"

#include <algorithm>

namespace quellory {

std::shared_ptr<void> OpenTaskDescriptions::add(QString taskId, InsertBlock insert)
{
    auto entry = std::make_shared<Entry>(Entry{std::move(taskId), std::move(insert)});
    m_entries->push_back(entry);
    std::weak_ptr<std::vector<std::shared_ptr<Entry>>> entries = m_entries;
    // The handle points at nothing and exists for its deleter, which shared_ptr runs even for a
    // null pointer, so testing the handle as a bool gives false while it is held. The list is
    // captured weakly, so a handle may outlive the registry.
    return std::shared_ptr<void>(nullptr, [entries, entry](void *) {
        if (const auto list = entries.lock())
            std::erase(*list, entry);
    });
}

bool OpenTaskDescriptions::insertBlock(const QString &taskId, const Json &block,
                                       const std::vector<int> &path) const
{
    // Iterates over a copy, so a callback that adds an editor or releases a handle does not
    // invalidate the iterators.
    const std::vector<std::shared_ptr<Entry>> entries = *m_entries;
    // Stops at the first editor that answers true, so the block goes in once even when two editors
    // show the same task.
    return std::any_of(entries.rbegin(), entries.rend(), [&](const std::shared_ptr<Entry> &entry) {
        return entry->taskId == taskId && entry->insert && entry->insert(block, path);
    });
}

const Provider<std::shared_ptr<OpenTaskDescriptions>> openTaskDescriptionsProvider(
    QStringLiteral("openTaskDescriptionsProvider"),
    [](Ref &) { return std::make_shared<OpenTaskDescriptions>(); }, KeepAlive::yes);

UpdateTaskRequest taskDescriptionWithBlock(const Task &task, const Json &block, const std::vector<int> &path)
{
    editor::EditorState state(loadEditorDocument(
        UnifiedEditorController::loadContent(task.extras->descriptionDelta, task.description)));
    insertImageBlockAt(state, block, path);
    UpdateTaskRequest request;
    request.descriptionDelta = editorDocumentJsonText(state.document());
    request.description = exportMarkdownCopy(state.document());
    request.expectedVersion = task.version;
    request.editedFrom = task;
    return request;
}

QCoro::Task<> placeImageInTask(ProviderContainer *container, PendingUpload upload, Attachment attachment)
{
    if (upload.item.entityType != u"task" || container->isDisposed())
        co_return;
    const QString id = upload.item.entityId;
    const Json block = uploadedImageBlock(attachment);
    if (container->read(openTaskDescriptionsProvider)->insertBlock(id, block, upload.blockPath))
        co_return;
    // Taken before the fetch, so that it can tell afterwards whether the mutations went away
    // meanwhile.
    const ProviderAliveToken alive = container->notifier(taskMutationsProvider).aliveToken();
    const std::shared_ptr<TaskRepository> repository = container->read(taskRepositoryProvider);
    std::optional<Task> task;
    try {
        task = co_await repository->getTask(id);
    } catch (...) {
        logLine(QStringLiteral("placeImageInTask: the task of ") + upload.fileName +
                QStringLiteral(" could not be read: ") + toUserFacingError(std::current_exception()).message);
    }
    // A failed read leaves the task empty and ends here too. The token is asked before the raw
    // container pointer is used again.
    if (!task || !alive.isAlive() || container->isDisposed())
        co_return;
    co_await container->notifier(taskMutationsProvider)
        .updateTask(id, taskDescriptionWithBlock(*task, block, upload.blockPath));
}

PlaceInlineImage itemPlaceInlineImage(ProviderContainer &container)
{
    // A plain lambda that returns the chosen coroutine's task: the container pointer and the moved
    // arguments live in that coroutine's own frame, so the work does not depend on this closure
    // staying alive.
    return [container = &container](PendingUpload upload, Attachment attachment) -> QCoro::Task<> {
        if (upload.item.entityType == u"task")
            return placeImageInTask(container, std::move(upload), std::move(attachment));
        return placeImageInNote(container, std::move(upload), std::move(attachment));
    };
}

} // namespace quellory
