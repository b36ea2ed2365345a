/*
 * Resolves queued edits that lost to a newer server version and tells the user about changes that
 * could not be saved. Kept conflicts, completed cycles and attach itself schedule a scan; scans
 * and failure toasts share one serial queue. A scan walks the stored conflicts and merges, copies,
 * drops or postpones each one. The store or this object can change during an await, so the
 * handlers that create copies recheck the alive token and the store generation before deleting a
 * row.
 */
#include "core/sync/conflicts/sync_conflict_listener.h"

#include "core/api/handlers/write_endpoints.h"
#include "core/store/serial_task_queue.h"
#include "core/sync/outbox/queued_change_text.h"
#include "core/sync/replay/task_conflict_merge.h"
#include "platform/async/detach.h"
#include "platform/log/log.h"

namespace quellory {

namespace {

const auto kTag = QStringLiteral("[SyncConflictListener]");
constexpr auto kConflictSuffix = " (conflict)";

QDateTime toDateTime(TimePoint point)
{
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(point.time_since_epoch());
    return QDateTime::fromMSecsSinceEpoch(ms.count(), Qt::UTC);
}

std::optional<QString> textField(const Json &object, const char *key)
{
    if (!object.is_object())
        return std::nullopt;
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string())
        return std::nullopt;
    return jsonString(*it);
}

// A missing key and a stored null give the same result, so comparisons built on this treat them as
// equal.
Json fieldOrNull(const Json &object, const char *key)
{
    return object.is_object() ? object.value(key, Json()) : Json();
}

} // namespace

QCoro::Task<std::vector<ConflictEntry>> OfflineQueueConflicts::conflicts()
{
    return m_service.conflicts();
}

QCoro::Task<> OfflineQueueConflicts::deleteConflict(qint64 id)
{
    return m_service.deleteConflict(id);
}

QCoro::Task<> OfflineQueueConflicts::enqueueRequest(OutboxRequest request)
{
    co_await m_service.enqueueRequest(std::move(request));
}

std::vector<QueuedOperation> OfflineQueueConflicts::queued() const
{
    return m_service.queue();
}

SyncConflictListener::SyncConflictListener(SyncConflictListenerOptions options)
    : m_options(std::move(options)),
      m_serial(std::make_shared<SerialTaskQueue>(QStringLiteral("SyncConflictListener")))
{
}

SyncConflictListener::~SyncConflictListener()
{
    dispose();
}

void SyncConflictListener::attach(SyncConflictSources sources)
{
    if (m_attached || m_disposed || !m_options.queue)
        return;
    m_attached = true;
    const AliveToken token = m_alive.token();
    if (sources.failures)
        sources.failures->listen([this, token](const QueuedChangeFailure &failure) {
            if (token)
                onFailure(failure);
        });
    if (sources.outboxLost)
        sources.outboxLost->listen([this, token](bool) {
            if (token)
                onOutboxLost();
        });
    // Kept as a member, unlike the two listeners above, so that dispose can drop it; the closure
    // therefore captures no token.
    if (sources.completedCycles)
        m_cyclesSubscription = sources.completedCycles->listen([this](int) { scheduleScan(true); });
    // Picks up conflicts that were stored before the listeners existed, without waiting for a
    // cycle.
    scheduleScan(false);
}

// Can run twice, as the destructor calls it too. The flag is set first so that scheduleScan
// refuses new work during the teardown.
void SyncConflictListener::dispose()
{
    if (m_disposed)
        return;
    m_disposed = true;
    m_cyclesSubscription = {};
    m_serial->close();
    // The outbox streams cannot be left; their listeners hold tokens that turn false here.
    m_alive.invalidate();
}

