#pragma once

// The notes screen's filter: all notes, the loose (Inbox) ones, one area's or one project's, or
// custom criteria, always narrowed by a search text. The choice of place is kept in the user's list
// preferences; custom criteria and the search text live in memory only. Also the two lists of the
// screen computed from it, and "Save as filter", which makes the current filter a saved filter.

#include "core/model/organisation.h"
#include "core/model/selections.h"
#include "core/model/tasks_notes.h"
#include "core/store/collections/collection_descriptor.h"
#include "features/filters/public/filter_draft.h"
#include "features/tasks/public/note_sort.h"
#include "platform/async/alive_flag.h"
#include "platform/async/cancel_token.h"
#include "platform/async/scheduler.h"
#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QString>

#include <functional>
#include <optional>
#include <set>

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
// What a body search on the service is narrowed by: the area or project of an area or project
// filter, and the trimmed search text.
struct NoteBodySearchKey {
    std::optional<QString> areaId;
    std::optional<QString> projectId;
    QString query;

    friend bool operator==(const NoteBodySearchKey &, const NoteBodySearchKey &) = default;
};
NoteBodySearchKey noteBodySearchKey(const NotesFilter &filter);

// The notes whose bodies the service found for `query`.
struct NoteBodySearch {
    QString query;
    std::set<QString> ids;

    friend bool operator==(const NoteBodySearch &, const NoteBodySearch &) = default;
};

// Asks the service for the ids of the notes whose bodies hold a text (NoteRepository::searchNoteIds).
using NoteIdSearch = std::function<QCoro::Task<std::set<QString>>(
    QString query, std::optional<QString> areaId, std::optional<QString> projectId, CancelToken cancel)>;
extern const Provider<NoteIdSearch> noteIdSearchProvider;

// Follows the search text of noteFilterProvider: 300 ms after the last change (or after the notes
// changed) it asks the service, and a newer search cancels the pending one. Typing on in the same
// word keeps the earlier ids until the new ones arrive; an unrelated text drops them at once. A
// failed search finds nothing.
class NoteBodySearchNotifier final : public Notifier<NoteBodySearch> {
public:
    ~NoteBodySearchNotifier() override;
    NoteBodySearch build(Ref &ref) override;

private:
    void keyChanged(const NoteBodySearchKey &key);
    void schedule();
    void cancelPending();
    static QCoro::Task<> run(NoteBodySearchNotifier *self, ProviderAliveToken alive, NoteIdSearch search,
                             NoteBodySearchKey key, CancelToken cancel);

    Scheduler *m_scheduler = nullptr;
    NoteBodySearchKey m_key;
    Timer m_timer;
    std::unique_ptr<CancelSource> m_cancel;
};
extern const NotifierProvider<NoteBodySearchNotifier> noteBodySearchProvider;

// A note's title as the search reads it and a name sort compares it (trimmed, mentions as their
// visible text, Markdown away, lower case), kept with the title it was made from. An untitled note
// sorts by its first line instead, worked out once from the text it was made from.
struct NoteSearchTitle {
    QString title;
    QString searched;
    bool untitled = false;
    QString untitledName;
    std::optional<SharedText> content;
    std::optional<PackedText> contentDelta;

    // Whether it was made from the note as it is now.
    bool madeFrom(const Note &note) const;
};
using NoteSearchTitles = QHash<QString, NoteSearchTitle>;

// The searched titles of the active notes by id. A rebuild after a change of the notes works out
// only the titles that changed: the list is searched again at every keystroke, and reading a title's
// markup is what that search costs most.
class NoteSearchTitlesNotifier final : public Notifier<std::shared_ptr<const NoteSearchTitles>> {
public:
    std::shared_ptr<const NoteSearchTitles> build(Ref &ref) override;

private:
    std::shared_ptr<const NoteSearchTitles> m_last;
};
extern const NotifierProvider<NoteSearchTitlesNotifier> noteSearchTitlesProvider;

// What the notes list reads of an active note at every keystroke, worked out once per change of the
// note: its searched title, its text with case folded away, and its place in name order.
struct NoteListKey {
    QString searchedTitle;
    // The text with case folded away, in UTF-8 (half the size of the text's own form: a substring of
    // it is a substring here too). Held only when folding changes more than the text's ASCII letters;
    // any other text is searched in the note's own copy, ASCII letters compared without case.
    std::optional<QByteArray> foldedContent;
    qint64 nameRank = 0;
};
// The keys of the active notes, found by the note object itself (a note that changes is a new
// object, so a key found is the note's as it is).
struct NoteListKeys {
    QHash<const Note *, NoteListKey> byNote;
    // Keeps the notes whose objects the keys are found by.
    DecodedList<Note> notes;

    const NoteListKey *find(const Note &note) const;
    NoteNameRank nameRank() const;
};

// The keys of the active notes; a rebuild folds only the texts of notes that changed. Those of a
// long list are worked out on a worker and come in one go: until then the notifier answers the keys
// it had (none at first).
class NoteListKeysNotifier final : public Notifier<std::shared_ptr<const NoteListKeys>> {
public:
    std::shared_ptr<const NoteListKeys> build(Ref &ref) override;

private:
    static QCoro::Task<> buildOnWorker(NoteListKeysNotifier *self, AliveToken alive, AliveToken build,
                                       DecodedList<Note> notes,
                                       std::shared_ptr<const NoteSearchTitles> titles,
                                       std::shared_ptr<const NoteListKeys> last);

    std::shared_ptr<const NoteListKeys> m_last;
    AliveFlag m_alive;
    AliveFlag m_buildGuard; // a newer build's notes replace an older one's under way
};
extern const NotifierProvider<NoteListKeysNotifier> noteListKeysProvider;

// `notes` narrowed by a search text as the notes list narrows them: a blank text keeps every note;
// otherwise a note stays when its title or content holds the trimmed text, case aside, or its id is
// among `bodyMatches`, the service's body search. `titles` and `keys` give what was worked out before.
DecodedList<Note> notesMatchingSearch(const DecodedList<Note> &notes, const QString &searchText,
                                      const std::set<QString> &bodyMatches,
                                      const NoteSearchTitles *titles = nullptr,
                                      const NoteListKeys *keys = nullptr);

// What the notes screen lists for noteFilterProvider's filter, with the service's body matches, and
// the same split into its pinned and its unpinned notes.
extern const Provider<NoteListSelection> filteredNotesForScreenProvider;
extern const Provider<NoteListSelection> filteredPinnedNotesProvider;
extern const Provider<NoteListSelection> filteredUnpinnedNotesProvider;

} // namespace quellory
