#pragma once

// The notes screen's filter: all notes, the loose (Inbox) ones, one area's or one project's, or
// custom criteria, always narrowed by a search text. The choice of place is kept in the user's list
// preferences; custom criteria and the search text live in memory only. Also the two lists of the
// screen computed from it, and "Save as filter", which makes the current filter a saved filter.

#include "core/model/organisation.h"
#include "core/model/tasks_notes.h"
#include "core/store/collections/collection_descriptor.h"
#include "features/filters/filter_draft.h"
#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <optional>

namespace quellory {

enum class NotesFilterType { all, inbox, area, project, custom };

// "all", "inbox", "area", "project", "custom": the stored names.
QString notesFilterTypeName(NotesFilterType type);
std::optional<NotesFilterType> notesFilterTypeNamed(const QString &name);

struct NotesFilter {
    NotesFilterType type = NotesFilterType::all;
    std::optional<QString> entityId;   // the area or project
    std::optional<QString> entityName; // its name, for the filter bar
    std::optional<FilterCriteria> customCriteria;
    QString searchText;

    friend bool operator==(const NotesFilter &, const NotesFilter &) = default;
};

// The list preference keys of the stored choice.
inline const QString kNotesFilterTypeKey = QStringLiteral("notes_filter_type");
inline const QString kNotesFilterEntityIdKey = QStringLiteral("notes_filter_entity_id");
inline const QString kNotesFilterEntityNameKey = QStringLiteral("notes_filter_entity_name");

// Notes only, active, nothing else.
FilterCriteria defaultNotesCriteria();
// The saved-filter criteria that select what the filter shows: its place (or, for custom, its
// criteria or the default notes criteria) and its trimmed search text as the title text.
FilterCriteria notesFilterCriteria(const NotesFilter &filter);

class NotesFilterNotifier final : public Notifier<NotesFilter> {
public:
    // The filter last chosen for the signed-in user in this run, else the stored place; with the
    // search text last typed.
    NotesFilter build(Ref &ref) override;

    // Makes `filter` the list's filter at once and stores its place; a refused store shows
    // "Could not save that filter. Check your connection and try again." and keeps the filter.
    QCoro::Task<> save(NotesFilter filter);
    // The search text alone, which is never stored.
    void setSearchText(const QString &text);

private:
    std::optional<QString> m_user;
    QString m_lastSearchText;
    // Stays in effect even when the preferences take a refused store back.
    std::optional<NotesFilter> m_chosen;
};

// Kept alive once read.
extern const NotifierProvider<NotesFilterNotifier> noteFilterProvider;

// The saved-filter editor for notes ("New filter"): what it closed with, none when cancelled.
using OpenNotesFilterEditor = std::function<QCoro::Task<std::optional<FilterEditorResult>>()>;

// Opens the editor and answers the criteria it was saved or applied with; a saved filter also
// removes the new-filter draft. None when it was cancelled.
QCoro::Task<std::optional<FilterCriteria>> pickNotesFilterCriteria(ProviderContainer *container,
                                                                   OpenNotesFilterEditor openEditor);
// "Save as filter": starts a new-filter draft from the current filter unless one is waiting, opens
// the editor and switches the list to the criteria it closed with.
QCoro::Task<> saveNotesFilterAsFilter(ProviderContainer *container, OpenNotesFilterEditor openEditor);

// The journal's notes: active notes of the journal area, newest journal day first (its daily-note
// date, else its local creation day); on one day the daily note first, then earlier creation first.
DecodedList<Note> journalNotesOf(const DecodedList<Note> &notes, const std::optional<QString> &journalAreaId);
// `notes` narrowed by a search text: the title (mentions as their visible text) or plain-text
// content holds the trimmed text, case aside. A blank text keeps every note.
DecodedList<Note> notesMatchingSearch(const DecodedList<Note> &notes, const QString &searchText);

// The notes of several sources by id, a later source's copy replacing an earlier one's, without the
// journal drafts (a draft is listed once the service has it).
DecodedList<Note> collectJournalSources(const std::vector<DecodedList<Note>> &sources,
                                        const std::vector<Note> &drafts);
// journalNotesOf over the active notes, the active daily notes and today's daily note.
extern const Provider<DecodedList<Note>> journalEntriesProvider;
// What the notes screen lists for noteFilterProvider's filter.
extern const Provider<DecodedList<Note>> filteredNotesForScreenProvider;

} // namespace quellory
