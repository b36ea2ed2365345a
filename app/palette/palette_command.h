#pragma once

// The entries of quick find's idle view (quick actions) and of its command mode (commands).

#include <QList>
#include <QString>

#include <optional>

namespace quellory {

struct PaletteCommand {
    QString label;
    char32_t icon = 0;
    QString identifier;
    // Commands with a route go there; the others run an action named by the identifier.
    std::optional<QString> route;

    bool operator==(const PaletteCommand &) const = default;
};

namespace PaletteCommandIds {
inline constexpr auto createTask = "create_task";
inline constexpr auto createNote = "create_note";
inline constexpr auto toggleDarkMode = "toggle_dark_mode";
inline constexpr auto toggleAiPanel = "toggle_ai_panel";
} // namespace PaletteCommandIds

// Text that switches quick find into command mode.
inline constexpr QChar kCommandSign = QLatin1Char('>');

// The quick actions, without the one whose route is the current location (nothing is dropped when
// the location is unknown).
// Which composers the window has: "Create task" and "Create note" are offered only with theirs.
struct PaletteComposers {
    bool task = true;
    bool note = true;
};

QList<PaletteCommand> quickActions(const std::optional<QString> &currentLocation, PaletteComposers composers = {});

// The commands for the field text `text` (which begins with the command sign): without the one for
// the current location, without the assistant's unless it is available, then those whose label
// contains the rest of the text, trimmed, ignoring case.
QList<PaletteCommand> visibleCommands(const QString &text, const std::optional<QString> &currentLocation,
                                      bool assistantAvailable);

} // namespace quellory
