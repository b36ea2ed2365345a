#pragma once

// The page of "/notes/<id>": the note's title, its details line and its body in the block editor,
// saved as the user types (EditorAutosaver) and flushed when the page is left.

#include "core/model/tasks_notes.h"
#include "core/types/enums.h"
#include "features/editor/public/typing_passes.h"
#include "features/notes/editor/editor_chrome.h"
#include "features/notes/page/note_edit_session.h"
#include "features/notes/page/note_header_line.h"
#include "features/notes/page/note_page_menu.h"
#include "features/notes/page/note_word_count.h"
#include "platform/async/scheduler.h"
#include "platform/providers/providers.h"
#include "platform/ui/keyed_list_model.h"
#include "ui/toast/failure_toast.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quellory {

class BlockEditorView;
class CalloutStylePicker;
class CardIconColorSheet;
class MentionLooks;
class EditorSlashMenu;
class UnifiedEditorModel;
class EmbeddedTaskCards;

struct EditorKeyCommand;
struct LiveNoteText;
class EditorAutosaver;
struct EditorAutosaverSteps;
struct NoteEditHost;
struct NoteEditRecord;
class OpenNoteEditors;
class HeadingCollapseController;
class NoteRepository;
class Router;
struct NoteConflictNotice;
class SaveStatus;
class Scheduler;
class ScreenContext;
class SystemEditorClipboard;
class UnifiedEditorController;
namespace editor {
class Document;
} // namespace editor

// The notes the user has just created and no page has shown yet: the first page to show one puts
// the caret in its title.
extern const StateProvider<QSet<QString>> freshNoteIdsProvider;

struct NotePageSeams {
    // Pops the page, or goes to "/tasks/today" when nothing can be popped.
    std::function<void()> back;
    // The note menu at the rectangle of the control that opened it, with (identifier, label)
    // entries: the chosen identifier, none when dismissed.
    std::function<QCoro::Task<std::optional<QString>>(QRectF anchor, QList<ChoiceMenuItem> entries)> showMenu;
    // The block action menu at the block handle's rectangle: the chosen key, none when dismissed.
    ShowBlockMenu showBlockMenu;
    // The link dialog with the current address: the address, "" to remove the link, none when dismissed.
    std::function<QCoro::Task<std::optional<QString>>(std::optional<QString> current)> askLinkAddress;
    // An item card's icon and colour sheet, which the seam then owns; completes once it has closed.
    std::function<QCoro::Task<>(CardIconColorSheet *sheet)> showCardSheet;
    // A callout's style picker over the window; it writes the callout itself.
    std::function<QCoro::Task<>(CalloutStylePicker *picker)> showCalloutPicker;
    // A note just created here and closed without a title or text: deleted, and out of the trash
    // too, with the version the page last knew.
    std::function<void(QString noteId, qint64 version)> discardBlankNote;
    // The connections map focused on the note ("/graph").
    std::function<void(const QString &noteId)> openInConnectionsMap;
    // The note's attachments in a sheet.
    std::function<void(const QString &noteId)> showAttachments;
    // Plain text onto the clipboard.
    std::function<void(const QString &text)> copyText;
    // The page of an item a mention in the body names ("person", "task", …): false when the kind
    // has no page.
    std::function<bool(const QString &kind, const QString &id)> openItem;
    // The router the page is shown by; unset for the note in the side panel. Focus mode ends when
    // the router moves on while the page is shown, and when the page goes.
    std::function<Router *()> router;
};