void SyncConflictListener::onFailure(const QueuedChangeFailure &failure)
{
    // A kept conflict is left to the scan, which resolves and reports it, so no toast is shown
    // here. Any other failure gets a toast, and a conflict that was not kept also requests a sync.
    const bool conflict = failure.reason == QueuedChangeFailureReason::VersionConflict;
    if (conflict && failure.conflictKept) {
        scheduleScan(false);
        return;
    }
    if (m_serial->isClosed())
        return;
    const AliveToken token = m_alive.token();
    // The failure is copied into the closure because the listener's reference may be gone by the
    // time the queue runs it.
    detach(m_serial->run([this, token, failure, conflict]() -> QCoro::Task<> {
        if (mounted(token)) {
            showQueuedChangeFailure(failure, [this](const ChangeFailureToast &toast) {
                m_options.showToast(toast.tone, toast.text, toast.duration);
            });
            if (conflict && m_options.requestSync)
                m_options.requestSync();
        }
        return []() -> QCoro::Task<> { co_return; }();
    }),
           kTag + QStringLiteral(" failure toast"));
}

void SyncConflictListener::onOutboxLost()
{
    if (!m_disposed)
        m_options.showToast(ToastTone::error, QString::fromLatin1(lostChangesText), kLostToastDuration);
}

void SyncConflictListener::scheduleScan(bool backoff)
{
    if (m_disposed || !m_options.queue)
        return;
    // At most one scan waits at a time. If it was asked for with back-off and a request without it
    // arrives, true && false makes it try every row; the reverse request changes nothing.
    if (m_scanScheduled) {
        // A request without back-off wins over one with it.
        m_scheduledBackoff = m_scheduledBackoff && backoff;
        return;
    }
    m_scanScheduled = true;
    m_scheduledBackoff = backoff;
    const AliveToken token = m_alive.token();
    detach(m_serial->run([this, token]() -> QCoro::Task<> {
        if (!mounted(token))
            return []() -> QCoro::Task<> { co_return; }();
        // Cleared before the scan starts, not after it, so that a conflict reported while it runs
        // queues another scan.
        m_scanScheduled = false;
        return scan(m_scheduledBackoff);
    }),
           kTag + QStringLiteral(" scan"));
}

QCoro::Task<> SyncConflictListener::idle() const
{
    return m_serial->tail();
}

bool SyncConflictListener::mounted(const AliveToken &token) const
{
    return token && !m_disposed;
}

quint64 SyncConflictListener::generation() const
{
    // Without a callback the generation stays 0, so the store counts as unchanged.
    return m_options.storeGeneration ? m_options.storeGeneration() : 0;
}

TimePoint SyncConflictListener::now() const
{
    return (m_options.clock ? m_options.clock : &SystemClock::instance())->now();
}

QCoro::Task<> SyncConflictListener::scan(bool backoff)
{
    const AliveToken token = m_alive.token();
    const quint64 scanGeneration = generation();
    // Retry times are keyed by row id, and an id from another store generation may name a
    // different row, so they are cleared.
    if (m_lastGeneration != scanGeneration) {
        m_nextAttempt.clear();
        m_lastGeneration = scanGeneration;
    }
    const std::vector<ConflictEntry> conflicts = co_await m_options.queue->conflicts();
    std::vector<ConflictEntry> lost;
    for (const ConflictEntry &conflict : conflicts) {
        // Leaving the loop instead of returning still lets the losses gathered so far be shown
        // when only the store changed.
        if (!mounted(token) || generation() != scanGeneration)
            break;
        const auto waiting = m_nextAttempt.find(conflict.id);
        // A row postponed at 10:00 is skipped by back-off scans until 10:00 plus kRetryDelay.
        // Scans without back-off try it regardless.
        if (backoff && waiting != m_nextAttempt.end() && waiting->second > now())
            continue;
        ConflictOutcome outcome = co_await onConflict(conflict);
        if (!mounted(token))
            co_return;
        // Age counts only after a fresh attempt has come back as later, so an old row still gets
        // one more try. Once dropped it is a serverWins and joins the toast.
        if (outcome == ConflictOutcome::later && conflict.createdAt < toDateTime(now() - kDropAge)) {
            outcome = co_await dropExpired(conflict.id);
            if (!mounted(token))
                co_return;
        }
        if (outcome != ConflictOutcome::later)
            m_nextAttempt.erase(conflict.id);
        else if (backoff)
            m_nextAttempt[conflict.id] = now() + kRetryDelay;
        if (outcome == ConflictOutcome::serverWins)
            lost.push_back(conflict);
    }
    if (!lost.empty() && mounted(token))
        showServerWins(lost);
}

