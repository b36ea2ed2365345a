#include "core/items/lists/find_in_list.h"

#include "core/items/tokens/title_tokens.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <unordered_map>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

const QString &FindTextCache::needleFor(const QString &query)
{
    if (!m_needleQuery || *m_needleQuery != query) {
        m_needleQuery = query;
        m_needle = needleOf(query);
        m_asciiNeedle = QtPrivate::isAscii(m_needle) ? std::optional(m_needle.toStdString()) : std::nullopt;
    }
    return m_needle;
}

FindTextCache::Texts &FindTextCache::textsOf(QHash<QString, Texts> &cache, const QString &id,
                                             const QString &title, const std::optional<QString> &body)
{
    Texts &texts = cache[id];
    // Texts handed over again from the same list share their buffers: no need to compare them.
    const bool sameTitle = texts.filled && (texts.title.isSharedWith(title) || texts.title == title);
    const bool sameBody = texts.filled && (texts.body.has_value() == body.has_value()) &&
                          (!body || texts.body->isSharedWith(*body) || *texts.body == *body);
    if (!sameTitle || !sameBody) {
        texts.filled = true;
        texts.title = title;
        texts.body = body;
        texts.plainTitle = plainTextFromMentionMarkup(title).toLower();
        texts.plainBody.reset();
    }
    return texts;
}

const QString &FindTextCache::plainBodyOf(Texts &texts, QString (*visibleBody)(const QString &))
{
    if (!texts.plainBody)
        texts.plainBody = texts.body ? visibleBody(*texts.body).toLower() : QString();
    return *texts.plainBody;
}

std::optional<TaskMatchKind> FindTextCache::taskMatch(const Task &task, const QString &query)
{
    const QString &needle = needleFor(query);
    if (needle.isEmpty())
        return std::nullopt;
    Texts &texts = textsOf(m_tasks, task.id, task.title, task.description);
    if (texts.plainTitle.contains(needle))
        return TaskMatchKind::title;
    // The description is made plain only once a query needs it.
    if (task.description && plainBodyOf(texts, &mentionTokensToPlainText).contains(needle))
        return TaskMatchKind::descriptionOnly;
    return std::nullopt;
}

FindTextCache::ListSlot &FindTextCache::listFor(std::size_t slot,
                                                const std::vector<std::shared_ptr<const Task>> &tasks,
                                                bool *sameList)
{
    if (m_lists.size() <= slot)
        m_lists.resize(slot + 1);
    ListSlot &list = m_lists[slot];
    const bool same = list.tasks == tasks;
    if (!same)
        followList(list, tasks);
    if (sameList)
        *sameList = same;
    return list;
}

void FindTextCache::fetchTitlesAhead(const ListSlot &list, std::size_t i)
{
    // Working out a title waits on two reads from memory: the task, then its title's letters. The
    // tasks lie anywhere in memory, so both are asked for well before they are needed: the task
    // sixteen ahead, and the letters of the one eight ahead, whose task came in eight steps ago.
    constexpr std::size_t kTaskAhead = 16;
    constexpr std::size_t kTitleAhead = 8;
    const std::size_t size = list.tasks.size();
    if (i + kTaskAhead < size)
        __builtin_prefetch(list.tasks[i + kTaskAhead].get());
    if (i + kTitleAhead < size)
        __builtin_prefetch(list.tasks[i + kTitleAhead]->title.constData());
}

const FindTextCache::PackedTexts::Ref &FindTextCache::titleOf(ListSlot &list, std::size_t i)
{
    std::optional<PackedTexts::Ref> &title = list.texts[i].title;
    if (!title)
        title = list.packed.addTitle(list.tasks[i]->title);
    return *title;
}

const FindTextCache::PackedTexts::Ref &FindTextCache::bodyOf(ListSlot &list, std::size_t i)
{
    std::optional<PackedTexts::Ref> &body = list.texts[i].body;
    if (!body)
        body = list.packed.add(mentionTokensToPlainText(*list.tasks[i]->description));
    return *body;
}

