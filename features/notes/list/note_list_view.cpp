/*
 * Works out what the notes list says and in which order: the empty state, the filter chips, each
 * row's texts and the sorted entries. These are free functions that compute from their arguments
 * and keep no state between calls. Mention tokens in titles are turned into plain text both for
 * the spoken name and for sorting by name, so the raw tokens affect neither.
 */
#include "features/notes/list/note_list_view.h"

#include "core/types/graphemes.h"
#include "core/types/small_helpers.h"
#include "features/editor/public/plain_text.h"
#include "features/filters/public/filter_description.h"
#include "features/notes/public/note_repository.h"
#include "features/organisation/public/page_scopes.h"
#include "features/tasks/public/note_sort.h"
#include "core/items/tokens/title_tokens.h"
#include "ui/theme/color_text.h"

namespace quellory {

namespace {

// The first ten rows wait 0 to 450 ms; from index 10 on the delay is -1, which marks a row without
// a staggered entrance.
constexpr int kEntranceStepMs = 50;
// Rows past the first screenful appear at once: a row scrolled into view much later would
// otherwise wait seconds for its turn.
constexpr int kStaggeredRows = 10;
const QString kMetaSeparator = QStringLiteral("  ·  ");

QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

} // namespace

bool notesFilterIsPlain(const NotesFilter &filter)
{
    // A search of spaces alone counts as no search.
    return filter.type == NotesFilterType::all && trimText(filter.searchText).isEmpty();
}

// The title follows the filter type, and the search text appears in it only under `all`. The
// action is chosen separately: an area filter with the search "plan" is titled after the area but
// offers to clear the search.
NotesEmptyState notesEmptyState(const NotesFilter &filter)
{
    NotesEmptyState state;
    const QString search = trimText(filter.searchText);
    switch (filter.type) {
    case NotesFilterType::all:
        state.title = search.isEmpty() ? QStringLiteral("No notes yet")
                                       : QStringLiteral("No notes matching ") + quoted(search);
        break;
    case NotesFilterType::inbox:
        state.title = QStringLiteral("No notes in Inbox");
        break;
    case NotesFilterType::area:
        state.title =
            QStringLiteral("No notes in ") + filter.entityName.value_or(QStringLiteral("this area"));
        break;
    case NotesFilterType::project:
        state.title =
            QStringLiteral("No notes in ") + filter.entityName.value_or(QStringLiteral("this project"));
        break;
    case NotesFilterType::custom:
        state.title = QStringLiteral("No notes match this filter");
        break;
    }
    // The order matters: adding a note is offered only when nothing narrows the list, and a search
    // is cleared before a filter. Under `all` the last branch is not reached, since a filter of
    // that type that is not plain has search text.
    if (notesFilterIsPlain(filter)) {
        state.subtitle = QStringLiteral("Ideas, meeting notes and reference material all go here.");
        state.action = NotesEmptyAction::addNote;
        state.actionLabel = QStringLiteral("Add note");
    } else if (!filter.searchText.isEmpty()) {
        state.action = NotesEmptyAction::clearSearch;
        state.actionLabel = QStringLiteral("Clear search");
    } else {
        state.action = NotesEmptyAction::clearFilter;
        state.actionLabel = QStringLiteral("Clear filter");
    }
    return state;
}

bool noteRowShowsLocation(const Note &note, const NotesFilter &filter)
{
    switch (filter.type) {
    case NotesFilterType::area:
        // Under an area filter, a note in one of the area's projects still names its location; one
        // placed directly in the area would only repeat the filter.
        return note.projectId.has_value() || note.areaId != filter.entityId;
    case NotesFilterType::project:
        return note.projectId != filter.entityId;
    default:
        return true;
    }
}

QString noteRowPreviewText(const Note &note)
{
    if (!trimText(note.title).isEmpty())
        return notePreviewText(note);
    // The title took the first line's first 80 characters: the preview goes on from there.
    const NoteTextSplit split = noteTextSplit(note);
    // The cut adds no suffix, so `named` is a plain prefix of the first line. Equal sizes mean
    // nothing was cut, and its size is the offset where the preview resumes. A first line of 100
    // simple characters previews as an ellipsis and its last 20, then the rest on a new line.
    const QString named = cutToGraphemes(split.firstLine, kNoteTitleLineLimit, QString());
    if (named.size() == split.firstLine.size())
        return split.rest;
    QString shown = QChar(0x2026) + split.firstLine.mid(named.size());
    if (!split.rest.isEmpty())
        shown += QLatin1Char('\n') + split.rest;
    return shown;
}

// Joins up to three tags after the update time, as in "Updated 2h ago  ·  #work #home". An empty
// part is left out together with its separator, so a row with neither gives an empty string.
QString noteRowMetaText(const QString &updatedText, const QStringList &tagNames)
{
    QStringList parts;
    if (!updatedText.isEmpty())
        parts << QStringLiteral("Updated ") + updatedText;
    QStringList tags;
    for (const QString &name : tagNames.mid(0, 3))
        tags << QLatin1Char('#') + name;
    if (!tags.isEmpty())
        parts << tags.join(QLatin1Char(' '));
    return parts.join(kMetaSeparator);
}

QString noteRowAccessibleName(const Note &note, const QString &updatedText)
{
    return noteRowAccessibleName(mentionTokensToPlainText(noteDisplayTitle(note)), updatedText);
}

QString noteRowAccessibleName(const QString &plainTitle, const QString &updatedText)
{
    return QStringLiteral("Note: ") + plainTitle + QStringLiteral(", Updated ") + updatedText;
}

QString NotesFilterChip::accessibleName() const
{
    // This tests whether a count is present, not whether it is zero. A chip with a count of 3
    // reads "Inbox, 3 notes"; "All" has none and reads as its label.
    if (!count)
        return label;
    return label + QStringLiteral(", ") + QString::number(*count) + QStringLiteral(" note") +
           (*count == 1 ? QString() : QStringLiteral("s"));
}

// Builds the chips in a fixed order: All, Inbox, each area followed by its projects, the custom
// filter, then Filters. Inbox, areas and projects appear only with a count above zero.
std::vector<NotesFilterChip> notesFilterChips(const NotesFilter &filter, int inboxCount,
                                              const std::optional<AreaWithProjectsList> &areas,
                                              const std::map<QString, int> &areaCounts,
                                              const std::map<QString, int> &projectCounts)
{
    const auto countOf = [](const std::map<QString, int> &counts, const QString &id) {
        const auto found = counts.find(id);
        // An id missing from the map counts as zero, which leaves its chip out.
        return found == counts.end() ? 0 : found->second;
    };
    const auto isCurrent = [&filter](NotesFilterType type, const QString &id) {
        return filter.type == type && filter.entityId == id;
    };
    std::vector<NotesFilterChip> chips;
    chips.push_back({.key = QStringLiteral("all"),
                     .label = QStringLiteral("All"),
                     .selected = filter.type == NotesFilterType::all});
    if (inboxCount > 0)
        chips.push_back({.key = QStringLiteral("inbox"),
                         .label = QStringLiteral("Inbox"),
                         .count = inboxCount,
                         .icon = 0xF126,
                         .selected = filter.type == NotesFilterType::inbox});
    // While the areas are not known the loop runs over an empty list, so the other chips still
    // appear.
    for (const auto &area : areas.value_or(AreaWithProjectsList{})) {
        if (const int count = countOf(areaCounts, area->id); count > 0)
            chips.push_back({.key = QStringLiteral("area:") + area->id,
                             .label = area->name,
                             .count = count,
                             .color = area->color,
                             .bold = true,
                             .selected = isCurrent(NotesFilterType::area, area->id)});
        // Outside the area's own check, so an area without notes of its own is skipped while its
        // projects still get chips. A project without a colour takes the area's.
        for (const auto &project : area->projects) {
            if (const int count = countOf(projectCounts, project->id); count > 0)
                chips.push_back({.key = QStringLiteral("project:") + project->id,
                                 .label = project->name,
                                 .count = count,
                                 .color = project->color ? project->color : area->color,
                                 .selected = isCurrent(NotesFilterType::project, project->id)});
        }
    }
    // The custom chip only states the filter in force, so it is always selected and cannot be
    // tapped.
    if (filter.type == NotesFilterType::custom)
        chips.push_back({.key = QStringLiteral("custom"),
                         .label = filter.customCriteria ? describeFilterCriteria(*filter.customCriteria)
                                                        : QStringLiteral("Custom"),
                         .selected = true,
                         .tappable = false});
    chips.push_back({.key = QStringLiteral("filters"), .label = QStringLiteral("Filters"), .icon = 0xE683});
    // A dot only where the label does not start with an emoji and the colour reads.
    for (NotesFilterChip &chip : chips)
        if (chip.color && (chip.icon || !colorFromHex(chip.color) || projectTitleEmoji(chip.label)))
            chip.color.reset();
    return chips;
}

QString noteSortNameOf(const Note &note, const NoteSearchTitles *titles)
{
    if (titles) {
        const auto found = titles->constFind(note.id);
        // A prepared title is used only if it was made from this very state of the note. A titled
        // note whose prepared text is empty falls through to the title computed below.
        if (found != titles->cend() && found->madeFrom(note) &&
            (found->untitled || !found->searched.isEmpty()))
            return found->untitled ? found->untitledName : found->searched;
    }
    return mentionTokensToPlainText(noteDisplayTitle(note));
}

std::vector<NoteListEntry> noteListEntries(const DecodedList<Note> &pinned, const DecodedList<Note> &unpinned,
                                           NoteSortOption option, const NoteSearchTitles *titles,
                                           const NoteListKeys *keys)
{
    // Both groups are sorted with the same name function and rank, so pinned and unpinned notes
    // follow the same order rules.
    const NoteSortName name = [titles](const Note &note) { return noteSortNameOf(note, titles); };
    const NoteNameRank rank = keys ? keys->nameRank() : NoteNameRank();
    std::vector<NoteListEntry> entries;
    entries.reserve(pinned.size() + unpinned.size());
    const auto addGroup = [&](const DecodedList<Note> &group, bool isPinned, const QString &header) {
        bool first = true;
        for (auto &note : sortNotesByOption(group, option, name, rank)) {
            // The index runs on across both groups: after three pinned notes the first unpinned
            // one has index 3 and waits 150 ms.
            const int index = int(entries.size());
            // The header travels on the first entry of its group, so an empty group shows none.
            entries.push_back({std::move(note), isPinned, index, first ? header : QString(),
                               index < kStaggeredRows ? index * kEntranceStepMs : -1});
            first = false;
        }
    };
    addGroup(pinned, true, QStringLiteral("Pinned"));
    // "Notes" serves to set the rest apart from the pinned group; with nothing pinned the list
    // needs no header.
    addGroup(unpinned, false, pinned.empty() ? QString() : QStringLiteral("Notes"));
    return entries;
}

} // namespace quellory
