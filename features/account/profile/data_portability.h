#pragma once

// The account's data out and back in: the export streamed from the service into a file, and an
// earlier export streamed from its file to the service. Neither is ever held in memory whole.
#include "platform/async/cancel_token.h"
#include "platform/json/json.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace quellory {

class HttpClient;

// The chosen file is missing or cannot be read.
class DataFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr qint64 kMaxJsonImportBytes = 24 * 1024 * 1024;

// "quellory-export-<yyyy-MM-dd>.zip".
QString exportFileName(const QDate &today);
// Whether the file starts with the ZIP local-file-header signature (PK\3\4).
bool looksLikeZip(const QString &path);
// The import's toast: "Imported 3 tasks, 1 note (3 warnings)", or "Data imported".
QString importSummaryText(const std::optional<Json> &answer);

class DataPortabilityRepository {
public:
    // Bytes done and the announced total (0 or less: unknown).
    using Progress = std::function<void(qint64 done, qint64 total)>;

    explicit DataPortabilityRepository(std::shared_ptr<HttpClient> client);

    // GET "/users/me/export" into `path`. The archive is written beside the target and replaces it
    // only once the whole answer is in and is a zip archive: a refused type, a failure or a
    // cancellation leaves whatever was at the path as it was. Failures are ApiError (the type:
    // "This server can't export a zip file yet. Try again later."); a target that cannot be written
    // is a DataFileError.
    QCoro::Task<> exportUserData(QString path, CancelToken cancel, Progress progress);
    // POST "/users/me/import" with the file's bytes (sent again once after a 401), `progress` told
    // the bytes sent and the file's length; the answer object or none. A JSON file over
    // kMaxJsonImportBytes is refused before any request (ApiError); a file that cannot be read is a
    // DataFileError.
    QCoro::Task<std::optional<Json>> importUserData(QString path, CancelToken cancel, Progress progress = {});

private:
    std::shared_ptr<HttpClient> m_client;
};

} // namespace quellory