std::vector<bool> FindTextCache::taskListMatches(std::size_t slot,
                                                 const std::vector<std::shared_ptr<const Task>> &tasks,
                                                 const QString &query)
{
    std::vector<bool> matched(tasks.size(), false);
    const QString &needle = needleFor(query);
    if (needle.isEmpty())
        return matched;
    bool sameList = false;
    ListSlot &list = listFor(slot, tasks, &sameList);
    // A text holding the longer needle holds the shorter one it extends, so only the tasks the
    // last needle matched can match; a changed list starts over.
    const bool narrows = sameList && !list.lastNeedle.isEmpty() && needle.contains(list.lastNeedle);
    // The hits go into the slot's spare array, whose room stays from one keystroke to the next.
    std::vector<std::uint32_t> &hits = list.spareHits;
    hits.clear();
    const std::size_t candidates = narrows ? list.lastHits.size() : tasks.size();
    for (std::size_t k = 0; k < candidates; ++k) {
        const std::size_t i = narrows ? list.lastHits[k] : k;
        if (!narrows && i >= list.prepared)
            fetchTitlesAhead(list, i);
        bool found = list.packed.contains(titleOf(list, i), needle, m_asciiNeedle);
        if (!found && list.texts[i].hasBody)
            found = list.packed.contains(bodyOf(list, i), needle, m_asciiNeedle);
        if (found) {
            matched[i] = true;
            hits.push_back(std::uint32_t(i));
        }
    }
    list.lastNeedle = needle;
    std::swap(list.lastHits, list.spareHits);
    return matched;
}

bool FindTextCache::prepareTaskList(std::size_t slot, const std::vector<std::shared_ptr<const Task>> &tasks,
                                    std::size_t budget)
{
    ListSlot &list = listFor(slot, tasks);
    for (; list.prepared < tasks.size(); ++list.prepared) {
        const ListTexts &texts = list.texts[list.prepared];
        if (texts.title && (texts.body || !texts.hasBody))
            continue;
        if (budget == 0)
            break;
        fetchTitlesAhead(list, list.prepared);
        titleOf(list, list.prepared);
        if (texts.hasBody)
            bodyOf(list, list.prepared);
        --budget;
    }
    return list.prepared == tasks.size();
}

void FindTextCache::followList(ListSlot &list, const std::vector<std::shared_ptr<const Task>> &tasks)
{
    std::unordered_map<const Task *, std::size_t> before;
    before.reserve(list.tasks.size());
    for (std::size_t i = 0; i < list.tasks.size(); ++i)
        before.emplace(list.tasks[i].get(), i);
    ListSlot next;
    next.texts.reserve(tasks.size());
    // Room for every title and description, so the buffer is seldom moved while it fills.
    std::size_t room = 0;
    for (const auto &task : tasks)
        room +=
            std::size_t(task->title.size()) + std::size_t(task->description ? task->description->size() : 0);
    next.packed.reserve(room);
    // A task the list held before keeps the texts worked out for it; the others' wait for a query
    // or an idle slice.
    for (const auto &task : tasks) {
        const auto found = before.empty() ? before.end() : before.find(task.get());
        ListTexts texts;
        texts.hasBody = task->description.has_value();
        if (found != before.end()) {
            const ListTexts &known = list.texts[found->second];
            if (known.title)
                texts.title = next.packed.copy(list.packed, *known.title);
            if (known.body)
                texts.body = next.packed.copy(list.packed, *known.body);
        }
        next.texts.push_back(texts);
    }
    next.tasks = tasks;
    list = std::move(next);
}

namespace {

struct Lowered {
    bool ascii = true;
    bool bracket = false; // it holds a "["
};

// Writes the units as bytes, A to Z lower-cased, to `out` (room for `size`), telling whether they
// were all ASCII (else the bytes mean nothing) and whether one was "[". Titles are a few dozen
// units: eight go in one vector step, the last step going over some units again rather than
// leaving a tail for a slow loop.
Lowered lowerInto(const char16_t *units, qsizetype size, char *out)
{
    qsizetype at = 0;
    Lowered lowered;
#if defined(__SSE2__)
    if (size >= 8) {
        const __m128i letterA = _mm_set1_epi16('A');
        const __m128i flip = _mm_set1_epi16(short(0x8000));
        const __m128i pastZ = _mm_set1_epi16(short(0x8000 + 26));
        const __m128i toLower = _mm_set1_epi16('a' - 'A');
        const __m128i open = _mm_set1_epi16('[');
        __m128i seen = _mm_setzero_si128();
        __m128i brackets = _mm_setzero_si128();
        const auto step = [&](qsizetype from) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(units + from));
            seen = _mm_or_si128(seen, v);
            brackets = _mm_or_si128(brackets, _mm_cmpeq_epi16(v, open));
            // unit - 'A' below 26 as an unsigned number, told by a signed compare.
            const __m128i upper = _mm_cmplt_epi16(_mm_xor_si128(_mm_sub_epi16(v, letterA), flip), pastZ);
            const __m128i low = _mm_add_epi16(v, _mm_and_si128(upper, toLower));
            _mm_storel_epi64(reinterpret_cast<__m128i *>(out + from), _mm_packus_epi16(low, low));
        };
        for (; at + 8 <= size; at += 8)
            step(at);
        if (at < size)
            step(size - 8);
        at = size;
        const __m128i wide = _mm_and_si128(seen, _mm_set1_epi16(short(0xFF80)));
        lowered.ascii = _mm_movemask_epi8(_mm_cmpeq_epi16(wide, _mm_setzero_si128())) == 0xFFFF;
        lowered.bracket = _mm_movemask_epi8(brackets) != 0;
    }
