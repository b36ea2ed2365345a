#include "features/tasks/lists/find_in_list.h"

#include "features/tasks/tokens/title_tokens.h"

#include <algorithm>

namespace quellory {

namespace {

QString needleOf(const QString &query)
{
    return query.trimmed().toLower();
}

bool contains(const std::optional<QString> &text, const QString &needle)
{
    return text && text->toLower().contains(needle);
}

} // namespace

QString findStatusText(const QString &query, qint64 matchCount, qint64 currentIndex)
{
    if (query.trimmed().isEmpty())
        return QString();
    if (matchCount == 0)
        return QStringLiteral("No results");
    return QString::number(currentIndex + 1) + QStringLiteral(" of ") + QString::number(matchCount);
}

InScreenFindState openedFind(InScreenFindState state)
{
    state.isOpen = true;
    return state;
}

InScreenFindState withFindQuery(InScreenFindState state, const QString &query)
{
    state.query = query;
    state.currentMatchIndex = 0;
    return state;
}

InScreenFindState nextMatch(InScreenFindState state)
{
    if (state.matchCount > 0)
        state.currentMatchIndex = (state.currentMatchIndex + 1) % state.matchCount;
    return state;
}

InScreenFindState previousMatch(InScreenFindState state)
{
    if (state.matchCount > 0)
        state.currentMatchIndex = (state.currentMatchIndex - 1 + state.matchCount) % state.matchCount;
    return state;
}

InScreenFindState withMatchCount(InScreenFindState state, qint64 count)
{
    state.matchCount = count;
    state.currentMatchIndex = count == 0 ? 0 : std::clamp<qint64>(state.currentMatchIndex, 0, count - 1);
    return state;
}

InScreenFindState closedFind()
{
    return InScreenFindState{};
}

bool taskMatchesFind(const Task &task, const QString &query)
{
    const QString needle = needleOf(query);
    if (needle.isEmpty())
        return false;
    if (mentionTokensToPlainText(task.title).toLower().contains(needle))
        return true;
    return task.description && stripMarkdown(*task.description).toLower().contains(needle);
}

bool noteMatchesFind(const Note &note, const QString &query)
{
    const QString needle = needleOf(query);
    if (needle.isEmpty())
        return false;
    return note.title.toLower().contains(needle) || contains(note.content, needle);
}

} // namespace quellory
