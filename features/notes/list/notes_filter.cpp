/*
 * Holds the notes screen's filter and works out which notes it lets through. The choice lives in
 * noteFilterProvider; filteredNotesForScreenProvider picks a base list by its type and, when a
 * search is typed, narrows it with notesMatchingSearch. That search draws on three helpers:
 * prepared titles, prepared list keys, and the ids a delayed repository search found. Titles and
 * keys are caches that may lag behind the notes, so readers check that an entry fits the note and
 * otherwise work the value out themselves. The journal's list is collected and sorted separately
 * from the same active notes.
 */
#include "features/notes/list/notes_filter.h"

#include "features/notes/public/note_repository.h"
#include "features/notes/journal/journal_drafts.h"
#include "features/notes/journal/journal_state.h"
#include "features/notes/list/note_list_view.h"

#include "core/store/collections/collection_providers.h"
#include "core/types/small_helpers.h"
#include "features/editor/public/plain_text.h"
#include "features/filters/public/filter_evaluation.h"
#include "core/items/organisation/organisation_data.h"
#include "features/organisation/public/project_lists.h"
#include "core/items/lookups/item_lookups.h"
#include "features/tasks/public/detail_seams.h"
#include "features/tasks/public/list_preferences.h"
#include "core/items/tokens/title_tokens.h"
#include "platform/async/detach.h"
#include "ui/toast/toast.h"
#include "ui/toast/toast_controller.h"

#include <QByteArrayMatcher>
#include <QCoro/QCoroFuture>
#include <QDate>
#include <QStringMatcher>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <array>
#include <chrono>
#include <functional>
#include <map>
#include <utility>

