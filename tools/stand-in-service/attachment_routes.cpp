#include "tools/stand-in-service/attachment_routes.h"

#include "tools/stand-in-service/account_store.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QUuid>

namespace quellory {

namespace {

struct UploadedPart {
    QString fileName;
    QString contentType;
    QByteArray bytes;
};

// The "file" part of a multipart body: its file name, content type and bytes.
std::optional<UploadedPart> filePart(const ServiceRequest &request)
{
    const QByteArray type = request.header("Content-Type");
    static const QRegularExpression boundaryPattern(QStringLiteral("boundary=\"?([^\";]+)\"?"));
    const auto boundaryMatch = boundaryPattern.match(QString::fromLatin1(type));
    if (!type.startsWith("multipart/form-data") || !boundaryMatch.hasMatch())
        return std::nullopt;
    const QByteArray delimiter = "--" + boundaryMatch.captured(1).toLatin1();
    qsizetype at = request.body.indexOf(delimiter);
    while (at >= 0) {
        const qsizetype headersStart = at + delimiter.size() + 2;
        const qsizetype headersEnd = request.body.indexOf("\r\n\r\n", headersStart);
        const qsizetype next = request.body.indexOf(delimiter, headersStart);
        if (headersEnd < 0 || next < 0)
            break;
        const QString headers = QString::fromUtf8(request.body.mid(headersStart, headersEnd - headersStart));
        static const QRegularExpression name(QStringLiteral("name=\"file\""));
        static const QRegularExpression fileName(QStringLiteral("filename=\"([^\"]*)\""));
        static const QRegularExpression contentType(QStringLiteral("Content-Type: *([^\\r\\n]+)"),
                                                    QRegularExpression::CaseInsensitiveOption);
        if (name.match(headers).hasMatch()) {
            UploadedPart uploaded;
            uploaded.fileName = fileName.match(headers).captured(1);
            uploaded.contentType = contentType.match(headers).captured(1).trimmed();
            // The part ends with CRLF before the delimiter.
            uploaded.bytes = request.body.mid(headersEnd + 4, next - (headersEnd + 4) - 2);
            return uploaded;
        }
        at = next;
    }
    return std::nullopt;
}

} // namespace

void AttachmentRoutes::registerRoutes(ServiceRouter &router)
{
    router.add(QStringLiteral("GET"), QStringLiteral("/attachments/limits"), [this](const ServiceRequest &request) {
        m_accounts.requireUser(request);
        return ServiceResponse::json({{"max_files_per_item", kMaxFilesPerItem}, {"max_file_size_bytes", kMaxFileBytes}});
    });
    router.add(QStringLiteral("POST"), QStringLiteral("/attachments"), [this](const ServiceRequest &request) {
        const QString userId = m_accounts.requireUser(request);
        const std::optional<UploadedPart> part = filePart(request);
        if (!part)
            throw ServiceError(400, QStringLiteral("a file part is required"));
        if (part->bytes.size() > kMaxFileBytes)
            throw ServiceError(413, QStringLiteral("the file is too large"));
        const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        m_files[{userId, id}] = {part->contentType.toUtf8(), part->bytes};
        return ServiceResponse::json(
            {{"id", id.toStdString()},
             {"file_name", part->fileName.toStdString()},
             {"size_bytes", part->bytes.size()},
             {"content_type", part->contentType.toStdString()},
             {"created_at", QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toStdString()}},
            201);
    });
    router.add(QStringLiteral("GET"), QStringLiteral("/attachments/:id/download"), [this](const ServiceRequest &request) {
        const QString userId = m_accounts.requireUser(request);
        const auto file = m_files.find({userId, request.params.value(QStringLiteral("id"))});
        if (file == m_files.end())
            throw ServiceError(404, QStringLiteral("no such attachment"));
        ServiceResponse response;
        response.contentType = file->second.contentType;
        response.body = file->second.bytes;
        return response;
    });
}

} // namespace quellory
