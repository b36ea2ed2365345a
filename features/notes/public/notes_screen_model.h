#pragma once

// The notes screen ("/notes"): the notes of the current filter with their title, preview, date and
// pin, the journal's entries, the filter bar (all, Inbox, an area or project, custom criteria, a
// search text), "Save as filter", and the selection of the shown notes with the note actions.

#include "core/types/enums.h"
#include "features/notes/list/note_rows_model.h"
#include "features/notes/list/notes_filter.h"
#include "features/tasks/public/today_note_card.h"
#include "platform/async/alive_flag.h"
#include "platform/ui/staged_list_fill.h"

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace quellory {

class MultiSelectScaffold;
class NoteListDragController;
struct NoteRowInputs;
struct BuiltNoteRows;

// One note row of a notes list: "id", "title" (its display title), "titleMarkup" (styled text:
// mentions as links, the matches of `query` marked), "titleParts" (with a mention in the title: its
// runs of text and its mentions, drawn as chips), "preview", "dateText", "pinned".
QVariantMap noteRowData(const Note &note, const QString &dateText, const QString &query = QString());
// A row of a list of notes in full: noteRowData's keys with the preview, "metaText" (the update time
// and the note's tags) and "accessibleName".
QVariantMap noteListRowData(ProviderContainer &container, const Note &note, const QString &query = QString());
// What noteListRowData reads of the note and the search text alone.
QVariantMap noteListRowTexts(const Note &note, const QString &query);
// The rest of noteListRowData: "metaText" (how long ago the note changed, then its first tags) and
// "accessibleName".
void addNoteListRowMeta(const QStringList &tagNames, const Note &note, QVariantMap &row);
// The route of the `index`th mention of a title (a link of its "titleMarkup"); empty when none.
QString mentionRouteInTitle(const QString &title, int index);

// What the notes screen asks of the window.
struct NotesScreenSeams {
    // Opens a route on top of the screen ("/notes/<id>").
    std::function<void(const QString &route)> push;
    // The saved-filter editor for notes.
    OpenNotesFilterEditor openFilterEditor;
    // A new empty note in the Inbox, opened.
    std::function<void()> openNewNote;
    // Whether the side detail panel is shown beside the list (a wide window), and a note opened there.
    std::function<bool()> detailPanelAvailable;
    std::function<void(const QString &noteId)> openInDetailPanel;
    // Today's daily note in the side detail panel.
    std::function<void()> openTodayInPanel;
};

class NotesScreenModel : public QObject {
    Q_OBJECT
    // "notes" or "journal".
    Q_PROPERTY(QString tab READ tab WRITE setTab NOTIFY changed)
    // "loading", "failed" or "loaded": the state of the notes.
    Q_PROPERTY(QString loadState READ loadState NOTIFY changed)
    Q_PROPERTY(QString failureText READ failureText NOTIFY changed)
    // The notes of the filter, pinned first, each group in the list's sort, keyed by note id. Each
    // row ("row"): "id", "title", "titleMarkup" (styled text: mentions as links, the search text
    // marked), "preview", "metaText", "pending", "location" (the area's or project's name, empty when
    // not shown), "locationColor", "pinned", "accessibleName", "header" ("Pinned", "Notes" or empty),
    // "entranceDelay" (ms), "group" (the drag group: "pinned" or "notes") and "groupIndex" (the row's
    // place in it). A change patches the rows it touches.
    Q_PROPERTY(QObject *rows READ rowModel CONSTANT)
    // Today's note at the top of the list.
    Q_PROPERTY(quellory::TodayNoteCardModel *todayNote READ todayNote CONSTANT)
    // Keyed by note id, each row ("row"): "id", "title", "titleMarkup", "preview", "dateText" (the
    // journal day).
    Q_PROPERTY(QObject *journalRows READ journalRowModel CONSTANT)
    // "12 notes".
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY changed)
    // "all", "inbox", "area", "project" or "custom".
    Q_PROPERTY(QString filterType READ filterType NOTIFY changed)
    // Every note, no search: no "Save as filter", no active-filter dot.
    Q_PROPERTY(bool plainFilter READ plainFilter NOTIFY changed)
    Q_PROPERTY(bool showAddNote READ showAddNote NOTIFY changed)
    // The filter bar, keyed by chip, each chip ("filterChip"): "key", "label", "text" (with its count),
    // "accessibleName", "color" (empty for no dot), "icon" (a code point, 0 for none), "bold",
    // "selected", "tappable". A change patches the chips it touches.
    Q_PROPERTY(QObject *chips READ chipModel CONSTANT)
    Q_PROPERTY(QString emptyTitle READ emptyTitle NOTIFY changed)
    Q_PROPERTY(QString emptySubtitle READ emptySubtitle NOTIFY changed)
    // "add", "clearSearch" or "clearFilter", and its button's text.
    Q_PROPERTY(QString emptyAction READ emptyAction NOTIFY changed)
    Q_PROPERTY(QString emptyActionLabel READ emptyActionLabel NOTIFY changed)
    // The journal tab's empty text.
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY changed)
    // The sort of the list: the option's name and label, whether it differs from the default, and the
    // choices in four groups: each "name", "label", "description", "group".
    Q_PROPERTY(QString sortName READ sortName NOTIFY changed)
    Q_PROPERTY(QString sortLabel READ sortLabel NOTIFY changed)
    Q_PROPERTY(bool sortChanged READ sortChanged NOTIFY changed)
    Q_PROPERTY(QVariantList sortChoices READ sortChoices CONSTANT)
    // Selection mode over the shown notes and its bar.
    Q_PROPERTY(quellory::MultiSelectScaffold *selection READ selection CONSTANT)
    Q_MOC_INCLUDE("features/tasks/public/multi_select.h")
    // Dragging a row by its grip, or Alt+Up and Alt+Down, reorders it within its group.
    Q_PROPERTY(quellory::NoteListDragController *drag READ drag CONSTANT)
    Q_MOC_INCLUDE("features/notes/public/note_list_drag.h")

