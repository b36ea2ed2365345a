#include "features/attachments/public/attachment_repository.h"

#include "core/api/api_decode.h"
#include "core/api/api_error.h"
#include "core/api/api_providers.h"
#include "core/api/api_request.h"
#include "core/api/handlers/offline_queue_interceptor.h"
#include "core/store/collections/refresh_groups.h"
#include "features/attachments/public/attachment_upload.h"
#include "platform/http/body_stream.h"
#include "platform/http/http_client.h"
#include "platform/http/http_error.h"

#include <QFile>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QSaveFile>

namespace quellory {

namespace {

const QString kAttachmentsPath = QStringLiteral("/attachments");

// Attachments are never kept in the offline outbox: without the service they fail at once.
RequestOptions attachmentRequest(HttpMethod method, QString path)
{
    RequestOptions options = offlineQueueRequestOptions(true);
    options.method = method;
    options.path = std::move(path);
    return options;
}

QCoro::Task<Attachment> sendUpload(std::shared_ptr<HttpClient> client, std::optional<QString> entityId,
                                   std::optional<QString> entityType, PreparedUpload file,
                                   SendProgress progress, std::optional<QString> idempotencyKey)
{
    MultipartForm form;
    const std::optional<QString> contentType = uploadContentType(file.mimeType, file.fileName);
    if (contentType)
        form.addFile(QStringLiteral("file"), file.fileName, file.bytes, *contentType);
    else
        form.addFile(QStringLiteral("file"), file.fileName, file.bytes);
    if (entityType)
        form.addField(QStringLiteral("entity_type"), *entityType);
    if (entityId)
        form.addField(QStringLiteral("entity_id"), *entityId);
    RequestOptions options = attachmentRequest(HttpMethod::post, kAttachmentsPath);
    options.body = std::move(form);
    options.sendTimeout = std::chrono::milliseconds(AttachmentRepository::kUploadSendTimeout);
    options.responseKind = ResponseKind::attachment;
    options.sendProgress = std::move(progress);
    if (idempotencyKey) {
        options.headers.set(QStringLiteral("Idempotency-Key"), *idempotencyKey);
        // The repeat is to be answered with the attachment made the first time, not "already applied".
        options.extras.set(QStringLiteral("declineAppliedAnswer"), true);
        // One attempt per call: the caller keeps the upload and decides when to send it again.
        options.extras.set(QStringLiteral("skipRetry"), true);
    }
    const Json body = co_await sendApiRequestForJson(std::move(client), std::move(options));
    Attachment attachment = readAttachment(body);
    co_return attachment;
}

QCoro::Task<std::vector<Attachment>> fetchList(std::shared_ptr<HttpClient> client, QString entityType,
                                               QString entityId)
{
    const QString path = kAttachmentsPath + QStringLiteral("/entity/") + encodePathSegment(entityType) +
                         QLatin1Char('/') + encodePathSegment(entityId);
    const Json body = co_await sendApiRequestForJson(std::move(client), attachmentRequest(HttpMethod::get, path));
    if (!body.is_array())
        throw RecordReadError("AttachmentRepository.listForEntity: expected a list");
    std::vector<Attachment> list;
    for (const Json &element : body)
        list.push_back(readAttachment(element));
    co_return list;
}

QCoro::Task<std::optional<AttachmentLimits>> fetchLimitsFrom(std::shared_ptr<HttpClient> client)
{
    Json body;
    try {
        body = co_await sendApiRequestForJson(std::move(client),
                                              attachmentRequest(HttpMethod::get, kAttachmentsPath + "/limits"));
    } catch (const ApiError &error) {
        if (error.statusCode == 400 || error.statusCode == 404 || error.statusCode == 405)
            co_return std::nullopt;
        throw;
    }
    co_return readAttachmentLimits(body);
}

QCoro::Task<> sendDelete(std::shared_ptr<HttpClient> client, QString attachmentId)
{
    co_await sendApiRequest(std::move(client),
                            attachmentRequest(HttpMethod::del, kAttachmentsPath + QLatin1Char('/') +
                                                                   encodePathSegment(attachmentId)));
}

// Streams the body into the file as it arrives (an attachment may be tens of megabytes); the file
// takes its name only once the whole body is written.
QCoro::Task<> fetchInto(std::shared_ptr<HttpClient> client, QString downloadUrl, QString destination)
{
    RequestOptions options = attachmentRequest(HttpMethod::get, std::move(downloadUrl));
    options.responseType = ResponseType::stream;
    options.responseKind = ResponseKind::attachment;
    const Response response = co_await sendApiRequest(std::move(client), std::move(options));
    QSaveFile file(destination);
    const auto unwritable = [&] {
        response.stream->cancel();
        return std::runtime_error("the downloaded file could not be written: " + destination.toStdString());
    };
    if (!file.open(QIODevice::WriteOnly))
        throw unwritable();
    std::optional<HttpError> failure;
    try {
        while (const std::optional<QByteArray> chunk = co_await response.stream->next()) {
            if (file.write(*chunk) != chunk->size())
                throw unwritable();
        }
    } catch (const HttpError &error) {
        failure = error;
    }
    if (failure)
        throw ApiError::fromHttpFailure(*failure);
    if (!file.commit())
        throw unwritable();
}

QCoro::Task<std::vector<Attachment>> loadEntityAttachments(Ref ref, EntityReference item)
{
    const auto repository = ref.watch(attachmentRepositoryProvider);
    std::vector<Attachment> list = co_await repository->listForEntity(item.entityType, item.entityId);
    co_return list;
}

QCoro::Task<std::optional<AttachmentLimits>> loadLimits(Ref ref)
{
    const auto repository = ref.watch(attachmentRepositoryProvider);
    std::optional<AttachmentLimits> limits = co_await repository->fetchLimits();
    co_return limits;
}

} // namespace

std::optional<QString> uploadContentType(const std::optional<QString> &mimeType, const QString &fileName)
{
    if (mimeType) {
        static const QRegularExpression mediaType(
            QStringLiteral("^[A-Za-z0-9!#$&^_.+-]+/[A-Za-z0-9!#$&^_.+-]+(\\s*;\\s*[^;]+)*$"));
        if (!mediaType.match(mimeType->trimmed()).hasMatch())
            throw std::invalid_argument("not a media type: " + mimeType->toStdString());
        return mimeType->trimmed();
    }
    const QList<QMimeType> byName = QMimeDatabase().mimeTypesForFileName(fileName);
    if (byName.isEmpty() || byName.front().isDefault())
        return std::nullopt;
    return byName.front().name();
}

QCoro::Task<Attachment> AttachmentRepository::upload(std::optional<QString> entityId,
                                                     std::optional<QString> entityType, PreparedUpload file,
                                                     SendProgress progress,
                                                     std::optional<QString> idempotencyKey) const
{
    return sendUpload(m_client, std::move(entityId), std::move(entityType), std::move(file),
                      std::move(progress), std::move(idempotencyKey));
}

QCoro::Task<std::vector<Attachment>> AttachmentRepository::listForEntity(QString entityType, QString entityId) const
{
    return fetchList(m_client, std::move(entityType), std::move(entityId));
}

QCoro::Task<std::optional<AttachmentLimits>> AttachmentRepository::fetchLimits() const
{
    return fetchLimitsFrom(m_client);
}

QCoro::Task<> AttachmentRepository::deleteAttachment(QString attachmentId) const
{
    return sendDelete(m_client, std::move(attachmentId));
}

QCoro::Task<> AttachmentRepository::download(Attachment attachment, QString destination) const
{
    return fetchInto(m_client, attachment.downloadUrl, std::move(destination));
}

const Provider<std::shared_ptr<AttachmentRepository>>
    attachmentRepositoryProvider(QStringLiteral("attachmentRepositoryProvider"), [](Ref &ref) {
        return std::make_shared<AttachmentRepository>(ref.watch(apiClientProvider));
    });

const FutureProviderFamily<std::vector<Attachment>, EntityReference>
    entityAttachmentsProvider(QStringLiteral("entityAttachmentsProvider"), loadEntityAttachments);

const FutureProvider<std::optional<AttachmentLimits>>
    attachmentLimitsProvider(QStringLiteral("attachmentLimitsProvider"), loadLimits, KeepAlive::yes);

std::optional<AttachmentLimits> knownAttachmentLimits(ProviderContainer &container)
{
    const AsyncValue<std::optional<AttachmentLimits>> limits = container.read(attachmentLimitsProvider);
    if (!limits.hasValue() || limits.hasError())
        return std::nullopt;
    return limits.value();
}

void registerAttachmentProviders(RefreshRegistry &registry)
{
    registry.setInvalidator(entityAttachmentsProvider.name(),
                            [](ProviderContainer &container) { container.invalidate(entityAttachmentsProvider); });
}

} // namespace quellory
