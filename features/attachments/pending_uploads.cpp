/*
 * Keeps a chosen file on the device until it is uploaded, refused for good or removed, as a row in
 * the store plus a copy of its bytes. keep writes both, send uploads the copy, and resumeAll and
 * retry put kept uploads through send again. m_busy holds ids that have a sender, m_running the
 * uploads under way and m_waiting those that can be retried or removed. The object can go during a
 * co_await, so coroutines take an alive token first and touch members afterwards only while it
 * holds. The provider connects results to toasts and a returning connection to a resume.
 */
#include "features/attachments/public/pending_uploads.h"

#include "core/api/api_error.h"
#include "core/session/private_file_area.h"
#include "core/store/collections/collection_providers.h"
#include "core/store/entity_cache.h"
#include "core/store/store_location.h"
#include "core/sync/connectivity/connectivity_providers.h"
#include "features/attachments/public/attachment_upload.h"
#include "platform/async/detach.h"
#include "platform/log/log.h"
#include "ui/toast/toast_controller.h"

#include <QDir>
#include <QFile>
#include <QUuid>

#include <algorithm>

namespace quellory {

namespace {

// A missing key, a null and a value of another type all read as nullopt, so the caller decides
// which fields are required.
std::optional<QString> textOf(const Json &row, const char *key)
{
    const auto found = row.find(key);
    if (found == row.end() || !found->is_string())
        return std::nullopt;
    return QString::fromStdString(found->get<std::string>());
}

// The kept bytes; PendingUploadGone when the copy is missing, or is not the size it was kept at.
PreparedUpload readCopy(const PendingUpload &upload)
{
    // QFile reports size 0 for a missing file, so that fails the size check, or the open if the
    // kept size is 0 too. Checking before the read keeps a changed or oversized file out of
    // memory.
    QFile copy(upload.copyPath);
    if (upload.sizeBytes > kMaxImageSourceBytes || copy.size() != upload.sizeBytes ||
        !copy.open(QIODevice::ReadOnly))
        throw PendingUploadGone(upload.fileName);
    QByteArray bytes = copy.readAll();
    // readAll signals an error only by returning fewer bytes, so the length is checked again.
    if (bytes.size() != upload.sizeBytes)
        throw PendingUploadGone(upload.fileName);
    return {std::move(bytes), upload.fileName, upload.mimeType};
}

// The pointer is taken by value because a reference parameter could dangle once the coroutine
// suspends. Without a cache the result is an empty list, not an error.
QCoro::Task<std::vector<Json>> readRows(QPointer<EntityCache> cache)
{
    std::vector<Json> rows;
    if (!cache)
        co_return rows;
    const auto stored = co_await cache->readSnapshot(kPendingUploadKind);
    if (stored)
        rows = *stored;
    co_return rows;
}

// Throws without a cache, so that keep deletes the copy it has just written instead of reporting
// the file as kept. Waiting for the cache's pending writes stops keep from returning while the row
// is still being written.
QCoro::Task<> putRow(QPointer<EntityCache> cache, QString id, Json row)
{
    if (!cache)
        throw std::runtime_error("there is no store to keep the upload in");
    cache->putOne(kPendingUploadKind, id, row);
    co_await cache->pendingWrites();
}

Json blockPathToJson(const std::vector<int> &path)
{
    Json indexes = Json::array();
    for (const int index : path)
        indexes.push_back(index);
    return indexes;
}

// Empty (the end) for anything but a list of positions.
std::vector<int> blockPathFromJson(const Json &value)
{
    std::vector<int> path;
    if (!value.is_array())
        return path;
    for (const Json &index : value) {
        // One bad index discards the whole path: [2, -1] gives an empty path and not {2}, which
        // would be a different position.
        if (!index.is_number_integer() || index.get<int>() < 0)
            return {};
        path.push_back(index.get<int>());
    }
    return path;
}

} // namespace

// These keys are a stored format that pendingUploadFromJson reads back, so renaming a required one
// would make rows kept earlier unreadable. An absent media type is written as null, which textOf
// turns into nullopt again.
Json pendingUploadToJson(const PendingUpload &upload)
{
    return Json{{"id", upload.id.toStdString()},
                {"entity_type", upload.item.entityType.toStdString()},
                {"entity_id", upload.item.entityId.toStdString()},
                {"file_name", upload.fileName.toStdString()},
                {"size_bytes", upload.sizeBytes},
                {"mime_type", upload.mimeType ? Json(upload.mimeType->toStdString()) : Json()},
                {"copy_path", upload.copyPath.toStdString()},
                {"inline_image", upload.inlineImage},
                {"block_path", blockPathToJson(upload.blockPath)}};
}

// Gives nullopt unless the id, item, file name, copy path and an integer size are there. The id
// must not be empty either, as it is the key of the row. The media type, inline flag and position
// are optional.
std::optional<PendingUpload> pendingUploadFromJson(const Json &row)
{
    if (!row.is_object())
        return std::nullopt;
    const auto id = textOf(row, "id");
    const auto type = textOf(row, "entity_type");
    const auto entity = textOf(row, "entity_id");
    const auto name = textOf(row, "file_name");
    const auto path = textOf(row, "copy_path");
    const auto size = row.find("size_bytes");
    if (!id || id->isEmpty() || !type || !entity || !name || !path || size == row.end() ||
        !size->is_number_integer())
        return std::nullopt;
    PendingUpload upload{.id = *id,
                         .item = {*type, *entity},
                         .fileName = *name,
                         .sizeBytes = size->get<qint64>(),
                         .mimeType = textOf(row, "mime_type"),
                         .copyPath = *path};
    if (const auto inlineImage = row.find("inline_image");
        inlineImage != row.end() && inlineImage->is_boolean())
        upload.inlineImage = inlineImage->get<bool>();
    // A block_path that is present wins even when it is malformed. Without one, a block_index of 3
    // becomes the single-step path {3}, so a row in the older form keeps its position.
    if (const auto path = row.find("block_path"); path != row.end())
        upload.blockPath = blockPathFromJson(*path);
    else if (const auto index = row.find("block_index"); // kept before nested positions were
             index != row.end() && index->is_number_integer() && index->get<int>() >= 0)
        upload.blockPath = {index->get<int>()};
    return upload;
}

// The operations hold the cache through a QPointer and may outlive it: reading then gives no rows,
// remove does nothing, the folder is an empty string and put throws.
PendingUploadRows entityCachePendingUploadRows(QPointer<EntityCache> cache)
{
    PendingUploadRows rows;
    rows.readAll = [cache] { return readRows(cache); };
    rows.put = [cache](QString id, Json row) { return putRow(cache, std::move(id), std::move(row)); };
    rows.remove = [cache](const QString &id) {
        if (cache)
            cache->removeRow(kPendingUploadKind, id);
    };
    rows.folder = [cache] {
        const auto location = cache ? cache->currentLocation() : std::nullopt;
        return location ? uploadCopiesDirectory(*location) : QString();
    };
    return rows;
}

// As an AttachmentRefusal it counts as refused for good, so send drops the row as well; without
// the copy another try could not succeed.
PendingUploadGone::PendingUploadGone(const QString &fileName)
    : AttachmentRefusal(fileName + QStringLiteral(" was not uploaded: its copy on this device is gone."))
{
}

// Decides whether send deletes the kept file or leaves it for another try, so a wrong true here
// loses the user's upload.
bool isRefusedForGood(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const AttachmentRefusal &) {
        return true;
    } catch (const std::invalid_argument &) {
        return true; // a media type that does not parse never will
    } catch (const ApiError &error) {
        const int status = error.statusCode.value_or(0);
        // Client errors are final except 401, 408 and 429, which can pass with a new sign-in or
        // with time. So 404 gives true and 503 false; an error without a status counts as 0 and
        // gives false.
        return status >= 400 && status < 500 && status != 401 && status != 408 && status != 429;
    } catch (...) {
        return false;
    }
}

