#pragma once

// The projects ranked for an item that has no project yet, as the service's graph sees them: the
// location picker shows them when they arrive quickly, and its ordinary list otherwise.

#include "core/model/tasks_notes.h"
#include "platform/async/alive_flag.h"
#include "platform/async/cancel_token.h"
#include "platform/async/scheduler.h"
#include "platform/json/json.h"
#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quellory {

class HttpClient;

// The item a ranking is asked for: ("task" or "note", its identifier).
struct ProjectRankingRequest {
    QString entityType;
    QString entityId;

    friend bool operator==(const ProjectRankingRequest &, const ProjectRankingRequest &) = default;
};
QString providerArgText(const ProjectRankingRequest &request);
std::size_t hashValue(const ProjectRankingRequest &request);

// None for an item already filed in a project: no ranking is asked for it.
std::optional<ProjectRankingRequest> projectRankingRequestFor(const Task &task);
std::optional<ProjectRankingRequest> projectRankingRequestFor(const Note &note);

struct RankingNearbyItem {
    QString title;

    friend bool operator==(const RankingNearbyItem &, const RankingNearbyItem &) = default;
};

struct RankedProject {
    QString projectId;
    std::vector<RankingNearbyItem> nearby;
    // At least the number of nearby items kept.
    int nearbyCount = 0;

    friend bool operator==(const RankedProject &, const RankedProject &) = default;
};

struct ProjectRanking {
    bool available = false;
    std::vector<RankedProject> projects;
    // Only a project of `projects`.
    std::optional<QString> suggestedProjectId;

    friend bool operator==(const ProjectRanking &, const ProjectRanking &) = default;
};

// Reads a reply defensively: members of the wrong kind count as empty, elements without their text
// are skipped. A reply that is not an object throws JsonTypeError.
ProjectRanking readProjectRanking(const Json &reply);

// GET "/graph/project-ranking" with "entity_type" and "entity_id". None when the ranking is not
// available, when the request fails (logged "[LinkRepository] no project ranking: ") or when the
// reply cannot be read (logged "[LinkRepository] unreadable project ranking: ").
QCoro::Task<std::optional<ProjectRanking>> fetchProjectRanking(std::shared_ptr<HttpClient> client,
                                                               QString entityType, QString entityId,
                                                               CancelToken cancel);

// The ranking of one item; disposing the provider cancels its request.
extern const FutureProviderFamily<std::optional<ProjectRanking>, ProjectRankingRequest> projectRankingProvider;
// Rankings are asked for only while the assistant is switched on.
extern const Provider<bool> canRankProjectsProvider;

// How a picker waits for its ranking: at most kWait from its opening. A ranking held by then (or
// already held when it opens) is shown; one that comes later is ignored for the picker's life.
class ProjectRankingWait {
public:
    static constexpr Duration kWait = std::chrono::milliseconds(300);

    // `onRanking` runs when a ranking arrives within the wait (not for one held at the opening, which
    // ranking() answers at once). No request, or rankings switched off: no wait at all.
    ProjectRankingWait(ProviderContainer &container, std::optional<ProjectRankingRequest> request,
                       std::function<void()> onRanking = {});
    ProjectRankingWait(const ProjectRankingWait &) = delete;
    ProjectRankingWait &operator=(const ProjectRankingWait &) = delete;

    const std::optional<ProjectRanking> &ranking() const { return m_ranking; }
    bool waiting() const { return m_timer.isActive(); }
    // The user touched the picker: a ranking that comes from now on is ignored.
    void endEarly() { stopWaiting(); }

private:
    void adopt(const AsyncValue<std::optional<ProjectRanking>> &value);
    void stopWaiting();

    std::optional<ProjectRanking> m_ranking;
    std::function<void()> m_onRanking;
    Scheduler *m_scheduler;
    Timer m_timer;
    std::optional<ProviderSubscription<AsyncValue<std::optional<ProjectRanking>>>> m_subscription;
    AliveFlag m_alive;
};

} // namespace quellory
