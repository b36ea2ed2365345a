/*
 * Holds the one working copy of the scratch pad and reconciles it with the service. Reads enter
 * through fetch() or refresh(), edits through applyLocalEdit(), and flush() sends what is held
 * until the text is saved or an attempt fails. m_lastServerCopy is the common ancestor for merges,
 * so it has to follow the copies received from the service, while m_dirty says that m_pad has text
 * the service lacks. Changes are announced through changed(), and the coroutines hold a shared_ptr
 * to the notifier so that it outlives their waits.
 */
#include "features/notes/scratch_pad/scratch_pad_notifier.h"

#include "core/api/api_error.h"
#include "core/types/small_helpers.h"
#include "features/editor/public/block_merge.h"
#include "features/editor/public/plain_text.h"
#include "features/editor/public/stored_document.h"
#include "features/notes/public/editor_draft_store.h"
#include "features/notes/public/note_repository.h"
#include "platform/async/detach.h"
#include "platform/log/log.h"

#include <exception>

namespace quellory {

namespace {

constexpr int kConflictStatus = 409;

} // namespace

// Each line becomes a paragraph block: "a\n\nb" gives three, the middle one without an insert op,
// and empty text gives one empty paragraph.
QString scratchPadStoredText(const QString &plainText)
{
    std::vector<Json> blocks;
    for (const QString &line : plainText.split(u'\n')) {
        Json ops = Json::array();
        if (!line.isEmpty())
            ops.push_back(Json{{"insert", line.toStdString()}});
        blocks.push_back(paragraphBlock(std::move(ops)));
    }
    return dumpJsonString(pageDocument(std::move(blocks)));
}

QString scratchPadPlainText(const Note &pad)
{
    if (pad.contentDelta && !pad.contentDelta->isEmpty()) {
        try {
            return plainTextOfDocumentJson(parseJson(*pad.contentDelta));
        } catch (const std::exception &) {
            // An older or damaged body: the plain "content" below is what the pad still shows.
        }
    }
    return pad.content.value_or(QString());
}

QCoro::Task<> keepSetAsideDraftAsNote(std::shared_ptr<NoteRepository> repository, Note pad, EditorDraftStore drafts)
{
    const QString id = pad.id;
    co_await drafts.takeSetAside(QStringLiteral("note"), id, [repository, pad](EditorDraft draft) -> QCoro::Task<> {
        // A copy of the pad carries the draft's title and body into conflictCopyTitle. A blank
        // draft title leaves the pad's title in place, and the plain text is worked out again so
        // that it matches the draft.
        Note named = pad;
        if (draft.title && !draft.title->trimmed().isEmpty())
            named.title = *draft.title;
        named.contentDelta = draft.contentDelta;
        named.content = scratchPadPlainText(named);
        co_await repository->createNoteBeside(pad, conflictCopyTitle(named), draft.contentDelta);
    });
}

// shared_from_this() and weak_from_this() need an owning shared_ptr, which is why the notifier is
// made here.
std::shared_ptr<ScratchPadNotifier> ScratchPadNotifier::create(std::shared_ptr<NoteRepository> repository,
                                                               Scheduler &scheduler)
{
    return std::shared_ptr<ScratchPadNotifier>(new ScratchPadNotifier(std::move(repository), scheduler));
}

ScratchPadNotifier::ScratchPadNotifier(std::shared_ptr<NoteRepository> repository, Scheduler &scheduler)
    : m_repository(std::move(repository)), m_scheduler(scheduler)
{
}

DateTime ScratchPadNotifier::now() const
{
    return DateTime::now(m_scheduler.clock());
}

QCoro::Task<> ScratchPadNotifier::fetch()
{
    return fetchIn(shared_from_this());
}

QCoro::Task<> ScratchPadNotifier::fetchIn(std::shared_ptr<ScratchPadNotifier> self)
{
    // Local text is never replaced by a read; newer copies of a loaded pad come through refresh.
    if (self->m_dirty || (self->m_loaded && self->m_pad) || self->m_fetching)
        co_return;
    self->m_fetching = true;
    std::exception_ptr failure;
    try {
        Note pad = co_await self->m_repository->getScratchPad();
        self->m_loadError.reset();
        self->acceptServerCopy(std::move(pad));
    } catch (...) {
        failure = std::current_exception();
    }
    self->m_fetching = false;
    if (failure) {
        if (self->m_pad) {
            logLine(QStringLiteral("ScratchPadNotifier: fetch failed (keeping stale data): ") +
                    exceptionMessage(failure));
        } else {
            self->m_loadError = exceptionMessage(failure);
        }
        emit self->changed();
    }
}

QCoro::Task<bool> ScratchPadNotifier::refresh()
{
    return refreshIn(shared_from_this());
}

QCoro::Task<bool> ScratchPadNotifier::refreshIn(std::shared_ptr<ScratchPadNotifier> self)
{
    if (self->m_fetching || self->m_saving || !self->m_pad)
        co_return false;
    self->m_fetching = true;
    bool reload = false;
    std::exception_ptr failure;
    try {
        const Note server = co_await self->m_repository->getScratchPad();
        // The pad is copied after the await, since it may have been edited during the read. An
        // older answer is dropped: with version 5 held, a server copy at 4 changes nothing.
        const std::optional<Note> held = self->m_pad;
        if (self->m_saving) {
            // A save started while the read ran: its answer is the newer one.
        } else if (!held || server.version >= held->version) {
            // A clean pad simply takes the server copy. A dirty one is merged if the service's
            // text has changed since the last copy; if it has not, only the version is taken over
            // and the unsaved text stays.
            if (!held || !self->m_dirty) {
                reload = !held || !jsonTextsDeepEqual(held->contentDelta, server.contentDelta);
                self->acceptServerCopy(server);
            } else if (!self->m_lastServerCopy ||
                       !jsonTextsDeepEqual(server.contentDelta, self->m_lastServerCopy->contentDelta)) {
                self->rebase(server, *held);
                reload = true;
            } else {
                self->m_pad->version = server.version;
                self->m_lastServerCopy = server;
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }
    self->m_fetching = false;
    if (failure)
        logLine(QStringLiteral("ScratchPadNotifier: refresh failed (keeping data): ") + exceptionMessage(failure));
    co_return reload;
}

void ScratchPadNotifier::applyLocalEdit(std::optional<QString> plainText, std::optional<QString> storedText)
{
    if (!m_pad)
        return;
    if (plainText)
        m_pad->content = std::move(plainText);
    if (storedText)
        m_pad->contentDelta = std::move(storedText);
    m_pad->updatedAt = now();
    m_dirty = true;
    emit changed();
}

void ScratchPadNotifier::acceptServerCopy(Note note)
{
    // This copy must be taken before note is moved into m_pad.
    m_lastServerCopy = note;
    m_loaded = true;
    m_dirty = false;
    m_pad = std::move(note);
    emit changed();
}

void ScratchPadNotifier::clearAfterSaveAsNote()
{
    if (!m_pad)
        return;
    m_pad->content = QString();
    m_pad->contentDelta = QString();
    m_pad->updatedAt = now();
    m_dirty = true;
    emit changed();
}

void ScratchPadNotifier::rebase(const Note &server, const Note &held)
{
    // `held` may be m_pad itself, as in rereadAfterConflict, so the merge is finished before m_pad
    // is assigned. The result takes the server's version, which the next save needs as
    // expectedVersion, and stays dirty because the merged text has yet to be sent.
    const StoredDocumentMerge merged = mergeStoredDocuments(
        m_lastServerCopy ? m_lastServerCopy->contentDelta : std::nullopt, held.contentDelta, server.contentDelta);
    Note next = server;
    next.content = merged.plainText;
    next.contentDelta = merged.storedText;
    next.updatedAt = now();
    m_lastServerCopy = server;
    m_pad = std::move(next);
    m_dirty = true;
    emit changed();
}

QCoro::Task<bool> ScratchPadNotifier::flush()
{
    return flushIn(shared_from_this());
}

QCoro::Task<bool> ScratchPadNotifier::flushIn(std::shared_ptr<ScratchPadNotifier> self)
{
    // A caller that finds a save running waits for it and shares its result, unless text is still
    // unsaved afterwards; then it flushes again.
    if (self->m_saveInFlight.isValid() && !self->m_saveInFlight.isReady()) {
        const bool result = co_await self->m_saveInFlight;
        if (!self->m_dirty)
            co_return result;
        const bool again = co_await flushIn(self);
        co_return again;
    }
    const quint64 generation = ++self->m_saveGeneration;
    SharedFuture<bool> running(saveLoop(self));
    self->m_saveInFlight = running;
    const bool result = co_await running;
    // A newer flush may have put its own future here meanwhile; the generation keeps this one from
    // clearing it.
    if (self->m_saveGeneration == generation)
        self->m_saveInFlight = {};
    co_return result;
}

QCoro::Task<bool> ScratchPadNotifier::saveLoop(std::shared_ptr<ScratchPadNotifier> self)
{
    for (;;) {
        if (!self->m_pad)
            co_return false;
        self->m_saving = true;
        emit self->changed();
        // A copy, because m_pad may change while the request runs; comparing the two bodies
        // afterwards shows whether it did.
        const Note held = *self->m_pad;
        UpdateNoteRequest request;
        request.title = held.title;
        request.contentDelta = held.contentDelta;
        request.expectedVersion = held.version;
        bool saved = false;
        bool conflict = false;
        try {
            Note answer = co_await self->m_repository->updateNote(held.id, request);
            if (!self->m_pad || self->m_pad->contentDelta == held.contentDelta) {
                self->acceptServerCopy(std::move(answer));
            } else {
                // Typed while the request ran: the held text and version stay, still dirty.
                self->m_lastServerCopy = std::move(answer);
            }
            self->m_retryTimer.cancel();
            self->m_failures = 0;
            self->m_conflictRereads = 0;
            saved = true;
        } catch (const ApiError &error) {
            // The conflict is only noted here, because co_await is not allowed inside a catch
            // handler.
            conflict = error.statusCode == kConflictStatus;
        } catch (...) {
        }
        bool reread = false;
        // Suppose the pad is sent with version 3 while the service has 4. It answers 409, the
        // reread merges and takes version 4, and the loop sends the merged text with 4. The count
        // limits such rounds and returns to 0 after a successful save.
        if (conflict && self->m_conflictRereads < maxConflictRereads) {
            ++self->m_conflictRereads;
            reread = co_await rereadAfterConflict(self);
        }
        if (!saved && !reread)
            self->scheduleRetry();
        if (saved || reread)
            self->m_lastSavedAt = self->m_scheduler.now();
        self->m_lastSaveFailed = !saved && !reread;
        self->m_saving = false;
        emit self->changed();
        // A reread leaves merged text to send, and a save may have been overtaken by typing; both
        // go round again.
        if ((saved || reread) && self->m_dirty)
            continue;
        co_return saved;
    }
}

QCoro::Task<bool> ScratchPadNotifier::rereadAfterConflict(std::shared_ptr<ScratchPadNotifier> self)
{
    if (!self->m_pad)
        co_return false;
    std::exception_ptr failure;
    try {
        const Note server = co_await self->m_repository->getScratchPad();
        if (self->m_pad)
            self->rebase(server, *self->m_pad);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        logLine(QStringLiteral("[ScratchPadNotifier] Reading the pad after a conflict failed: ") +
                exceptionMessage(failure));
        co_return false;
    }
    co_return true;
}

void ScratchPadNotifier::scheduleRetry()
{
    // Cancelling first keeps at most one retry pending, and maxRetries limits them until a
    // successful save resets m_failures. The timer's weak pointer does not keep the notifier
    // alive, and a pad that is clean by then is not sent.
    m_retryTimer.cancel();
    if (m_failures >= maxRetries)
        return;
    ++m_failures;
    const std::weak_ptr<ScratchPadNotifier> weak = weak_from_this();
    m_retryTimer = m_scheduler.singleShot(retryDelay, [weak] {
        const auto self = weak.lock();
        if (self && self->m_dirty)
            detach(self->flush(), QStringLiteral("ScratchPadNotifier.retry"));
    });
}

const Provider<std::shared_ptr<ScratchPadNotifier>> scratchPadProvider(
    QStringLiteral("scratchPadProvider"),
    [](Ref &ref) { return ScratchPadNotifier::create(ref.watch(noteRepositoryProvider), ref.scheduler()); },
    KeepAlive::yes);

} // namespace quellory
