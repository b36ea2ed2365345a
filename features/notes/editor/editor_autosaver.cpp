#include "features/notes/public/editor_autosaver.h"

#include "platform/log/log.h"

namespace quellory {

std::shared_ptr<EditorAutosaver> EditorAutosaver::create(Scheduler &scheduler, EditorAutosaverSteps steps,
                                                         QString baseline, EditorAutosaverDelays delays)
{
    return std::shared_ptr<EditorAutosaver>(
        new EditorAutosaver(scheduler, std::move(steps), std::move(baseline), delays));
}

EditorAutosaver::EditorAutosaver(Scheduler &scheduler, EditorAutosaverSteps steps, QString baseline,
                                 EditorAutosaverDelays delays)
    : m_scheduler(scheduler), m_steps(std::move(steps)), m_baseline(std::move(baseline)), m_delays(delays)
{
}

EditorAutosaver::~EditorAutosaver() = default;

void EditorAutosaver::setState(SaveState state)
{
    if (m_state == state)
        return;
    m_state = state;
    if (m_steps.stateChanged && !m_closing)
        m_steps.stateChanged();
}

void EditorAutosaver::markDirty()
{
    if (m_disposed)
        return;
    if (m_state != SaveState::saving)
        setState(SaveState::dirty);
    startSaveTimer();
    m_draftTimer = m_scheduler.singleShot(m_delays.draft, [this] { onDraftTimer(); });
}

void EditorAutosaver::startSaveTimer()
{
    m_saveTimer = m_scheduler.singleShot(m_delays.save, [this] { onSaveTimer(); });
}

void EditorAutosaver::onDraftTimer()
{
    const QString snapshot = m_steps.snapshot();
    if (snapshot != m_baseline && m_steps.writeDraft)
        m_steps.writeDraft(snapshot);
}

void EditorAutosaver::onSaveTimer()
{
    // A timed save never empties a body the service holds: that waits for a flush (leaving).
    const QString snapshot = m_steps.snapshot();
    if (m_steps.isBlank && m_steps.isBlank(snapshot) && !m_steps.isBlank(m_baseline)) {
        logLine(
            QStringLiteral("EditorAutosaver: HELD a debounced save that would blank previously substantial "
                           "content. Deliberate clears persist on flush/exit."));
        setState(SaveState::error);
        return;
    }
    startSave();
}

SharedFuture<bool> EditorAutosaver::startSave()
{
    if (!m_running.isValid() || m_running.isReady())
        m_running = SharedFuture<bool>(runSave(shared_from_this(), m_steps.snapshot()));
    return m_running;
}

QCoro::Task<bool> EditorAutosaver::runSave(std::shared_ptr<EditorAutosaver> self, QString snapshot)
{
    if (snapshot == self->m_baseline) {
        self->setState(SaveState::saved);
        co_return true;
    }
    self->setState(SaveState::saving);
    const quint64 rebaselines = self->m_rebaselines;
    const bool saved = co_await self->m_steps.save(snapshot);
    if (self->m_disposed)
        co_return saved;
    if (!saved) {
        // The edit stays unsaved; the timer tries again.
        self->setState(SaveState::error);
        self->startSaveTimer();
        co_return false;
    }
    // The owner took another text as saved while this save ran (the service's, after a conflict):
    // that is what the service holds now, not the text this save sent.
    if (self->m_rebaselines == rebaselines)
        self->m_baseline = snapshot;
    if (self->m_steps.snapshot() == self->m_baseline) {
        if (self->m_steps.clearDraft)
            self->m_steps.clearDraft();
        self->setState(SaveState::saved);
    } else {
        // Typed while the save was on its way: that goes in the next save.
        self->setState(SaveState::dirty);
        if (!self->m_saveTimer.isActive())
            self->startSaveTimer();
    }
    co_return true;
}

QCoro::Task<bool> EditorAutosaver::flush()
{
    const auto self = shared_from_this();
    self->m_saveTimer.cancel();
    if (self->m_running.isValid() && !self->m_running.isReady())
        co_await SharedFuture<bool>(self->m_running);
    if (self->m_disposed)
        co_return self->isClean();
    if (self->m_steps.snapshot() != self->m_baseline || self->m_state == SaveState::error)
        co_await self->startSave();
    co_return self->isClean();
}

QCoro::Task<bool> EditorAutosaver::closeAndFlush()
{
    const auto self = shared_from_this();
    self->m_closing = true;
    self->m_draftTimer.cancel();
    // The owner's editor may be gone before the save runs: the text it holds now is what is saved.
    const QString last = self->m_steps.snapshot();
    self->m_steps.snapshot = [last] { return last; };
    // Drafted at once, not after the draft delay: a closing save that fails (or never ends, as when
    // the app quits under it) leaves the text on the device.
    self->onDraftTimer();
    const bool clean = co_await self->flush();
    self->dispose();
    co_return clean;
}

void EditorAutosaver::rebaseline(QString snapshot)
{
    m_saveTimer.cancel();
    m_draftTimer.cancel();
    ++m_rebaselines;
    m_baseline = std::move(snapshot);
    if (m_steps.clearDraft)
        m_steps.clearDraft();
    setState(SaveState::saved);
}

void EditorAutosaver::dispose()
{
    m_disposed = true;
    m_saveTimer.cancel();
    m_draftTimer.cancel();
}

} // namespace quellory
