#include "features/tasks/listprefs/note_sort.h"

#include "features/tasks/tokens/title_tokens.h"

#include <algorithm>
#include <utility>

namespace quellory {

namespace {

// The option's order alone: negative when `a` comes first, 0 when the option does not tell them apart.
int compareByOption(NoteSortOption option, const Note &a, const Note &b, const QString &nameA,
                    const QString &nameB)
{
    switch (option) {
    case NoteSortOption::manual:
        return 0;
    case NoteSortOption::alphabetical:
        return nameA.compare(nameB);
    case NoteSortOption::alphabeticalDesc:
        return nameB.compare(nameA);
    case NoteSortOption::dateModified:
        return b.updatedAt.compareTo(a.updatedAt);
    case NoteSortOption::dateModifiedAsc:
        return a.updatedAt.compareTo(b.updatedAt);
    case NoteSortOption::dateCreated:
        return b.createdAt.compareTo(a.createdAt);
    case NoteSortOption::dateCreatedAsc:
        return a.createdAt.compareTo(b.createdAt);
    }
    return 0;
}

bool sortsByName(NoteSortOption option)
{
    return option == NoteSortOption::alphabetical || option == NoteSortOption::alphabeticalDesc;
}

} // namespace

std::vector<NoteRef> sortNotesByOption(const std::vector<NoteRef> &notes, NoteSortOption option,
                                       const NoteSortName &name)
{
    // Names are worked out once per note, not once per comparison.
    std::vector<std::pair<NoteRef, QString>> keyed;
    keyed.reserve(notes.size());
    const bool byName = sortsByName(option);
    for (const auto &note : notes) {
        QString key;
        if (byName)
            key = (name ? name(*note) : mentionTokensToPlainText(note->title)).toLower();
        keyed.emplace_back(note, std::move(key));
    }
    std::stable_sort(keyed.begin(), keyed.end(), [option](const auto &a, const auto &b) {
        if (const int order = compareByOption(option, *a.first, *b.first, a.second, b.second))
            return order < 0;
        return a.first->sortOrder < b.first->sortOrder;
    });
    std::vector<NoteRef> sorted;
    sorted.reserve(keyed.size());
    for (auto &entry : keyed)
        sorted.push_back(std::move(entry.first));
    return sorted;
}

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

QString noteSortOptionLabel(NoteSortOption option)
{
    if (option == NoteSortOption::manual)
        return noteSortOptionShortLabel(option);
    return noteSortOptionShortLabel(option) + QStringLiteral(" · ") + noteSortOptionDescription(option);
}

QString noteSortKey(const QString &scope)
{
    return QStringLiteral("note_sort_") + scope;
}

NoteSortOption storedNoteSort(const ListPreferenceMap &preferences, const QString &scope)
{
    const auto found = preferences.find(noteSortKey(scope));
    if (found == preferences.end() || found->second.typeId() != QMetaType::QString)
        return NoteSortOption::dateModified;
    return enumFromName<NoteSortOption>(found->second.toString()).value_or(NoteSortOption::dateModified);
}

} // namespace quellory
