#pragma once

// What quick find does with a chosen row: run a command or quick action, or open a search result;
// and the opening of a task other screens share. The window's services come in as
// seams so the rules are tested without a screen.

#include "app/desktop/hotkeys/quick_add_trigger.h"
#include "app/palette/palette_command.h"
#include "app/search/search_result.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace quellory {

// Where a new item goes when it is created from a location: `quickAddDefaultsForRoute` of the
// desktop integration.
struct OpenTaskSeams {
    // Whether the window has room for the side detail panel.
    std::function<bool()> detailPanelAvailable;
    std::function<void(const QString &taskId)> showInDetailPanel;
    std::function<void(const QString &location)> push;
};

// In the side detail panel when there is room, else the task's page pushed as a full page.
void openTask(const OpenTaskSeams &seams, const QString &taskId);

struct QuickFindSeams {
    std::function<void()> closePalette;
    // The router's location, none when unknown.
    std::function<std::optional<QString>()> currentLocation;
    std::function<void(const QString &location)> go;
    std::function<void(const QString &location)> push;
    std::function<QuickAddDefaults(const QString &location)> quickAddDefaultsForRoute;
    // Absent while the window has no composer for tasks or no note editor: the palette then offers
    // no "Create task" or "Create note".
    std::function<void(const QuickAddDefaults &defaults)> openQuickAddComposer;
    std::function<void(std::optional<QString> areaId, std::optional<QString> projectId)> openNewNote;
    // Only a stored "dark" mode counts as dark (the system mode does not).
    std::function<bool()> themeModeIsDark;
    std::function<void(bool dark)> setThemeModeDark;
    std::function<void()> toggleAiPanelIfEnabled;
    std::function<void(const QString &query)> addRecentSearch;
    std::function<void(const QString &taskId)> openTask;
    std::function<void(const QString &noteId)> openNote;
};

// Closes the palette, then goes to the command's route or runs its action.
void runPaletteCommand(const QuickFindSeams &seams, const PaletteCommand &command);

// Records the trimmed query (when not empty) as a recent search, closes the palette and opens the
// item: tasks and notes their own way, other kinds at their entity route. A kind without a route
// only logs "QuickFindModal: no detail route for entity type \"<kind>\"".
void openSearchResult(const QuickFindSeams &seams, const QString &query, const SearchResult &result);

} // namespace quellory
