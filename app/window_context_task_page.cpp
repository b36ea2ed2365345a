// The task page of the window: "/tasks/<id>".

#include "app/window_context.h"

#include "features/tasks/detail/page/task_detail_page_model.h"
#include "platform/router/router.h"
#include "ui/theme/theme.h"

#include <QPointer>
#include <QUrl>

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
    seams.push = [self](const QString &route) {
        if (Router *current = self ? self->router() : nullptr)
            current->push(route);
    };
    // The copy's page takes the place of the page it was made from.
    seams.replace = [self](const QString &route) {
        Router *current = self ? self->router() : nullptr;
        if (!current)
            return;
        if (current->pop())
            current->push(route);
        else
            current->go(route);
    };
    seams.palette = [theme = QPointer<Theme>(m_theme.get())]() -> const AppPalette * {
        return theme ? &theme->palette() : nullptr;
    };
    const QString taskId = QUrl::fromPercentEncoding(location.section(QLatin1Char('/'), 2, 2).toUtf8());
    return new TaskDetailPageModel(*m_providers, taskId, std::move(seams), page);
}

} // namespace quellory
