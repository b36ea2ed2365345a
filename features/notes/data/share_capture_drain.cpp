/*
 * Holds shared texts in a local table until the service has settled them. receiveSharedText stores
 * a capture before it asks for a drain, so the capture is on record before the network is tried. A
 * drain reads the inbox, saves the signed-in user's captures one after another and removes those
 * that are saved or dropped. The capture's id is also sent with each attempt, which lets a
 * repeated one be recognised. The work suspends often, so the notifier's members are used again
 * only after its alive token has been checked.
 */
#include "features/notes/data/share_capture_drain.h"

#include "features/notes/public/note_mutations.h"
#include "features/notes/public/note_repository.h"
#include "features/notes/data/note_text.h"
#include "features/notes/journal/journal_state.h"

#include "core/api/api_error.h"
#include "core/session/auth/auth_state.h"
#include "core/session/auth/auth_state_notifier.h"
#include "core/store/collections/collection_providers.h"
#include "core/store/entity_cache.h"
#include "core/store/local_database.h"
#include "core/store/store_schema.h"
#include "core/time/app_clock.h"
#include "features/preferences/public/bool_preference.h"
#include "platform/async/shared_future.h"
#include "platform/json/json_read.h"
#include "platform/log/log.h"
#include "ui/toast/failure_toast.h"
#include "ui/toast/toast_controller.h"

#include <QDateTime>
#include <QUuid>

