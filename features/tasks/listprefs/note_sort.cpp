/*
 * Sorts a list of notes by a chosen option, and supplies the labels and the stored preference that
 * go with that option. The sort first reduces each note to a small key record holding its position
 * in the input, sorts those records, then uses the positions to build the result from the
 * untouched input. Date and manual orders use numbers alone. Name orders use numbers too when a
 * rank function knows every note, and otherwise compare lower-cased text. A stored option is read
 * by scope and falls back to last modified.
 */
#include "features/tasks/public/note_sort.h"

#include "core/items/tokens/title_tokens.h"

#include <algorithm>
#include <cstdint>
#include <tuple>
#include <utility>

namespace quellory {

namespace {

// Decides which route sortNotesByOption takes: true leads to ranks or text, false to numericKey.
bool sortsByName(NoteSortOption option)
{
    return option == NoteSortOption::alphabetical || option == NoteSortOption::alphabeticalDesc;
}

// The option's key of a date option or the manual order, as one number that sorts ascending.
qint64 numericKey(NoteSortOption option, const Note &note)
{
    // Newest first is had by negating the time: edits at 2000 and 1000 ms give -2000 and -1000, so
    // the later one sorts first.
    switch (option) {
    case NoteSortOption::dateModified:
        return -note.updatedAt.millisecondsSinceEpoch();
    case NoteSortOption::dateModifiedAsc:
        return note.updatedAt.millisecondsSinceEpoch();
    case NoteSortOption::dateCreated:
        return -note.createdAt.millisecondsSinceEpoch();
    case NoteSortOption::dateCreatedAsc:
        return note.createdAt.millisecondsSinceEpoch();
    case NoteSortOption::manual:
    case NoteSortOption::alphabetical:
    case NoteSortOption::alphabeticalDesc:
        break;
    }
    // Manual order gives every note the same key, which leaves sortOrder to decide. The name
    // options are turned away by sortsByName before this is called.
    return 0;
}

// One note's keys, worked out once before the sort and kept side by side: comparing them reads no
// note. The position in the input breaks the last ties, so an unstable sort keeps equal notes' order.
struct SortKeys {
    qint64 primary = 0;
    qint64 sortOrder = 0;
    // Position in the vector the keys were built from; inKeyOrder looks the note up by it, so keys
    // and vector must stay paired.
    std::uint32_t index = 0;
};

// Used when names must be compared as text; `keys` then only breaks ties between equal names, with
// its primary left at 0.
struct NamedSortKeys {
    QString name;
    SortKeys keys;
};

// Compares field by field, moving on only at a tie: (-2000, 5, 0) comes before (-1000, 1, 1)
// whatever the sort orders are.
bool keysBefore(const SortKeys &a, const SortKeys &b)
{
    return std::tie(a.primary, a.sortOrder, a.index) < std::tie(b.primary, b.sortOrder, b.index);
}

// `notes` must be the same vector, in the same order, that the keys were made from. `keysOf`
// returns the SortKeys inside an entry, which lets both key types share this step.
std::vector<NoteRef> inKeyOrder(const std::vector<NoteRef> &notes, const auto &keyed, const auto &keysOf)
{
    std::vector<NoteRef> sorted;
    sorted.reserve(keyed.size());
    for (const auto &entry : keyed)
        sorted.push_back(notes[keysOf(entry).index]);
    return sorted;
}

// The name places of every note (negated for Z to A), none when `rank` misses one.
std::optional<std::vector<SortKeys>> rankedKeys(const std::vector<NoteRef> &notes, NoteSortOption option,
                                                const NoteNameRank &rank)
{
    std::vector<SortKeys> keyed;
    keyed.reserve(notes.size());
    const bool descending = option == NoteSortOption::alphabeticalDesc;
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const std::optional<qint64> place = rank(*notes[i]);
        // One unranked note gives up the whole attempt, because a place number and a lower-cased
        // name can't be compared with each other.
        if (!place)
            return std::nullopt;
        // Only the place is negated, so places 3 and 7 become -3 and -7 and the 7 leads, while
        // notes with equal places still follow ascending sortOrder.
        keyed.push_back({descending ? -*place : *place, notes[i]->sortOrder, std::uint32_t(i)});
    }
    return keyed;
}

} // namespace

