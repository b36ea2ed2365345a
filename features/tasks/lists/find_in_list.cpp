#include "features/tasks/lists/find_in_list.h"

#include "features/tasks/tokens/title_tokens.h"

#include <algorithm>

namespace quellory {

namespace {

QString needleOf(const QString &query)
{
    return query.trimmed().toLower();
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

bool noteMatchesQuery(const Note &note, const QString &query)
{
    return FindTextCache().noteMatches(note, query);
}

std::optional<TaskMatchKind> taskFindMatch(const Task &task, const QString &query)
{
    return FindTextCache().taskMatch(task, query);
}

const FindTextCache::Texts &FindTextCache::textsOf(QHash<QString, Texts> &cache, const QString &id,
                                                   const QString &title, const std::optional<QString> &body,
                                                   QString (*visibleBody)(const QString &))
{
    Texts &texts = cache[id];
    if (!texts.filled || texts.title != title || texts.body != body) {
        texts.filled = true;
        texts.title = title;
        texts.body = body;
        texts.plainTitle = plainTextFromMentionMarkup(title).toLower();
        texts.plainBody = body ? visibleBody(*body).toLower() : QString();
    }
    return texts;
}

std::optional<TaskMatchKind> FindTextCache::taskMatch(const Task &task, const QString &query)
{
    const QString needle = needleOf(query);
    if (needle.isEmpty())
        return std::nullopt;
    const Texts &texts = textsOf(m_tasks, task.id, task.title, task.description, &mentionTokensToPlainText);
    if (texts.plainTitle.contains(needle))
        return TaskMatchKind::title;
    if (task.description && texts.plainBody.contains(needle))
        return TaskMatchKind::descriptionOnly;
    return std::nullopt;
}

bool FindTextCache::noteMatches(const Note &note, const QString &query)
{
    const QString needle = needleOf(query);
    if (needle.isEmpty())
        return false;
    // A note's content is plain text already.
    const Texts &texts = textsOf(m_notes, note.id, note.title, note.content, [](const QString &text) { return text; });
    return texts.plainTitle.contains(needle) || texts.plainBody.contains(needle);
}

InScreenFindState InScreenFind::build(Ref &)
{
    return closedFind();
}

void InScreenFind::open()
{
    if (!state().isOpen)
        setState(openedFind(state()));
}

void InScreenFind::setQuery(const QString &query)
{
    setState(withFindQuery(state(), query));
}

void InScreenFind::next()
{
    setState(nextMatch(state()));
}

void InScreenFind::previous()
{
    setState(previousMatch(state()));
}

void InScreenFind::setCount(qint64 count)
{
    setState(withMatchCount(state(), count));
}

void InScreenFind::reset()
{
    setState(closedFind());
}

const NotifierProviderFamily<InScreenFind, QString> inScreenFindProvider(
    QStringLiteral("inScreenFindProvider"), [](const QString &) { return std::make_unique<InScreenFind>(); });

} // namespace quellory
