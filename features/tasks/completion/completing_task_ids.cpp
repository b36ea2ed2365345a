#include "features/tasks/completion/completing_task_ids.h"

namespace quellory {

const NotifierProvider<CompletingTaskIds>
    completingTaskIdsProvider(QStringLiteral("completingTaskIdsProvider"), KeepAlive::yes);

QSet<QString> CompletingTaskIds::build(Ref &ref)
{
    m_scheduler = &ref.scheduler();
    return {};
}

bool CompletingTaskIds::tryBegin(const QString &taskId)
{
    if (state().contains(taskId))
        return false;
    auto ids = state();
    ids.insert(taskId);
    setState(std::move(ids));
    // The timer belongs to this notifier, so it never fires after the notifier is gone.
    m_timers[taskId] = m_scheduler->singleShot(window, [this, taskId] { end(taskId); });
    return true;
}

void CompletingTaskIds::end(const QString &taskId)
{
    m_timers.erase(taskId);
    auto ids = state();
    ids.remove(taskId);
    setState(std::move(ids));
}

} // namespace quellory
