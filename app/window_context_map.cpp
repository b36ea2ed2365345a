// The connections map of the window: "/graph", drawn over this window's providers, its link-click
// reports and its router.

#include "app/window_context.h"

#include "core/services/usage/interactions_logger.h"
#include "features/map/screen/connections_graph_screen_model.h"
#include "features/tasks/auxiliary/auxiliary_providers.h"
#include "platform/router/router.h"
#include "ui/theme/theme.h"

#include <QPointer>

namespace quellory {

// Builds the graph page's model from the container, the scheduler and a set of callbacks. The
// reduced motion callback goes through a guarded window pointer and answers false once the window
// or its theme is gone. The link click callback holds the plain container pointer, so it may run
// only while that container exists.
QObject *WindowContext::createConnectionsGraphModel(QObject *page)
{
    const QPointer<WindowContext> self(this);
    ProviderContainer *container = m_providers.get();
    GraphScreenSeams seams;
    seams.leave = navigator().backer(QStringLiteral("/home"));
    seams.push = navigator().pusher();
    seams.reducedMotion = [self] { return self && self->m_theme && self->m_theme->reducedMotion(); };
    seams.reportLinkClick = [container](const QString &linkId) {
        // Read at each click rather than captured; with a null logger the click is not reported.
        if (const auto logger = container->read(interactionsLoggerProvider))
            logLinkClick(*logger, linkId);
    };
    return new ConnectionsGraphScreenModel(*container, m_scheduler, std::move(seams), page);
}

} // namespace quellory
