#include "tools/stand-in-service/attachment_routes.h"

#include "tools/stand-in-service/account_store.h"

#include <QDateTime>
#include <QImage>
#include <QRegularExpression>
#include <QUuid>

namespace quellory {

namespace {

struct UploadedPart {
    QString fileName;
    QString contentType;
    QByteArray bytes;
};

// The parts of a multipart body by name.
std::map<QString, UploadedPart> formParts(const ServiceRequest &request)
{
    std::map<QString, UploadedPart> parts;
    const QByteArray type = request.header("Content-Type");
    static const QRegularExpression boundaryPattern(QStringLiteral("boundary=\"?([^\";]+)\"?"));
    const auto boundaryMatch = boundaryPattern.match(QString::fromLatin1(type));
    if (!type.startsWith("multipart/form-data") || !boundaryMatch.hasMatch())
        return parts;
    const QByteArray delimiter = "--" + boundaryMatch.captured(1).toLatin1();
    qsizetype at = request.body.indexOf(delimiter);
    while (at >= 0) {
        const qsizetype headersStart = at + delimiter.size() + 2;
        const qsizetype headersEnd = request.body.indexOf("\r\n\r\n", headersStart);
        const qsizetype next = request.body.indexOf(delimiter, headersStart);
        if (headersEnd < 0 || next < 0)
            break;
        const QString headers = QString::fromUtf8(request.body.mid(headersStart, headersEnd - headersStart));
        static const QRegularExpression name(QStringLiteral("(?<![A-Za-z])name=\"([^\"]*)\""));
        static const QRegularExpression fileName(QStringLiteral("filename=\"([^\"]*)\""));
        static const QRegularExpression contentType(QStringLiteral("Content-Type: *([^\\r\\n]+)"),
                                                    QRegularExpression::CaseInsensitiveOption);
        if (const auto named = name.match(headers); named.hasMatch()) {
            UploadedPart uploaded;
            uploaded.fileName = fileName.match(headers).captured(1);
            uploaded.contentType = contentType.match(headers).captured(1).trimmed();
            // The part ends with CRLF before the delimiter.
            uploaded.bytes = request.body.mid(headersEnd + 4, next - (headersEnd + 4) - 2);
            parts.emplace(named.captured(1), uploaded);
        }
        at = next;
    }
    return parts;
}

QString fieldValue(const std::map<QString, UploadedPart> &parts, const char *name)
{
    const auto found = parts.find(QString::fromLatin1(name));
    return found == parts.end() ? QString() : QString::fromUtf8(found->second.bytes);
}

} // namespace

void AttachmentRoutes::registerRoutes(ServiceRouter &router)
{
    router.add(QStringLiteral("GET"), QStringLiteral("/attachments/limits"), [this](const ServiceRequest &request) {
        m_accounts.requireUser(request);
        return ServiceResponse::json({{"max_per_entity", kMaxFilesPerItem},
                                      {"allowed_extensions", Json::array({"pdf", "txt", "md", "csv", "docx", "xlsx",
                                                                          "pptx", "zip", "png", "jpg", "jpeg", "gif"})},
                                      {"unclaimed_ttl_hours", 24}});
    });
    router.add(QStringLiteral("POST"), QStringLiteral("/attachments"), [this](const ServiceRequest &request) {
        const QString userId = m_accounts.requireUser(request);
        const std::map<QString, UploadedPart> parts = formParts(request);
        const auto part = parts.find(QStringLiteral("file"));
        if (part == parts.end())
            throw ServiceError(400, QStringLiteral("a file part is required"));
        if (part->second.bytes.size() > kMaxFileBytes)
            throw ServiceError(413, QStringLiteral("the file is too large"));
        const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        const QImage image = QImage::fromData(part->second.bytes);
        const QString mimeType = part->second.contentType.isEmpty() ? QStringLiteral("application/octet-stream")
                                                                    : part->second.contentType;
        Json record = {{"id", id.toStdString()},
                       {"filename", (id + QStringLiteral("-") + part->second.fileName).toStdString()},
                       {"original_filename", part->second.fileName.toStdString()},
                       {"mime_type", mimeType.toStdString()},
                       {"size_bytes", part->second.bytes.size()},
                       {"width", image.isNull() ? Json() : Json(image.width())},
                       {"height", image.isNull() ? Json() : Json(image.height())},
                       {"created_at", QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toStdString()},
                       {"download_url", ("/attachments/" + id + "/download").toStdString()}};
        m_files[{userId, id}] = {mimeType.toUtf8(), part->second.bytes, fieldValue(parts, "entity_type"),
                                 fieldValue(parts, "entity_id"), record, ++m_uploads};
        return ServiceResponse::json(record, 201);
    });
    router.add(QStringLiteral("GET"), QStringLiteral("/attachments/entity/:type/:id"),
               [this](const ServiceRequest &request) {
                   const QString userId = m_accounts.requireUser(request);
                   std::vector<const StoredFile *> listed;
                   for (const auto &[key, file] : m_files)
                       if (key.first == userId && file.entityType == request.params.value(QStringLiteral("type")) &&
                           file.entityId == request.params.value(QStringLiteral("id")))
                           listed.push_back(&file);
                   std::ranges::sort(listed, {}, &StoredFile::order);
                   Json list = Json::array();
                   for (const StoredFile *file : listed)
                       list.push_back(file->record);
                   return ServiceResponse::json(list);
               });
    router.add(QStringLiteral("DELETE"), QStringLiteral("/attachments/:id"), [this](const ServiceRequest &request) {
        const QString userId = m_accounts.requireUser(request);
        if (m_files.erase({userId, request.params.value(QStringLiteral("id"))}) == 0)
            throw ServiceError(404, QStringLiteral("no such attachment"));
        return ServiceResponse::noContent();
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
