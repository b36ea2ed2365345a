#include "tools/stand-in-service/attachment_routes.h"

#include <QCryptographicHash>

#include <algorithm>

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

QString fileKey(const QString &userId, const QString &attachmentId)
{
    return userId + u'/' + attachmentId;
}

} // namespace

AttachmentRoutes::AttachmentRoutes(ServiceStore &store, AccountStore &accounts)
    : m_accounts(accounts), m_files(store, QStringLiteral("attachments")),
      m_bytes(store, QStringLiteral("attachment-bytes"))
{
    for (const auto &[key, file] : m_files.all())
        m_uploads = std::max(m_uploads, file.value("order", qint64(0)));
}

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
        const QString key = fileKey(userId, id);
        m_bytes.put(key, {{"bytes", part->second.bytes.toBase64().toStdString()}});
        m_files.put(key, {{"content_type", mimeType.toStdString()},
                          {"entity_type", fieldValue(parts, "entity_type").toStdString()},
                          {"entity_id", fieldValue(parts, "entity_id").toStdString()},
                          {"record", record},
                          {"order", ++m_uploads}});
        return ServiceResponse::json(record, 201);
    });
    router.add(QStringLiteral("GET"), QStringLiteral("/attachments/entity/:type/:id"),
               [this](const ServiceRequest &request) {
                   const QString prefix = fileKey(m_accounts.requireUser(request), {});
                   const std::string type = request.params.value(QStringLiteral("type")).toStdString();
                   const std::string entity = request.params.value(QStringLiteral("id")).toStdString();
                   std::vector<Json> listed;
                   for (const auto &[key, file] : m_files.all())
                       if (key.startsWith(prefix) && file.value("entity_type", "") == type &&
                           file.value("entity_id", "") == entity)
                           listed.push_back(file);
                   std::ranges::sort(listed, {},
                                     [](const Json &file) { return file.value("order", qint64(0)); });
                   Json list = Json::array();
                   for (const Json &file : listed)
                       list.push_back(file.at("record"));
                   return ServiceResponse::json(list);
               });
    router.add(QStringLiteral("DELETE"), QStringLiteral("/attachments/:id"),
               [this](const ServiceRequest &request) {
                   const QString key =
                       fileKey(m_accounts.requireUser(request), request.params.value(QStringLiteral("id")));
                   if (m_files.value(key, nullptr).is_null())
                       throw ServiceError(404, QStringLiteral("no such attachment"));
                   m_files.remove(key);
                   m_bytes.remove(key);
                   return ServiceResponse::noContent();
               });
    router.add(QStringLiteral("GET"), QStringLiteral("/attachments/:id/download"),
               [this](const ServiceRequest &request) {
                   const QString key =
                       fileKey(m_accounts.requireUser(request), request.params.value(QStringLiteral("id")));
                   const Json file = m_files.value(key, nullptr);
                   if (file.is_null())
                       throw ServiceError(404, QStringLiteral("no such attachment"));
                   ++m_downloads;
                   const QByteArray bytes = QByteArray::fromBase64(
                       QByteArray::fromStdString(m_bytes.value(key).value("bytes", "")));
                   const QByteArray tag =
                       '"' + QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().left(32) +
                       '"';
                   ServiceResponse response;
                   response.headers.append({"ETag", tag});
                   if (!m_downloadCacheControl.isEmpty())
                       response.headers.append({"Cache-Control", m_downloadCacheControl});
                   const auto wanted = request.header("If-None-Match").split(',');
                   if (std::any_of(wanted.begin(), wanted.end(),
                                   [&](const QByteArray &candidate) { return candidate.trimmed() == tag; })) {
                       response.status = 304;
                       return response;
                   }
                   response.contentType = QByteArray::fromStdString(file.value("content_type", ""));
                   response.body = bytes;
                   return response;
               });
}

} // namespace quellory
