#pragma once

#include "platform/async/scheduler.h"
#include "platform/http/interceptor.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <optional>

namespace quellory {

// Trims white space (ASCII and Unicode blanks) and lower-cases A-Z only.
QString normalizeEmailText(const QString &text);
// normalizeEmailText, then the plus tag dropped and, for the consumer Google domains, the dots of the
// local part removed and the current domain used, so every spelling of one mailbox gives one text.
QString canonicalEmail(const QString &text);

// Remembers the service's scoped 429 answers as holds and, while a hold lasts, answers every request
// under it locally with a 429 of its own instead of sending it. One gate per window, shared by the
// service client and the refresh client.
class RateLimitGate : public Interceptor {
public:
    // Holds never last longer than this, whatever Retry-After says: a bogus header must not lock a
    // limit for days.
    static constexpr Duration kMaxHold = std::chrono::hours(1);
    static constexpr Duration kDefaultHold = std::chrono::seconds(30);

    explicit RateLimitGate(Scheduler &scheduler);

    QCoro::Task<RequestResult> onRequest(RequestOptions options) override;
    QCoro::Task<ErrorResult> onError(HttpError error) override;

    // Forgets every hold; a 429 of a request sent before the reset takes no hold.
    void reset();
    std::int64_t epoch() const { return m_epoch; }

    // origin + "|request:" + METHOD + ":" + path
    static QString requestKey(const RequestOptions &request);
    // The scopes the service may limit this request under, in table order.
    static QStringList scopeNamesFor(const RequestOptions &request);
    // The hold key of `scope` for this request (the request key for unknown scopes and missing
    // subjects).
    static QString holdKeyFor(const RequestOptions &request, const QString &scope);
    // The request key first, then the scope keys, without repeats.
    static QStringList scopesForRequest(const RequestOptions &request);
    // The scope when it looks like one, else "unrecognised".
    static QString displayScope(const std::optional<QString> &scope);

private:
    struct Hold {
        TimePoint end;
        QString scope;
    };
    struct ActiveHold {
        Duration left;
        std::optional<QString> scope;
    };

    std::optional<ActiveHold> latestHold(const RequestOptions &options);
    Reject localAnswer(const RequestOptions &options, const ActiveHold &hold) const;
    void hold(const QString &key, TimePoint end, const QString &scope);

    Scheduler &m_scheduler;
    std::int64_t m_epoch = 0;
    std::map<QString, Hold> m_holds;
};

} // namespace quellory