void SyncConflictListener::showServerWins(const std::vector<ConflictEntry> &lost)
{
    // A single loss is described by its own method and endpoint; three losses give a text that
    // begins "Couldn't save 3 changes".
    const QString text =
        lost.size() == 1
            ? describeFailedChange(lost.front().method, lost.front().endpoint,
                                   failureReasonText(QueuedChangeFailureReason::VersionConflict))
            : QStringLiteral(
                  "Couldn't save %1 changes, the saved versions are newer than your edits. Refreshing "
                  "so you can try again.")
                  .arg(lost.size());
    m_options.showToast(ToastTone::error, text, kToastDuration);
    if (m_options.requestSync)
        m_options.requestSync();
}

// Turns an exception of any type into later, so one bad row is logged and the scan moves on to the
// next.
QCoro::Task<ConflictOutcome> SyncConflictListener::onConflict(ConflictEntry conflict)
{
    QString error;
    try {
        co_return co_await handleConflict(std::move(conflict));
    } catch (const std::exception &failure) {
        error = QString::fromUtf8(failure.what());
    } catch (...) {
        error = QString::fromLatin1("unknown error");
    }
    logLine(kTag + QString::fromLatin1(" Conflict copy failed: ") + error);
    co_return ConflictOutcome::later;
}

QCoro::Task<ConflictOutcome> SyncConflictListener::dropExpired(qint64 id)
{
    // A failed delete must not end the scan: the row is tried again at the next one.
    QString error;
    try {
        co_return co_await dropConflict(id);
    } catch (const std::exception &failure) {
        error = QString::fromUtf8(failure.what());
    }
    logLine(kTag + QString::fromLatin1(" Could not drop an old conflict: ") + error);
    co_return ConflictOutcome::later;
}

// Returns serverWins so that the scan tells the user the edit was given up. An exception from the
// delete is left to onConflict or dropExpired.
QCoro::Task<ConflictOutcome> SyncConflictListener::dropConflict(qint64 id)
{
    co_await m_options.queue->deleteConflict(id);
    co_return ConflictOutcome::serverWins;
}

QCoro::Task<ConflictOutcome> SyncConflictListener::handleConflict(ConflictEntry conflict)
{
    // An endpoint that cannot be classified, an operation other than an edit, and an edit of
    // anything but a note or task all end in favour of the server.
    const auto target = classifyQueuedEndpoint(conflict.method, conflict.endpoint, conflict.local);
    if (!target || target->kind != QueuedOperationKind::Edit)
        co_return co_await dropConflict(conflict.id);
    if (target->entityRoot == QLatin1String("notes"))
        co_return co_await handleNote(std::move(conflict));
    if (target->entityRoot == QLatin1String("tasks"))
        co_return co_await handleTask(std::move(conflict), target->entityId);
    co_return co_await dropConflict(conflict.id);
}

QCoro::Task<ConflictOutcome> SyncConflictListener::handleNote(ConflictEntry conflict)
{
    // An edit that sent just a title has no "content_delta" and is dropped without a copy, as is
    // an edit of a scratch pad.
    const std::optional<QString> body = textField(conflict.local, "content_delta");
    const bool scratchPad = fieldOrNull(conflict.server, "is_scratch_pad") == Json(true);
    if (!body || scratchPad)
        co_return co_await dropConflict(conflict.id);
    const AliveToken token = m_alive.token();
    const quint64 startGeneration = generation();
    NoteConflictCopyRequest request;
    request.serverNote = conflict.server;
    // Uses the edited title, else the server's, else an empty one: "Plan" becomes "Plan
    // (conflict)".
    request.title =
        textField(conflict.local, "title").value_or(textField(conflict.server, "title").value_or(QString())) +
        QString::fromLatin1(kConflictSuffix);
    request.contentDelta = *body;
    const bool created = co_await m_options.mutations->createNoteCopy(std::move(request));
    // The row is deleted only once the copy is reported as created, so a failed creation leaves
    // the edit stored for another try.
    if (!mounted(token) || !created || generation() != startGeneration)
        co_return ConflictOutcome::later;
    co_await m_options.queue->deleteConflict(conflict.id);
    co_return ConflictOutcome::merged;
}

