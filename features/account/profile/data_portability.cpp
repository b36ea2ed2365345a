/*
 * Saves the account's export to a file, uploads an export for import and words the result of an
 * import. The export streams the archive through a QSaveFile, so the target changes only after a
 * complete download; the import streams the file from disk with progress. Failures of the HTTP
 * client surface as ApiError and local file trouble as DataFileError.
 */
#include "features/account/profile/data_portability.h"

#include "core/api/api_error.h"
#include "core/api/api_request.h"
#include "platform/http/body_stream.h"
#include "platform/http/http_client.h"
#include "platform/http/http_error.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <chrono>

namespace quellory {

namespace {

constexpr auto kExportPath = "/users/me/export";
constexpr auto kImportPath = "/users/me/import";
constexpr auto kNotZipMessage = "This server can't export a zip file yet. Try again later.";
constexpr auto kTooLargeMessage =
    "This file is over 24 MB, the largest JSON export Quellory can import. Export again from the latest Quellory "
    "to get a zip file, which keeps attachments out of that limit.";

RequestOptions exportOptions(CancelToken cancel)
{
    RequestOptions options;
    options.method = HttpMethod::get;
    options.path = QString::fromLatin1(kExportPath);
    options.headers.set(QStringLiteral("Accept"), QStringLiteral("application/zip"));
    options.extras.set(QStringLiteral("skipRetry"), true);
    options.extras.set(QStringLiteral("skipCoalesce"), true);
    options.receiveTimeout = std::chrono::seconds(660);
    // As a stream the archive is written chunk by chunk and is not held whole in memory.
    options.responseType = ResponseType::stream;
    options.responseKind = ResponseKind::dataExport;
    options.cancelToken = std::move(cancel);
    return options;
}

// Streams the body into the open file; a failure of the stream becomes its ApiError.
QCoro::Task<> writeBody(std::shared_ptr<BodyStream> stream, QSaveFile &file, qint64 total,
                        DataPortabilityRepository::Progress progress)
{
    qint64 received = 0;
    std::optional<HttpError> failure;
    try {
        while (const std::optional<QByteArray> chunk = co_await stream->next()) {
            // A short write, for example on a full disk, stops the download instead of leaving a
            // gap in the archive.
            if (file.write(*chunk) != chunk->size())
                throw DataFileError(file.errorString().toStdString());
            received += chunk->size();
            if (progress)
                progress(received, total);
        }
    } catch (const HttpError &error) {
        failure = error;
    }
    if (failure)
        throw ApiError::fromHttpFailure(*failure);
}

// The upload's body: the file read through, telling how far the network stack has read it (it
// reads the body as it sends it). Unbuffered, so what it tells is what left the file.
class ProgressReader final : public QIODevice {
public:
    ProgressReader(const QString &path, DataPortabilityRepository::Progress progress)
        : m_file(path), m_progress(std::move(progress))
    {
    }

    void openOrThrow()
    {
        // Two devices are opened: the file, and this QIODevice that wraps it. Unbuffered mode
        // keeps the base class from reading ahead, which would make the progress run early.
        if (!m_file.open(QIODevice::ReadOnly) || !open(QIODevice::ReadOnly | QIODevice::Unbuffered))
            throw DataFileError(m_file.errorString().toStdString());
    }

    // Random access and a known size let the network stack measure the body and rewind it.
    bool isSequential() const override { return false; }
    qint64 size() const override { return m_file.size(); }
    // The base class keeps its own position, so both have to move together or later reads would
    // come from the wrong place.
    bool seek(qint64 position) override { return QIODevice::seek(position) && m_file.seek(position); }
    bool atEnd() const override { return m_file.atEnd(); }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 read = m_file.read(data, maxSize);
        // The end of the file and a read error report no progress. After the first 65536 bytes of
        // a 200000-byte file the callback gets (65536, 200000).
        if (read > 0 && m_progress)
            m_progress(m_file.pos(), m_file.size());
        return read;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QFile m_file;
    DataPortabilityRepository::Progress m_progress;
};

// Opens the file before returning it, so an unreadable file throws before anything is sent.
std::shared_ptr<QIODevice> openForReading(const QString &path, DataPortabilityRepository::Progress progress)
{
    auto reader = std::make_shared<ProgressReader>(path, std::move(progress));
    reader->openOrThrow();
    return reader;
}

// Opens a new reader on each call, starting at byte 0, so options from one attempt must not be
// reused for the next. `length` is the size measured by the caller.
RequestOptions importOptions(const QString &path, qint64 length, bool zip, CancelToken cancel,
                             DataPortabilityRepository::Progress progress)
{
    RequestOptions options;
    options.method = HttpMethod::post;
    options.path = QString::fromLatin1(kImportPath);
    options.body = StreamBody(openForReading(path, std::move(progress)),
                              zip ? QStringLiteral("application/zip") : QStringLiteral("application/json"), length);
    // 30 minutes for sending and again for the answer, to leave room for large files.
    options.sendTimeout = std::chrono::seconds(1800);
    options.receiveTimeout = std::chrono::seconds(1800);
    options.responseKind = ResponseKind::dataImport;
    options.extras.set(QStringLiteral("skipRetry"), true);
    options.extras.set(QStringLiteral("neverOfflineQueue"), true);
    options.cancelToken = std::move(cancel);
    return options;
}

} // namespace

QString exportFileName(const QDate &today)
{
    // Year first and padded with zeros, so the files sort by day when sorted by name.
    return QStringLiteral("quellory-export-") + today.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".zip");
}

