/*
 * Turns the pad's text into a separate note and reports progress through one status value. start()
 * and retry() both run perform(), which empties and flushes the pad only after creation has
 * returned a note with an id. The busy flag set at its beginning makes both entry points return
 * early until the run ends. The pending id links attempts: start() makes a new one, a failure
 * keeps it for retry(), and success drops it. A success line clears itself after a delay, while a
 * failure line stays with its request.
 */
#include "features/notes/scratch_pad/scratch_pad_save_as_note.h"

#include "features/notes/public/note_mutations.h"

#include "core/time/date_labels.h"
#include "core/time/date_time.h"
#include "features/editor/public/plain_text.h"
#include "features/notes/public/note_repository.h"
#include "features/notes/scratch_pad/scratch_pad_notifier.h"
#include "platform/async/detach.h"
#include "platform/log/log.h"

#include <QUuid>

#include <exception>
#include <stdexcept>

namespace quellory {

namespace {

constexpr qsizetype kTitleLineLimit = 50;

const QString kFailureLine = QStringLiteral("Couldn't save the note. Your text is still here.");

} // namespace

SaveAsNoteStatus SaveAsNoteStatus::copyWith(bool nowBusy, std::optional<QString> nowMessage,
                                            std::optional<SaveAsNoteRequest> nowFailed,
                                            std::optional<int> nowSaved) const
{
    return {nowBusy, std::move(nowMessage), std::move(nowFailed), nowSaved.value_or(savedCount)};
}

SaveAsNotePrefill saveAsNotePrefill(const QString &text, QDate today)
{
    // Lines "Groceries", "milk" and "eggs" give the title "Groceries" and a body of the last two;
    // "Groceries" alone, or a blank first line, gets the dated title and the text untrimmed.
    // split() returns at least one entry even for empty text, so constFirst() is valid.
    const QStringList lines = text.split(u'\n');
    const QString first = lines.constFirst().trimmed();
    if (lines.size() >= 2 && !first.isEmpty() && first.size() <= kTitleLineLimit)
        return {first, lines.mid(1).join(u'\n').trimmed(), true};
    const DateTime day = DateTime::local(today.year(), today.month(), today.day());
    return {QStringLiteral("Scratch note, ") + formatShortDate(day), text, false};
}

ScratchPadSaveAsNote::ScratchPadSaveAsNote(CreateNote createNote, std::shared_ptr<ScratchPadNotifier> pad,
                                           Scheduler &scheduler)
    : m_createNote(std::move(createNote)), m_pad(std::move(pad)), m_scheduler(scheduler)
{
}

void ScratchPadSaveAsNote::setStatus(SaveAsNoteStatus status)
{
    m_status = std::move(status);
    emit changed();
}

void ScratchPadSaveAsNote::start(const SaveAsNoteRequest &request, std::optional<Json> document)
{
    if (m_status.busy)
        return;
    // Comes after the busy check: replacing the id during a run would make a later retry() send a
    // different id from the attempt that failed.
    m_pendingId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    detach(perform(this, request, std::move(document)), QStringLiteral("ScratchPadSaveAsNote"));
}

void ScratchPadSaveAsNote::retry(std::optional<Json> document)
{
    if (!m_status.failedRequest || m_status.busy)
        return;
    // The request is taken by value, so perform() still has it after its first status change
    // clears failedRequest.
    detach(perform(this, *m_status.failedRequest, std::move(document)), QStringLiteral("ScratchPadSaveAsNote"));
}

QCoro::Task<> ScratchPadSaveAsNote::perform(QPointer<ScratchPadSaveAsNote> self, SaveAsNoteRequest request,
                                            std::optional<Json> document)
{
    self->m_messageTimer.cancel();
    self->setStatus(self->m_status.copyWith(true));
    // These copies keep the callable and the pad alive through the awaits even if this object is
    // destroyed meanwhile; self is tested after each await before it is used again.
    const CreateNote createNote = self->m_createNote;
    const std::shared_ptr<ScratchPadNotifier> pad = self->m_pad;
    std::exception_ptr failure;
    try {
        CreateNoteRequest create;
        create.id = self->m_pendingId;
        create.title = request.title;
        create.content = QString();
        if (document) {
            const NoteBody body = noteBodyFromEditorDocument(*document, request.title);
            create.content = body.content;
            create.contentDelta = body.contentDelta;
        }
        create.areaId = request.areaId;
        create.projectId = request.projectId;
        const Note created = co_await createNote(std::move(create));
        // An empty id counts as a failure and jumps to the catch block before the pad is touched.
        if (created.id.isEmpty())
            throw std::runtime_error("note creation returned null");
        if (!self)
            co_return;
        // Still busy here: the raised count tells observers that the note exists while the pad is
        // yet to be emptied and saved.
        self->setStatus(self->m_status.copyWith(true, std::nullopt, std::nullopt, self->m_status.savedCount + 1));
        pad->clearAfterSaveAsNote();
        co_await pad->flush();
        if (!self)
            co_return;
        self->m_pendingId.reset();
        const QString place = request.destinationLabel.value_or(QStringLiteral("Inbox"));
        self->showMessage(QStringLiteral("Saved to ") + place + QStringLiteral(": \"") + created.title + u'"');
    } catch (...) {
        failure = std::current_exception();
    }
    // With the object gone there is no status to set, and the failure is not logged either.
    if (!failure || !self)
        co_return;
    logLine(QStringLiteral("ScratchPadSaveAsNote: save failed: ") + exceptionMessage(failure));
    self->setStatus(self->m_status.copyWith(false, kFailureLine, request));
}

void ScratchPadSaveAsNote::showMessage(const QString &text)
{
    setStatus(m_status.copyWith(false, text));
    m_messageTimer = m_scheduler.singleShot(messageShown, [this, text] {
        if (m_status.message == text && !m_status.failedRequest && !m_status.busy)
            setStatus(m_status.copyWith(false));
    });
}

void ScratchPadSaveAsNote::announceRestored()
{
    if (!m_status.busy && !m_status.failedRequest)
        showMessage(QStringLiteral("Restored unsaved changes"));
}

const Provider<std::shared_ptr<ScratchPadSaveAsNote>> scratchPadSaveAsNoteProvider(
    QStringLiteral("scratchPadSaveAsNoteProvider"),
    [](Ref &ref) {
        ProviderContainer *container = &ref.container();
        // Looks up noteMutationsProvider at each creation, not once when this object is built.
        auto createNote = [container](CreateNoteRequest request) {
            return container->notifier(noteMutationsProvider).createNote(std::move(request));
        };
        return std::make_shared<ScratchPadSaveAsNote>(std::move(createNote), ref.watch(scratchPadProvider),
                                                      ref.scheduler());
    },
    KeepAlive::yes);

} // namespace quellory
