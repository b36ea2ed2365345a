#pragma once

// The scratch pad's view model, the same in each presentation (a page, the floating panel, its own
// window): the pad's document in the block editor (headings, to-dos, links and mentions kept), saved
// a moment after each edit and when the pad closes, and the save state of its status line.

#include "core/types/enums.h"
#include "features/editor/public/unified_editor_model.h"
#include "features/notes/editor/editor_chrome.h"
#include "features/notes/public/editor_draft_store.h"
#include "features/notes/scratch_pad/scratch_pad_save_as_note.h"
#include "platform/async/scheduler.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace quellory {

class BlockEditorView;
class EditorAutosaver;
struct EditorAutosaverSteps;
class EditorSlashMenu;
class MentionLooks;
class SystemEditorClipboard;
class UnifiedEditorController;
class NoteRepository;
struct Note;
class ProviderContainer;
class SaveStatus;
class ScratchPadNotifier;
class ScratchPadSaveAsNote;
class EmbeddedTaskCards;

struct ScratchPadSeams {
    std::function<void()> close;
    // The save-as-note sheet: the title it proposes in, the request out (none when dismissed).
    // Empty where the pad cannot be saved as a note.
    std::function<QCoro::Task<std::optional<SaveAsNoteRequest>>(SaveAsNotePrefill)> chooseDestination;
    // Into a window of its own; empty where the pad cannot pop out (its page, its own window).
    std::function<void()> popOut;
    // The pad's page gives the pad to the floating panel of a window that is wide now; empty where
    // the pad is not a page.
    std::function<void()> handToPanel;
    // Opens the item a mention chip names; false when it has no page. Empty: chips take no tap.
    std::function<bool(const QString &kind, const QString &id)> openItem;
    // The window's menus, for the right-click menu of the pad's text. Empty: no such menu.
    EditorChromeSeams::ShowMenu showMenu;
    // The block action menu of a block's handle. Empty: a click on a handle opens nothing.
    ShowBlockMenu showBlockMenu;
};

class ScratchPadModel : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("ui/controls/save_status.h")
    Q_MOC_INCLUDE("features/notes/editor/editor_slash_menu.h")
    Q_MOC_INCLUDE("features/editor/public/unified_editor_model.h")
    Q_MOC_INCLUDE("features/notes/public/embedded_task_card.h")
    Q_PROPERTY(QString mode READ mode CONSTANT)
    // "loading", "loaded" or "error".
    Q_PROPERTY(QString state READ state NOTIFY stateChanged)
    // The pad's editor (a BlockEditorView); a new one when the service's copy, a restored draft or a
    // save as a note replaced what it showed. Null before the first fill.
    Q_PROPERTY(QObject *editor READ editorObject NOTIFY editorChanged)
    Q_PROPERTY(quellory::EditorSlashMenu *slashMenu READ slashMenu NOTIFY editorChanged)
    // The editor's composition over that editor (its "@" and "[[" menu).
    Q_PROPERTY(quellory::UnifiedEditorModel *composition READ composition NOTIFY editorChanged)
    // What the pad's task blocks and pictures are drawn with.
    Q_PROPERTY(quellory::EmbeddedTaskCards *taskCards READ taskCards CONSTANT)
    Q_PROPERTY(QObject *imageLoader READ imageLoader CONSTANT)
    // The document holds no text (the placeholder shows).
    Q_PROPERTY(bool bodyEmpty READ bodyEmpty NOTIFY bodyChanged)
    // The pad's page asks for the wide column.
    Q_PROPERTY(bool pageWide READ pageWide NOTIFY bodyChanged)
    // "saving", "saved", "unsaved" (an edit waits for its save) or "failed".
    Q_PROPERTY(QString saveState READ saveState NOTIFY stateChanged)
    // The status line's save status: saving, saved some time ago, or "Not saved" with "Show why".
    Q_PROPERTY(quellory::SaveStatus *saveStatus READ saveStatus CONSTANT)
    Q_PROPERTY(bool canPopOut READ canPopOut CONSTANT)
    // The line shown with the pad ("Saved to …", "Restored unsaved changes", a failed save as a
    // note); empty when none.
    Q_PROPERTY(QString message READ message NOTIFY messageChanged)
    // The pad has text to save as a note and no save as a note is running.
    Q_PROPERTY(bool canSaveAsNote READ canSaveAsNote NOTIFY messageChanged)
    // This presentation offers saving as a note (its button shows), and one is running now.
    Q_PROPERTY(bool saveAsNoteOffered READ saveAsNoteOffered CONSTANT)
    Q_PROPERTY(bool saveAsNoteBusy READ saveAsNoteBusy NOTIFY messageChanged)
    // The last save as a note failed: the pad offers to try it again.
    Q_PROPERTY(bool saveAsNoteFailed READ saveAsNoteFailed NOTIFY messageChanged)
    // The "Save note" dialog's form while the pad draws the dialog itself (its own window); null
    // otherwise.
    Q_PROPERTY(QObject *saveNoteForm READ saveNoteForm NOTIFY saveNoteFormChanged)
