// The task page of the window: "/tasks/<id>".

#include "app/window_context.h"

#include "app/navigation/item_routes.h"
#include "platform/router/route_location.h"
#include "features/tasks/detail/page/task_detail_page_model.h"
#include "platform/router/router.h"
#include "ui/theme/theme.h"

#include <QPointer>

namespace quellory {

QObject *WindowContext::createTaskDetailPageModel(QObject *page, const QString &location)
{
    const QPointer<WindowContext> self(this);
    TaskDetailPageSeams seams;
    seams.back = [self] {
        if (!self)
            return;
        if (Router *current = self->router(); current && !current->pop())
            current->go(QStringLiteral("/tasks/today"));
    };
    // Routes are built from ids with their segment encoded, and refused when they would land elsewhere.
    seams.push = [self](const QString &kind, const QString &id) {
        Router *current = self ? self->router() : nullptr;
        if (const auto route = itemPagePath(kind, id); current && route)
            current->push(*route);
    };
    // The copy's page takes the place of the page it was made from.
    seams.replace = [self](const QString &taskId) {
        Router *current = self ? self->router() : nullptr;
        const auto route = itemPagePath(QStringLiteral("task"), taskId);
        if (!current || !route)
            return;
        if (current->pop())
            current->push(*route);
        else
            current->go(*route);
    };
    seams.palette = [theme = QPointer<Theme>(m_theme.get())]() -> const AppPalette * {
        return theme ? &theme->palette() : nullptr;
    };
    const QString taskId = decodePathSegment(location.section(QLatin1Char('/'), 2, 2));
    return new TaskDetailPageModel(*m_providers, taskId, std::move(seams), page);
}

} // namespace quellory
