/*
 * Keeps the state of a find bar and decides which tasks and notes match its query. The free
 * functions each take a state and return a changed copy, and the InScreenFind notifier publishes
 * their results. Matching goes through FindTextCache, which holds the lower-cased plain texts by
 * id so that typing another letter searches prepared text. The page reports its number of matches
 * back through setCount after a query or its list changes.
 */
#include "features/tasks/lists/find_in_list.h"

#include "features/tasks/tokens/title_tokens.h"

#include <algorithm>

namespace quellory {

namespace {

// Inner white space is kept: "  Buy Milk " becomes "buy milk". The texts searched are lower-cased
// too, which makes the match ignore case.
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
    // The index counts from 0 and the text from 1, so index 0 with three matches reads "1 of 3".
    return QString::number(currentIndex + 1) + QStringLiteral(" of ") + QString::number(matchCount);
}

InScreenFindState openedFind(InScreenFindState state)
{
    state.isOpen = true;
    return state;
}

// The old matchCount stays until the page calls withMatchCount for the new query.
InScreenFindState withFindQuery(InScreenFindState state, const QString &query)
{
    state.query = query;
    state.currentMatchIndex = 0;
    return state;
}

InScreenFindState nextMatch(InScreenFindState state)
{
    // The check also prevents a remainder by zero. At index 4 of 5 the sum is 5, and 5 % 5 leads
    // back to 0.
    if (state.matchCount > 0)
        state.currentMatchIndex = (state.currentMatchIndex + 1) % state.matchCount;
    return state;
}

InScreenFindState previousMatch(InScreenFindState state)
{
    // The count is added before the remainder because C++ keeps the sign of a negative operand:
    // from index 0 of 5, (0 - 1 + 5) % 5 gives 4.
    if (state.matchCount > 0)
        state.currentMatchIndex = (state.currentMatchIndex - 1 + state.matchCount) % state.matchCount;
    return state;
}

InScreenFindState withMatchCount(InScreenFindState state, qint64 count)
{
    state.matchCount = count;
    // Zero is handled apart because std::clamp needs an upper bound no lower than its lower one.
    // When five matches shrink to three, index 4 becomes 2.
    state.currentMatchIndex = count == 0 ? 0 : std::clamp<qint64>(state.currentMatchIndex, 0, count - 1);
    return state;
}

InScreenFindState closedFind()
{
    return InScreenFindState{};
}

// Works on a cache that lives for this call only, so nothing is reused; repeated searches gain
// from keeping a FindTextCache.
bool noteMatchesQuery(const Note &note, const QString &query)
{
    return FindTextCache().noteMatches(note, query);
}

std::optional<TaskMatchKind> taskFindMatch(const Task &task, const QString &query)
{
    return FindTextCache().taskMatch(task, query);
}

// Recomputes only when the query differs from the last one. The returned reference is to a member,
// which the next different query overwrites.
const QString &FindTextCache::needleFor(const QString &query)
{
    if (!m_needleQuery || *m_needleQuery != query) {
        m_needleQuery = query;
        m_needle = needleOf(query);
    }
    return m_needle;
}

// Finds or creates the entry for an id and refreshes it when the title or body has changed. The
// reference points into the hash, so use it before another lookup can insert and move entries.
FindTextCache::Texts &FindTextCache::textsOf(QHash<QString, Texts> &cache, const QString &id,
                                             const QString &title, const std::optional<QString> &body)
{
    Texts &texts = cache[id];
    // Texts handed over again from the same list share their buffers: no need to compare them.
    const bool sameTitle = texts.filled && (texts.title.isSharedWith(title) || texts.title == title);
    // `filled` tells a fresh entry from one whose title really is empty. A missing body and an
    // empty one count as different.
    const bool sameBody = texts.filled && (texts.body.has_value() == body.has_value()) &&
                          (!body || texts.body->isSharedWith(*body) || *texts.body == *body);
    if (!sameTitle || !sameBody) {
        texts.filled = true;
        texts.title = title;
        texts.body = body;
        texts.plainTitle = plainTextFromMentionMarkup(title).toLower();
        // Drops the plain body made from the old text; plainBodyOf makes it again when a query
        // first asks for it.
        texts.plainBody.reset();
    }
    return texts;
}

const QString &FindTextCache::plainBodyOf(Texts &texts, QString (*visibleBody)(const QString &))
{
    // A missing body is stored as an empty string, so it too is settled once. The entry remembers
    // the result but not the function, so one kind of entry must keep to one `visibleBody`.
    if (!texts.plainBody)
        texts.plainBody = texts.body ? visibleBody(*texts.body).toLower() : QString();
    return *texts.plainBody;
}

std::optional<TaskMatchKind> FindTextCache::taskMatch(const Task &task, const QString &query)
{
    const QString &needle = needleFor(query);
    // Every string contains the empty string, so without this return a blank query would match
    // everything.
    if (needle.isEmpty())
        return std::nullopt;
    Texts &texts = textsOf(m_tasks, task.id, task.title, task.description);
    // The title is tried first, so a task matching in both places is reported as a title match.
    if (texts.plainTitle.contains(needle))
        return TaskMatchKind::title;
    // The description is made plain only once a query needs it.
    if (task.description && plainBodyOf(texts, &mentionTokensToPlainText).contains(needle))
        return TaskMatchKind::descriptionOnly;
    return std::nullopt;
}

// Returns one flag per task, in the order given. Each slot remembers the last list it was asked
// about, so callers with different lists should use different slots. The task pointers must not be
// null.
std::vector<bool> FindTextCache::taskListMatches(std::size_t slot,
                                                 const std::vector<std::shared_ptr<const Task>> &tasks,
                                                 const QString &query)
{
    std::vector<bool> matched(tasks.size(), false);
    const QString &needle = needleFor(query);
    if (needle.isEmpty())
        return matched;
    if (m_lists.size() <= slot)
        m_lists.resize(slot + 1);
    ListSlot &list = m_lists[slot];
    list.tasks.resize(tasks.size());
    list.texts.resize(tasks.size());
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        const Task &task = *tasks[i];
        // The same pointer at the same position means the same const record, so its texts stand.
        // Holding the pointer also keeps the old record alive, so a new task can't take its
        // address. After an insertion at the front the positions shift, and textsOf finds the
        // texts by id instead.
        if (list.tasks[i] != tasks[i]) {
            list.tasks[i] = tasks[i];
            // The slot takes its own copy, so later insertions into m_tasks can't move it, and
            // plain bodies made below stay with the slot.
            list.texts[i] = textsOf(m_tasks, task.id, task.title, task.description);
        }
        Texts &texts = list.texts[i];
        matched[i] = texts.plainTitle.contains(needle) ||
                     (texts.body && plainBodyOf(texts, &mentionTokensToPlainText).contains(needle));
    }
    return matched;
}

bool FindTextCache::noteMatches(const Note &note, const QString &query)
{
    const QString &needle = needleFor(query);
    if (needle.isEmpty())
        return false;
    Texts &texts = textsOf(m_notes, note.id, note.title, note.content);
    // A note's content is plain text already.
    return texts.plainTitle.contains(needle) ||
           plainBodyOf(texts, [](const QString &text) { return text; }).contains(needle);
}

InScreenFindState InScreenFind::build(Ref &)
{
    return closedFind();
}

void InScreenFind::open()
{
    // Opening an open bar publishes no new state.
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

// The family makes one InScreenFind per string argument, so different arguments have separate find
// states.
const NotifierProviderFamily<InScreenFind, QString> inScreenFindProvider(
    QStringLiteral("inScreenFindProvider"), [](const QString &) { return std::make_unique<InScreenFind>(); });

} // namespace quellory
