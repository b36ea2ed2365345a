#pragma once

// Uploads the app has shown as started are kept until the service has them: before the upload
// starts, the file goes into a copy beside the user's store and a row of kind "pending_upload"
// names it. The row and the copy go once the service has the file, or once it refused it. A
// restart sends every kept upload again under its first key, so the service makes it once.

#include "features/attachments/public/attachment.h"
#include "features/attachments/public/attachment_upload.h"
#include "core/items/lookups/item_lookups.h"
#include "platform/async/alive_flag.h"
#include "platform/json/json.h"
#include "platform/providers/providers.h"
#include "platform/providers/stream.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace quellory {

class EntityCache;

inline const QString kPendingUploadKind = QStringLiteral("pending_upload");

struct PendingUpload {
    // The row's identifier, the copy's file name and the upload's key at the service.
    QString id;
    EntityReference item;
    QString fileName;
    qint64 sizeBytes = 0;
    std::optional<QString> mimeType;
    QString copyPath;
    // A picture put into the item's text, rather than attached from the attachments section.
    bool inlineImage = false;
    // Where in the text the picture goes: the path of the block it stands before, a nested block's
    // too (its position in each level from the top); empty for the end.
    std::vector<int> blockPath;

    friend bool operator==(const PendingUpload &, const PendingUpload &) = default;
};

Json pendingUploadToJson(const PendingUpload &upload);
// None for a row that does not read as one.
std::optional<PendingUpload> pendingUploadFromJson(const Json &row);

// Where the rows and the copies are kept.
struct PendingUploadRows {
    std::function<QCoro::Task<std::vector<Json>>()> readAll;
    // Completes once the row is stored for good.
    std::function<QCoro::Task<>(QString id, Json row)> put;
    std::function<void(const QString &id)> remove;
    // The folder of the copies; empty while there is no store.
    std::function<QString()> folder;
};

// The window's entity cache and the copies folder of its store.
PendingUploadRows entityCachePendingUploadRows(QPointer<EntityCache> cache);

// A kept upload whose copy is missing or damaged: "<name> was not uploaded: its copy on this device
// is gone.", never worth retrying.
class PendingUploadGone : public AttachmentRefusal {
public:
    explicit PendingUploadGone(const QString &fileName);
};

// Whether the service refused the file for good (4xx other than 401, 408 and 429, or a refusal of
// the checks), as against a failure worth sending again later (no connection, 5xx, time-out).
bool isRefusedForGood(const std::exception_ptr &failure);

// One upload running now, as the attachments section shows it.
struct RunningUpload {
    QString id;
    EntityReference item;
    QString fileName;
    std::optional<double> fraction;
};

// A kept upload not going up now: found kept at a start, or kept after a failure worth retrying.
struct WaitingUpload {
    PendingUpload upload;
    // Why its last attempt in this run failed; none while it has not been tried.
    std::optional<QString> reason;

    friend bool operator==(const WaitingUpload &, const WaitingUpload &) = default;
};

class PendingUploads : public QObject {
    Q_OBJECT

public:
    using ResumeFailed = std::function<void(const PendingUpload &upload, std::exception_ptr failure)>;
    using ResumeDone = std::function<void(const PendingUpload &upload, const Attachment &attachment)>;

    PendingUploads(PendingUploadRows rows, std::shared_ptr<AttachmentController> controller);

    // Copies the file (a prepared upload of at most 64 MB) and stores its row. Throws when the
    // copy cannot be written or there is no store; nothing is kept then.
    QCoro::Task<PendingUpload> keep(PreparedUpload file, EntityReference item, bool inlineImage = false,
                                    std::vector<int> blockPath = {});
    // Sends one kept upload and gives the service's attachment. The row and the copy go when it
    // was uploaded, when the service refused it for good and when the copy is gone
    // (PendingUploadGone); after any other failure they stay, to be sent again. Failures pass on.
    QCoro::Task<Attachment> send(PendingUpload upload);
    // Sends every kept upload that is not running, one after the other; each outcome is told to
    // `onDone` or `onFailed`. Copies no row names are deleted. A call while one runs does nothing.
    QCoro::Task<> resumeAll();
    void setResumeHandlers(ResumeDone onDone, ResumeFailed onFailed);
    // Keeps a listener (the connection's comings back) for as long as the uploads live.
    void holdSubscription(StreamSubscription subscription) { m_held.push_back(std::move(subscription)); }
    // Reads the kept rows, so `waiting` lists every kept upload that is not going up.
    QCoro::Task<> loadWaiting();
    // Sends one waiting upload now; its outcome is told like a resumed one's. Nothing for an
    // upload that is going up or no longer kept.
    QCoro::Task<> retry(QString id);
    // Deletes a waiting upload's row and copy; false (and nothing deleted) for one going up now.
    bool remove(const QString &id);

    std::vector<RunningUpload> running() const { return m_running; }
    std::vector<WaitingUpload> waiting() const { return m_waiting; }

signals:
    // The running uploads, their fractions or the waiting uploads changed.
    void runningChanged();

private:
    QCoro::Task<> runResume();
    QCoro::Task<std::vector<PendingUpload>> readKept();
    // Every upload of `kept` that is not going up waits, with the reason it had.
    void setWaiting(const std::vector<PendingUpload> &kept);
    bool isWaiting(const QString &id) const;
    // Sends a waiting upload and tells its outcome to the resume handlers.
    QCoro::Task<> sendAndTell(PendingUpload upload);
    void setFraction(const QString &id, std::optional<double> fraction);
    void sweepCopies(const std::vector<PendingUpload> &kept) const;

    PendingUploadRows m_rows;
    std::shared_ptr<AttachmentController> m_controller;
    std::vector<RunningUpload> m_running;
    std::vector<WaitingUpload> m_waiting;
    bool m_resuming = false;
    ResumeDone m_onDone;
    ResumeFailed m_onFailed;
    // Kept or being sent by a caller now: a resume and the sweep of the folder leave them alone.
    std::set<QString> m_busy;
    // Counts the rows sent or removed, so a read that overlapped one is read again.
    quint64 m_rowsChanged = 0;
    std::vector<StreamSubscription> m_held;
    AliveFlag m_alive;
};

// Puts a kept picture that is now up into the text of its item, at its block position. Empty where
// no feature holds texts with pictures; the notes bind theirs.
using PlaceInlineImage = std::function<QCoro::Task<>(PendingUpload upload, Attachment attachment)>;
extern const Provider<PlaceInlineImage> placeInlineImageProvider;

// The window's kept uploads. A resumed upload that fails shows its reason in a toast, with Retry
// while it is worth sending again. They go again whenever the connection comes back. One of a picture put
// into a note is listed with the note's attachments once it is up, and goes into the note's text where it was
// put.
extern const Provider<std::shared_ptr<PendingUploads>> pendingUploadsProvider;

// Sends the window's kept uploads again; run at sign-in, at start, when the app comes back and (by
// pendingUploadsProvider) when the connection does.
void resumePendingUploads(ProviderContainer &container);

} // namespace quellory