// The references in `notes` must not be null. `name` and `rank` may both be empty: without a rank
// names are compared as text, and without a name function the text comes from the title.
std::vector<NoteRef> sortNotesByOption(const std::vector<NoteRef> &notes, NoteSortOption option,
                                       const NoteSortName &name, const NoteNameRank &rank)
{
    std::optional<std::vector<SortKeys>> keyed;
    if (!sortsByName(option)) {
        keyed.emplace();
        keyed->reserve(notes.size());
        for (std::size_t i = 0; i < notes.size(); ++i)
            keyed->push_back({numericKey(option, *notes[i]), notes[i]->sortOrder, std::uint32_t(i)});
    } else if (rank) {
        // May leave `keyed` empty, in which case control falls through to the text comparison
        // below.
        keyed = rankedKeys(notes, option, rank);
    }
    if (keyed) {
        // A lambda, so that the comparison is inlined.
        std::sort(keyed->begin(), keyed->end(),
                  [](const SortKeys &a, const SortKeys &b) { return keysBefore(a, b); });
        return inKeyOrder(notes, *keyed, [](const SortKeys &keys) -> const SortKeys & { return keys; });
    }
    // Names are worked out and lower-cased once per note, not once per comparison.
    std::vector<NamedSortKeys> named;
    named.reserve(notes.size());
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const Note &note = *notes[i];
        named.push_back({(name ? name(note) : mentionTokensToPlainText(note.title)).toLower(),
                         {0, note.sortOrder, std::uint32_t(i)}});
    }
    const bool descending = option == NoteSortOption::alphabeticalDesc;
    std::sort(named.begin(), named.end(), [descending](const NamedSortKeys &a, const NamedSortKeys &b) {
        // Code units are compared, not a locale's alphabet; lower-casing beforehand is what puts
        // "apple" before "Zoo". Z to A flips this test alone, so ties run the same way in both
        // directions.
        if (const int order = a.name.compare(b.name))
            return descending ? order > 0 : order < 0;
        return keysBefore(a.keys, b.keys);
    });
    return inKeyOrder(notes, named,
                      [](const NamedSortKeys &entry) -> const SortKeys & { return entry.keys; });
}

// Both directions of an option share one short label; noteSortOptionDescription tells them apart.
QString noteSortOptionShortLabel(NoteSortOption option)
{
    switch (option) {
    case NoteSortOption::manual:
        return QStringLiteral("Manual");
    case NoteSortOption::alphabetical:
    case NoteSortOption::alphabeticalDesc:
        return QStringLiteral("Name");
    case NoteSortOption::dateModified:
    case NoteSortOption::dateModifiedAsc:
        return QStringLiteral("Modified");
    case NoteSortOption::dateCreated:
    case NoteSortOption::dateCreatedAsc:
        return QStringLiteral("Created");
    }
    return QString();
}

QString noteSortOptionDescription(NoteSortOption option)
{
    switch (option) {
    case NoteSortOption::manual:
        return QStringLiteral("Custom order");
    case NoteSortOption::alphabetical:
        return QStringLiteral("A to Z");
    case NoteSortOption::alphabeticalDesc:
        return QStringLiteral("Z to A");
    case NoteSortOption::dateModified:
        return QStringLiteral("Recently edited");
    case NoteSortOption::dateModifiedAsc:
        return QStringLiteral("Oldest edited");
    case NoteSortOption::dateCreated:
        return QStringLiteral("Newest first");
    case NoteSortOption::dateCreatedAsc:
        return QStringLiteral("Oldest first");
    }
    return QString();
}

// Joins the two texts, as in "Name · A to Z"; manual has no direction to tell, so its short label
// stands alone.
QString noteSortOptionLabel(NoteSortOption option)
{
    if (option == NoteSortOption::manual)
        return noteSortOptionShortLabel(option);
    return noteSortOptionShortLabel(option) + QStringLiteral(" · ") + noteSortOptionDescription(option);
}

// The scope "inbox" gives "note_sort_inbox". Changing the prefix would leave stored choices
// unfound, and their lists would go back to the default.
QString noteSortKey(const QString &scope)
{
    return QStringLiteral("note_sort_") + scope;
}

NoteSortOption storedNoteSort(const ListPreferenceMap &preferences, const QString &scope)
{
    const auto found = preferences.find(noteSortKey(scope));
    // The type is checked first because toString would also convert other types, such as a number,
    // into text. A missing entry, another type and an unknown name all end in the same default.
    if (found == preferences.end() || found->second.typeId() != QMetaType::QString)
        return NoteSortOption::dateModified;
    return enumFromName<NoteSortOption>(found->second.toString()).value_or(NoteSortOption::dateModified);
}

} // namespace quellory
