// The window's in-place task editors (a TaskEditorModel over this window's container for every
// pane that asks) and the version history of a task: a menu of its versions, the chosen one
// restored.

#include "app/window_context.h"

#include "core/store/collections/collection_providers.h"
#include "core/time/date_labels.h"
#include "features/tasks/actions/task_action_seams.h"
#include "features/tasks/editing/task_editor_model.h"
#include "features/tasks/mutations/task_mutations.h"
#include "features/tasks/repository/task_repository.h"
#include "ui/surfaces/surfaces.h"
#include "ui/toast/failure_toast.h"
#include "ui/toast/toast_controller.h"

#include <exception>

namespace quellory {

namespace {

QString versionLabel(const EntityVersion &version)
{
    return QStringLiteral("Version ") + QString::number(version.version) + QStringLiteral(" · ")
           + version.displayTitle.value_or(version.title) + QStringLiteral(" · ")
           + relativeTimeShort(version.createdAt);
}

QCoro::Task<bool> presentTaskVersions(QPointer<WindowContext> self, QString id)
{
    if (!self || !self->surfaces())
        co_return false;
    ProviderContainer *container = &self->providers();
    const auto repository = container->read(taskRepositoryProvider);
    std::exception_ptr failure;
    bool restored = false;
    try {
        const std::vector<EntityVersion> versions = co_await repository->getTaskVersions(id);
        if (!self)
            co_return false;
        QList<ChoiceMenuItem> items;
        // The service lists the newest first.
        for (const EntityVersion &version : versions)
            items.push_back({QString::number(version.version), versionLabel(version), QString(), false,
                             std::nullopt, false});
        const std::optional<QString> chosen =
            co_await self->surfaces()->showChoiceMenu(std::nullopt, items, std::nullopt, QStringLiteral("Version history"));
        if (!chosen || !self)
            co_return false;
        const Task task = co_await repository->restoreTaskVersion(id, chosen->toLongLong(), std::nullopt);
        if (!self)
            co_return true;
        replaceTaskInListState(container->notifier(tasksProvider), task);
        restored = true;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure && self)
        showFailureToast(container->notifier(toastControllerProvider), failure);
    co_return restored;
}

} // namespace

TaskEditors *WindowContext::taskEditors()
{
    if (!m_taskEditors) {
        const QPointer<WindowContext> self(this);
        m_taskEditors = new TaskEditors(
            [self](QObject *owner) -> TaskEditorModel * {
                if (!self || !self->m_providers)
                    return nullptr;
                return new TaskEditorModel(*self->m_providers, self->m_scheduler, QString(), owner);
            },
            this);
    }
    return m_taskEditors;
}

std::vector<Override> WindowContext::versionHistoryOverrides()
{
    const QPointer<WindowContext> self(this);
    return {presentVersionHistoryProvider.overrideWithValue(
        PresentVersionHistory([self](SheetHeights, TaggableEntityType kind, QString id) -> QCoro::Task<bool> {
            // Notes keep their history until the note screens list it.
            if (kind != TaggableEntityType::task)
                return []() -> QCoro::Task<bool> { co_return false; }();
            return presentTaskVersions(self, std::move(id));
        }))};
}

} // namespace quellory
