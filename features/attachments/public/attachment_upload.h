#pragma once

// Every way of attaching a file ends here: the file is checked, read, prepared (large and HEIF
// images are re-encoded) and uploaded by the attachment controller, which then refreshes the item's
// list. The controller also downloads and deletes.

#include "core/api/error_presentation.h"
#include "features/attachments/public/attachment.h"
#include "platform/providers/providers.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace quellory {

class AttachmentRepository;
struct EntityReference;

inline constexpr qint64 kMaxAttachmentBytes = 10485760;
inline constexpr qint64 kMaxImageSourceBytes = 67108864;
inline constexpr qint64 kImageSniffBytes = 65536;
inline constexpr int kLongestPreparedImageSide = 2048;
inline constexpr int kImageReencodeQuality = 85;

// A file from the file dialog or from a drop: every read goes to the file on disk when it happens.
struct PickedFile {
    QString path;
    // The last component of the path.
    QString name;
    std::optional<QString> mimeType;

    static PickedFile fromPath(const QString &path, std::optional<QString> mimeType = std::nullopt);
    // These throw std::runtime_error when the file cannot be read.
    qint64 length() const;
    QByteArray readAll() const;
    QByteArray readRange(qint64 start, qint64 end) const;
};

struct PreparedUpload {
    QByteArray bytes;
    QString fileName;
    std::optional<QString> mimeType;
};

enum class SniffedImageFormat { jpeg, png, gif, webp, heif, other };
// "jpg", "png", "gif", "webp", "heic", "bin".
QString formatExtension(SniffedImageFormat format);
// "image/jpeg" ... "application/octet-stream".
QString formatMimeType(SniffedImageFormat format);

// Recognises an image format from the first 65,536 bytes.
SniffedImageFormat detectImageFormat(const QByteArray &bytes);
bool looksLikeImage(const PickedFile &file);

// What the checks throw: a message for the user, never worth retrying.
// It is an ErrorPresentation, so toUserFacingError shows its own message.
class AttachmentRefusal : public std::runtime_error, public ErrorPresentation {
public:
    explicit AttachmentRefusal(QString message, QString detail = {});
    QString detail;
};

// Passes while the limits are unknown, for an allowed extension and for anything that looks like an
// image; otherwise "Quellory cannot attach .<ext> files." or "... a file with no type.".
void checkAttachmentType(const PickedFile &file, const std::optional<AttachmentLimits> &limits);
// Refuses above 10 MB unless the file is an image (up to 64 MB); reads the file.
PreparedUpload checkAttachmentSize(const PickedFile &file);

// Both sides scaled so that the longer is at most `limit`, halves rounded away from zero, at least 1.
QSize scaleToFit(QSize size, int limit);
// JPEG and PNG images whose longer side exceeds 2048, and HEIF images of any size, re-encoded (HEIF
// as JPEG); everything else, and any failure, as it came.
PreparedUpload prepareImageForUpload(const PreparedUpload &prepared);

// The uploaded fraction; none while the total is unknown.
using UploadProgress = std::function<void(std::optional<double> fraction)>;

// The value of "attachmentProvider". Its calls take what they need when they start, so an upload
// that outlives the window's container only skips the reload of the item's list.
class AttachmentController {
public:
    using ReloadItem = std::function<void(const EntityReference &item)>;

    AttachmentController(std::shared_ptr<AttachmentRepository> repository, ReloadItem reload);

    // Prepares and uploads; an upload tied to an item reloads that item's list. An upload sent again
    // under the same key is made only once at the service.
    QCoro::Task<Attachment> upload(PreparedUpload file, std::optional<QString> entityType = std::nullopt,
                                   std::optional<QString> entityId = std::nullopt,
                                   UploadProgress progress = {},
                                   std::optional<QString> idempotencyKey = std::nullopt) const;
    // A local copy of the file in the download folder, under its safe file name.
    QCoro::Task<QString> downloadToTemp(Attachment attachment) const;
    QCoro::Task<> deleteAttachment(QString attachmentId, QString entityType, QString entityId) const;

    // Where downloaded copies go: a folder only this user may enter (in the shared temporary
    // folder another user could put a link where a copy is about to be written).
    static QString downloadFolder();

private:
    std::shared_ptr<AttachmentRepository> m_repository;
    ReloadItem m_reload;
};

extern const Provider<std::shared_ptr<AttachmentController>> attachmentProvider;

} // namespace quellory