#endif
    char16_t seen = 0;
    for (; at < size; ++at) {
        const char16_t unit = units[at];
        seen |= unit;
        lowered.bracket = lowered.bracket || unit == u'[';
        out[at] = char(unit + (char16_t(unit - u'A') < 26 ? u'a' - u'A' : 0));
    }
    lowered.ascii = lowered.ascii && seen < 0x80;
    return lowered;
}

} // namespace

bool FindTextCache::PackedTexts::appendLowered(QStringView piece, bool *bracket)
{
    const std::size_t at = m_bytes.size();
    m_bytes.resize(at + std::size_t(piece.size()));
    const Lowered lowered = lowerInto(piece.utf16(), piece.size(), m_bytes.data() + at);
    if (!lowered.ascii)
        m_bytes.resize(at);
    if (bracket)
        *bracket = lowered.bracket;
    return lowered.ascii;
}

FindTextCache::PackedTexts::Ref FindTextCache::PackedTexts::wide(qsizetype at, const QString &visible)
{
    // Not ASCII: lower-cased whole, as the query is.
    m_bytes.resize(std::size_t(at));
    m_wide.push_back(visible.toLower());
    return {at, visible.size(), qsizetype(m_wide.size()) - 1};
}

FindTextCache::PackedTexts::Ref FindTextCache::PackedTexts::add(const QString &visible)
{
    const qsizetype at = qsizetype(m_bytes.size());
    return appendLowered(visible) ? Ref{at, visible.size()} : wide(at, visible);
}

FindTextCache::PackedTexts::Ref FindTextCache::PackedTexts::addTitle(const QString &markup)
{
    const qsizetype at = qsizetype(m_bytes.size());
    // Every token opens with "[": most titles hold none and are their own visible text.
    bool bracket = false;
    const bool wholeAscii = appendLowered(markup, &bracket);
    if (!bracket)
        return wholeAscii ? Ref{at, markup.size()} : wide(at, markup);
    m_bytes.resize(std::size_t(at));
    // The visible title (each token as "@" label) is spelled straight into the buffer.
    const QStringView text(markup);
    qsizetype cursor = 0;
    bool ascii = true;
    mentionMarkupSpans(markup, m_spans);
    for (const MentionMarkupSpan &span : m_spans) {
        ascii = ascii && appendLowered(text.mid(cursor, span.start - cursor)) && appendLowered(u"@") &&
                appendLowered(span.label);
        cursor = span.end;
    }
    ascii = ascii && appendLowered(text.mid(cursor));
    return ascii ? Ref{at, qsizetype(m_bytes.size()) - at} : wide(at, plainTextFromMentionMarkup(markup));
}

FindTextCache::PackedTexts::Ref FindTextCache::PackedTexts::copy(const PackedTexts &from, const Ref &ref)
{
    if (ref.wide >= 0) {
        m_wide.push_back(from.m_wide[std::size_t(ref.wide)]);
        return {0, 0, qsizetype(m_wide.size()) - 1};
    }
    const Ref copied{qsizetype(m_bytes.size()), ref.length};
    m_bytes.append(from.m_bytes, std::size_t(ref.at), std::size_t(ref.length));
    return copied;
}

bool FindTextCache::PackedTexts::contains(const Ref &ref, const QString &needle,
                                          const std::optional<std::string> &asciiNeedle) const
{
    if (ref.wide >= 0)
        return m_wide[std::size_t(ref.wide)].contains(needle);
    // Lower-casing ASCII changes only A to Z, as the bytes were; a needle with a letter outside
    // ASCII is in no ASCII text.
    return asciiNeedle &&
           std::string_view(m_bytes.data() + ref.at, std::size_t(ref.length)).find(*asciiNeedle) !=
               std::string_view::npos;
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