public:
    // `drafts` keeps what is typed on this device until the service has it.
    ScratchPadModel(ProviderContainer &providers, ScratchPadHost host, ScratchPadSeams seams, EditorDraftStore drafts,
                    QObject *parent = nullptr);
    ~ScratchPadModel() override;

    QString mode() const;
    QString state() const;
    // The document's plain text.
    QString text() const;
    QObject *editorObject() const;
    BlockEditorView *editorView() const;
    EditorSlashMenu *slashMenu() const;
    UnifiedEditorModel *composition() const { return m_composition; }
    EmbeddedTaskCards *taskCards() const { return m_taskCards; }
    QObject *imageLoader() const;
    bool bodyEmpty() const;
    bool pageWide() const;
    QString saveState() const;
    SaveStatus *saveStatus() const { return m_saveStatus; }
    bool canPopOut() const { return bool(m_seams.popOut); }
    QString message() const;
    bool canSaveAsNote() const;
    bool saveAsNoteOffered() const { return bool(m_seams.chooseDestination); }
    bool saveAsNoteBusy() const;
    bool saveAsNoteFailed() const;
    QObject *saveNoteForm() const { return m_saveNoteForm; }
    void showSaveNoteForm(QObject *form);

    // Puts the caret at the end of the pad: after a last block with text, in a new empty paragraph.
    Q_INVOKABLE void focusEnd();
    // The handle of the row `key` was clicked: its block action menu at `anchor` (window
    // coordinates), the choice applied to the block as it is then.
    Q_INVOKABLE void openBlockMenu(const QString &key, const QRectF &anchor);
    // Saves what is pending, then closes the pad.
    Q_INVOKABLE void close();
    Q_INVOKABLE void popOut();
    // The pad's page has shown: a window that is wide now floats the pad instead.
    Q_INVOKABLE void handToPanel();
    // Asks where to save the pad's text as a note (the sheet), then saves it there.
    Q_INVOKABLE void saveAsNote();
    Q_INVOKABLE void retrySaveAsNote();
    // Reads the pad again after a failed first read.
    Q_INVOKABLE void retry();
    // The window came back to the front: the pad is read again (another window may have changed it).
    Q_INVOKABLE void refresh();
    // A sync cycle applied what it pulled: when it dropped this device's copy of the pad (the
    // service has a newer one, another device's edit), the pad is read again.
    void onSyncApplied();
    // Keeps `held` (a subscription that feeds the model) for the model's life.
    void hold(std::shared_ptr<void> held) { m_held.push_back(std::move(held)); }
    // Another part of the application asks for the pad's keyboard focus.
    void requestFocus() { emit focusRequested(); }
    // Saves what is pending now.
    QCoro::Task<> flushNow();
    // The label of a control or message: "title", "popOut", "close", "placeholder", "loadFailed",
    // "retry", "saveAsNote", "alwaysOnTop".
    Q_INVOKABLE QString label(const QString &key) const;

signals:
    void stateChanged();
    void saveNoteFormChanged();
    void editorChanged();
    void bodyChanged();
    void focusRequested();
    void messageChanged();

private:
    static QCoro::Task<> rereadWhenDropped(QPointer<ScratchPadModel> self, std::shared_ptr<NoteRepository> repository,
                                           QString padId);
    void follow();
    void followSaveAsNote();
    void fill();
    // A new editor over `stored` (or the plain text), replacing the one shown.
    void openEditor(const std::optional<QString> &stored, const std::optional<QString> &plainText);
    // Whether the editor shows the pad's stored body.
    bool shows(const Note &pad) const;
    QString snapshot() const;
    std::optional<Json> document() const;
    static QCoro::Task<> askAndSave(QPointer<ScratchPadModel> self, SaveAsNotePrefill prefill);
    static QCoro::Task<> restoreDraft(QPointer<ScratchPadModel> self, std::shared_ptr<NoteRepository> repository,
                                      EditorDraftStore drafts, Note pad);
    void applyDraft(const EditorDraft &draft);
    EditorAutosaverSteps autosaverSteps();
    // The pad's save state into the status line.
    void publishSaveStatus();

    ProviderContainer &m_providers;
    std::shared_ptr<ScratchPadNotifier> m_pad;
    std::shared_ptr<NoteRepository> m_repository;
    EditorDraftStore m_drafts;
    Scheduler &m_scheduler;
    ScratchPadHost m_host;
    ScratchPadSeams m_seams;
    // Made when the pad is first shown.
    std::shared_ptr<EditorAutosaver> m_autosaver;
    std::unique_ptr<UnifiedEditorController> m_controller;
    QPointer<BlockEditorView> m_view;
    QPointer<EditorSlashMenu> m_slashMenu;
    QPointer<UnifiedEditorModel> m_composition;
    EmbeddedTaskCards *m_taskCards = nullptr;
    // What the chips of the pad show.
    MentionLooks *m_mentionLooks = nullptr;
    std::shared_ptr<SystemEditorClipboard> m_clipboard;
    // The text as stored when the model went: the last save may finish after it.
    std::shared_ptr<QString> m_lastStoredText = std::make_shared<QString>();
    bool m_filled = false;
    std::vector<std::shared_ptr<void>> m_held;
    std::shared_ptr<ScratchPadSaveAsNote> m_saveAsNote;
    QPointer<QObject> m_saveNoteForm;
    int m_notesSaved = 0;
    SaveStatus *m_saveStatus = nullptr;
    std::function<void()> m_explainSaveFailure;
};

} // namespace quellory
