#pragma once

// The application's error reporting: builds events from failures, keeps recent breadcrumbs,
// samples traces, runs the filters and hands what survives to the uploader. Off without an
// endpoint: then it keeps nothing and sends nothing.

#include "app/errors/error_report_uploader.h"
#include "app/errors/report_event.h"

#include <QDateTime>

#include <QString>
#include <chrono>

#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace quellory {

// The name given to routes without one; such routes are not reported.
inline constexpr auto unnamedRouteName = "quellory.not-a-screen";
// A navigation transaction finishes by itself after this long.
inline constexpr std::chrono::seconds navigationTransactionTimeout{3};

// The name a route is reported under (normalised as a route); none for unnamed routes.
std::optional<QString> reportedRouteName(const std::optional<QString> &routeName);

struct ErrorReportingOptions {
    QString endpoint = builtInErrorReportingEndpoint();
    QString environment = QStringLiteral("production");
    // One navigation or request trace in ten is kept.
    double traceSampleRate = 0.1;
    // The oldest breadcrumb gives way beyond this.
    std::size_t maxBreadcrumbs = 100;
    // Lines of the application's log never become breadcrumbs.
    bool breadcrumbsFromLogLines = false;
};

// What one capture adds to its event alone.
struct ReportScope {
    std::map<QString, QString> tags;
    Json contexts = Json::object();
};

class ErrorReporter {
public:
    // A number in [0, 1) for trace sampling.
    using RandomSource = std::function<double()>;
    using Clock = std::function<QDateTime()>;

    struct Dependencies {
        std::shared_ptr<Transport> transport;
        RandomSource random; // unset: QRandomGenerator::global()
        Clock now;           // unset: the current UTC time
    };

    ErrorReporter(ErrorReportingOptions options, Dependencies dependencies);

    bool isEnabled() const { return m_uploader.isEnabled(); }
    const ErrorReportingOptions &options() const { return m_options; }

    // Filtered (dropped, reduced or scrubbed) before it is kept.
    void addBreadcrumb(ReportBreadcrumb breadcrumb);
    const std::deque<ReportBreadcrumb> &breadcrumbs() const { return m_breadcrumbs; }

    // The router's observer: a navigation breadcrumb, and a (sampled) navigation transaction, for
    // every named route entered.
    void recordNavigation(const std::optional<QString> &from, const std::optional<QString> &to);

    // Only the user's identifier goes into reports; none after signing out.
    void setUser(std::optional<QString> userId);

    // True when an event was queued for sending (not off, not filtered out).
    bool captureFailure(const std::exception_ptr &failure, const QString &context = {});
    // The same, with tags and contexts for this event only.
    bool captureFailure(const std::exception_ptr &failure, const ReportScope &scope);
    // Sampled at the trace rate, then filtered.
    bool captureTransaction(ReportEvent transaction);
    bool captureSpan(StandaloneSpan span);

    // The event a failure makes, before the filters.
    ReportEvent buildErrorEvent(const std::exception_ptr &failure, const QString &context = {}) const;

    ErrorReportUploader &uploader() { return m_uploader; }

private:
    bool sampled() const;
    bool queueErrorEvent(ReportEvent event);
    void stamp(ReportEvent &event) const;

    ErrorReportingOptions m_options;
    RandomSource m_random;
    Clock m_now;
    ErrorReportUploader m_uploader;
    std::deque<ReportBreadcrumb> m_breadcrumbs;
    std::optional<QString> m_userId;
};

} // namespace quellory
