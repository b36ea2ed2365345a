#pragma once

// Holds back the editor's typing passes while an input method shows a composition that is not in
// the document yet: a "[[" or "#" being composed is no markup to convert.

#include "platform/async/scheduler.h"
#include "platform/editor/editor_state.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

namespace quellory::editor {

class EditorCompositionGuard : public QObject {
    Q_OBJECT

public:
    explicit EditorCompositionGuard(QObject *parent = nullptr);
    ~EditorCompositionGuard() override;

    // Watches this state's composition (detaching from the one watched before).
    void attach(EditorState *state);
    // Forgets the state; busy clears.
    void detach();
    EditorState *state() const { return m_state; }
    bool busy() const { return m_busy; }

signals:
    // Busy cleared: a composition was committed or dropped, the selection went, or the guard let go.
    void idle();

private:
    void setBusy(bool busy);

    QPointer<EditorState> m_state;
    QMetaObject::Connection m_started;
    QMetaObject::Connection m_ended;
    QMetaObject::Connection m_selection;
    bool m_busy = false;
};

// Completes once the guard is not busy (at once when it is not, or when it is gone), a zero delay
// after each composition it waited for.
QCoro::Task<> waitUntilIdle(QPointer<EditorCompositionGuard> guard, Scheduler *scheduler);

} // namespace quellory::editor
