#pragma once

// What the mention features read about the items a mention may name: the local candidates scored
// against a typed query, the service's answer merged with them, the note a "[[Title]]" names, and
// the label an existing mention shows once its item was renamed or deleted.

#include "core/model/organisation.h"
#include "core/model/tasks_notes.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>
#include <optional>
#include <vector>

namespace quellory {

// The kinds a mention may name, in the order their candidates are listed.
const QStringList &mentionableKinds();
bool isMentionableKind(const QString &kind);

// The notes as mention candidates, in list order: the display title as plain text, archived when
// an archive time is set.
std::vector<SearchResult> noteMentionCandidates(const std::vector<std::shared_ptr<const Note>> &notes);

// How well a name matches a query: 3 equal, 2 starts with it, 1 contains it, 0 not at all (letter
// case ignored, the query trimmed; an empty name matches nothing).
int mentionMatchScore(const QString &name, const QString &query);

// Up to `limit` candidates for the query, best score first, equal scores in candidate order;
// archived candidates, and with `kinds` given those of other kinds, are left out.
std::vector<SearchResult> localMentionResults(const std::vector<SearchResult> &candidates,
                                              const QString &query, const QStringList &kinds = {},
                                              int limit = 8);

// The service's results (without excluded kinds) in their order, then the local results it does not
// hold (same kind and id), cut to `limit`.
std::vector<SearchResult> mergeMentionResults(const std::vector<SearchResult> &service,
                                              const std::vector<SearchResult> &local,
                                              const QStringList &excludedKinds = {}, int limit = 8);

// The first note candidate, not archived, whose name is exactly the title (letter case counts).
std::optional<SearchResult> findNoteCandidateByTitle(const std::vector<SearchResult> &candidates,
                                                     const QString &title);

// The results as rows of a suggestion list: [{id, name, entityType, subtitle, matchedAlias}], names
// and aliases as plain text.
QVariantList mentionResultRows(const std::vector<SearchResult> &results);

// What became of the item a mention names.
struct MentionTarget {
    enum class State { unavailable, named, notFound };
    State state = State::unavailable;
    QString name; // named: its current name
};

struct MentionLabel {
    QString label;
    bool deleted = false;
    friend bool operator==(const MentionLabel &, const MentionLabel &) = default;
};

// The label a mention stored as `stored` shows: struck when the service no longer has the item; the
// new name after a rename, unless a person or organisation was mentioned by one of its aliases
// (any letter case), or its aliases are not known yet (`aliases` none).
MentionLabel mentionLabel(const QString &kind, const QString &stored, const MentionTarget &target,
                          const std::optional<QStringList> &aliases);

// "person: Ann", or "Deleted person: Ann".
QString mentionChipDescription(const QString &kind, const MentionLabel &label);

} // namespace quellory
