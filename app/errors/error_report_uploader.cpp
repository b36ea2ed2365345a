/*
 * Splits the configured endpoint into a post URL and a key, then sends events from an in-memory
 * queue one at a time. The HTTP client is created only when that parsing succeeds. Both enqueue
 * and flush lead to sendQueued, and m_sending keeps it to one run at a time. A run ends when the
 * queue is empty or a temporary failure stops it; no timer retries, so the next enqueue or flush
 * starts the next run.
 */
#include "app/errors/error_report_uploader.h"

#include "platform/log/log.h"

#include <QRegularExpression>
#include <QUrl>

#ifndef QUELLORY_ERROR_REPORTING_ENDPOINT
#define QUELLORY_ERROR_REPORTING_ENDPOINT ""
#endif

namespace quellory {

namespace {

bool isPublicKey(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^[0-9a-fA-F]{32}$"));
    return pattern.match(text).hasMatch();
}

// Lost answers, throttling and server trouble may pass; anything else is a refusal of the event.
bool isTemporaryStatus(int status)
{
    return status == 408 || status == 429 || status >= 500;
}

} // namespace

QString builtInErrorReportingEndpoint()
{
    return QString::fromUtf8(QUELLORY_ERROR_REPORTING_ENDPOINT);
}

std::optional<ReportingEndpoint> ReportingEndpoint::parse(const QString &endpoint)
{
    const QUrl url(endpoint.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty())
        return std::nullopt;
    // Empty sections are skipped, so "/7/" gives "7", and a bare "/" gives an empty project that
    // is refused below.
    const QString project = url.path().section(QLatin1Char('/'), 0, -1, QString::SectionSkipEmpty);
    if (!isPublicKey(url.userName()) || project.isEmpty())
        return std::nullopt;
    QUrl post;
    post.setScheme(url.scheme());
    post.setHost(url.host());
    // port() is -1 when the endpoint names none, and setPort(-1) leaves it out again.
    post.setPort(url.port());
    post.setPath(QStringLiteral("/api/%1/events").arg(project));
    return ReportingEndpoint{post.toString(), url.userName(), project};
}

ErrorReportUploader::ErrorReportUploader(const QString &endpoint, std::shared_ptr<Transport> transport)
    : m_endpoint(ReportingEndpoint::parse(endpoint))
{
    if (!m_endpoint) {
        // The endpoint carries the key: never log it.
        if (!endpoint.trimmed().isEmpty())
            logLine(
                QStringLiteral("[ErrorReporting] the configured endpoint is not usable; reporting is off"));
        return;
    }
    BaseOptions options;
    // post() judges the status itself: a refusal thrown as an HttpError would count as a temporary
    // failure and stop the run.
    options.acceptAnyStatus = true;
    options.connectTimeout = std::chrono::seconds(10);
    options.receiveTimeout = std::chrono::seconds(30);
    options.headers.set(QLatin1String(ReportingEndpoint::keyHeader), m_endpoint->publicKey);
    m_client = std::make_unique<HttpClient>(std::move(transport), std::move(options));
}

ErrorReportUploader::~ErrorReportUploader() = default;

bool ErrorReportUploader::enqueue(Json event)
{
    if (!isEnabled())
        return false;
    if (m_queue.size() >= maxQueued)
        m_queue.pop_front();
    m_queue.push_back(std::move(event));
    startSending();
    return true;
}

void ErrorReportUploader::startSending()
{
    // A run in progress looks at the queue again after each post, so it also picks up events added
    // while it waits.
    if (m_sending || m_queue.empty())
        return;
    // Runs on by itself; the task frees itself when done.
    [[maybe_unused]] auto run = sendQueued();
}

QCoro::Task<> ErrorReportUploader::flush()
{
    if (m_sending || m_queue.empty())
        co_return;
    co_await sendQueued();
}

QCoro::Task<> ErrorReportUploader::sendQueued()
{
    m_sending = true;
    while (!m_queue.empty()) {
        // Taken before the wait, because the uploader may be destroyed during it; no member may be
        // touched afterwards until this is checked.
        const auto alive = m_alive.token();
        Json event = m_queue.front();
        const Outcome outcome = co_await post(std::move(event));
        if (!alive)
            co_return;
        if (outcome == Outcome::temporaryFailure)
            break;
        m_queue.pop_front();
    }
    m_sending = false;
}

QCoro::Task<ErrorReportUploader::Outcome> ErrorReportUploader::post(Json event)
{
    RequestBody body = JsonBody{std::move(event)};
    // Read before the wait: this coroutine resumes ahead of the alive check in sendQueued, so what
    // follows uses locals only.
    const QString url = m_endpoint->postUrl;
    try {
        const Response response = co_await m_client->post(url, std::move(body));
        if (response.statusCode >= 200 && response.statusCode < 300)
            co_return Outcome::delivered;
        if (isTemporaryStatus(response.statusCode))
            co_return Outcome::temporaryFailure;
        // A refusal does not stop the run, so the events behind this one still get their turn.
        logLine(
            QString::fromLatin1("[ErrorReporting] report refused with status %1").arg(response.statusCode));
        co_return Outcome::rejected;
    } catch (const HttpError &) {
        co_return Outcome::temporaryFailure;
    }
}

} // namespace quellory
