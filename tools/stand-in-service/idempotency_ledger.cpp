/*
 * Keeps one row per user scope and idempotency key in the service's SQLite database, and answers a
 * repeated write from that row. A request goes through replay() first; if that gives nothing, the
 * write runs and its answer goes to record(). Both take the key from keyOf() and compare or store
 * the same digest, so a change to either helper affects rows already written.
 */
#include "tools/stand-in-service/idempotency_ledger.h"

#include "tools/stand-in-service/service_store.h"
#include "tools/stand-in-service/raw_statement.h"

#include <QCryptographicHash>

namespace quellory {

namespace {

bool isWrite(const QString &method)
{
    return method == QLatin1String("POST") || method == QLatin1String("PUT") ||
           method == QLatin1String("PATCH") || method == QLatin1String("DELETE");
}

// The hash is over the raw bytes, so the same JSON with other spacing counts as a different body.
QString bodyDigest(const QByteArray &body)
{
    return QString::fromLatin1(QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex());
}

// An empty result means "no key", which makes replay() and record() do nothing. Reads always get
// it, even when they send the header, and so does a header of blanks only.
QString keyOf(const ServiceRequest &request)
{
    return isWrite(request.method) ? QString::fromLatin1(request.header("Idempotency-Key").trimmed())
                                   : QString();
}

} // namespace

IdempotencyLedger::IdempotencyLedger(ServiceStore &store) : m_store(store)
{
    // The table outlives the process, so a retry after a restart is still recognised. The scope is
    // part of the primary key, so two users can send the same key without meeting.
    m_store.execute(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS idempotency_keys (user_scope TEXT NOT NULL, key TEXT NOT NULL,"
        " method TEXT NOT NULL, path TEXT NOT NULL, body_digest TEXT NOT NULL, status INTEGER NOT NULL,"
        " content_type TEXT NOT NULL, body BLOB NOT NULL, PRIMARY KEY (user_scope, key))"));
}

std::optional<ServiceResponse> IdempotencyLedger::replay(const ServiceRequest &request,
                                                         const QString &userScope) const
{
    const QString key = keyOf(request);
    if (key.isEmpty())
        return std::nullopt;
    RawStatement stored(m_store.handle(), "SELECT method, path, body_digest, status, content_type, body"
                                          " FROM idempotency_keys WHERE user_scope = ?1 AND key = ?2");
    if (!stored.bind(1, userScope).bind(2, key).next())
        return std::nullopt;
    // Checked before the accept-applied header, so a client that sends that header still gets 422
    // for a key used on another request.
    if (stored.text(0) != request.method || stored.text(1) != request.path ||
        stored.text(2) != bodyDigest(request.body))
        return ServiceResponse::json({{"error", "Idempotency-Key was already used for another request"},
                                      {"reason", "idempotency_key_reused"}},
                                     422);
    if (request.header("X-Idempotency-Accept-Applied").trimmed() == "1") {
        return ServiceResponse::json(
            {{"conflict", "idempotency_applied"}, {"error", "this write was already applied"}}, 409);
    }
    // Only status, content type and body were kept, so other headers of the first answer are not
    // repeated. The added header lets a client tell a replay from a fresh run.
    ServiceResponse first;
    first.status = int(stored.number(3));
    first.contentType = stored.text(4).toLatin1();
    first.body = stored.text(5).toUtf8();
    first.headers.append(qMakePair(QByteArray("Idempotent-Replayed"), QByteArray("true")));
    return first;
}

void IdempotencyLedger::record(const ServiceRequest &request, const QString &userScope,
                               const ServiceResponse &response)
{
    const QString key = keyOf(request);
    // With a 404 or a 500 nothing is stored, so the next try with that key finds no row and runs.
    if (key.isEmpty() || response.status < 200 || response.status > 299)
        return;
    RawStatement(m_store.handle(), "INSERT OR REPLACE INTO idempotency_keys"
                                   " (user_scope, key, method, path, body_digest, status, content_type, body)"
                                   " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)")
        .bind(1, userScope)
        .bind(2, key)
        .bind(3, request.method)
        .bind(4, request.path)
        .bind(5, bodyDigest(request.body))
        .bind(6, qint64(response.status))
        .bind(7, QString::fromLatin1(response.contentType))
        .bind(8, QString::fromUtf8(response.body))
        .run();
}

} // namespace quellory
