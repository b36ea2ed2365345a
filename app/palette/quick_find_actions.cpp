/*
 * Turns a chosen palette row into calls on the window's seams and keeps no state of its own. Both
 * the command and the search result path close the palette before anything opens. Task opening
 * stands apart: it picks the side panel or a pushed page at the moment of the call.
 */
#include "app/palette/quick_find_actions.h"

#include "platform/log/log.h"
#include "platform/router/entity_routes.h"

namespace quellory {

namespace {

const QString kDefaultQuickAddLocation = QStringLiteral("/tasks/today");

} // namespace

void openTask(const OpenTaskSeams &seams, const QString &taskId)
{
    if (seams.detailPanelAvailable()) {
        seams.showInDetailPanel(taskId);
        return;
    }
    // The identifier is percent-encoded as one segment, so it cannot reach another route.
    if (const auto path = entityRoutePath(QStringLiteral("task"), taskId))
        seams.push(*path);
}

void runPaletteCommand(const QuickFindSeams &seams, const PaletteCommand &command)
{
    seams.closePalette();
    if (command.route) {
        seams.go(*command.route);
        return;
    }
    // From here the command has no route, so its identifier picks the action; an unknown
    // identifier does nothing beyond the closing above.
    const auto id = command.identifier;
    if (id == QLatin1String(PaletteCommandIds::createTask) ||
        id == QLatin1String(PaletteCommandIds::createNote)) {
        // The location decides the defaults; when none is known, the fallback path stands in for
        // it, so there are always defaults to pass on.
        const auto defaults =
            seams.quickAddDefaultsForRoute(seams.currentLocation().value_or(kDefaultQuickAddLocation));
        if (id == QLatin1String(PaletteCommandIds::createTask)) {
            // Either opener may be empty, and calling an empty std::function throws, so both are
            // tested first.
            if (seams.openQuickAddComposer)
                seams.openQuickAddComposer(defaults);
        } else if (seams.openNewNote) {
            seams.openNewNote(defaults.areaId, defaults.projectId);
        }
    } else if (id == QLatin1String(PaletteCommandIds::toggleDarkMode)) {
        seams.setThemeModeDark(!seams.themeModeIsDark());
    } else if (id == QLatin1String(PaletteCommandIds::toggleAiPanel)) {
        seams.toggleAiPanelIfEnabled();
    }
}

void openSearchResult(const QuickFindSeams &seams, const QString &query, const SearchResult &result)
{
    const auto trimmed = query.trimmed();
    if (!trimmed.isEmpty())
        seams.addRecentSearch(trimmed);
    seams.closePalette();
    if (result.entityType == QLatin1String("task")) {
        seams.openTask(result.id);
    } else if (result.entityType == QLatin1String("note")) {
        seams.openNote(result.id);
    } else if (const auto path = entityRoutePath(result.entityType, result.id)) {
        seams.push(*path);
    } else {
        logLine(
            QStringLiteral("QuickFindModal: no detail route for entity type \"%1\"").arg(result.entityType));
    }
}

} // namespace quellory
