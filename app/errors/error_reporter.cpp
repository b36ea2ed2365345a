/*
 * Gathers breadcrumbs, the user id and the options, and stamps them onto the failures and
 * transactions it is given. Failures go through buildErrorEvent, the error filter and toJson to
 * the uploader; transactions are first sampled, then stamped, filtered and queued the same way.
 * Standalone spans are sampled and scrubbed but carry no stamp. Breadcrumbs are filtered once on
 * entry, and events take a copy of the list as it stands at capture time.
 */
#include "app/errors/error_reporter.h"

#include "app/errors/error_filters.h"
#include "app/errors/telemetry_scrub.h"

#include <QRandomGenerator>
#include <QUuid>

namespace quellory {

namespace {

ErrorReporter::RandomSource orDefault(ErrorReporter::RandomSource random)
{
    if (random)
        return random;
    return [] { return QRandomGenerator::global()->generateDouble(); };
}

ErrorReporter::Clock orDefault(ErrorReporter::Clock now)
{
    if (now)
        return now;
    return [] { return QDateTime::currentDateTimeUtc(); };
}

} // namespace

std::optional<QString> reportedRouteName(const std::optional<QString> &routeName)
{
    if (!routeName || routeName->isEmpty() || *routeName == QLatin1String(unnamedRouteName))
        return std::nullopt;
    return normalizeRouteForTelemetry(*routeName);
}

// m_uploader reads the endpoint from m_options, so m_options must stay declared before it in the
// class.
ErrorReporter::ErrorReporter(ErrorReportingOptions options, Dependencies dependencies)
    : m_options(std::move(options)), m_random(orDefault(std::move(dependencies.random))),
      m_now(orDefault(std::move(dependencies.now))),
      m_uploader(m_options.endpoint, std::move(dependencies.transport))
{
}

void ErrorReporter::addBreadcrumb(ReportBreadcrumb breadcrumb)
{
    if (!isEnabled())
        return;
    // A time set by the caller is kept, so a breadcrumb can be added later than the moment it
    // describes.
    if (!breadcrumb.timestamp.isValid())
        breadcrumb.timestamp = m_now();
    auto kept = filterBreadcrumb(std::move(breadcrumb));
    if (!kept)
        return;
    m_breadcrumbs.push_back(std::move(*kept));
    // The newest breadcrumb goes in first, then the oldest leave: with a limit of 100, the 101st
    // pushes out the first. A limit of 0 keeps none.
    while (m_breadcrumbs.size() > m_options.maxBreadcrumbs)
        m_breadcrumbs.pop_front();
}

void ErrorReporter::recordNavigation(const std::optional<QString> &from, const std::optional<QString> &to)
{
    // Only the target decides whether anything is recorded; an unnamed origin merely leaves "from"
    // out.
    const auto target = reportedRouteName(to);
    if (!isEnabled() || !target)
        return;
    ReportBreadcrumb breadcrumb;
    breadcrumb.type = QStringLiteral("navigation");
    breadcrumb.category = QStringLiteral("navigation");
    breadcrumb.data = {{"to", target->toStdString()}};
    if (const auto origin = reportedRouteName(from))
        breadcrumb.data["from"] = origin->toStdString();
    // Added before the transaction is captured, so the transaction's own breadcrumbs include this
    // step. The breadcrumb is not sampled; only the transaction is.
    addBreadcrumb(std::move(breadcrumb));

    ReportEvent transaction;
    transaction.transaction = target;
    transaction.trace = ReportTrace{QStringLiteral("navigation"), target, Json::object()};
    captureTransaction(std::move(transaction));
}

void ErrorReporter::setUser(std::optional<QString> userId)
{
    // Read when an event is stamped, so events already queued keep the user they were captured
    // under.
    m_userId = std::move(userId);
}

void ErrorReporter::stamp(ReportEvent &event) const
{
    // An id or time already present survives; environment, user and breadcrumbs are overwritten.
    if (event.eventId.isEmpty())
        event.eventId = QUuid::createUuid().toString(QUuid::Id128);
    if (!event.timestamp.isValid())
        event.timestamp = m_now();
    event.environment = m_options.environment;
    event.userId = m_userId;
    event.breadcrumbs.assign(m_breadcrumbs.begin(), m_breadcrumbs.end());
}

ReportEvent ErrorReporter::buildErrorEvent(const std::exception_ptr &failure, const QString &context) const
{
    ReportEvent event;
    // The failure is carried as given, wrapper included, for the filters to judge, while the
    // exception entry describes the one inside.
    event.error = failure;
    event.exceptions.push_back(describeFailure(unwrapCapturedFailure(failure)));
    if (!context.isEmpty())
        event.message = context;
    stamp(event);
    return event;
}

bool ErrorReporter::captureFailure(const std::exception_ptr &failure, const QString &context)
{
    if (!isEnabled() || !failure)
        return false;
    return queueErrorEvent(buildErrorEvent(failure, context));
}

bool ErrorReporter::captureFailure(const std::exception_ptr &failure, const ReportScope &scope)
{
    if (!isEnabled() || !failure)
        return false;
    ReportEvent event = buildErrorEvent(failure);
    event.tags = scope.tags;
    event.contexts = scope.contexts;
    return queueErrorEvent(std::move(event));
}

bool ErrorReporter::queueErrorEvent(ReportEvent event)
{
    auto kept = filterErrorEvent(std::move(event));
    return kept && m_uploader.enqueue(toJson(*kept));
}

bool ErrorReporter::sampled() const
{
    // The comparison is strict and the draw stays below 1, so a rate of 0 keeps nothing and 1
    // keeps everything. At 0.1, a draw of 0.05 is kept and 0.1 is not.
    return m_random() < m_options.traceSampleRate;
}

bool ErrorReporter::captureTransaction(ReportEvent transaction)
{
    if (!isEnabled() || !sampled())
        return false;
    // Set whatever the caller passed: toJson picks the type from this flag and writes spans only
    // when it is set.
    transaction.isTransaction = true;
    stamp(transaction);
    auto kept = filterTransaction(std::move(transaction));
    return kept && m_uploader.enqueue(toJson(*kept));
}

bool ErrorReporter::captureSpan(StandaloneSpan span)
{
    if (!isEnabled() || !sampled())
        return false;
    scrubSpanData(span);
    Json json = {{"type", "span"}, {"name", span.name.toStdString()}, {"attributes", span.attributes}};
    return m_uploader.enqueue(std::move(json));
}

} // namespace quellory
