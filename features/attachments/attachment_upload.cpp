/*
 * Takes a local file from a picked path to a stored attachment, and brings attachments back to
 * disk or deletes them. PickedFile reads the bytes, checkAttachmentSize refuses or loads them, and
 * AttachmentController::upload runs prepareImageForUpload on the thread pool before the repository
 * sends the result. Image formats are judged by leading bytes, not by the name or the declared
 * MIME type. A refused file throws AttachmentRefusal, while a failed image conversion falls back
 * to the original bytes. After an upload or delete succeeds, the reload callback invalidates the
 * item's attachment list.
 */
#include "features/attachments/public/attachment_upload.h"

#include "core/session/private_file_area.h"
#include "features/attachments/public/attachment_repository.h"
#include "features/editor/public/export_files.h"
#include "platform/images/scaled_image_reader.h"
#include "platform/log/log.h"

#include <QBuffer>
#include <QCoroFuture>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QtConcurrent/QtConcurrentRun>

namespace quellory {

namespace {

bool hasAt(const QByteArray &bytes, qsizetype offset, QByteArrayView signature)
{
    // The size test must come first: sliced() requires the range to lie inside the data, and a
    // file can be shorter than the signature.
    return bytes.size() >= offset + signature.size() && QByteArrayView(bytes).sliced(offset, signature.size()) == signature;
}

// Opens a regular file only: a FIFO, a device or a folder would pass as empty and block the reader.
std::unique_ptr<QFile> openForReading(const QString &path)
{
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        throw std::runtime_error("cannot read " + path.toStdString() + ": not a regular file");
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString() + ": " + file->errorString().toStdString());
    return file;
}

// The image's size from its first bytes (a HEIF file's from its boxes); none when no decoder knows it
// or a side is not positive.
std::optional<QSize> headerSize(const QByteArray &bytes)
{
    return storedImageSize(isHeifImage(bytes) ? bytes : bytes.left(kImageSniffBytes));
}

// The bytes re-encoded within the box, decoded at that size, EXIF orientation applied and not kept.
QByteArray transcodeImage(const QByteArray &bytes, SniffedImageFormat target)
{
    // Both failures in here are thrown, and prepareImageForUpload catches them and keeps the
    // original bytes.
    const ScaledImage decoded = readScaledImage(bytes, kLongestPreparedImageSide);
    if (decoded.image.isNull())
        throw std::runtime_error(decoded.error.toStdString());
    QByteArray out;
    QBuffer output(&out);
    output.open(QIODevice::WriteOnly);
    QImageWriter writer(&output, target == SniffedImageFormat::png ? "png" : "jpeg");
    writer.setQuality(kImageReencodeQuality);
    if (!writer.write(decoded.image))
        throw std::runtime_error(writer.errorString().toStdString());
    return out;
}

QString withExtension(const QString &fileName, const QString &extension)
{
    // Cuts to the last path part first, so a dot in a folder name is not taken for the extension.
    // "IMG.1.HEIC" with "jpg" gives "IMG.1.jpg", and "scan" gives "scan.jpg".
    const QString last = fileName.mid(fileName.lastIndexOf(u'/') + 1);
    const qsizetype dot = last.lastIndexOf(u'.');
    return (dot < 0 ? last : last.left(dot)) + u'.' + extension;
}

// Takes its arguments by value because the coroutine outlives the call that starts it; a reference
// could dangle after the first suspension.
QCoro::Task<Attachment> runUpload(std::shared_ptr<AttachmentRepository> repository,
                                  AttachmentController::ReloadItem reload, PreparedUpload file,
                                  std::optional<QString> entityType, std::optional<QString> entityId,
                                  UploadProgress progress, std::optional<QString> idempotencyKey)
{
    // Decoding a photo takes long enough to stall the window: it runs on the thread pool.
    const PreparedUpload ready = co_await QtConcurrent::run(prepareImageForUpload, std::move(file));
    // Stays empty when the caller wants no progress. Otherwise byte counts become a fraction: 512
    // of 2048 gives 0.25, and a total of zero or less gives no fraction instead of a division by
    // zero.
    SendProgress sendProgress;
    if (progress)
        sendProgress = [progress](qint64 sent, qint64 total) {
            progress(total > 0 ? std::optional<double>(double(sent) / double(total)) : std::nullopt);
        };
    Attachment attachment = co_await repository->upload(entityId, entityType, ready, std::move(sendProgress),
                                                        std::move(idempotencyKey));
    // Reached after the repository has returned; a failed upload throws past it and leaves the
    // list alone. An upload without both an entity type and an id has no list to reload.
    if (entityType && entityId && reload)
        reload(EntityReference{*entityType, *entityId});
    co_return attachment;
}

QCoro::Task<QString> runDownload(std::shared_ptr<AttachmentRepository> repository, Attachment attachment)
{
    const QString folder = AttachmentController::downloadFolder();
    // The name comes from the attachment's record, so it goes through safeFileName before it
    // becomes part of a local path.
    const QString path = folder + u'/' + safeFileName(attachment.originalFilename);
    co_await repository->download(attachment, path);
    co_return path;
}

QCoro::Task<> runDelete(std::shared_ptr<AttachmentRepository> repository, AttachmentController::ReloadItem reload,
                        QString attachmentId, QString entityType, QString entityId)
{
    co_await repository->deleteAttachment(attachmentId);
    // The reload waits for the delete to succeed, so a failure reaches the caller with the list
    // unchanged.
    if (reload)
        reload(EntityReference{entityType, entityId});
}

} // namespace

