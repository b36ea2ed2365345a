/*
 * Builds usage events as JSON and hands them to the batching base class, which queues and uploads
 * them. Session and feature events go through track(), which stamps the time, converts the event
 * with analyticsEventJson() and adds it to the queue. One flag pairs session starts with session
 * ends, so repeated calls record nothing extra.
 */
#include "core/services/usage/analytics_logger.h"

#include "platform/async/scheduler.h"

#include <utility>

namespace quellory {

namespace {

using Json = nlohmann::ordered_json;

// wireName() searches this table from the top. A type without a row gets an empty name, so a new
// event type needs a row here.
constexpr std::pair<AnalyticsEventType, const char *> kWireNames[] = {
    {AnalyticsEventType::taskCreated, "task_created"},
    {AnalyticsEventType::taskCompleted, "task_completed"},
    {AnalyticsEventType::taskUncompleted, "task_uncompleted"},
    {AnalyticsEventType::taskDeleted, "task_deleted"},
    {AnalyticsEventType::taskUpdated, "task_updated"},
    {AnalyticsEventType::taskRescheduled, "task_rescheduled"},
    {AnalyticsEventType::taskMoved, "task_moved"},
    {AnalyticsEventType::noteCreated, "note_created"},
    {AnalyticsEventType::noteUpdated, "note_updated"},
    {AnalyticsEventType::noteDeleted, "note_deleted"},
    {AnalyticsEventType::projectCreated, "project_created"},
    {AnalyticsEventType::projectArchived, "project_archived"},
    {AnalyticsEventType::areaCreated, "area_created"},
    {AnalyticsEventType::areaArchived, "area_archived"},
    {AnalyticsEventType::personCreated, "person_created"},
    {AnalyticsEventType::organizationCreated, "organization_created"},
    {AnalyticsEventType::pageViewed, "page_viewed"},
    {AnalyticsEventType::featureUsed, "feature_used"},
    {AnalyticsEventType::searchPerformed, "search_performed"},
    {AnalyticsEventType::graphViewed, "graph_viewed"},
    {AnalyticsEventType::quickAddUsed, "quick_add_used"},
    {AnalyticsEventType::scratchPadUsed, "scratch_pad_used"},
    {AnalyticsEventType::scratchPadConverted, "scratch_pad_converted"},
    {AnalyticsEventType::tagApplied, "tag_applied"},
    {AnalyticsEventType::chatMessageSent, "chat_message_sent"},
    {AnalyticsEventType::aiSuggestionAccepted, "ai_suggestion_accepted"},
    {AnalyticsEventType::aiSuggestionRejected, "ai_suggestion_rejected"},
    {AnalyticsEventType::aiActionExecuted, "ai_action_executed"},
    {AnalyticsEventType::sessionStarted, "session_started"},
    {AnalyticsEventType::sessionEnded, "session_ended"},
};

// A missing text becomes null instead of dropping the key, so events keep the same five keys.
Json optionalText(const std::optional<QString> &text)
{
    return text ? Json(text->toStdString()) : Json(nullptr);
}

} // namespace

QString wireName(AnalyticsEventType type)
{
    for (const auto &[value, name] : kWireNames) {
        if (value == type)
            return QString::fromLatin1(name);
    }
    return {};
}

Json analyticsEventJson(const AnalyticsEvent &event)
{
    // ordered_json keeps insertion order, so the order of the assignments below is the order on
    // the wire.
    Json json = Json::object();
    json["event_type"] = wireName(event.eventType).toStdString();
    json["entity_type"] = optionalText(event.entityType);
    json["entity_id"] = optionalText(event.entityId);
    // Metadata that is not an object, such as null or a list, is sent as {}.
    json["metadata"] = event.metadata.is_object() ? event.metadata : Json::object();
    json["client_timestamp"] = event.clientTimestamp.toUtc().toIso8601String().toStdString();
    return json;
}

// The base receives the scheduler's address and this class keeps a reference, so the scheduler
// must outlive the logger. With these constants a healthy queue uploads on reaching 100 events, or
// when the 30-second timer fires; at 500 queued events the oldest makes room for the next.
AnalyticsLogger::AnalyticsLogger(std::shared_ptr<HttpClient> client, Scheduler &scheduler,
                                 UsageDiagnostics diagnostics)
    : EventBatcher(Options{std::move(client), &scheduler, QString::fromLatin1(kLabel),
                           QString::fromLatin1(kEndpoint), QStringLiteral("events"), kFlushInterval,
                           kBatchSize, kCapacity, std::move(diagnostics)}),
      m_scheduler(scheduler)
{
}

void AnalyticsLogger::track(AnalyticsEventType type, std::optional<Json> metadata)
{
    AnalyticsEvent event;
    event.eventType = type;
    if (metadata)
        event.metadata = std::move(*metadata);
    // Taken when the event is recorded, so an event uploaded late after retries still carries its
    // own time.
    event.clientTimestamp = DateTime::now(m_scheduler.clock()).toUtc();
    add(analyticsEventJson(event));
}

void AnalyticsLogger::startSession()
{
    if (m_sessionOpen)
        return;
    m_sessionOpen = true;
    track(AnalyticsEventType::sessionStarted);
}

SharedFuture<> AnalyticsLogger::endSessionAndFlush()
{
    if (m_sessionOpen) {
        m_sessionOpen = false;
        // Queued before the flush so that the flush takes it along. An upload already running also
        // reaches it, unless that upload fails first, because it goes on until the queue is empty.
        track(AnalyticsEventType::sessionEnded);
    }
    return flush();
}

void trackFeatureUsed(AnalyticsLogger &logger, const QString &feature, std::optional<Json> extra)
{
    Json metadata = Json::object();
    metadata["feature"] = feature.toStdString();
    if (extra && extra->is_object()) {
        // Runs after "feature" is set, so extras overwrite it in place: feature "search" with
        // extra {"feature": "find", "n": 1} gives {"feature": "find", "n": 1}.
        for (const auto &[key, value] : extra->items())
            metadata[key] = value;
    }
    logger.track(AnalyticsEventType::featureUsed, std::move(metadata));
}

} // namespace quellory