namespace quellory {

namespace {

// These names are written to the preferences and read back through the same table. Changing one
// makes choices stored under the old name read as unknown, and build then falls back to all notes.
constexpr std::array<std::pair<NotesFilterType, const char *>, 5> kTypeNames{{
    {NotesFilterType::all, "all"},
    {NotesFilterType::inbox, "inbox"},
    {NotesFilterType::area, "area"},
    {NotesFilterType::project, "project"},
    {NotesFilterType::custom, "custom"},
}};

// A missing key, a value that is no string and an empty string all read as none. The last matters
// because save writes an empty string for an absent id or name.
std::optional<QString> storedText(const ListPreferenceMap &map, const QString &key)
{
    const auto found = map.find(key);
    if (found == map.end() || found->second.typeId() != QMetaType::QString)
        return std::nullopt;
    const QString text = found->second.toString();
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

QStringList onlyId(const std::optional<QString> &id)
{
    return id ? QStringList{*id} : QStringList{};
}

// A daily note's date is a calendar day and is taken field by field, without a time zone shift. A
// creation time is a moment and goes through local time first: a note created at 23:30 UTC on 3
// May belongs to 4 May for a user at UTC+2.
QDate journalDayOf(const Note &note)
{
    if (note.dailyNoteDate)
        return QDate(note.dailyNoteDate->year(), note.dailyNoteDate->month(), note.dailyNoteDate->day());
    const DateTime created = note.createdAt.toLocal();
    return QDate(created.year(), created.month(), created.day());
}

} // namespace

QString notesFilterTypeName(NotesFilterType type)
{
    for (const auto &[value, name] : kTypeNames)
        if (value == type)
            return QLatin1String(name);
    return QStringLiteral("all");
}

std::optional<NotesFilterType> notesFilterTypeNamed(const QString &name)
{
    for (const auto &[value, text] : kTypeNames)
        if (name == QLatin1String(text))
            return value;
    return std::nullopt;
}

FilterCriteria defaultNotesCriteria()
{
    FilterCriteria criteria;
    criteria.entityTypes = {kNoteEntityType};
    criteria.completionStatus = CompletionStatus::active;
    return criteria;
}

FilterCriteria notesFilterCriteria(const NotesFilter &filter)
{
    // Custom criteria are taken whole, and the search text is not added to them. The other types
    // start from the default criteria and narrow them by area or project, then by the trimmed
    // search text.
    if (filter.type == NotesFilterType::custom)
        return filter.customCriteria.value_or(defaultNotesCriteria());
    FilterCriteria criteria = defaultNotesCriteria();
    if (filter.type == NotesFilterType::area)
        criteria.areaIds = onlyId(filter.entityId);
    if (filter.type == NotesFilterType::project)
        criteria.projectIds = onlyId(filter.entityId);
    const QString search = trimText(filter.searchText);
    if (!search.isEmpty())
        criteria.titleContains = search;
    return criteria;
}

// Runs again when the stored preferences or their user change. A choice made in this run wins over
// the stored one, which keeps custom criteria alive, as they are never written. Another user drops
// both the choice and the search text, so neither carries over between accounts.
NotesFilter NotesFilterNotifier::build(Ref &ref)
{
    const ListPreferenceMap &stored = ref.watch(listPreferencesProvider);
    if (const std::optional<QString> user = ref.watch(listPreferenceUserProvider); user != m_user) {
        m_user = user;
        m_chosen.reset();
        m_lastSearchText.clear();
    }
    if (m_chosen) {
        NotesFilter filter = *m_chosen;
        // setSearchText leaves m_chosen alone, so the text inside the choice may be old; the last
        // typed one replaces it.
        filter.searchText = m_lastSearchText;
        return filter;
    }
    NotesFilter filter;
    // Two fallbacks in a row: nothing stored gives an empty name, which matches no type, and any
    // unknown name gives all notes.
    filter.type = notesFilterTypeNamed(storedText(stored, kNotesFilterTypeKey).value_or(QString()))
                      .value_or(NotesFilterType::all);
    if (filter.type == NotesFilterType::area || filter.type == NotesFilterType::project) {
        filter.entityId = storedText(stored, kNotesFilterEntityIdKey);
        filter.entityName = storedText(stored, kNotesFilterEntityNameKey);
    }
    // Custom criteria live in memory only: a stored custom choice from an earlier run shows the notes
    // of the default criteria.
    filter.searchText = m_lastSearchText;
    return filter;
}

QCoro::Task<> NotesFilterNotifier::save(NotesFilter filter)
{
    // Memory and state are set before the write, so the list changes at once and a rebuild during
    // the write already finds the new choice. If the write fails the choice still holds for this
    // run; only the toast tells that it wasn't kept.
    m_lastSearchText = filter.searchText;
    m_chosen = filter;
    setState(filter);
    // An absent id or name is written as an empty string, which overwrites the one a former area
    // or project filter left behind.
    ListPreferenceMap entries{
        {kNotesFilterTypeKey, notesFilterTypeName(filter.type)},
        {kNotesFilterEntityIdKey, filter.entityId.value_or(QString())},
        {kNotesFilterEntityNameKey, filter.entityName.value_or(QString())},
    };
    // The token and the ref are taken before the wait. Afterwards the members are left alone, as
    // the notifier may be gone, and the toast is shown only while the token says it is alive.
    const ProviderAliveToken alive = aliveToken();
    Ref own = ref();
    ListPreferences &preferences = own.notifier(listPreferencesProvider);
    const bool saved = co_await preferences.setAll(std::move(entries));
    if (saved || !alive.isAlive())
        co_return;
    own.notifier(toastControllerProvider)
        .present(Toast{.message = QStringLiteral("Could not save that filter. Check your connection and try again."),
                       .tone = ToastTone::error,
                       .duration = std::chrono::seconds(4)});
}

void NotesFilterNotifier::setSearchText(const QString &text)
{
    // Remembered apart from the state so that a rebuild can put it back. The text is not written
    // to the preferences.
    m_lastSearchText = text;
    NotesFilter filter = state();
    filter.searchText = text;
    setState(std::move(filter));
}

const NotifierProvider<NotesFilterNotifier> noteFilterProvider(QStringLiteral("noteFilterProvider"), KeepAlive::yes);

QCoro::Task<std::optional<FilterCriteria>> pickNotesFilterCriteria(ProviderContainer *container,
                                                                   OpenNotesFilterEditor openEditor)
{
    const std::optional<FilterEditorResult> result = co_await openEditor();
    if (!result || container->isDisposed())
        co_return std::nullopt;
    // Saving ends the draft of the new filter, so it is removed. Criteria that were only applied
    // leave the draft in place, and a closed editor gives none.
    if (const auto *saved = std::get_if<FilterSaved>(&*result)) {
        removeNewFilterDraft(*container);
        co_return saved->filter.criteria;
    }
    co_return std::get<FilterApplied>(*result).criteria;
}

QCoro::Task<> saveNotesFilterAsFilter(ProviderContainer *container, OpenNotesFilterEditor openEditor)
{
    const NotesFilter current = container->read(noteFilterProvider);
    auto &drafts = container->notifier(filterDraftsProvider);
    // The empty key holds the draft of a filter not saved yet. One that exists is left as it is,
    // so unfinished edits aren't overwritten by the current filter.
    if (!drafts.get().contains(std::nullopt)) {
        drafts.update([&current](FilterDraftMap map) {
            map[std::nullopt] = SavedFilterDraft{QString(), std::nullopt, notesFilterCriteria(current)};
            return map;
        });
    }
    const std::optional<FilterCriteria> criteria = co_await pickNotesFilterCriteria(container, std::move(openEditor));
    if (!criteria || container->isDisposed())
        co_return;
    // Read again after the editor closed, since the search text may have changed while it was
    // open; `current` is a copy from before.
    const QString search = container->read(noteFilterProvider).searchText;
    co_await container->notifier(noteFilterProvider)
        .save(NotesFilter{NotesFilterType::custom, std::nullopt, std::nullopt, *criteria, search});
}

// Sorts by day, newest first; within a day the daily note leads and the others follow from oldest
// to newest. With a daily note for 5 May, notes created that day at 14:00 and 9:00 and one from 4
// May, the order is daily, 9:00, 14:00, then 4 May. Full ties keep their incoming order. Without a
// journal area the result is empty, and archived notes are left out.
DecodedList<Note> journalNotesOf(const DecodedList<Note> &notes, const std::optional<QString> &journalAreaId)
{
    if (!journalAreaId)
        return {};
    DecodedList<Note> journal;
    for (const auto &note : notes) {
        if (note && note->areaId == journalAreaId && !note->archivedAt)
            journal.push_back(note);
    }
    std::stable_sort(journal.begin(), journal.end(), [](const auto &a, const auto &b) {
        const QDate dayA = journalDayOf(*a);
        const QDate dayB = journalDayOf(*b);
        if (dayA != dayB)
            return dayA > dayB;
        const bool dailyA = a->dailyNoteDate.has_value();
        if (dailyA != b->dailyNoteDate.has_value())
            return dailyA;
        return a->createdAt.isBefore(b->createdAt);
    });
    return journal;
}

DecodedList<Note> notesMatchingSearch(const DecodedList<Note> &notes, const QString &searchText)
{
    return notesMatchingSearch(notes, searchText, {});
}

namespace {

// Mentions become their visible text, so a search matches what the user reads and not the token.
// The lower case must stay in step with the query in notesMatchingSearch, which is lowered the
// same way and then compared case-sensitively.
QString searchedTitle(const QString &title)
{
    return mentionTokensToPlainText(title.trimmed()).toLower();
}

} // namespace

// A titled note's entry depends on its title alone. An untitled one also holds a name taken from
// its content, so it is stale as soon as the content changes.
bool NoteSearchTitle::madeFrom(const Note &note) const
{
    return title == note.title &&
           (!untitled || (content == note.content && contentDelta == note.contentDelta));
}

std::shared_ptr<const NoteSearchTitles> NoteSearchTitlesNotifier::build(Ref &ref)
{
    const DecodedList<Note> &notes = ref.watch(activeNotesProvider);
    auto titles = std::make_shared<NoteSearchTitles>();
    titles->reserve(qsizetype(notes.size()));
    for (const auto &note : notes) {
        // Entries that still fit their note are carried over, so one edit works out one title and
        // not the whole list's. Notes no longer active drop out because the map is built anew.
        if (m_last) {
            const auto known = m_last->constFind(note->id);
            if (known != m_last->cend() && known->madeFrom(*note)) {
                titles->insert(note->id, *known);
                continue;
            }
        }
        NoteSearchTitle title{note->title, searchedTitle(note->title)};
        if (trimText(note->title).isEmpty()) {
            // Its first line, cut to whole characters, is what a name sort reads: cut once here.
            title.untitled = true;
            title.untitledName = mentionTokensToPlainText(noteDisplayTitle(*note));
            title.content = note->content;
            title.contentDelta = note->contentDelta;
        }
        titles->insert(note->id, std::move(title));
    }
    m_last = titles;
    return titles;
}

const NotifierProvider<NoteSearchTitlesNotifier>
    noteSearchTitlesProvider(QStringLiteral("noteSearchTitlesProvider"), KeepAlive::yes);

// Looks up by the note's address, not its id: an edited note is a new object and is not found, so
// old keys are never used for new content.
const NoteListKey *NoteListKeys::find(const Note &note) const
{
    const auto found = byNote.constFind(&note);
    return found == byNote.cend() ? nullptr : &*found;
}

NoteNameRank NoteListKeys::nameRank() const
{
    // The function holds a plain pointer to these keys, so they must outlive it. A note without a
    // key gives none instead of a made-up place.
    return [this](const Note &note) -> std::optional<qint64> {
        const NoteListKey *key = find(note);
        return key ? std::optional<qint64>(key->nameRank) : std::nullopt;
    };
}

namespace {

// Whether folding the case of `utf8` changes nothing but its ASCII letters: then its folded form is
// the text with those lowered, byte for byte, and a search needs no folded copy of it. A text that is
// not valid UTF-8 answers false (its folded copy is what replaces the bad bytes).
bool foldsOnlyAsciiLetters(std::string_view utf8)
{
    // Read as unsigned, because plain char may be signed and bytes from 0x80 up would then compare
    // as negative.
    const auto *bytes = reinterpret_cast<const unsigned char *>(utf8.data());
    const std::size_t size = utf8.size();
    std::size_t i = 0;
    while (i < size) {
        const unsigned char lead = bytes[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        int length = 0;
        char32_t point = 0;
        // The lead byte gives the length and the first bits of the code point. For "é", bytes C3
        // A9, the length is 2 and the point starts as 3; the next byte makes it (3 << 6) | 0x29 =
        // 0xE9, which folds to itself and passes. "É" is C3 89, so 0xC9, which folds to 0xE9, and
        // the answer is false.
        if ((lead & 0xE0) == 0xC0) {
            length = 2;
            point = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            point = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            point = lead & 0x07;
        } else {
            return false;
        }
        // A sequence cut off by the end of the text is not valid, and reading on would leave the
        // buffer.
        if (i + std::size_t(length) > size)
            return false;
        for (int k = 1; k < length; ++k) {
            const unsigned char next = bytes[i + std::size_t(k)];
            if ((next & 0xC0) != 0x80)
                return false;
            point = (point << 6) | (next & 0x3F);
        }
        // The smallest code point that needs each length, indexed by length; entries 0 and 1 only
        // fill the places. It rejects overlong forms: C0 80 decodes to 0, which is below 0x80.
        // Surrogates and points past 0x10FFFF are rejected as well.
        constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (point < kShortest[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
            return false;
        if (QChar::toCaseFolded(point) != point)
            return false;
        i += std::size_t(length);
    }
    return true;
}

constexpr char asciiLower(char c)
{
    // Bytes from 0x80 up pass unchanged, so the parts of a multi-byte character are never altered.
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// Finds a folded text in texts whose folding changes only ASCII letters (foldsOnlyAsciiLetters).
class AsciiFoldedFinder {
public:
    explicit AsciiFoldedFinder(QByteArray folded)
        : m_folded(std::move(folded)), m_searcher(m_folded.cbegin(), m_folded.cend(), Hash{}, Same{})
    {
    }
    bool foundIn(std::string_view text) const
    {
        return std::search(text.begin(), text.end(), m_searcher) != text.end();
    }

private:
    // Must agree with Same: characters that compare equal have to hash equal, as 'A' and 'a' do
    // here. Otherwise the searcher's skip table would jump over matches.
    struct Hash {
        std::size_t operator()(char c) const { return std::hash<char>{}(asciiLower(c)); }
    };
    struct Same {
        bool operator()(char a, char b) const { return asciiLower(a) == asciiLower(b); }
    };
    // Declared before m_searcher, since members are initialised in this order and the searcher
    // keeps iterators into these bytes. They must not change while it is in use.
    QByteArray m_folded;
    std::boyer_moore_horspool_searcher<QByteArray::const_iterator, Hash, Same> m_searcher;
};

// The keys of `notes`, the texts of notes unchanged since `last` taken from it. Reads only what it is
// handed, all of it immutable, so it runs on a worker as well.
std::shared_ptr<const NoteListKeys> keysOfNotes(const DecodedList<Note> &notes,
                                                const NoteSearchTitles &titles, const NoteListKeys *last)
{
    auto keys = std::make_shared<NoteListKeys>();
    // Holding the notes keeps the plain pointers in byNote and in `names` valid for as long as the
    // keys exist.
    keys->notes = notes;
    keys->byNote.reserve(qsizetype(notes.size()));
    std::vector<std::pair<QString, const Note *>> names;
    names.reserve(notes.size());
    for (const auto &note : notes) {
        NoteListKey key;
        // The last keys keep their notes alive, so an object found there is this very note.
        if (const NoteListKey *known = last ? last->find(*note) : nullptr)
            key.foldedContent = known->foldedContent;
        else if (note->content && !foldsOnlyAsciiLetters(note->content->utf8()))
            key.foldedContent = note->content->toString().toCaseFolded().toUtf8();
        // The titles may come from an earlier state of the note, so an entry counts only while its
        // title is still the note's own.
        const auto title = titles.constFind(note->id);
        key.searchedTitle = title != titles.cend() && title->title == note->title
                                ? title->searched
                                : searchedTitle(note->title);
        names.emplace_back(noteSortNameOf(*note, &titles).toLower(), note.get());
        keys->byNote.insert(note.get(), std::move(key));
    }
    // Places in name order, equal names sharing one: a name sort compares numbers, not texts.
    std::sort(names.begin(), names.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    // Starts at -1 so that the first name gets 0. The sorted names "bills", "home", "home",
    // "paint" get the places 0, 1, 1, 2.
    qint64 rank = -1;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i == 0 || names[i].first != names[i - 1].first)
            ++rank;
        keys->byNote[names[i].second].nameRank = rank;
    }
    return keys;
}

} // namespace

std::shared_ptr<const NoteListKeys> NoteListKeysNotifier::build(Ref &ref)
{
    const DecodedList<Note> &notes = ref.watch(activeNotesProvider);
    const std::shared_ptr<const NoteSearchTitles> titles = ref.watch(noteSearchTitlesProvider);
    // Makes the token of a worker still running invalid, so its late answer can't replace keys
    // built from newer notes.
    m_buildGuard.invalidate();
    // A short list is keyed right here, so its readers get keys that fit at once. From
    // kLargeRowCount notes on, the work goes to a worker and the former keys are returned, which
    // are null before the first answer; notesMatchingSearch takes null as having no keys.
    if (notes.size() < kLargeRowCount) {
        m_last = keysOfNotes(notes, *titles, m_last.get());
        return m_last;
    }
    detach(buildOnWorker(this, m_alive.token(), m_buildGuard.token(), notes, titles, m_last),
           QStringLiteral("NoteListKeys"));
    // Until the worker answers, the keys of the notes as they were: a note that changed since is a
    // new object, not found in them, and its readers work out what they need themselves.
    return m_last;
}

QCoro::Task<> NoteListKeysNotifier::buildOnWorker(NoteListKeysNotifier *self, AliveToken alive,
                                                  AliveToken build, DecodedList<Note> notes,
                                                  std::shared_ptr<const NoteSearchTitles> titles,
                                                  std::shared_ptr<const NoteListKeys> last)
{
    // Started outside the co_await: g++ 12 mishandles lambdas built inside one.
    QFuture<std::shared_ptr<const NoteListKeys>> building =
        QtConcurrent::run([notes = std::move(notes), titles = std::move(titles), last = std::move(last)] {
            return keysOfNotes(notes, *titles, last.get());
        });
    std::shared_ptr<const NoteListKeys> keys = co_await building;
    // The alive token is asked before `self` is touched, since the notifier may be gone by now.
    // The build token drops an answer that a newer build has overtaken.
    if (!alive || !build || !self->mounted())
        co_return;
    // Kept as the start for the next build, which takes unchanged folded content from it, while
    // setState hands the same keys to the readers.
    self->m_last = keys;
    self->setState(std::move(keys));
}

const NotifierProvider<NoteListKeysNotifier> noteListKeysProvider(QStringLiteral("noteListKeysProvider"),
                                                                  KeepAlive::yes);

// Keeps a note if its title or content holds the query or its id is among the body matches, in the
// order given. A blank query returns the list unchanged. The ids can only add notes already in
// `notes`, which must hold no null entries. Without titles or keys the answer is worked out from
// the note itself, only more slowly.
DecodedList<Note> notesMatchingSearch(const DecodedList<Note> &notes, const QString &searchText,
                                      const std::set<QString> &bodyMatches, const NoteSearchTitles *titles,
                                      const NoteListKeys *keys)
{
    const QString query = trimText(searchText).toLower();
    if (query.isEmpty())
        return notes;
    // One matcher for every note: its tables are made once per search, not once per text.
    const QStringMatcher inText(query, Qt::CaseInsensitive);
    const QStringMatcher inTitle(query, Qt::CaseSensitive);
    const QByteArray foldedQuery = query.toCaseFolded().toUtf8();
    const QByteArrayMatcher inFoldedText(foldedQuery);
    const AsciiFoldedFinder inOwnText(foldedQuery);
    const auto keyHolds = [&](const NoteListKey &key, const Note &note) {
        // No folded copy means that folding would change only ASCII letters, so the note's own
        // bytes are searched with both sides lowered on the fly. A note without content has no
        // copy either and matches by title alone.
        const bool inContent = key.foldedContent ? inFoldedText.indexIn(*key.foldedContent) >= 0
                                                 : note.content && inOwnText.foundIn(note.content->utf8());
        return inContent || inTitle.indexIn(key.searchedTitle) >= 0;
    };
    const auto titleHolds = [&](const Note &note) {
        if (titles) {
            const auto found = titles->constFind(note.id);
            if (found != titles->cend() && found->title == note.title)
                return inTitle.indexIn(found->searched) >= 0;
        }
        return inTitle.indexIn(searchedTitle(note.title)) >= 0;
    };
    DecodedList<Note> kept;
    kept.reserve(notes.size());
    for (const auto &note : notes) {
        const NoteListKey *key = keys ? keys->find(*note) : nullptr;
        const bool holds = key ? keyHolds(*key, *note)
                               : (note->content && inText.indexIn(*note->content) >= 0) || titleHolds(*note);
        if (holds || bodyMatches.contains(note->id))
            kept.push_back(note);
    }
    return kept;
}

// Holds only what changes the repository search. An id counts only under its own filter type, so
// going from all notes to the inbox with the same text gives an equal key.
NoteBodySearchKey noteBodySearchKey(const NotesFilter &filter)
{
    const auto entityOf = [&filter](NotesFilterType type) {
        return filter.type == type ? filter.entityId : std::nullopt;
    };
    return NoteBodySearchKey{entityOf(NotesFilterType::area), entityOf(NotesFilterType::project),
                             trimText(filter.searchText)};
}

namespace {

constexpr auto kBodySearchDelay = std::chrono::milliseconds(300);

const Provider<NoteBodySearchKey>
    noteBodySearchKeyProvider(QStringLiteral("noteBodySearchKeyProvider"),
                              [](Ref &ref) { return noteBodySearchKey(ref.watch(noteFilterProvider)); });

// Whether the ids found for `held` may stand while `next` is searched: one text holds the other.
bool relatedQueries(const QString &held, const QString &next)
{
    // An empty text is contained in every other, so without this check it would count as related
    // to anything.
    if (held.isEmpty())
        return false;
    const QString a = held.toLower();
    const QString b = next.toLower();
    return a.contains(b) || b.contains(a);
}

} // namespace

const Provider<NoteIdSearch> noteIdSearchProvider(QStringLiteral("noteIdSearchProvider"), [](Ref &ref) {
    const std::shared_ptr<NoteRepository> repository = ref.watch(noteRepositoryProvider);
    // The function shares ownership of the repository, which therefore lives as long as a search
    // may still be started through it.
    return NoteIdSearch([repository](QString query, std::optional<QString> areaId,
                                     std::optional<QString> projectId, CancelToken cancel) {
        return repository->searchNoteIds(std::move(query), std::move(areaId), std::move(projectId),
                                         std::move(cancel));
    });
});

NoteBodySearchNotifier::~NoteBodySearchNotifier()
{
    cancelPending();
}

NoteBodySearch NoteBodySearchNotifier::build(Ref &ref)
{
    m_scheduler = &ref.scheduler();
    ref.onDispose([this] { cancelPending(); });
    // Listened to, not watched: a change of key must not rebuild the state, as the ids already
    // found may have to stay until the next answer. A change in the notes repeats the search under
    // the same key.
    ref.listen(noteBodySearchKeyProvider,
               [this](const auto &, const NoteBodySearchKey &key) { keyChanged(key); });
    ref.listen(notesProvider, [this](const auto &, const auto &) {
        if (!m_key.query.isEmpty())
            schedule();
    });
    m_key = ref.read(noteBodySearchKeyProvider);
    if (m_key.query.isEmpty())
        return {};
    schedule();
    return NoteBodySearch{m_key.query, {}};
}

void NoteBodySearchNotifier::keyChanged(const NoteBodySearchKey &key)
{
    m_key = key;
    if (key.query.isEmpty()) {
        cancelPending();
        setState({});
        return;
    }
    // Typing on from "pai" to "paint" keeps the ids found for "pai" until the new answer, so rows
    // don't vanish between keystrokes. Going to "home" clears them at once. The state keeps the
    // query its ids belong to, which is what the next change is compared with.
    if (!relatedQueries(state().query, key.query))
        setState(NoteBodySearch{key.query, {}});
    schedule();
}

// Stops both stages: a timer that hasn't fired yet, and a search under way through its token. It
// may be called with nothing pending.
void NoteBodySearchNotifier::cancelPending()
{
    m_timer.cancel();
    if (m_cancel)
        m_cancel->cancel();
    m_cancel.reset();
}

void NoteBodySearchNotifier::schedule()
{
    // Each call starts the delay over, so keystrokes at 0, 100 and 200 ms lead to one search at
    // 500 ms. The new source gives this search a token of its own. The timer's function uses
    // `this`, which is why disposal and the destructor cancel it.
    cancelPending();
    m_cancel = std::make_unique<CancelSource>();
    const CancelToken cancel = m_cancel->token();
    m_timer = m_scheduler->singleShot(kBodySearchDelay, [this, cancel] {
        detach(run(this, aliveToken(), ref().read(noteIdSearchProvider), m_key, cancel),
               QStringLiteral("NoteBodySearch"));
    });
}

QCoro::Task<> NoteBodySearchNotifier::run(NoteBodySearchNotifier *self, ProviderAliveToken alive,
                                          NoteIdSearch search, NoteBodySearchKey key, CancelToken cancel)
{
    std::set<QString> ids;
    try {
        ids = co_await search(key.query, key.areaId, key.projectId, cancel);
    } catch (...) {
        // A failed search finds nothing: the list keeps its title and text matches.
    }
    // An answer that comes after disposal or after a newer search was scheduled is dropped. Past
    // this check a failed search also sets its state, with no ids, and so replaces those held from
    // the query before.
    if (!alive.isAlive() || cancel.isCancelled())
        co_return;
    self->setState(NoteBodySearch{key.query, std::move(ids)});
}

const NotifierProvider<NoteBodySearchNotifier>
    noteBodySearchProvider(QStringLiteral("noteBodySearchProvider"));

// Merges by id, and a later source replaces an earlier one: a note in the first and third source
// is taken from the third. Notes with a draft are left out. The result is in id order, so callers
// that show it have to sort it.
DecodedList<Note> collectJournalSources(const std::vector<DecodedList<Note>> &sources,
                                        const std::vector<Note> &drafts)
{
    std::map<QString, std::shared_ptr<const Note>> byId;
    for (const DecodedList<Note> &source : sources) {
        for (const auto &note : source)
            if (note)
                byId.insert_or_assign(note->id, note);
    }
    for (const Note &draft : drafts)
        byId.erase(draft.id);
    DecodedList<Note> collected;
    collected.reserve(byId.size());
    for (auto &[id, note] : byId)
        collected.push_back(std::move(note));
    return collected;
}

const Provider<DecodedList<Note>> journalEntriesProvider(QStringLiteral("journalEntriesProvider"), [](Ref &ref) {
    const std::optional<QString> areaId = ref.watch(journalAreaIdProvider);
    if (!areaId)
        return DecodedList<Note>();
    // The order decides which copy of a note wins: active notes first, then the journal entries,
    // then today's note. Sources without a value yet are skipped, and the list is worked out again
    // when they arrive.
    std::vector<DecodedList<Note>> sources{ref.watch(activeNotesProvider)};
    const auto entries = ref.watch(activeJournalEntriesProvider);
    if (const auto *loaded = entries.valueOrNull())
        sources.push_back(*loaded);
    const auto daily = ref.watch(dailyNoteProvider);
    if (const auto *today = daily.valueOrNull(); today && *today)
        sources.push_back({std::make_shared<const Note>(**today)});
    return journalNotesOf(collectJournalSources(sources, ref.watch(journalDraftsProvider)), areaId);
});

const Provider<NoteListSelection>
    filteredNotesForScreenProvider(QStringLiteral("filteredNotesForScreenProvider"), [](Ref &ref) {
        const NotesFilter filter = ref.watch(noteFilterProvider);
        DecodedList<Note> base;
        switch (filter.type) {
        // Only this type leaves out daily notes and scratch pads here; the others take their
        // provider's list as it is.
        case NotesFilterType::all:
            base.reserve(ref.watch(activeNotesProvider).size());
            for (const auto &note : ref.watch(activeNotesProvider))
                if (note && !note->isDailyNote && !note->isScratchPad)
                    base.push_back(note);
            break;
        case NotesFilterType::inbox:
            base = ref.watch(inboxNotesProvider).notes;
            break;
        case NotesFilterType::area:
            base = ref.watch(areaNotesProvider(filter.entityId.value_or(QString()))).notes;
            break;
        case NotesFilterType::project:
            base = ref.watch(projectNotesProvider(filter.entityId.value_or(QString()))).notes;
            break;
        case NotesFilterType::custom:
            base = ref.watch(filterResultsNotesProvider(filter.customCriteria.value_or(FilterCriteria())));
            break;
        }
        // Watched before the blank check, so the body search is followed even while nothing is
        // typed. Titles and keys are watched only past that check, so without a search their
        // changes don't cause the list to be worked out again.
        const std::set<QString> &bodyMatches = ref.watch(noteBodySearchProvider).ids;
        if (trimText(filter.searchText).isEmpty())
            return NoteListSelection{std::move(base)};
        return NoteListSelection{notesMatchingSearch(base, filter.searchText, bodyMatches,
                                                     ref.watch(noteSearchTitlesProvider).get(),
                                                     ref.watch(noteListKeysProvider).get())};
    });

namespace {

// Splits without sorting: both halves keep the selection's order. Room is reserved only for the
// unpinned half, while the pinned one grows as needed.
DecodedList<Note> pinnedOnes(const DecodedList<Note> &notes, bool pinned)
{
    DecodedList<Note> kept;
    kept.reserve(pinned ? 0 : notes.size());
    for (const auto &note : notes)
        if (note->isPinned == pinned)
            kept.push_back(note);
    return kept;
}

} // namespace

const Provider<NoteListSelection>
    filteredPinnedNotesProvider(QStringLiteral("filteredPinnedNotesProvider"), [](Ref &ref) {
        return NoteListSelection{pinnedOnes(ref.watch(filteredNotesForScreenProvider).notes, true)};
    });
const Provider<NoteListSelection>
    filteredUnpinnedNotesProvider(QStringLiteral("filteredUnpinnedNotesProvider"), [](Ref &ref) {
        return NoteListSelection{pinnedOnes(ref.watch(filteredNotesForScreenProvider).notes, false)};
    });

} // namespace quellory