PickedFile PickedFile::fromPath(const QString &path, std::optional<QString> mimeType)
{
    // Without a "/" lastIndexOf gives -1, so mid(0) keeps the whole path as the name.
    return {path, path.mid(path.lastIndexOf(u'/') + 1), std::move(mimeType)};
}

qint64 PickedFile::length() const
{
    // Opens the file instead of asking for its size by path, so a missing, unreadable or
    // non-regular file throws here, before any bytes are read.
    return openForReading(path)->size();
}

QByteArray PickedFile::readAll() const
{
    // Bounded: a file that grew past the largest accepted source since its length was read is refused.
    const auto file = openForReading(path);
    // The one extra byte tells a file of exactly the limit, which passes, from a longer one,
    // without reading the rest of it.
    QByteArray bytes = file->read(kMaxImageSourceBytes + 1);
    if (bytes.size() > kMaxImageSourceBytes)
        throw AttachmentRefusal(QStringLiteral("That file is too big to attach. The limit is 10 MB."),
                                QStringLiteral("file grew past kMaxImageSourceBytes while it was read"));
    return bytes;
}

QByteArray PickedFile::readRange(qint64 start, qint64 end) const
{
    const auto file = openForReading(path);
    if (!file->seek(start))
        throw std::runtime_error("cannot read " + path.toStdString());
    // The end is exclusive, and an end before the start reads nothing. A file shorter than the
    // range gives fewer bytes, not an error.
    return file->read(std::max<qint64>(0, end - start));
}

// formatMimeType builds its subtypes from these strings, so changing "png" or "heic" here changes
// the MIME type sent as well.
QString formatExtension(SniffedImageFormat format)
{
    switch (format) {
    case SniffedImageFormat::jpeg: return QStringLiteral("jpg");
    case SniffedImageFormat::png: return QStringLiteral("png");
    case SniffedImageFormat::gif: return QStringLiteral("gif");
    case SniffedImageFormat::webp: return QStringLiteral("webp");
    case SniffedImageFormat::heif: return QStringLiteral("heic");
    case SniffedImageFormat::other: break;
    }
    return QStringLiteral("bin");
}

QString formatMimeType(SniffedImageFormat format)
{
    // JPEG needs its own case because its extension is "jpg" but its MIME type is image/jpeg.
    return format == SniffedImageFormat::other ? QStringLiteral("application/octet-stream")
           : format == SniffedImageFormat::jpeg ? QStringLiteral("image/jpeg")
                                                : QStringLiteral("image/") + formatExtension(format);
}

SniffedImageFormat detectImageFormat(const QByteArray &bytes)
{
    const QByteArray head = bytes.left(kImageSniffBytes);
    if (hasAt(head, 0, "\xFF\xD8\xFF"))
        return SniffedImageFormat::jpeg;
    if (hasAt(head, 0, "\x89PNG\r\n\x1A\n"))
        return SniffedImageFormat::png;
    if (hasAt(head, 0, "GIF8"))
        return SniffedImageFormat::gif;
    // RIFF is a container that WAV and AVI files use too, so the "WEBP" tag at offset 8 has to
    // match as well.
    if (hasAt(head, 0, "RIFF") && hasAt(head, 8, "WEBP"))
        return SniffedImageFormat::webp;
    if (isHeifImage(head))
        return SniffedImageFormat::heif;
    return SniffedImageFormat::other;
}

bool looksLikeImage(const PickedFile &file)
{
    // The smaller of the two lengths keeps the range inside a short file. An empty file gives no
    // bytes, matches no signature and so is not an image.
    return detectImageFormat(file.readRange(0, std::min(kImageSniffBytes, file.length()))) !=
           SniffedImageFormat::other;
}

// The base class copies the text before the body moves it into message; what() and message
// therefore carry the same words, and detail keeps the technical reason.
AttachmentRefusal::AttachmentRefusal(QString text, QString why)
    : std::runtime_error(text.toStdString()), detail(std::move(why))
{
    message = std::move(text);
    isRetryable = false;
}

void checkAttachmentType(const PickedFile &file, const std::optional<AttachmentLimits> &limits)
{
    // Without limits nothing is checked and any type passes.
    if (!limits)
        return;
    const qsizetype dot = file.name.lastIndexOf(u'.');
    const QString extension = dot < 0 ? QString() : file.name.mid(dot + 1).toLower();
    // The extension is compared in lower case and without its dot. The file is opened only when
    // that fails, so an image with an unlisted or missing extension still passes on its content.
    if (limits->allowedExtensions.contains(extension) || looksLikeImage(file))
        return;
    throw AttachmentRefusal(extension.isEmpty()
                                ? QStringLiteral("Quellory cannot attach a file with no type.")
                                : QStringLiteral("Quellory cannot attach .") + extension + QStringLiteral(" files."));
}

