#pragma once

// Find in list: the find bar's status text and the page's find state (open, query, current match,
// match count) as its pages step through it, with the rule of what matches a query.

#include "core/model/tasks_notes.h"

#include <QString>

namespace quellory {

// "" for a query of only white space, "No results" without matches, else "2 of 5".
QString findStatusText(const QString &query, qint64 matchCount, qint64 currentIndex);

// Opening keeps the query, the index and the count.
InScreenFindState openedFind(InScreenFindState state);
// A new query starts at the first match.
InScreenFindState withFindQuery(InScreenFindState state, const QString &query);
// Both wrap around; neither moves without matches.
InScreenFindState nextMatch(InScreenFindState state);
InScreenFindState previousMatch(InScreenFindState state);
// The page's recount: the index held to 0 .. count - 1 (0 without matches).
InScreenFindState withMatchCount(InScreenFindState state, qint64 count);
InScreenFindState closedFind();

// The query trimmed and lower-cased; an empty one matches nothing. A task matches on its plain
// title, else its description; a note on its title or content.
bool taskMatchesFind(const Task &task, const QString &query);
bool noteMatchesFind(const Note &note, const QString &query);

} // namespace quellory