class NotePageModel : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("features/notes/editor/editor_slash_menu.h")
    Q_MOC_INCLUDE("features/editor/public/unified_editor_model.h")
    Q_MOC_INCLUDE("features/notes/public/embedded_task_card.h")
    Q_MOC_INCLUDE("ui/controls/save_status.h")
    // "loading", "error", "missing" or "loaded".
    Q_PROPERTY(QString state READ state NOTIFY changed)
    Q_PROPERTY(QString noteId READ noteId CONSTANT)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    // The name the note goes by elsewhere; the title field shows it while empty.
    Q_PROPERTY(QString displayTitle READ displayTitle NOTIFY bodyChanged)
    Q_PROPERTY(QString placeholder READ placeholder NOTIFY changed)
    // The title field's hint and accessible name: "Title" and "Note title", or for a daily note
    // "Daily note" and "Daily note title".
    Q_PROPERTY(QString titleHint READ titleHint NOTIFY changed)
    Q_PROPERTY(QString titleLabel READ titleLabel NOTIFY changed)
    // Shown over the body while the document has no text.
    Q_PROPERTY(bool bodyEmpty READ bodyEmpty NOTIFY bodyChanged)
    // The details line under the title: the location label (the area's or project's name and its
    // dot's colour, invalid for the text's), the text before the save-status line (a daily note's
    // day) and after it ("Updated " and the time unless the status line shows, then the word count).
    Q_PROPERTY(QString locationName READ locationName NOTIFY bodyChanged)
    Q_PROPERTY(QColor locationColor READ locationColor NOTIFY bodyChanged)
    Q_PROPERTY(QString detailsLead READ detailsLead NOTIFY bodyChanged)
    Q_PROPERTY(QString details READ details NOTIFY bodyChanged)
    // Whether the body is being saved, when it was last saved, or why it was not.
    Q_PROPERTY(quellory::SaveStatus *saveStatus READ saveStatus CONSTANT)
    // The note's blocks; null until the note has loaded.
    Q_PROPERTY(QObject *editor READ editorObject NOTIFY editorChanged)
    // The "/" menu of the note's blocks; none until the note has loaded.
    Q_PROPERTY(quellory::EditorSlashMenu *slashMenu READ slashMenu NOTIFY editorChanged)
    // The editor's composition over the blocks (its "@" and "[[" menu); none until the note has loaded.
    Q_PROPERTY(quellory::UnifiedEditorModel *composition READ composition NOTIFY editorChanged)
    // What the body's task blocks complete, reopen and open their tasks through.
    Q_PROPERTY(quellory::EmbeddedTaskCards *taskCards READ taskCards CONSTANT)
    // Focus mode leaves out the details line and the tags row.
    Q_PROPERTY(bool focusMode READ focusMode NOTIFY changed)
    // A day's note the service does not have yet: no details line, no tags row, no hashtag tagging
    // and no side element until its first save.
    Q_PROPERTY(bool journalDraft READ journalDraft NOTIFY changed)
    // The note's tags as their chips draw them ({name, color}), for its tags row ("Add tags" while
    // there are none).
    Q_PROPERTY(QVariantList tags READ tags NOTIFY changed)
    // Where the keys go once the note has opened: "title" for a note just created (and a day's
    // draft without a title) and after Up or Backspace left the first block of the body for the
    // title, "body" for a daily note on its page, "mention" for the block that
    // mentions the item the page was opened from, else "". The view gives that field the focus
    // (for "mention", once the blocks are laid out), then calls focusTaken().
    Q_PROPERTY(QString focusWanted READ focusWanted NOTIFY changed)
    // The view shows the title field (the daily note in the side panel has none); set by the view.
    Q_PROPERTY(bool titleShown MEMBER m_titleShown)
    // The private image loader of the window, for the note's image blocks.
    Q_PROPERTY(QObject *imageLoader READ imageLoader CONSTANT)
    // The note's pin and favourite, for the top bar's buttons.
    Q_PROPERTY(bool pinned READ pinned NOTIFY flagsChanged)
    Q_PROPERTY(bool favorite READ favorite NOTIFY flagsChanged)
    // The document asks for the wide page ("pageWidth" on its page node).
    Q_PROPERTY(bool pageWide READ pageWide NOTIFY bodyChanged)
    // The words of the body as they are typed, and "N words" for the focus-mode pill.
    Q_PROPERTY(int words READ words NOTIFY bodyChanged)
    Q_PROPERTY(QString wordsText READ wordsText NOTIFY bodyChanged)
    // The headings for the outline (noteOutlineEntries), by block key, with the roles "text" and
    // "indent"; a heading's new text changes its row in place.
    Q_PROPERTY(QObject *outline READ outline CONSTANT)
    // How many headings the outline lists; notified whenever any of them changed.
    Q_PROPERTY(int outlineCount READ outlineCount NOTIFY outlineChanged)
    // label() answers the fixed texts "back", "retry", "missing", "missingDetail", "restore", "menu",
    // "graph", "pin", "unpin", "favorite", "unfavorite", "outline", "focusHint".