namespace quellory {

namespace {

const QString kTag = QStringLiteral("[ShareCaptureDrain] ");

// Answers null when the cache is gone or has no store. waiting() and remove() take that as an
// empty inbox, while add() throws, since its capture would otherwise vanish unnoticed.
QCoro::Task<std::shared_ptr<LocalDatabase>> inboxDatabase(QPointer<EntityCache> cache)
{
    std::shared_ptr<LocalDatabase> database;
    if (!cache)
        co_return database;
    const std::shared_ptr<StoreHandle> store = co_await cache->openStore();
    if (store)
        database = store->database;
    co_return database;
}

QCoro::Task<> nothingToWait()
{
    co_return;
}

} // namespace

QString shareTargetWireName(ShareTarget target)
{
    return target == ShareTarget::todaysNote ? QStringLiteral("todays_note") : QStringLiteral("new_note");
}

std::optional<ShareTarget> shareTargetFromWireName(const QString &name)
{
    if (name == u"new_note")
        return ShareTarget::newNote;
    if (name == u"todays_note")
        return ShareTarget::todaysNote;
    return std::nullopt;
}

StoreShareInbox::StoreShareInbox(QPointer<EntityCache> cache) : m_cache(std::move(cache)) {}

QCoro::Task<std::vector<ShareCapture>> StoreShareInbox::waiting()
{
    std::vector<ShareCapture> captures;
    const std::shared_ptr<LocalDatabase> database = co_await inboxDatabase(m_cache);
    if (!database)
        co_return captures;
    // The id settles the order of captures stored in the same millisecond.
    const std::vector<SqlRow> rows = co_await database->selectOrdered(
        shareInboxTable(), {{QStringLiteral("created_at")}, {QStringLiteral("id")}});
    for (const SqlRow &row : rows) {
        const std::optional<ShareTarget> target =
            shareTargetFromWireName(row.value(QStringLiteral("target")).toString());
        // A row whose target has an unknown name is skipped but stays in the table.
        if (!target)
            continue;
        captures.push_back({row.value(QStringLiteral("id")).toString(),
                            row.value(QStringLiteral("user_id")).toString(), *target,
                            row.value(QStringLiteral("title")).toString(),
                            row.value(QStringLiteral("text")).toString()});
    }
    co_return captures;
}

QCoro::Task<> StoreShareInbox::add(ShareCapture capture)
{
    const std::shared_ptr<LocalDatabase> database = co_await inboxDatabase(m_cache);
    if (!database)
        throw std::runtime_error("the share inbox has no store");
    // A second add with the same id replaces the row and gives it a new created_at, which moves it
    // to the back of the queue.
    co_await database->insertPartial(shareInboxTable(),
                                     {{QStringLiteral("id"), capture.id},
                                      {QStringLiteral("user_id"), capture.userId},
                                      {QStringLiteral("target"), shareTargetWireName(capture.target)},
                                      {QStringLiteral("title"), capture.title},
                                      {QStringLiteral("text"), capture.text},
                                      {QStringLiteral("created_at"), QDateTime::currentMSecsSinceEpoch()}},
                                     InsertMode::InsertOrReplace);
}

QCoro::Task<> StoreShareInbox::remove(QString id)
{
    const std::shared_ptr<LocalDatabase> database = co_await inboxDatabase(m_cache);
    if (database)
        co_await database->deleteWhere(shareInboxTable(), QStringLiteral("\"id\" = ?"), {id});
}

const Provider<std::shared_ptr<ShareInbox>>
    shareInboxProvider(QStringLiteral("shareInboxProvider"), [](Ref &ref) -> std::shared_ptr<ShareInbox> {
        // The context is watched, so a change of it builds a new inbox over its cache.
        return std::make_shared<StoreShareInbox>(ref.watch(collectionReadContextProvider).cache);
    });

std::optional<QString> conflictCodeOf(const ApiError &error)
{
    if (error.statusCode != 409 || !error.data || !error.data->is_object())
        return std::nullopt;
    const Json *conflict = findMember(*error.data, "conflict");
    if (!conflict || !conflict->is_string())
        return std::nullopt;
    return QString::fromStdString(conflict->get<std::string>());
}

ShareDrainOutcome classifyShareDrainError(const ShareCapture &capture, const ApiError &error)
{
    // Without a status there was no answer from the service, so nothing is known about the
    // capture's fate.
    if (!error.statusCode)
        return ShareDrainOutcome::later;
    const int status = *error.statusCode;
    if (status == 403)
        return ShareDrainOutcome::held;
    // A new note is created under the capture's id. If the first attempt was saved but its answer
    // got lost, the capture stays in the inbox, the next drain sends the same id, and "id_taken"
    // then tells that the note exists.
    if (status == 409)
        return conflictCodeOf(error) == u"id_taken" && capture.target == ShareTarget::newNote
                   ? ShareDrainOutcome::saved
                   : ShareDrainOutcome::later;
    // Of the codes that reach this line, 302, 429 and 503 wait, while 400, 404 and 422 fall
    // through and drop the capture, because repeating the same request is not expected to help.
    if (status < 400 || status >= 500 || status == 401 || status == 408 || status == 429)
        return ShareDrainOutcome::later;
    return ShareDrainOutcome::dropped;
}

QCoro::Task<> appendCaptureToToday(ProviderContainer *container, ShareCapture capture)
{
    // Today's note is read first so that the append's answer lands in a settled state.
    try {
        co_await container->readFuture(dailyNoteProvider);
    } catch (...) {
        // Its failure is the daily note's own; the service answers below.
    }
    if (container->isDisposed())
        co_return;
    const std::shared_ptr<NoteRepository> notes = container->read(noteRepositoryProvider);
    // The day comes from the clock at the time of the drain, not of the capture: a text shared
    // before midnight and drained after it goes to the later day's note.
    const Note day = co_await notes->dailyNoteForAppend(AppClock::now());
    if (container->isDisposed())
        co_return;
    co_await container->notifier(noteMutationsProvider)
        .appendToNote(day.id, plainTextToMarkdownParagraphs(capture.text), capture.id);
}

std::monostate ShareCaptureDrain::build(Ref &)
{
    return {};
}

QCoro::Task<> ShareCaptureDrain::drain()
{
    // The running pass may have read the inbox before the newest capture was added, so the flag
    // asks for one more pass. Several requests during one pass still add only one.
    if (m_inFlight) {
        m_rerun = true;
        return m_inFlight->task();
    }
    SharedFuture<> running(run(this, aliveToken()));
    // The task starts at once and may end without suspending, and run() has then already cleared
    // m_inFlight. Storing the finished future now would leave it there for good, and later calls
    // would only set m_rerun without draining anything.
    if (running.isReady())
        return nothingToWait();
    m_inFlight = running;
    return running.task();
}

// Static, with the notifier and its token passed in, because the coroutine can resume after the
// notifier is gone. The token is tested first in the loop condition, so self is not touched once
// it has expired.
QCoro::Task<> ShareCaptureDrain::run(ShareCaptureDrain *self, ProviderAliveToken alive)
{
    do {
        // Cleared before the pass, not after it, so that a request arriving during the pass is
        // kept.
        self->m_rerun = false;
        co_await self->drainOnce();
    } while (alive && self->m_rerun);
    if (alive)
        self->m_inFlight.reset();
}

// One pass over the inbox. Whatever is thrown, by the store or by a save, ends the pass and is
// logged; captures not yet removed stay for a later drain.
QCoro::Task<> ShareCaptureDrain::drainOnce()
{
    const auto alive = aliveToken();
    ProviderContainer *container = &ref().container();
    try {
        const AuthState auth = container->read(authStateProvider);
        if (!auth.isSignedIn() || !auth.user)
            co_return;
        const QString userId = auth.user->id;
        const std::shared_ptr<ShareInbox> inbox = container->read(shareInboxProvider);
        const std::vector<ShareCapture> captures = co_await inbox->waiting();
        for (const ShareCapture &capture : captures) {
            if (!alive)
                co_return;
            // Captures of other accounts stay in the table until their own user is signed in.
            if (capture.userId != userId || m_held.contains(capture.id))
                continue;
            const ShareDrainOutcome outcome = co_await saveCapture(capture);
            // If the notifier went away during the save, even a saved capture keeps its row, and a
            // later drain meets it again under the same id.
            if (!alive)
                co_return;
            // One capture that has to wait ends the pass, so newer ones do not overtake it. A held
            // capture does not: the loop goes on to the next.
            if (outcome == ShareDrainOutcome::later)
                break;
            if (outcome == ShareDrainOutcome::saved || outcome == ShareDrainOutcome::dropped)
                co_await inbox->remove(capture.id);
        }
    } catch (...) {
        logLine(kTag + QStringLiteral("Drain stopped: ") + exceptionMessage(std::current_exception()));
    }
}

// Sends one capture and turns an ApiError into an outcome, with a toast for those held or dropped.
// Other exceptions pass through to drainOnce, which stops the pass.
QCoro::Task<ShareDrainOutcome> ShareCaptureDrain::saveCapture(ShareCapture capture)
{
    const auto alive = aliveToken();
    ProviderContainer *container = &ref().container();
    std::exception_ptr failure;
    try {
        // With the daily note switched off, a capture meant for today becomes a new note.
        if (capture.target == ShareTarget::todaysNote && container->read(dailyNoteEnabledProvider)) {
            co_await appendCaptureToToday(container, capture);
        } else {
            CreateNoteRequest request;
            request.id = capture.id;
            request.title = capture.title;
            request.contentDelta = plainTextToNoteDocument(capture.text);
            // The inbox is already the place to wait, so the request asks not to be queued a
            // second time.
            request.neverQueueOffline = true;
            co_await container->notifier(noteMutationsProvider).createNote(std::move(request));
        }
        co_return ShareDrainOutcome::saved;
    } catch (const ApiError &) {
        failure = std::current_exception();
    }
    // The exception was kept whole because the toast needs it as well; rethrowing it here gives
    // back the typed error for the classification.
    ShareDrainOutcome outcome = ShareDrainOutcome::later;
    try {
        std::rethrow_exception(failure);
    } catch (const ApiError &error) {
        outcome = classifyShareDrainError(capture, error);
    }
    if (!alive)
        co_return outcome;
    if (outcome == ShareDrainOutcome::held || outcome == ShareDrainOutcome::dropped)
        showFailureToast(container->notifier(toastControllerProvider), failure);
    // Remembered in memory only, so the row stays and is tried again after a restart.
    if (outcome == ShareDrainOutcome::held)
        m_held.insert(capture.id);
    co_return outcome;
}

const NotifierProvider<ShareCaptureDrain>
    shareCaptureDrainProvider(QStringLiteral("shareCaptureDrainProvider"), KeepAlive::yes);

// True means that the capture was stored, not that a note exists yet: the drain may have left it
// waiting. A failure to store it reaches the caller.
QCoro::Task<bool> receiveSharedText(ProviderContainer *container, QString text, bool toToday)
{
    const AuthState auth = container->read(authStateProvider);
    if (!auth.isSignedIn() || !auth.user)
        co_return false;
    ShareCapture capture;
    capture.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    capture.userId = auth.user->id;
    capture.target = toToday ? ShareTarget::todaysNote : ShareTarget::newNote;
    // The first line names the note; the whole text is its body.
    capture.title = splitLines(text).value(0).left(80);
    // Moved only now, since the title above is still cut from the text.
    capture.text = std::move(text);
    co_await container->read(shareInboxProvider)->add(std::move(capture));
    if (container->isDisposed())
        co_return true;
    co_await container->notifier(shareCaptureDrainProvider).drain();
    co_return true;
}

} // namespace quellory