PendingUploads::PendingUploads(PendingUploadRows rows, std::shared_ptr<AttachmentController> controller)
    : m_rows(std::move(rows)), m_controller(std::move(controller))
{
}

void PendingUploads::setResumeHandlers(ResumeDone onDone, ResumeFailed onFailed)
{
    m_onDone = std::move(onDone);
    m_onFailed = std::move(onFailed);
}

// Stores the file without sending it. On success the id stays in m_busy, so the caller must go on
// to call send, which releases it; until then the upload is not listed as waiting either.
QCoro::Task<PendingUpload> PendingUploads::keep(PreparedUpload file, EntityReference item, bool inlineImage,
                                                std::vector<int> blockPath)
{
    if (file.bytes.size() > kMaxImageSourceBytes)
        throw AttachmentRefusal(QStringLiteral("That file is too big to attach. The limit is 10 MB."));
    const QString folder = m_rows.folder ? m_rows.folder() : QString();
    if (folder.isEmpty())
        throw std::runtime_error("there is no store to keep the upload in");
    PendingUpload upload{.id = QUuid::createUuid().toString(QUuid::WithoutBraces),
                         .item = std::move(item),
                         .fileName = file.fileName,
                         .sizeBytes = file.bytes.size(),
                         .mimeType = file.mimeType,
                         .inlineImage = inlineImage,
                         .blockPath = std::move(blockPath)};
    const PrivateFileArea area(folder);
    area.ensureDirectory();
    // The copy is written before its row, so no row is stored for bytes that are not on disk yet.
    // It is named after the id, which lets sweepCopies compare file names with m_busy.
    upload.copyPath = area.writeFile(upload.id, file.bytes);
    // From here on neither a resume nor a sweep of the folder takes it: its sender is the caller.
    m_busy.insert(upload.id);
    const auto alive = m_alive.token();
    // A local copy, because m_rows is destroyed with this object if that happens during the wait.
    const PendingUploadRows rows = m_rows;
    std::exception_ptr failure;
    try {
        co_await rows.put(upload.id, pendingUploadToJson(upload));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // The copy is deleted even when this object is gone, since that needs only locals; the
        // m_busy entry is touched only while it lives.
        QFile::remove(upload.copyPath);
        if (alive)
            m_busy.erase(upload.id);
        std::rethrow_exception(failure);
    }
    co_return upload;
}