public:
    NotePageModel(ProviderContainer &container, Scheduler &scheduler, QString noteId, NotePageSeams seams,
                  QObject *parent = nullptr);
    ~NotePageModel() override;

    QString state() const { return m_state; }
    QString noteId() const { return m_noteId; }
    QString errorMessage() const { return m_errorMessage; }
    QString title() const;
    QString displayTitle() const;
    QString placeholder() const;
    QString titleHint() const;
    QString titleLabel() const;
    bool bodyEmpty() const;
    QString locationName() const { return headerLine().locationName; }
    QColor locationColor() const { return headerLine().locationColor; }
    QString detailsLead() const { return headerLine().lead; }
    QString details() const { return headerLine().tail; }
    QObject *editorObject() const;
    EditorSlashMenu *slashMenu() const { return m_slashMenu; }
    UnifiedEditorModel *composition() const { return m_editorModel.get(); }
    EmbeddedTaskCards *taskCards() const { return m_taskCards; }
    SaveStatus *saveStatus() const { return m_saveStatus; }
    bool focusMode() const;
    bool journalDraft() const;
    QVariantList tags() const;
    QObject *imageLoader() const;
    QString focusWanted() const { return m_focusWanted; }
    bool pinned() const;
    bool favorite() const;
    bool pageWide() const;
    int words() const;
    QString wordsText() const;
    QObject *outline() const;
    int outlineCount() const;
    std::optional<Note> note() const { return m_record ? std::optional(m_record->note) : std::nullopt; }
    EditorAutosaver *autosaver() const { return m_autosaver.get(); }

    Q_INVOKABLE QString label(const QString &key) const;
    // The title field's text changed.
    Q_INVOKABLE void titleEdited(const QString &text);
    // Enter in the title: the caret goes into the body (the end of the first block for a daily note).
    Q_INVOKABLE void focusBodyFromTitle();
    Q_INVOKABLE void focusTaken();
    Q_INVOKABLE void retry();
    // The note menu from the control at `anchor` (window coordinates), for a page `pageWidth` wide in
    // a window `windowWidth` wide: the chosen entry runs.
    Q_INVOKABLE void openMenu(const QRectF &anchor, double pageWidth, double windowWidth);
    // The menu item `actionId` (notePageMenuItems' values); "move" opens the location picker at
    // `anchor`. Those that depend on the text (graph, version history, move, meeting) save it
    // first and go on only once it is saved.
    Q_INVOKABLE void runMenuAction(const QString &actionId, const QRectF &anchor);
    // The top bar's and the menu's pin: a failure offers Retry.
    Q_INVOKABLE void togglePin();
    Q_INVOKABLE void toggleFavorite();
    // "# title", a blank line and the body's Markdown to the clipboard, then "Note copied"; nothing
    // for an empty note.
    Q_INVOKABLE void copyNote();
    // Comfortable becomes wide and back, saved with the document.
    Q_INVOKABLE void togglePageWidth();
    Q_INVOKABLE void toggleFocusMode();
    // Escape: ends focus mode; false (the key goes on) when it was off.
    Q_INVOKABLE bool leaveFocusMode();
    // The not-found view's "Restore from trash".
    Q_INVOKABLE void restoreFromTrash();
    // {padding, outlineShown} of notePageColumn for the page's and the window's widths, the page
    // width and focus mode (given, so that a binding follows them). The editor pane places its box
    // by the same rule (its composition's sidePadding).
    Q_INVOKABLE QVariantMap columnLayout(double pageWidth, double windowWidth, bool wide,
                                         bool inFocusMode) const;
    // The outline entry of the heading at or above the editor row `anchorRow`.
    Q_INVOKABLE int outlineEntryAt(int anchorRow) const;
    // An outline entry's click: the caret to the start of the heading `key`.
    Q_INVOKABLE void jumpToHeading(const QString &key);
    // Saves what is pending first; the map opens on the note only once that succeeded and the page is
    // still shown, so a failed save keeps the user here.
    Q_INVOKABLE void openNoteInConnectionsMap();
    // The block handle of the row `key`: the block action menu at `anchor` (window coordinates).
    Q_INVOKABLE void openBlockMenu(const QString &key, const QRectF &anchor);
    // The tags row: the note's tag picker at `anchor`.
    Q_INVOKABLE void openTagPicker(const QRectF &anchor);
    // Whether the link card offers "Edit link" (the window has the link dialog).
    Q_INVOKABLE bool canEditLinks() const { return bool(m_seams.askLinkAddress); }
    // The link card's "Edit link": the link of `length` characters from `start` in the block.
    Q_INVOKABLE void editLink(const QString &blockKey, int start, int length, const QString &address);
    // Whether an item card's icon slot opens its sheet (the window has the sheet).
    Q_INVOKABLE bool canEditCardIcons() const { return bool(m_seams.showCardSheet); }
    // The icon slot of the item card `key`: its icon and colour sheet.
    Q_INVOKABLE void openCardSheet(const QString &key);
    Q_INVOKABLE bool canPickCalloutStyle() const { return bool(m_seams.showCalloutPicker); }
    // A click on a callout's emoji or caption in an editable note: its style picker.
    Q_INVOKABLE void openCalloutPicker(const QString &key);
    // The title or the body lost the keys: what is pending is saved at once.
    Q_INVOKABLE void saveNow();
    // "Back": flushes the save, tells of a save that failed, then leaves.
    Q_INVOKABLE void leave();
    // Reached from an item the note mentions ("mention" and "mentionName" of the page's route):
    // once the note shows, its mentioning block is brought into view with its text selected, and
    // a moment later the caret rests at the block's start.
    void jumpToMentionOnOpen(QString itemId, std::optional<QString> name);

