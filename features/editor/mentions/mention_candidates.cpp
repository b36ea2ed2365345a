/*
 * Finds and ranks mention suggestions and decides how a stored mention is labelled. SearchResult
 * is the common currency: notes are turned into candidates, candidates are scored against a query,
 * local hits are merged behind service hits, and the outcome becomes rows of variants. The
 * functions keep no state between calls.
 */
#include "features/editor/public/mention_candidates.h"

#include "features/editor/public/plain_text.h"
#include "core/items/tokens/title_tokens.h"

#include <algorithm>

namespace quellory {

const QStringList &mentionableKinds()
{
    static const QStringList kinds{QStringLiteral("person"),  QStringLiteral("organization"),
                                   QStringLiteral("note"),    QStringLiteral("task"),
                                   QStringLiteral("project"), QStringLiteral("area"),
                                   QStringLiteral("goal"),    QStringLiteral("habit")};
    return kinds;
}

bool isMentionableKind(const QString &kind)
{
    return mentionableKinds().contains(kind);
}

// Archived notes are included but flagged; localMentionResults and findNoteCandidateByTitle skip
// them later. The pointers must not be null.
std::vector<SearchResult> noteMentionCandidates(const std::vector<std::shared_ptr<const Note>> &notes)
{
    std::vector<SearchResult> candidates;
    candidates.reserve(notes.size());
    for (const auto &note : notes) {
        SearchResult result;
        result.id = note->id;
        result.entityType = QStringLiteral("note");
        result.name = plainTextFromMentionMarkup(noteDisplayTitle(*note));
        result.archived = note->archivedAt.has_value();
        candidates.push_back(std::move(result));
    }
    return candidates;
}

// Ranks 3 for equal, 2 for a prefix, 1 for a match elsewhere and 0 for none, ignoring case. The
// query " Ann " scores 2 against "Anna" and 1 against "Joanna". Empty text is ruled out first, as
// every string starts with the empty one.
int mentionMatchScore(const QString &name, const QString &query)
{
    const QString wanted = query.trimmed().toLower();
    const QString have = name.toLower();
    if (wanted.isEmpty() || have.isEmpty())
        return 0;
    if (have == wanted)
        return 3;
    if (have.startsWith(wanted))
        return 2;
    return have.contains(wanted) ? 1 : 0;
}

// An empty `kinds` admits every kind, while a blank query yields nothing. The stable sort keeps
// candidates of equal score in their incoming order.
std::vector<SearchResult> localMentionResults(const std::vector<SearchResult> &candidates,
                                              const QString &query, const QStringList &kinds, int limit)
{
    std::vector<std::pair<int, const SearchResult *>> scored;
    if (query.trimmed().isEmpty())
        return {};
    for (const SearchResult &candidate : candidates) {
        if (candidate.archived || (!kinds.isEmpty() && !kinds.contains(candidate.entityType)))
            continue;
        if (const int score = mentionMatchScore(candidate.name, query); score > 0)
            scored.emplace_back(score, &candidate);
    }
    std::stable_sort(scored.begin(), scored.end(),
                     [](const auto &a, const auto &b) { return a.first > b.first; });
    std::vector<SearchResult> results;
    for (const auto &[score, candidate] : scored) {
        if (int(results.size()) >= limit)
            break;
        results.push_back(*candidate);
    }
    return results;
}

// Service results go first, so they win over a local one with the same kind and id.
// `excludedKinds` filters only the service side: with "note" excluded, service [note 1, person 7]
// and local [note 1, note 2] give person 7, note 1, note 2.
std::vector<SearchResult> mergeMentionResults(const std::vector<SearchResult> &service,
                                              const std::vector<SearchResult> &local,
                                              const QStringList &excludedKinds, int limit)
{
    std::vector<SearchResult> merged;
    const auto held = [&merged](const SearchResult &result) {
        return std::any_of(merged.begin(), merged.end(), [&result](const SearchResult &other) {
            return other.entityType == result.entityType && other.id == result.id;
        });
    };
    for (const SearchResult &result : service) {
        if (!excludedKinds.contains(result.entityType) && !held(result))
            merged.push_back(result);
    }
    for (const SearchResult &result : local) {
        if (!held(result))
            merged.push_back(result);
    }
    // Cutting after the merge means local results are dropped first. `limit` must not be negative,
    // as it is converted to an unsigned size.
    if (int(merged.size()) > limit)
        merged.resize(std::size_t(limit));
    return merged;
}

// Takes the first exact, case-sensitive match. Names from noteMentionCandidates have been through
// plainTextFromMentionMarkup, so `title` has to be in that form too.
std::optional<SearchResult> findNoteCandidateByTitle(const std::vector<SearchResult> &candidates,
                                                     const QString &title)
{
    for (const SearchResult &candidate : candidates) {
        if (candidate.entityType == QLatin1String("note") && !candidate.archived && candidate.name == title)
            return candidate;
    }
    return std::nullopt;
}

MentionLabel mentionLabel(const QString &kind, const QString &stored, const MentionTarget &target,
                          const std::optional<QStringList> &aliases)
{
    switch (target.state) {
    case MentionTarget::State::notFound:
        return {stored, true};
    case MentionTarget::State::named: {
        if (target.name == stored)
            return {stored, false};
        const bool aliased = kind == QLatin1String("person") || kind == QLatin1String("organization");
        // Absent aliases mean unknown, so the stored text stays. For a person stored as "Bob" and
        // now named "Robert", aliases holding "bob" keep "Bob", while an empty list gives
        // "Robert".
        if (aliased && (!aliases || aliases->contains(stored, Qt::CaseInsensitive)))
            return {stored, false};
        return {target.name, false};
    }
    // An unavailable target says nothing about deletion, so the stored label is kept unmarked.
    case MentionTarget::State::unavailable:
        break;
    }
    return {stored, false};
}

QString mentionChipDescription(const QString &kind, const MentionLabel &label)
{
    const QString described = kind + QStringLiteral(": ") + label.label;
    return label.deleted ? QStringLiteral("Deleted ") + described : described;
}

// The subtitle and matchedAlias keys are left out when there is no value, so readers must cope
// with their absence.
QVariantList mentionResultRows(const std::vector<SearchResult> &results)
{
    QVariantList rows;
    for (const SearchResult &result : results) {
        QVariantMap row{{QStringLiteral("id"), result.id},
                        {QStringLiteral("name"), plainTextFromMentionMarkup(result.name)},
                        {QStringLiteral("entityType"), result.entityType}};
        if (result.subtitle)
            row.insert(QStringLiteral("subtitle"), *result.subtitle);
        if (result.matchedAlias)
            row.insert(QStringLiteral("matchedAlias"), plainTextFromMentionMarkup(*result.matchedAlias));
        rows.push_back(row);
    }
    return rows;
}

} // namespace quellory