void PendingUploads::setFraction(const QString &id, std::optional<double> fraction)
{
    for (RunningUpload &running : m_running)
        if (running.id == id)
            running.fraction = fraction;
    emit runningChanged();
}

// Uploads one kept file and settles its state. Success or a final refusal deletes the row and the
// copy; after another failure both stay and the upload returns to m_waiting with its reason. The
// failure is rethrown only after this bookkeeping. The parameter is a value because the waiting
// entry it may come from is erased below.
QCoro::Task<Attachment> PendingUploads::send(PendingUpload upload)
{
    const auto alive = m_alive.token();
    // These changes happen before the first suspension, so a second retry or a remove of the same
    // id finds it busy.
    m_busy.insert(upload.id);
    std::erase_if(m_waiting, [&](const WaitingUpload &waiting) { return waiting.upload.id == upload.id; });
    m_running.push_back({upload.id, upload.item, upload.fileName, std::nullopt});
    emit runningChanged();
    const auto controller = m_controller;
    const PendingUploadRows rows = m_rows;
    std::optional<Attachment> uploaded;
    std::exception_ptr failure;
    try {
        PreparedUpload file = readCopy(upload);
        const QString id = upload.id;
        // The callback may run after this object is gone, so it checks the token and carries its
        // own copy of the id.
        const UploadProgress progress = [this, alive, id](std::optional<double> fraction) {
            if (alive)
                setFraction(id, fraction);
        };
        uploaded = co_await controller->upload(std::move(file), upload.item.entityType, upload.item.entityId,
                                               progress, upload.id);
    } catch (...) {
        failure = std::current_exception();
    }
    // Works on locals only, so a finished upload is cleared even if this object has been
    // destroyed; otherwise a later resume would send it again. The row goes first, as a copy left
    // without a row is deleted by a later sweepCopies.
    if (!failure || isRefusedForGood(failure)) {
        if (rows.remove)
            rows.remove(upload.id);
        QFile::remove(upload.copyPath);
    }
    if (failure)
        logLine(QStringLiteral("PendingUploads: ") + upload.fileName + QStringLiteral(" not uploaded: ") +
                toUserFacingError(failure).message);
    if (alive) {
        m_busy.erase(upload.id);
        // Tells a loadWaiting in progress that the rows it is reading may be out of date.
        ++m_rowsChanged;
        std::erase_if(m_running, [&](const RunningUpload &running) { return running.id == upload.id; });
        if (failure && !isRefusedForGood(failure))
            m_waiting.push_back({upload, toUserFacingError(failure).message});
        emit runningChanged();
    }
    if (failure)
        std::rethrow_exception(failure);
    co_return *uploaded;
}