bool looksLikeZip(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Compares the signature that starts a zip's first entry. A file shorter than four bytes gives
    // fewer bytes and compares unequal; an unreadable file also counts as not a zip.
    return file.read(4) == QByteArray("PK\x03\x04", 4);
}

QString importSummaryText(const std::optional<Json> &answer)
{
    // Stands in for a missing answer or one that is not an object, so the lookups below need no
    // further checks and the text becomes "Data imported".
    const Json empty = Json::object();
    const Json &body = answer && answer->is_object() ? *answer : empty;
    const auto listSize = [&body](const char *key) {
        return body.contains(key) && body[key].is_array() ? qint64(body[key].size()) : 0;
    };
    QStringList parts;
    if (body.contains("imported_counts") && body["imported_counts"].is_object()) {
        const Json &counts = body["imported_counts"];
        for (const auto &[key, noun] : {std::pair{"tasks", " task"}, {"notes", " note"}, {"projects", " project"}}) {
            // Missing, non-numeric, zero and negative counts are left out. One task and three
            // notes give "Imported 1 task, 3 notes".
            const qint64 n = counts.contains(key) && counts[key].is_number() ? counts[key].get<qint64>() : 0;
            if (n > 0)
                parts.append(QString::number(n) + QLatin1String(noun) + (n == 1 ? QString() : QStringLiteral("s")));
        }
    }
    QString text = parts.isEmpty() ? QStringLiteral("Data imported") : QStringLiteral("Imported ") + parts.join(u", ");
    // Both lists count as warnings: one entry in each gives " (2 warnings)".
    if (const qint64 warnings = listSize("warnings") + listSize("skipped"); warnings > 0)
        text += QStringLiteral(" (%1 warning%2)").arg(warnings).arg(warnings == 1 ? QString() : QStringLiteral("s"));
    return text;
}

DataPortabilityRepository::DataPortabilityRepository(std::shared_ptr<HttpClient> client) : m_client(std::move(client))
{
}

QCoro::Task<> DataPortabilityRepository::exportUserData(QString path, CancelToken cancel, Progress progress)
{
    // The local copy keeps the client alive if the repository is destroyed while the coroutine
    // waits.
    const auto client = m_client;
    const Response response = co_await sendApiRequest(client, exportOptions(std::move(cancel)));
    // The type is known from the headers: nothing is written for an answer that is not an archive.
    if (!response.headers.value(QStringLiteral("Content-Type")).value_or(QString()).startsWith(QLatin1String("application/zip"))) {
        if (response.stream)
            response.stream->cancel();
        throw ApiError(QString::fromLatin1(kNotZipMessage));
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        // The body is still arriving at this point, so the stream is cancelled before the error is
        // raised.
        response.stream->cancel();
        throw DataFileError(file.errorString().toStdString());
    }
    // A missing or unreadable length becomes 0, so progress callbacks must take a total of 0 as
    // unknown.
    const qint64 total = response.headers.value(QStringLiteral("Content-Length")).value_or(QString()).toLongLong();
    // Until commit() the bytes go to a temporary file beside the target; an exception here drops it.
    co_await writeBody(response.stream, file, total, std::move(progress));
    // commit() moves the finished file over the target; until it succeeds, an existing file there
    // stays as it was.
    if (!file.commit())
        throw DataFileError(file.errorString().toStdString());
}

QCoro::Task<std::optional<Json>> DataPortabilityRepository::importUserData(QString path, CancelToken cancel,
                                                                          Progress progress)
{
    const auto client = m_client;
    const QFileInfo info(path);
    // Also refuses a directory, and does so before any request is made.
    if (!info.isFile() || !info.isReadable())
        throw DataFileError("the file cannot be read");
    const qint64 length = info.size();
    const bool zip = looksLikeZip(path);
    // The limit applies to JSON only, and a file of exactly kMaxJsonImportBytes still passes.
    if (!zip && length > kMaxJsonImportBytes)
        throw ApiError(QString::fromLatin1(kTooLargeMessage));
    std::optional<Response> answer;
    std::optional<HttpError> failure;
    // At most two attempts. A 401 on the first leads to the second; any other HTTP failure leaves
    // the loop at once, and a second 401 ends it with that failure.
    for (int attempt = 0; attempt < 2 && !answer; ++attempt) {
        failure.reset();
        try {
            // `cancel` and `progress` are copied because a second attempt needs them again. Its
            // progress starts over from the beginning of the file.
            answer = co_await client->request(importOptions(path, length, zip, cancel, progress));
        } catch (const HttpError &error) {
            failure = error;
        }
        // A token that expired during a long upload: once more, from a fresh read of the file.
        if (failure && !(failure->response() && failure->response()->statusCode == 401))
            break;
    }
    // `failure` is set here: each pass that gets this far without an answer has stored one.
    if (!answer)
        throw ApiError::fromHttpFailure(*failure);
    const Json &body = answer->json();
    // The body is copied out because `answer` ends with this coroutine. An answer that is not an
    // object becomes nullopt, which importSummaryText accepts.
    co_return body.is_object() ? std::optional<Json>(body) : std::nullopt;
}

} // namespace quellory
