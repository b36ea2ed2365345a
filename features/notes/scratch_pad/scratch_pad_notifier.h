#pragma once

// The scratch pad: one note per user that the service keeps for quick jotting. The notifier holds
// the pad as last shown, the service copy the local edits started from, and saves the edits
// against the pad's version: one save loop at a time, a refused save (409) re-reads the pad and
// merges both sides block by block, other failures are tried again up to three times, 5 s apart.

#include "core/model/tasks_notes.h"
#include "platform/async/scheduler.h"
#include "platform/async/shared_future.h"
#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace quellory {

class EditorDraftStore;
class NoteRepository;

// The stored body of a pad written as plain text: one paragraph per line.
QString scratchPadStoredText(const QString &plainText);
// What a plain-text editor shows of the pad: the plain text of its stored body, else its "content".
QString scratchPadPlainText(const Note &pad);

class ScratchPadNotifier : public QObject, public std::enable_shared_from_this<ScratchPadNotifier> {
    Q_OBJECT
public:
    static constexpr int maxRetries = 3;
    static constexpr std::chrono::milliseconds retryDelay{5000};
    static constexpr int maxConflictRereads = 3;

    static std::shared_ptr<ScratchPadNotifier> create(std::shared_ptr<NoteRepository> repository,
                                                      Scheduler &scheduler);

    const std::optional<Note> &pad() const { return m_pad; }
    bool hasPad() const { return m_pad.has_value(); }
    bool isLoaded() const { return m_loaded; }
    bool isDirty() const { return m_dirty; }
    bool isSaving() const { return m_saving; }
    // When the pad last reached the service, and whether the latest save since failed.
    const std::optional<TimePoint> &lastSavedAt() const { return m_lastSavedAt; }
    bool lastSaveFailed() const { return m_lastSaveFailed; }
    // The failure of the first read, while no pad was ever held.
    const std::optional<QString> &loadError() const { return m_loadError; }

    // The first read of the pad; never replaces local edits or a pad already loaded.
    QCoro::Task<> fetch();
    // Re-reads the pad; true when the editor should show the pad's text again.
    QCoro::Task<bool> refresh();
    // The editor's text into the held pad (each part only when given); the pad turns dirty.
    void applyLocalEdit(std::optional<QString> plainText, std::optional<QString> storedText);
    // The service's copy as is: the base of later merges, loaded, clean, and shown.
    void acceptServerCopy(Note note);
    // After the pad's text became a note of its own: the pad is emptied (and dirty).
    void clearAfterSaveAsNote();
    // Saves the held pad; true when it ended saved. Callers share the running save; one that waited
    // starts one more when the pad turned dirty meanwhile.
    QCoro::Task<bool> flush();

signals:
    // The held pad or its save state changed.
    void changed();

private:
    ScratchPadNotifier(std::shared_ptr<NoteRepository> repository, Scheduler &scheduler);
    DateTime now() const;
    static QCoro::Task<bool> saveLoop(std::shared_ptr<ScratchPadNotifier> self);
    static QCoro::Task<bool> flushIn(std::shared_ptr<ScratchPadNotifier> self);
    static QCoro::Task<> fetchIn(std::shared_ptr<ScratchPadNotifier> self);
    static QCoro::Task<bool> refreshIn(std::shared_ptr<ScratchPadNotifier> self);
    static QCoro::Task<bool> rereadAfterConflict(std::shared_ptr<ScratchPadNotifier> self);
    void rebase(const Note &server, const Note &held);
    void scheduleRetry();

    std::shared_ptr<NoteRepository> m_repository;
    Scheduler &m_scheduler;
    std::optional<Note> m_pad;
    std::optional<Note> m_lastServerCopy;
    std::optional<QString> m_loadError;
    bool m_loaded = false;
    bool m_dirty = false;
    bool m_fetching = false;
    bool m_saving = false;
    std::optional<TimePoint> m_lastSavedAt;
    bool m_lastSaveFailed = false;
    int m_failures = 0;
    int m_conflictRereads = 0;
    Timer m_retryTimer;
    SharedFuture<bool> m_saveInFlight;
    quint64 m_saveGeneration = 0;
};

// A draft of the pad set aside (written against another version of it) becomes a note of its own:
// a conflict copy beside the pad with the draft's body, titled from the draft's title or else the
// pad's; then the set-aside draft goes. Nothing happens without one; a failure reaches the caller.
QCoro::Task<> keepSetAsideDraftAsNote(std::shared_ptr<NoteRepository> repository, Note pad, EditorDraftStore drafts);

// The window's scratch pad over its note repository; empty until the pad is fetched.
extern const Provider<std::shared_ptr<ScratchPadNotifier>> scratchPadProvider;

} // namespace quellory