signals:
    void changed();
    // The editor is made once, when the note has loaded.
    void editorChanged();
    void bodyChanged();
    void flagsChanged();
    void outlineChanged();
    // The menu's "Find in note": the view opens the find bar and gives it the keys.
    void findRequested();
    // The view scrolls the block `key` to its reading line.
    void blockJumpRequested(const QString &key);

private:
    // A change typed here: the autosaver saves it, and today's daily note holds a pending change of day.
    void markEdited();
    void rebuild();
    void open(const Note &note);
    // The slash menu's "Image": a file from the picker, checked, uploaded and inserted at the caret.
    void pickImage();
    // The title field's text, also while its save is pending.
    QString currentTitle() const;
    QString snapshot() const;
    // The autosaver's steps over the page's record.
    EditorAutosaverSteps autosaverSteps();
    // A conflict notice for this note (not older than the open version) is handled once the save
    // that met it has ended.
    void onConflictNotice(const NoteConflictNotice &notice);
    static QCoro::Task<> handleConflictNotice(NotePageModel *page, std::shared_ptr<bool> alive,
                                              UnifiedEditorController *document, NoteConflictNotice notice);
    // The service's version becomes the page's: its body and title where they differ, and the base
    // of further saves.
    void applyServerCopy(Note note);
    // The editor's blocks become these; undo cannot bring the old ones back.
    void replaceEditorDocument(const editor::Document &replacement);
    // A draft of the note left by an earlier run: restored, or kept as a conflict copy.
    void startDraftRestore();
    // A copy of the note from the service (a sync, another pane's save): held as the newer copy when
    // its version is above everything the page knows, then taken when nothing local is pending.
    void offerNewerCopy(const Note &note);
    // Takes the newer copy once nothing local waits for it: no composition, nothing unsaved or
    // saving, and no text of the page only in the outbox that the copy would overwrite. A copy no
    // newer than the page's note is dropped.
    void reconcileWithNewer();
    // The notes list names a version of the note: one above what the page knows is read.
    void checkNewer(qint64 listedVersion);
    void readNewerIfListed();
    // After a sync: the note is read again when its stored copy was dropped as older.
    void checkStoredCopy();
    static QCoro::Task<> readIfStoredCopyDropped(NotePageModel *page, std::shared_ptr<bool> alive,
                                                 std::shared_ptr<NoteRepository> repository, QString id);
    static QCoro::Task<> readNewerCopy(NotePageModel *page, std::shared_ptr<bool> alive,
                                       std::shared_ptr<NoteRepository> repository, QString id);
    // The save ended: saved now, or failed for `problem`.
    // Worked out once per change of the body or the page (its four properties share it).
    const NoteHeaderLine &headerLine() const;
    NoteHeaderLine computeHeaderLine() const;
    void saveEnded(std::optional<NoteSaveProblem> problem);
    // The page started from the text of another editor of the note: once that editor's save has
    // ended the text counts as saved, or, when it failed, the page shows why and saves it itself.
    void followEarlierSave(QCoro::Task<std::optional<NoteSaveProblem>> settling);
    static QCoro::Task<> awaitEarlierSave(NotePageModel *page, std::shared_ptr<bool> alive,
                                          std::shared_ptr<NoteEditRecord> record,
                                          QCoro::Task<std::optional<NoteSaveProblem>> settling);
    // Ctrl+Shift+Enter: the selected to-dos (or the one with the caret) become tasks.
    EditorKeyCommand todoTaskCommand();
    // "[[Title]]" of a known note becomes its mention; "#name" and a blank tag the note and become
    // the tag's chip (not in a day's draft, which the service does not have yet).
    static QCoro::Task<std::optional<editor::ResolvedTag>> resolveHashtag(ProviderContainer *container,
                                                                          std::weak_ptr<ScreenContext> screen,
                                                                          QString noteId, QString name);
    // Ctrl+K over selected text: the link dialog for it.
    EditorKeyCommand linkCommand();
    void applyNoteMove(const QRectF &anchor);
    // The note as the actions see it: the page's copy with the notes list's pin and meeting flag.
    Note actionNote() const;
    // Runs `then` once the text is saved and the page still shown.
    void afterSave(std::function<void()> then);
    // The outline again, when the headings changed.
    void refreshOutline();
    // The view goes to the page's items a turn after the note was read, and the outline is built a
    // turn after that: a long note then opens in three shorter holds of the window's thread.
    void showEditorSoon();
    void runMentionJump();
    // Focus mode off when the router moves on while the page is shown.
    void followRouter();
    // The to-do blocks become tasks of the note.
    void makeTasks(editor::EditorState &state, std::vector<quint64> todoIds);
    void runBlockMenuChoice(const QString &blockKey, const QString &choice);
    static QCoro::Task<> sendFavoriteToggle(ProviderContainer *container, std::shared_ptr<bool> alive,
                                            QString id);
    // The menu's "Version history": what is typed is saved first, then the note's versions show.
    static QCoro::Task<> showNoteVersions(ProviderContainer *container, QString id);
    static QCoro::Task<> restoreNoteFromTrash(ProviderContainer *container, std::shared_ptr<bool> alive,
                                              QString id);
    // Failures of the menu's actions, as a toast while the page is shown.
    ErrorSnackbarTargets snackbarTargets() const;

    ProviderContainer &m_container;
    Scheduler &m_scheduler;
    QString m_noteId;
    NotePageSeams m_seams;
    QString m_state = QStringLiteral("loading");
    QString m_errorMessage;
    // The open note's edit: its base note, typed title and autosaver; saved on closing after the
    // page has gone.
    std::shared_ptr<NoteEditRecord> m_record;
    // The window's open note editors; gone once the window's providers are.
    std::weak_ptr<OpenNoteEditors> m_editors;
    // How the record's saves reach the page; dropped first when the page goes.
    std::shared_ptr<NoteEditHost> m_host;
    std::unique_ptr<UnifiedEditorController> m_controller;
    // Goes before the editor state it counts.
    std::unique_ptr<NoteWordCount> m_wordCount;
    // Goes before the editor state it listens to, saving what is still pending.
    std::unique_ptr<HeadingCollapseController> m_headingCollapse;
    BlockEditorView *m_view = nullptr;
    // Whether the page's items may show the view yet (see showEditorSoon).
    bool m_viewShown = false;
    Timer m_showViewTimer;
    // What the mention and tag chips of the body show.
    MentionLooks *m_mentionLooks = nullptr;
    EditorSlashMenu *m_slashMenu = nullptr;
    EmbeddedTaskCards *m_taskCards = nullptr;
    // Goes before the editor state its passes watch.
    std::unique_ptr<UnifiedEditorModel> m_editorModel;
    std::shared_ptr<SystemEditorClipboard> m_clipboard;
    std::shared_ptr<EditorAutosaver> m_autosaver;
    // Why the last save failed, for the status line and the toast when the page is left.
    std::optional<NoteSaveProblem> m_saveProblem;
    mutable std::optional<NoteHeaderLine> m_headerLine;
    SaveStatus *m_saveStatus = nullptr;
    QString m_focusWanted;
    bool m_titleShown = true;
    // Opened just after it was created: left blank, it is discarded when the page closes.
    bool m_fresh = false;
    // A copy of the note with a higher version than m_note, waiting until it can be shown.
    std::optional<Note> m_newerCopy;
    // The highest version the notes list named, and the highest asked for since.
    qint64 m_listedVersion = 0;
    qint64 m_askedVersion = 0;
    bool m_inNotesList = false;
    enum OutlineRole { OutlineTextRole = KeyedListModel::KeyRole + 1, OutlineIndentRole };
    KeyedListModel *m_outline;
    // An edit since the outline was built may have changed the headings.
    bool m_outlineMayChange = false;
    // How long after such an edit the outline is built again; each edit starts the wait anew.
    static constexpr std::chrono::milliseconds kOutlineRefreshDelay{120};
    Timer m_outlineTimer;
    // The router's location when the page last looked.
    QString m_routerLocation;
    // The item whose mention the page opens on, until it has.
    std::optional<std::pair<QString, std::optional<QString>>> m_mentionJump;
    Timer m_mentionTimer;
    std::vector<std::shared_ptr<void>> m_watches;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    // Shown while the page lives, for the actions that ask after each wait.
    std::shared_ptr<ScreenContext> m_screen;
};

// Moves the caret to the end of the first block's text and gives the editor the focus; nothing
// when the document has no block.
void focusEndOfFirstBlock(BlockEditorView &view);
// The same at offset 0 of the first block.
void focusBodyStart(BlockEditorView &view);

// Why a note's save failed: too long for the service, gone from it (404, 410), or anything else.
NoteSaveProblem noteSaveProblemOf(const std::exception_ptr &failure);
// Whether the service refuses a note of this title and stored body for its size.
bool noteTooLong(const QString &title, const QString &body);
// The status line's text for the problem ("Not saved: too long", ...).
QString noteSaveStatusText(NoteSaveProblem problem);
// The notice that explains the problem.
QString noteSaveNotice(NoteSaveProblem problem);

} // namespace quellory