public:
    NotesScreenModel(ProviderContainer &container, NotesScreenSeams seams, QObject *parent = nullptr);
    ~NotesScreenModel() override;

    QString tab() const { return m_tab; }
    void setTab(const QString &tab);
    QString loadState() const;
    QString failureText() const { return m_failureText; }
    KeyedListModel *rowModel() { return &m_rows; }
    KeyedListModel *journalRowModel() { return &m_journalRows; }
    QString subtitle() const;
    QString searchText() const { return m_filter.searchText; }
    void setSearchText(const QString &text);
    QString filterType() const { return notesFilterTypeName(m_filter.type); }
    bool plainFilter() const;
    bool showAddNote() const;
    KeyedListModel *chipModel() { return &m_chipModel; }
    QString emptyTitle() const;
    QString emptySubtitle() const;
    QString emptyAction() const;
    QString emptyActionLabel() const;
    QString emptyText() const;
    QString sortName() const;
    QString sortLabel() const;
    bool sortChanged() const;
    static QVariantList sortChoices();
    MultiSelectScaffold *selection() const { return m_selection; }
    NoteListDragController *drag() const { return m_drag; }

    // A chip of the filter bar by its key; "filters" opens the saved-filter editor.
    Q_INVOKABLE void chooseChip(const QString &key);
    // Every note again, the search text kept.
    Q_INVOKABLE void clearFilter();
    Q_INVOKABLE void clearSearch();
    // The empty state's button.
    Q_INVOKABLE void runEmptyAction();
    Q_INVOKABLE void addNote();
    // Today's note: in the side panel where it is docked, else its page once the note exists.
    Q_INVOKABLE void openTodayNote();
    // Whether Today's note opens now: always where the side panel is docked, else once it exists.
    Q_INVOKABLE bool todayNoteOpens() const;
    TodayNoteCardModel *todayNote() { return &m_todayNote; }
    // Stores the sort option (by name) of the list.
    Q_INVOKABLE void chooseSort(const QString &name);
    Q_INVOKABLE void saveAsFilter();
    // In the docked side panel when the window shows one, else the note's page.
    Q_INVOKABLE void openNote(const QString &noteId);
    // The `index`th mention of the note's title (a link of its "titleMarkup"): that item's page.
    Q_INVOKABLE void openTitleMention(const QString &noteId, int index);
    // The note row's menu (pin, move, tags, delete...) at a rectangle in window coordinates, where the
    // window offers one.
    Q_INVOKABLE bool hasNoteMenu() const;
    Q_INVOKABLE void openNoteMenu(const QString &noteId, const QRectF &anchor);
    // The error view's retry: the notes are loaded again.
    Q_INVOKABLE void retry();
    // Pull to refresh: every collection is read again; refreshFinished follows.
    Q_INVOKABLE void refresh();
    // The focused row's Delete (outside selection mode): "Note deleted" with Undo.
    Q_INVOKABLE void deleteNote(const QString &noteId);
    // A row's swipe: "pin" (pin or unpin) or "archive", where the window offers them; and the
    // feedback of a swipe crossing its distance (armed) or running its action.
    Q_INVOKABLE bool hasNoteSwipe() const;
    Q_INVOKABLE void swipeNote(const QString &noteId, const QString &action);
    Q_INVOKABLE void noteSwipeFeedback(bool armed);

signals:
    void changed();
    // Rows went or moved in either tab's list.
    void rowsRearranged();
    void refreshFinished();

private:
    void rebuild();
    // The rows of the list in one go, with their drag groups and what depends on their count.
    void publishRows(BuiltNoteRows built);
    static QCoro::Task<> buildRowsOnWorker(NotesScreenModel *self, AliveToken alive, AliveToken build,
                                           std::shared_ptr<const NoteRowInputs> inputs);
    void publishSelectable();
    void choose(NotesFilter filter);
    static QCoro::Task<> runCustom(QPointer<NotesScreenModel> self);

    ProviderContainer &m_container;
    NotesScreenSeams m_seams;
    TodayNoteCardModel m_todayNote;
    QString m_tab = QStringLiteral("notes");
    NotesFilter m_filter;
    NoteSortOption m_sort = NoteSortOption::dateModified;
    QString m_loadState = QStringLiteral("loading");
    QString m_failureText;
    NoteRowsModel m_rows;
    KeyedListModel m_journalRows;
    QVariantList m_chips;
    KeyedListModel m_chipModel;
    // A large account has a chip for each of hundreds of areas and projects: those past the bar's
    // width come after the list's first frame.
    StagedListFill m_chipFill{m_chipModel, {}};
    MultiSelectScaffold *m_selection = nullptr; // a child
    NoteListDragController *m_drag = nullptr;   // a child
    std::vector<std::shared_ptr<void>> m_watches;
    // A long list's rows are made on a worker: a newer rebuild's replace an older one's under way,
    // and until the first come the list reads as loading.
    bool m_rowsPending = false;
    AliveFlag m_rowsGuard;
    AliveFlag m_alive;
};

} // namespace quellory