// Deletes the files in the folder that neither a kept upload nor m_busy names. The m_busy check
// protects a file that keep has written but whose row was not stored yet when the list was read.
// Without a folder nothing is touched.
void PendingUploads::sweepCopies(const std::vector<PendingUpload> &kept) const
{
    const QString folder = m_rows.folder ? m_rows.folder() : QString();
    if (folder.isEmpty())
        return;
    QStringList named;
    for (const PendingUpload &upload : kept)
        named << QFileInfo(upload.copyPath).fileName();
    const QDir copies(folder);
    for (const QString &name : copies.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (!named.contains(name) && !m_busy.contains(name))
            QFile::remove(copies.filePath(name));
}

// One pass runs at a time, so a reconnect and a Retry from a toast close together do not start
// two. Nothing suspends between the test and the set, and runResume clears the flag at its end.
QCoro::Task<> PendingUploads::resumeAll()
{
    if (m_resuming || !m_rows.readAll)
        co_return;
    m_resuming = true;
    co_await runResume();
}

QCoro::Task<std::vector<PendingUpload>> PendingUploads::readKept()
{
    // The callable is copied so that it outlives this object during the wait. No member is used
    // after that, which leaves the alive check to the callers.
    const auto readAll = m_rows.readAll;
    std::vector<Json> rows;
    try {
        rows = co_await readAll();
    } catch (...) {
        logLine(QStringLiteral("PendingUploads: kept uploads could not be read: ") +
                toUserFacingError(std::current_exception()).message);
    }
    std::vector<PendingUpload> kept;
    for (const Json &row : rows) {
        if (auto upload = pendingUploadFromJson(row))
            kept.push_back(std::move(*upload));
        else
            logLine(QStringLiteral("PendingUploads: skipped an unreadable kept upload"));
    }
    co_return kept;
}

// Replaces the waiting list with the kept uploads, in their order and without the busy ones.
// Reasons are not part of the stored row, so they are carried over by id from the old list; an
// upload from an earlier run has none until it fails again. An unchanged list emits nothing.
void PendingUploads::setWaiting(const std::vector<PendingUpload> &kept)
{
    std::vector<WaitingUpload> next;
    for (const PendingUpload &upload : kept) {
        if (m_busy.contains(upload.id))
            continue;
        WaitingUpload waiting{upload, std::nullopt};
        for (const WaitingUpload &known : m_waiting)
            if (known.upload.id == upload.id)
                waiting.reason = known.reason;
        next.push_back(std::move(waiting));
    }
    if (next == m_waiting)
        return;
    m_waiting = std::move(next);
    emit runningChanged();
}

bool PendingUploads::isWaiting(const QString &id) const
{
    return std::any_of(m_waiting.begin(), m_waiting.end(),
                       [&](const WaitingUpload &waiting) { return waiting.upload.id == id; });
}

QCoro::Task<> PendingUploads::loadWaiting()
{
    if (!m_rows.readAll)
        co_return;
    const auto alive = m_alive.token();
    // A row sent or removed while the rows were read would show as waiting: read them again then.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // If the counter is 4 before the read and 5 after it, a row was settled in between and the
        // result is discarded. After three such reads the list stays as it was.
        const quint64 before = m_rowsChanged;
        const std::vector<PendingUpload> kept = co_await readKept();
        if (!alive)
            co_return;
        if (before == m_rowsChanged) {
            setWaiting(kept);
            co_return;
        }
    }
}

// A failed upload goes to m_onFailed and is not rethrown, which lets runResume carry on with the
// next one. send gets a copy because the handlers need the upload afterwards.
QCoro::Task<> PendingUploads::sendAndTell(PendingUpload upload)
{
    const auto alive = m_alive.token();
    std::optional<Attachment> attachment;
    std::exception_ptr failure;
    try {
        attachment = co_await send(upload);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive)
        co_return;
    if (failure && m_onFailed)
        m_onFailed(upload, failure);
    else if (attachment && m_onDone)
        m_onDone(upload, *attachment);
}

QCoro::Task<> PendingUploads::retry(QString id)
{
    const auto found = std::find_if(m_waiting.begin(), m_waiting.end(),
                                    [&](const WaitingUpload &waiting) { return waiting.upload.id == id; });
    if (found == m_waiting.end() || m_busy.contains(id))
        co_return;
    // Copied out first, because send erases the entry that found points to.
    PendingUpload upload = found->upload;
    co_await sendAndTell(std::move(upload));
}

// Returns false and deletes nothing when the id is not waiting or is being sent, so a running
// upload keeps its row and copy.
bool PendingUploads::remove(const QString &id)
{
    const auto found = std::find_if(m_waiting.begin(), m_waiting.end(),
                                    [&](const WaitingUpload &waiting) { return waiting.upload.id == id; });
    if (found == m_waiting.end() || m_busy.contains(id))
        return false;
    // Taken before the erase, which invalidates found.
    const QString copyPath = found->upload.copyPath;
    m_waiting.erase(found);
    ++m_rowsChanged;
    if (m_rows.remove)
        m_rows.remove(id);
    QFile::remove(copyPath);
    emit runningChanged();
    return true;
}