std::optional<Json> SyncConflictListener::baseWithSavedBody(const ConflictEntry &conflict,
                                                            const QString &taskId) const
{
    std::optional<Json> base = conflict.base;
    if (!base || base->contains("description_delta") || !m_options.savedTaskBody)
        return base;
    // A list answer may carry no rich description; the last saved body of the same version has it.
    const std::optional<Json> saved = m_options.savedTaskBody(taskId);
    // Both id and version must match, since text from another version would be the wrong starting
    // point for the merge: a base at version 7 ignores a saved body at version 8. The two
    // description fields are replaced together so they describe the same text.
    if (saved && saved->is_object() && fieldOrNull(*saved, "id") == fieldOrNull(*base, "id") &&
        fieldOrNull(*saved, "version") == fieldOrNull(*base, "version")) {
        (*base)["description"] = fieldOrNull(*saved, "description");
        (*base)["description_delta"] = fieldOrNull(*saved, "description_delta");
    }
    return base;
}

// Collects the body keys of operations still queued for exactly this endpoint, as input to the
// merge. Bodies with {"title"} and {"title", "priority"} give two names, as the set removes
// duplicates.
QSet<QString> SyncConflictListener::pendingFields(const QString &endpoint) const
{
    QSet<QString> fields;
    for (const QueuedOperation &operation : m_options.queue->queued()) {
        if (operation.endpoint != endpoint || !operation.body || !operation.body->is_object())
            continue;
        for (const auto &item : operation.body->items())
            fields.insert(QString::fromStdString(item.key()));
    }
    return fields;
}

// Merges base, local and server data into a plan, then carries it out in order: create the copy,
// delete the row, queue the remaining fields. The server version is read before any of these; if
// it is missing, the exception makes onConflict return later with the row untouched.
QCoro::Task<ConflictOutcome> SyncConflictListener::handleTask(ConflictEntry conflict, QString taskId)
{
    const AliveToken token = m_alive.token();
    const quint64 startGeneration = generation();
    const std::optional<Json> base = baseWithSavedBody(conflict, taskId);
    const TaskConflictMerge plan =
        mergeTaskConflict(base, conflict.local, conflict.server, pendingFields(conflict.endpoint));
    // The service's task: its version guards the re-queued fields, its placement holds the copy.
    const qint64 serverVersion = conflict.server.at("version").get<qint64>();
    if (plan.copy) {
        TaskConflictCopyRequest request;
        request.title = conflictCopyTitle(plan.copy->title);
        request.description = plan.copy->description;
        request.descriptionDelta = plan.copy->descriptionDelta;
        request.areaId = fieldOrNull(conflict.server, "area_id");
        request.projectId = fieldOrNull(conflict.server, "project_id");
        request.sectionId = fieldOrNull(conflict.server, "section_id");
        request.parentId = fieldOrNull(conflict.server, "parent_id");
        const bool created = co_await m_options.mutations->createTaskCopy(std::move(request));
        if (!mounted(token) || !created)
            co_return ConflictOutcome::later;
    }
    // The store may have changed while the copy was being created, and this id must not be deleted
    // from another one.
    if (generation() != startGeneration)
        co_return ConflictOutcome::later;
    co_await m_options.queue->deleteConflict(conflict.id);
    if (!mounted(token))
        co_return ConflictOutcome::later;
    // The fields to reapply go out as a new request against the server's version: {"title": "A"}
    // with server version 9 becomes {"title": "A", "expected_version": 9}. An empty set queues
    // nothing.
    if (!plan.reapply.empty()) {
        Json body = plan.reapply;
        body["expected_version"] = serverVersion;
        OutboxRequest request;
        request.body = std::move(body);
        request.endpoint = conflict.endpoint;
        request.method = conflict.method;
        request.kind = operationKindFor(conflict.endpoint, conflict.method);
        co_await m_options.queue->enqueueRequest(std::move(request));
    }
    // With a copy the user's text survives, so the result is merged even if the server won, and
    // the scan reports no loss.
    co_return plan.serverWins && !plan.copy ? ConflictOutcome::serverWins : ConflictOutcome::merged;
}

} // namespace quellory
