#pragma once

// The search behind "Add connection": the items this device already has, and the service's mention
// search, merged so that a match shows once and the service's order leads.

#include "core/model/organisation.h"
#include "features/editor/public/mention_candidates.h"
#include "platform/async/cancel_token.h"
#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace quellory {

class HttpClient;

inline constexpr int kMentionMatchLimit = 8;

class MentionSearchService {
public:
    // `candidates`: people, organisations, notes, tasks, projects, areas, goals and habits, in that
    // kind order; kinds in `excluded` are never answered.
    MentionSearchService(std::shared_ptr<HttpClient> client, std::vector<SearchResult> candidates,
                         QSet<QString> excluded = {});

    // The candidates that score for the query, best first, list order among equals; never an
    // archived one; none for a blank query.
    std::vector<SearchResult> localMatches(const QString &query, const QStringList &kinds = {}) const;
    // Both merged; when only the service fails (and the search was not cancelled), the local matches.
    QCoro::Task<std::vector<SearchResult>> search(QString query, CancelToken cancel, QStringList kinds = {}) const;

private:
    std::shared_ptr<HttpClient> m_client;
    std::vector<SearchResult> m_candidates;
    QSet<QString> m_excluded;
};

// The local candidates from the items this device has listed (notes titled as the lists show them).
extern const Provider<std::vector<SearchResult>> mentionCandidatesProvider;
extern const Provider<std::shared_ptr<MentionSearchService>> mentionSearchProvider;

} // namespace quellory