QCoro::Task<> PendingUploads::runResume()
{
    const auto alive = m_alive.token();
    const std::vector<PendingUpload> kept = co_await readKept();
    if (!alive)
        co_return;
    sweepCopies(kept);
    setWaiting(kept);
    for (const PendingUpload &upload : kept) {
        // One going up, sent by a Retry or removed since the rows were read is left alone.
        if (!isWaiting(upload.id))
            continue;
        // Uploads go one at a time, and the next starts only when this one has succeeded or
        // failed.
        co_await sendAndTell(upload);
        // Returning here leaves m_resuming set, which no longer matters because the object that
        // holds it is gone.
        if (!alive)
            co_return;
    }
    m_resuming = false;
}

namespace {

void showResumeFailure(ProviderContainer *container, const PendingUpload &upload,
                       const std::exception_ptr &failure)
{
    ErrorPresentation shown = toUserFacingError(failure);
    // A refusal of the kept copy names the file itself; any other reason needs the name added.
    QString message = shown.message;
    // For notes.pdf, a reason of "No connection" becomes "notes.pdf was not uploaded: No
    // connection".
    if (!message.contains(upload.fileName))
        message = upload.fileName + QStringLiteral(" was not uploaded: ") + message;
    std::optional<ToastCallback> retry;
    // After a final refusal send has already deleted the row and the copy, so no retry is offered.
    // The action resumes all kept uploads, not just this one.
    if (!isRefusedForGood(failure))
        retry = ToastCallback([container] {
            if (!container->isDisposed())
                resumePendingUploads(*container);
        });
    showErrorToast(container->notifier(toastControllerProvider), message, std::move(retry));
}

} // namespace

// The default is an empty function, which the done handler tests for: an inline image is then
// uploaded and announced but not placed.
const Provider<PlaceInlineImage> placeInlineImageProvider(QStringLiteral("placeInlineImageProvider"),
                                                          [](Ref &) { return PlaceInlineImage(); });

const Provider<std::shared_ptr<PendingUploads>> pendingUploadsProvider(
    QStringLiteral("pendingUploadsProvider"),
    [](Ref &ref) {
        auto uploads = std::make_shared<PendingUploads>(
            entityCachePendingUploadRows(ref.read(collectionReadContextProvider).cache),
            ref.read(attachmentProvider));
        ProviderContainer *container = &ref.container();
        const ProviderAliveToken alive = ref.aliveToken();
        // The handlers do not capture uploads, since a shared_ptr to the object that stores them
        // would keep it alive for ever. The token and isDisposed are checked before the container
        // is used.
        uploads->setResumeHandlers(
            [container, alive](const PendingUpload &upload, const Attachment &attachment) {
                if (!alive.isAlive() || container->isDisposed())
                    return;
                showToast(container->notifier(toastControllerProvider),
                          upload.fileName + QStringLiteral(" uploaded"));
                if (const PlaceInlineImage place = container->read(placeInlineImageProvider);
                    place && upload.inlineImage)
                    detach(place(upload, attachment), QStringLiteral("PendingUploads.placeImage"));
            },
            [container, alive](const PendingUpload &upload, std::exception_ptr failure) {
                if (alive.isAlive() && !container->isDisposed())
                    showResumeFailure(container, upload, failure);
            });
        // Back online, as the outbox's replay is: what waited for the connection goes now.
        if (const auto connectivity = ref.read(connectivityServiceProvider))
            uploads->holdSubscription(
                connectivity->statusStream().listen([container, alive](ConnectivityStatus status) {
                    if (status == ConnectivityStatus::online && alive.isAlive() && !container->isDisposed())
                        resumePendingUploads(*container);
                }));
        return uploads;
    },
    KeepAlive::yes);

void resumePendingUploads(ProviderContainer &container)
{
    if (container.isDisposed())
        return;
    // Offline, every kept upload would only fail again; they go when the connection comes back.
    const auto connectivity = container.read(collectionReadContextProvider).connectivity;
    // Without a connectivity source the state counts as not offline, and the resume goes ahead.
    if (connectivity && connectivity() == ConnectivityStatus::offline)
        return;
    const auto uploads = container.read(pendingUploadsProvider);
    // The pointer is passed as a parameter because parameters are copied into the coroutine's
    // frame. A capture would be destroyed with the temporary lambda while the coroutine is still
    // suspended.
    detach([](std::shared_ptr<PendingUploads> held) -> QCoro::Task<> { co_await held->resumeAll(); }(uploads),
           QStringLiteral("PendingUploads.resume"));
}

} // namespace quellory
