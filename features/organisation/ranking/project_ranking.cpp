/*
 * Asks the service which projects suit a task or note that has none yet, and lets a screen wait a
 * limited time for the answer. A request built from the item keys projectRankingProvider, which
 * fetches "/graph/project-ranking" and reads the reply leniently. Transport failures, unreadable
 * replies and unavailable rankings all end as none, so callers see either a usable ranking or
 * nothing. ProjectRankingWait subscribes to that provider under a timer; the first ranking or the
 * timeout ends the wait, and closing the subscription releases the provider.
 */
#include "features/organisation/public/project_ranking.h"

#include "core/api/api_decode.h"
#include "core/api/api_providers.h"
#include "core/types/provider_names.h"
#include "features/preferences/public/bool_preference.h"
#include "platform/http/http_client.h"
#include "platform/http/http_error.h"
#include "platform/log/log.h"

#include <QHash>

#include <algorithm>
#include <stdexcept>

namespace quellory {

namespace {

const QString kNoRanking = QStringLiteral("[LinkRepository] no project ranking: ");
const QString kUnreadable = QStringLiteral("[LinkRepository] unreadable project ranking: ");

const Json *member(const Json &object, const char *key)
{
    // The pointer looks into `object`, so it is valid only while that object lives unchanged.
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

const Json &listAt(const Json &object, const char *key)
{
    // Static because the function returns a reference, which must outlive the call.
    static const Json empty = Json::array();
    const Json *value = member(object, key);
    return value && value->is_array() ? *value : empty;
}

std::optional<QString> textAt(const Json &object, const char *key)
{
    const Json *value = member(object, key);
    if (!value || !value->is_string())
        return std::nullopt;
    return QString::fromStdString(value->get<std::string>());
}

std::optional<RankedProject> readRankedProject(const Json &element)
{
    if (!element.is_object())
        return std::nullopt;
    // An entry without a text id is dropped alone; the other projects of the reply still count.
    const std::optional<QString> projectId = textAt(element, "project_id");
    if (!projectId)
        return std::nullopt;
    RankedProject project;
    project.projectId = *projectId;
    for (const Json &item : listAt(element, "nearby")) {
        if (item.is_object()) {
            if (std::optional<QString> title = textAt(item, "title"))
                project.nearby.push_back({*title});
        }
    }
    project.nearbyCount = static_cast<int>(project.nearby.size());
    const Json *count = member(element, "nearby_count");
    // The count never falls below the titles kept: with 4 titles, a "nearby_count" of 9 gives 9,
    // while 2 or a missing count gives 4.
    if (count && count->is_number())
        project.nearbyCount = std::max(project.nearbyCount, static_cast<int>(count->get<double>()));
    return project;
}

QCoro::Task<std::optional<ProjectRanking>> askForRanking(Ref ref, ProjectRankingRequest request)
{
    CancelSource cancel;
    // Registered before the request starts, so that disposing the provider during the await
    // cancels it.
    ref.onDispose([cancel]() mutable { cancel.cancel(); });
    auto client = ref.watch(apiClientProvider);
    std::optional<ProjectRanking> ranking = co_await fetchProjectRanking(
        std::move(client), request.entityType, request.entityId, cancel.token());
    co_return ranking;
}

} // namespace

QString providerArgText(const ProjectRankingRequest &request)
{
    return recordArgumentText(request.entityType, request.entityId);
}

std::size_t hashValue(const ProjectRankingRequest &request)
{
    // Mixes in the type as well as the id, since a task and a note could share an id.
    return qHashMulti(0, request.entityType, request.entityId);
}

// An item already in a project gives none, and ProjectRankingWait then starts neither timer nor
// request.
std::optional<ProjectRankingRequest> projectRankingRequestFor(const Task &task)
{
    if (task.projectId)
        return std::nullopt;
    return ProjectRankingRequest{QStringLiteral("task"), task.id};
}

std::optional<ProjectRankingRequest> projectRankingRequestFor(const Note &note)
{
    if (note.projectId)
        return std::nullopt;
    return ProjectRankingRequest{QStringLiteral("note"), note.id};
}

ProjectRanking readProjectRanking(const Json &reply)
{
    if (!reply.is_object())
        throw std::invalid_argument("a project ranking must be an object, got " +
                                    jsonKindPhrase(reply).toStdString());
    ProjectRanking ranking;
    const Json *available = member(reply, "available");
    // Only a JSON true counts; a missing member, 1 or "true" reads as unavailable.
    ranking.available = available && available->is_boolean() && available->get<bool>();
    for (const Json &element : listAt(reply, "projects")) {
        if (std::optional<RankedProject> project = readRankedProject(element))
            ranking.projects.push_back(std::move(*project));
    }
    const std::optional<QString> suggested = textAt(reply, "suggested_project_id");
    // A suggestion is kept only when it names a project read above: "p9" beside a list of "p1" and
    // "p2" is dropped, so a suggested id can be found in `projects`.
    const bool listed = suggested && std::ranges::any_of(ranking.projects, [&](const RankedProject &project) {
                            return project.projectId == *suggested;
                        });
    if (listed)
        ranking.suggestedProjectId = suggested;
    return ranking;
}

QCoro::Task<std::optional<ProjectRanking>> fetchProjectRanking(std::shared_ptr<HttpClient> client,
                                                               QString entityType, QString entityId,
                                                               CancelToken cancel)
{
    QueryParameters query;
    query.add(QStringLiteral("entity_type"), entityType);
    query.add(QStringLiteral("entity_id"), entityId);
    RequestOptions options;
    options.cancelToken = std::move(cancel);
    Json reply;
    try {
        const Response response =
            co_await client->get(QStringLiteral("/graph/project-ranking"), std::move(query), std::move(options));
        reply = response.json();
    } catch (const HttpError &failure) {
        logLine(kNoRanking + failure.message());
        co_return std::nullopt;
    }
    std::optional<ProjectRanking> ranking;
    try {
        ranking = readProjectRanking(reply);
    } catch (...) {
        const std::optional<QString> text = decodingFailureText(std::current_exception());
        // Anything that is not a decoding failure goes on to the caller instead of passing for a
        // missing ranking.
        if (!text)
            throw;
        logLine(kUnreadable + *text);
        co_return std::nullopt;
    }
    if (!ranking->available)
        co_return std::nullopt;
    co_return ranking;
}

const FutureProviderFamily<std::optional<ProjectRanking>, ProjectRankingRequest>
    projectRankingProvider(QStringLiteral("projectRankingProvider"), askForRanking);

const Provider<bool> canRankProjectsProvider(QStringLiteral("canRankProjectsProvider"),
                                             [](Ref &ref) { return ref.watch(aiEnabledProvider); });

ProjectRankingWait::ProjectRankingWait(ProviderContainer &container,
                                       std::optional<ProjectRankingRequest> request,
                                       std::function<void()> onRanking)
    : m_onRanking(std::move(onRanking)), m_scheduler(&container.scheduler())
{
    // Read once, not watched: a later change of the setting does not end a wait already begun.
    if (!request || !container.read(canRankProjectsProvider))
        return;
    // Started before listening, because adopt() ignores values while the timer is not active.
    m_timer = container.scheduler().singleShot(kWait, [this] { stopWaiting(); });
    m_subscription.emplace(container.listen(projectRankingProvider(*request),
                                            [this](const auto &, const auto &value) { adopt(value); }));
    // The provider may already hold a ranking from an earlier listener. It is taken here without
    // calling m_onRanking.
    const AsyncValue<std::optional<ProjectRanking>> held = m_subscription->read();
    if (held.hasValue() && held.value()) {
        m_ranking = held.value();
        stopWaiting();
    }
}

void ProjectRankingWait::adopt(const AsyncValue<std::optional<ProjectRanking>> &value)
{
    // The active timer marks an open wait, so values after a timeout or a first ranking change
    // nothing. A reply of none leaves the timer running to its end.
    if (!m_timer.isActive() || !value.hasValue() || !value.value())
        return;
    m_ranking = value.value();
    m_timer.cancel();
    // Not closed from inside its own callback: right after it.
    m_scheduler->microtask([this, alive = m_alive.token()] {
        // The wait may be destroyed before this microtask runs; the token then keeps it from
        // touching the dead object.
        if (alive)
            stopWaiting();
    });
    if (m_onRanking)
        m_onRanking();
}

void ProjectRankingWait::stopWaiting()
{
    m_timer.cancel();
    // Closing lets the provider go, which cancels a request still in flight.
    if (m_subscription)
        m_subscription->close();
}

} // namespace quellory
