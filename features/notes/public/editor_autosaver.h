#pragma once

// Saves an open editor a moment after the user stops typing: every edit restarts a save timer
// (1.5 s) and a draft timer (200 ms); the draft keeps the text on this device until the save has
// gone through. Leaving the editor flushes: the save runs at once and the caller learns whether
// everything was saved.

#include "platform/async/scheduler.h"
#include "platform/async/shared_future.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace quellory {

enum class SaveState { saved, dirty, saving, error };

struct EditorAutosaverSteps {
    // The editor's content as one comparable text (what a save would send).
    std::function<QString()> snapshot;
    // Whether a snapshot holds nothing worth keeping.
    std::function<bool(const QString &)> isBlank;
    // Sends a snapshot; true when the service took it. May not throw.
    std::function<QCoro::Task<bool>(QString snapshot)> save;
    std::function<void()> stateChanged;
    std::function<void(const QString &snapshot)> writeDraft;
    std::function<void()> clearDraft;
};

struct EditorAutosaverDelays {
    Duration save = std::chrono::milliseconds(1500);
    Duration draft = std::chrono::milliseconds(200);
};

class EditorAutosaver : public std::enable_shared_from_this<EditorAutosaver> {
public:
    // `baseline` is the snapshot the service already has.
    static std::shared_ptr<EditorAutosaver> create(Scheduler &scheduler, EditorAutosaverSteps steps,
                                                   QString baseline, EditorAutosaverDelays delays = {});
    ~EditorAutosaver();

    // The title to send with the next save; the note page sets it before markDirty.
    std::optional<QString> pendingTitle;

    SaveState state() const { return m_state; }
    bool isClean() const { return m_state == SaveState::saved; }
    // An edit: the state turns dirty and both timers start again.
    void markDirty();
    // Cancels the save timer and saves now (after a save already running); true when clean after.
    QCoro::Task<bool> flush();
    // The owner goes: the content as it stands now is saved (also when blank), with no state
    // reported meanwhile; then the autosaver is disposed. Needs nothing of the owner once called.
    QCoro::Task<bool> closeAndFlush();
    // The service has this snapshot now (a reload): timers stop, the draft goes, the state is saved.
    void rebaseline(QString snapshot);
    // Stops the timers; nothing more is saved.
    void dispose();

private:
    EditorAutosaver(Scheduler &scheduler, EditorAutosaverSteps steps, QString baseline,
                    EditorAutosaverDelays delays);
    void setState(SaveState state);
    void startSaveTimer();
    void onSaveTimer();
    void onDraftTimer();
    SharedFuture<bool> startSave();
    static QCoro::Task<bool> runSave(std::shared_ptr<EditorAutosaver> self, QString snapshot);

    Scheduler &m_scheduler;
    EditorAutosaverSteps m_steps;
    QString m_baseline;
    EditorAutosaverDelays m_delays;
    SaveState m_state = SaveState::saved;
    Timer m_saveTimer;
    Timer m_draftTimer;
    SharedFuture<bool> m_running;
    // Moves on at every rebaseline: a save that ends after one leaves the owner's baseline alone.
    quint64 m_rebaselines = 0;
    bool m_disposed = false;
    bool m_closing = false;
};

} // namespace quellory
