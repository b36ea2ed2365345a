#pragma once

// What the notes list shows, worked out from the filter and the notes: its empty state, the filter
// bar's chips, the two groups (pinned first) in the list's sort, and each row's texts.

#include "features/notes/list/notes_filter.h"
#include "core/items/organisation/organisation_data.h"

#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace quellory {

// Plain: every note and a search text that is blank once trimmed.
bool notesFilterIsPlain(const NotesFilter &filter);

enum class NotesEmptyAction { addNote, clearSearch, clearFilter };

struct NotesEmptyState {
    QString title;
    QString subtitle; // empty when there is none
    NotesEmptyAction action = NotesEmptyAction::addNote;
    QString actionLabel;
};
// The list's empty state for a filter: the title by the filter's kind, the subtitle of a plain filter,
// and "Add note", else "Clear search" while a search is typed, else "Clear filter".
NotesEmptyState notesEmptyState(const NotesFilter &filter);

// Whether a row names its area or project: never the place the whole list is narrowed to.
bool noteRowShowsLocation(const Note &note, const NotesFilter &filter);

// The row's preview below the title. A titled note shows its preview text; an untitled one, whose
// title is its first line cut to 80 characters, shows the rest: "…" and the first line from its 81st
// character on when it was cut, then the remaining lines.
QString noteRowPreviewText(const Note &note);
// "Updated 5 minutes ago  ·  #home #paint": the update time, then up to three tags.
QString noteRowMetaText(const QString &updatedText, const QStringList &tagNames);
// "Note: Groceries, Updated 5 minutes ago".
QString noteRowAccessibleName(const Note &note, const QString &updatedText);
// The same of the row's plain title (its mentions as their names).
QString noteRowAccessibleName(const QString &plainTitle, const QString &updatedText);

// One chip of the filter bar.
struct NotesFilterChip {
    // "all", "inbox", "area:<id>", "project:<id>", "custom" or "filters".
    QString key;
    QString label;
    std::optional<int> count;
    std::optional<QString> color; // a dot in this colour before the label
    int icon = 0;                 // a Material Icons code point, 0 for none
    bool bold = false;
    bool selected = false;
    bool tappable = true;
    // The label, or "Home, 3 notes" with a count.
    QString accessibleName() const;
};

// The chips in order: "All"; "Inbox" while it holds notes; each area with notes of its own, then
// each of its projects with notes (without its own colour it takes the area's); the custom filter's
// summary; "Filters". Areas are left out while `areas` is none (loading or failed).
std::vector<NotesFilterChip> notesFilterChips(const NotesFilter &filter, int inboxCount,
                                              const std::optional<AreaWithProjectsList> &areas,
                                              const std::map<QString, int> &areaCounts,
                                              const std::map<QString, int> &projectCounts);

// One row of the list: the note, its place in the display order, and whether a section header
// ("Pinned" or "Notes") comes before it.
struct NoteListEntry {
    std::shared_ptr<const Note> note;
    bool pinned = false;
    int index = 0;           // position in the whole list, pinned notes first
    QString header;          // empty for no header
    int entranceDelayMs = 0; // index × 50 ms for the first rows, -1 (at once) for later ones
};
// Both groups sorted by `option`: the pinned group under "Pinned", then the others, under "Notes" only
// when pinned notes come first. Names come from `titles` where it holds the note's title; a group
// whose notes all have `keys` sorts by their name places instead.
std::vector<NoteListEntry> noteListEntries(const DecodedList<Note> &pinned, const DecodedList<Note> &unpinned,
                                           NoteSortOption option, const NoteSearchTitles *titles = nullptr,
                                           const NoteListKeys *keys = nullptr);

// The name a notes list sorts by: the display title with mentions as their visible text; from
// `titles` when it was worked out there from the note as it is.
QString noteSortNameOf(const Note &note, const NoteSearchTitles *titles = nullptr);

} // namespace quellory
