// The note page of the window: "/notes/<id>".

#include "app/window_context.h"

#include "features/notes/note_page_model.h"
#include "platform/router/router.h"

#include <QPointer>
#include <QUrl>

namespace quellory {

QObject *WindowContext::createNotePageModel(QObject *page, const QString &location)
{
    const QPointer<WindowContext> self(this);
    NotePageSeams seams;
    seams.back = [self] {
        if (!self)
            return;
        if (Router *current = self->router(); current && !current->pop())
            current->go(QStringLiteral("/tasks/today"));
    };
    const QString noteId = QUrl::fromPercentEncoding(location.section(QLatin1Char('/'), 2, 2).toUtf8());
    return new NotePageModel(*m_providers, m_scheduler, noteId, std::move(seams), page);
}

} // namespace quellory
