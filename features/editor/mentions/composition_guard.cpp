/*
 * Tracks whether the attached editor state is composing and lets coroutines wait for that to end.
 * State signals feed setBusy, which emits idle only when busy turns to false, and that signal
 * wakes waitUntilIdle.
 */
#include "features/editor/mentions/composition_guard.h"

#include <QCoro/QCoroSignal>

namespace quellory::editor {

EditorCompositionGuard::EditorCompositionGuard(QObject *parent) : QObject(parent) {}

EditorCompositionGuard::~EditorCompositionGuard()
{
    // Waiters resume and find the guard gone.
    detach();
}

void EditorCompositionGuard::attach(EditorState *state)
{
    detach();
    m_state = state;
    if (!state)
        return;
    m_started = connect(state, &EditorState::compositionStarted, this, [this] { setBusy(true); });
    m_ended = connect(state, &EditorState::compositionEnded, this, [this] { setBusy(false); });
    m_selection = connect(state, &EditorState::selectionChanged, this, [this] {
        if (m_state && !m_state->selection())
            setBusy(false);
    });
    setBusy(state->isComposing());
}

void EditorCompositionGuard::detach()
{
    disconnect(m_started);
    disconnect(m_ended);
    disconnect(m_selection);
    // Cleared before setBusy, so handlers of idle already see no state.
    m_state = nullptr;
    setBusy(false);
}

void EditorCompositionGuard::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    if (!busy)
        emit idle();
}

QCoro::Task<> waitUntilIdle(QPointer<EditorCompositionGuard> guard, Scheduler *scheduler)
{
    // Checked again after every yield, since by then the guard may be deleted or another
    // composition may have begun.
    while (guard && guard->busy()) {
        co_await qCoro(guard.data(), &EditorCompositionGuard::idle);
        co_await scheduler->yield();
    }
}

} // namespace quellory::editor
