/*
 * Builds quick find's two fixed lists of entries afresh on each call and then removes what does
 * not apply. Both lists first lose the entry that leads to the current location, then the entries
 * whose feature the window lacks; commands are finally narrowed by the typed text. Removal keeps
 * the written order, so the order of the literals is the order of the result.
 */
#include "app/palette/palette_command.h"

#include "core/types/highlight_span.h"

namespace quellory {

namespace {

PaletteCommand command(const char *label, const char *identifier, std::optional<const char *> route,
                       char32_t icon)
{
    PaletteCommand entry;
    entry.label = QString::fromUtf8(label);
    entry.icon = icon;
    entry.identifier = QString::fromLatin1(identifier);
    // An entry without a route keeps an empty optional, which marks it as an action to be run by
    // its identifier.
    if (route)
        entry.route = QString::fromLatin1(*route);
    return entry;
}

QList<PaletteCommand> withoutCurrentLocation(QList<PaletteCommand> entries,
                                             const std::optional<QString> &currentLocation)
{
    // The guard matters because an empty optional equals another empty optional: with an unknown
    // location, the comparison alone would remove every entry that has no route, such as "Create
    // task". With a known location those entries never match. The match is exact, so "/graph/7"
    // keeps "Go to Connections".
    if (currentLocation)
        entries.removeIf([&](const PaletteCommand &entry) { return entry.route == currentLocation; });
    return entries;
}

} // namespace

QList<PaletteCommand> quickActions(const std::optional<QString> &currentLocation, PaletteComposers composers)
{
    auto actions = withoutCurrentLocation(
        {command("Create task", PaletteCommandIds::createTask, std::nullopt, 0xE05B),
         command("Create note", PaletteCommandIds::createNote, std::nullopt, 0xE44A),
         command("Go to Today", "go_today", "/tasks/today", 0xE66A),
         command("Go to Connections", "go_graph", "/graph", 0xF051D),
         command("Open settings", "go_settings", "/settings", 0xE57F)},
        currentLocation);
    // The identifiers are plain character pointers, so they are wrapped in QLatin1String to
    // compare text.
    actions.removeIf([&](const PaletteCommand &entry) {
        return (entry.identifier == QLatin1String(PaletteCommandIds::createTask) && !composers.task) ||
               (entry.identifier == QLatin1String(PaletteCommandIds::createNote) && !composers.note);
    });
    return actions;
}

QList<PaletteCommand> visibleCommands(const QString &text, const std::optional<QString> &currentLocation,
                                      bool assistantAvailable)
{
    auto commands = withoutCurrentLocation(
        {command("Toggle dark mode", PaletteCommandIds::toggleDarkMode, std::nullopt, 0xE1B0),
         command("Go to Favorites", "go_favorites", "/favorites", 0xE5F9),
         command("Go to Calendar", "go_calendar", "/calendar", 0xE122),
         command("Go to Knowledge", "go_knowledge", "/settings/knowledge", 0xE4EF),
         command("Toggle AI panel", PaletteCommandIds::toggleAiPanel, std::nullopt, 0xE5C5)},
        currentLocation);
    if (!assistantAvailable)
        commands.removeIf([](const PaletteCommand &entry) {
            return entry.identifier == QLatin1String(PaletteCommandIds::toggleAiPanel);
        });
    // Drops the first character whatever it is, so the caller must pass the text with its command
    // sign. For ">  cal " the filter becomes "cal", which leaves just "Go to Calendar".
    const QString filter = text.mid(1).trimmed();
    // A bare sign, or one followed by spaces, leaves an empty filter and keeps the full list.
    if (!filter.isEmpty())
        commands.removeIf([&](const PaletteCommand &entry) { return !containsFolded(entry.label, filter); });
    return commands;
}

} // namespace quellory
