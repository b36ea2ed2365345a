/*
 * Puts an uploaded picture into the note it belongs to: through the note's open editor if that
 * takes the block, otherwise by reading the note and saving a body with the block added. The
 * editor's flush is awaited before the read, so that the body read is not older than what the
 * editor held.
 */
#include "features/notes/public/note_image_placement.h"

#include "features/notes/public/note_mutations.h"
#include "features/notes/public/note_repository.h"
#include "features/notes/public/editor_image_upload.h"
#include "features/notes/page/open_note_editors.h"
#include "platform/log/log.h"

namespace quellory {

QCoro::Task<> placeImageInNote(ProviderContainer *container, PendingUpload upload, Attachment attachment)
{
    if (upload.item.entityType != u"note" || container->isDisposed())
        co_return;
    // Taken before the first wait. The token and the container are both checked again after the
    // flush and after the read, as either may end meanwhile.
    const ProviderAliveToken alive = container->notifier(noteMutationsProvider).aliveToken();
    const QString id = upload.item.entityId;
    const Json block = uploadedImageBlock(attachment);
    std::function<QCoro::Task<bool>()> flush;
    if (const OpenNoteEditor *open = container->read(openNoteEditorsProvider)->other(id, nullptr)) {
        if (open->insertBlock && open->insertBlock(block, upload.blockPath))
            co_return;
        // Copied out, because `open` may no longer point at a listed editor once the flush is
        // awaited.
        flush = open->flush;
    }
    // A page that went may still be saving what it held: the picture goes in after that.
    if (flush)
        co_await flush();
    if (!alive.isAlive() || container->isDisposed())
        co_return;
    const std::shared_ptr<NoteRepository> repository = container->read(noteRepositoryProvider);
    const std::optional<Note> note = co_await repository->getNote(id);
    if (!alive.isAlive() || container->isDisposed())
        co_return;
    if (!note) {
        logLine(QStringLiteral("placeImageInNote: the note of ") + upload.fileName +
                QStringLiteral(" is gone"));
        co_return;
    }
    UpdateNoteRequest request;
    // A note without a body counts as an empty one.
    request.contentDelta = bodyWithBlockAt(note->contentDelta.value_or(QString()), block, upload.blockPath);
    co_await container->notifier(noteMutationsProvider).saveNote(id, std::move(request), *note);
}

} // namespace quellory