PreparedUpload checkAttachmentSize(const PickedFile &file)
{
    const qint64 length = file.length();
    // A file up to kMaxAttachmentBytes passes without being sniffed. Above that it must look like
    // an image and stay within kMaxImageSourceBytes; the length is tested first, so a file over
    // that limit is refused without a look at its content.
    if (length > kMaxAttachmentBytes && (length > kMaxImageSourceBytes || !looksLikeImage(file)))
        throw AttachmentRefusal(
            QStringLiteral("That file is too big to attach. The limit is 10 MB."),
            QStringLiteral("file exceeds kMaxAttachmentBytes and is not an image the upload pipeline can shrink"));
    return {file.readAll(), file.name, file.mimeType};
}

QSize scaleToFit(QSize size, int limit)
{
    return fitWithin(size, limit);
}

// Runs on a pool thread when called through runUpload, so it must not touch window or model state.
// It returns either the input unchanged or new bytes with a matching name and MIME type.
PreparedUpload prepareImageForUpload(const PreparedUpload &prepared)
{
    const SniffedImageFormat format = detectImageFormat(prepared.bytes);
    if (format == SniffedImageFormat::other || format == SniffedImageFormat::gif || format == SniffedImageFormat::webp)
        return prepared;
    const std::optional<QSize> size = headerSize(prepared.bytes);
    // HEIF becomes JPEG whatever its size; JPEG and PNG keep their format and are re-encoded when
    // they do not fit.
    const SniffedImageFormat target = format == SniffedImageFormat::heif ? SniffedImageFormat::jpeg : format;
    // An unknown size counts as not fitting, so the image goes to the decoder instead of being
    // passed as small enough. A longest side equal to the limit fits.
    const bool fits = size && std::max(size->width(), size->height()) <= kLongestPreparedImageSide;
    if (target == format && fits)
        return prepared;
    QByteArray bytes;
    try {
        bytes = transcodeImage(prepared.bytes, target);
    } catch (const std::exception &error) {
        // A failed conversion does not stop the upload: the original bytes go up under their
        // original name and type.
        logLine(QStringLiteral("prepareImageForUpload: transcode failed for ") + prepared.fileName +
                QStringLiteral(": ") + QString::fromUtf8(error.what()));
        return prepared;
    }
    if (bytes.isEmpty())
        return prepared;
    // The three fields change together: "IMG_1.HEIC" becomes "IMG_1.jpg" with image/jpeg.
    return {bytes, withExtension(prepared.fileName, formatExtension(target)), formatMimeType(target)};
}

AttachmentController::AttachmentController(std::shared_ptr<AttachmentRepository> repository, ReloadItem reload)
    : m_repository(std::move(repository)), m_reload(std::move(reload))
{
}

QCoro::Task<Attachment> AttachmentController::upload(PreparedUpload file, std::optional<QString> entityType,
                                                     std::optional<QString> entityId, UploadProgress progress,
                                                     std::optional<QString> idempotencyKey) const
{
    // The shared repository and the callback are copied into a free coroutine, so a running upload
    // does not depend on this controller staying alive.
    return runUpload(m_repository, m_reload, std::move(file), std::move(entityType), std::move(entityId),
                     std::move(progress), std::move(idempotencyKey));
}

QCoro::Task<QString> AttachmentController::downloadToTemp(Attachment attachment) const
{
    return runDownload(m_repository, std::move(attachment));
}

QCoro::Task<> AttachmentController::deleteAttachment(QString attachmentId, QString entityType,
                                                     QString entityId) const
{
    return runDelete(m_repository, m_reload, std::move(attachmentId), std::move(entityType), std::move(entityId));
}

QString AttachmentController::downloadFolder()
{
    const PrivateFileArea area(PrivateFileArea::forCurrentUser().directory() + QStringLiteral("/downloads"));
    // The folder is created before its path is handed out, because runDownload passes a file
    // inside it straight to the repository.
    area.ensureDirectory();
    return area.directory();
}

const Provider<std::shared_ptr<AttachmentController>>
    attachmentProvider(QStringLiteral("attachmentProvider"), [](Ref &ref) {
        ProviderContainer *container = &ref.container();
        const ProviderAliveToken alive = ref.aliveToken();
        // The callback may run long after this provider was built, when an upload or delete
        // finishes. The alive token is tested before the raw container pointer is used, and
        // swapping the two tests would read through a pointer that may be gone.
        return std::make_shared<AttachmentController>(
            ref.watch(attachmentRepositoryProvider), [container, alive](const EntityReference &item) {
                if (alive.isAlive() && !container->isDisposed())
                    container->invalidate(entityAttachmentsProvider(item));
            });
    }, KeepAlive::yes);

} // namespace quellory
