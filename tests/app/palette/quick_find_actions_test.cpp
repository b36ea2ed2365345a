/*
 * Checks what running a palette command, opening a search result and opening a task do to the rest
 * of the app. The code under test reaches the app through callbacks, which here append a line to a
 * list, so each expectation covers both the calls and their order. RecordingSeams supplies those
 * callbacks for commands and results, with the location and dark mode as its adjustable inputs.
 */
#include "app/palette/quick_find_actions.h"

#include "platform/log/log.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

// Records every call as one line, in order.
struct RecordingSeams {
    QStringList calls;
    std::optional<QString> location = u"/projects/p1"_qs;
    bool dark = false;

    // The callbacks capture this object, so it has to stay alive and in place while they are used.
    // Location and dark mode are read when called, not when the seams are built.
    QuickFindSeams seams()
    {
        QuickFindSeams s;
        s.closePalette = [this] { calls.append(u"close"_qs); };
        s.currentLocation = [this] { return location; };
        s.go = [this](const QString &to) { calls.append(u"go "_qs + to); };
        s.push = [this](const QString &to) { calls.append(u"push "_qs + to); };
        // The defaults are the same for any route; the logged line shows which route they were
        // asked for.
        s.quickAddDefaultsForRoute = [this](const QString &from) {
            calls.append(u"defaults "_qs + from);
            return QuickAddDefaults{u"a1"_qs, u"p1"_qs, DateTime::local(2026, 12, 18)};
        };
        s.openQuickAddComposer = [this](const QuickAddDefaults &d) {
            // A missing area or project prints as "-", and ten characters keep the date without
            // its time, as in "2026-12-18".
            calls.append(u"composer "_qs + d.areaId.value_or(u"-"_qs) + u" "_qs +
                         d.projectId.value_or(u"-"_qs) + u" "_qs + d.dueDate->toString().left(10));
        };
        s.openNewNote = [this](std::optional<QString> area, std::optional<QString> project) {
            calls.append(u"note "_qs + area.value_or(u"-"_qs) + u" "_qs + project.value_or(u"-"_qs));
        };
        s.themeModeIsDark = [this] { return dark; };
        s.setThemeModeDark = [this](bool to) { calls.append(to ? u"theme dark"_qs : u"theme light"_qs); };
        s.toggleAiPanelIfEnabled = [this] { calls.append(u"ai"_qs); };
        s.addRecentSearch = [this](const QString &q) { calls.append(u"recent ["_qs + q + u"]"_qs); };
        s.openTask = [this](const QString &id) { calls.append(u"task "_qs + id); };
        s.openNote = [this](const QString &id) { calls.append(u"open note "_qs + id); };
        return s;
    }
};

PaletteCommand commandWithId(const QList<PaletteCommand> &list, const char *id)
{
    for (const auto &command : list)
        if (command.identifier == QLatin1String(id))
            return command;
    // Throwing makes a renamed identifier fail the test at once instead of running some other
    // command.
    throw std::logic_error("no such command");
}

// The palette closes before the command acts. Without a location, creating a task asks for the
// defaults of "/tasks/today". A new note takes the area and project but not the due date, and the
// theme switch sets the opposite of the present mode.
TEST(RunPaletteCommand, ClosesThenRoutesOrActs)
{
    // Without a location no view counts as the current one, so "go_today" is in the list.
    const auto actions = quickActions(std::nullopt);
    const auto commands = visibleCommands(u">"_qs, std::nullopt, true);
    const struct {
        PaletteCommand command;
        std::optional<QString> location;
        bool dark;
        QStringList calls;
    } cases[] = {
        {commandWithId(actions, "go_today"), u"/graph"_qs, false, {u"close"_qs, u"go /tasks/today"_qs}},
        {commandWithId(commands, "go_knowledge"),
         std::nullopt,
         false,
         {u"close"_qs, u"go /settings/knowledge"_qs}},
        {commandWithId(actions, "create_task"),
         u"/projects/p1"_qs,
         false,
         {u"close"_qs, u"defaults /projects/p1"_qs, u"composer a1 p1 2026-12-18"_qs}},
        {commandWithId(actions, "create_task"),
         std::nullopt,
         false,
         {u"close"_qs, u"defaults /tasks/today"_qs, u"composer a1 p1 2026-12-18"_qs}},
        {commandWithId(actions, "create_note"),
         u"/projects/p1"_qs,
         false,
         {u"close"_qs, u"defaults /projects/p1"_qs, u"note a1 p1"_qs}},
        {commandWithId(commands, "toggle_dark_mode"), std::nullopt, true, {u"close"_qs, u"theme light"_qs}},
        {commandWithId(commands, "toggle_dark_mode"), std::nullopt, false, {u"close"_qs, u"theme dark"_qs}},
        {commandWithId(commands, "toggle_ai_panel"), std::nullopt, false, {u"close"_qs, u"ai"_qs}},
    };
    for (const auto &c : cases) {
        // A fresh recorder per case keeps the logs apart.
        RecordingSeams recording;
        recording.location = c.location;
        recording.dark = c.dark;
        runPaletteCommand(recording.seams(), c.command);
        EXPECT_EQ(recording.calls, c.calls) << c.command.identifier.toStdString();
    }
}

// Sets just the two fields that decide where a result leads; the rest keep their defaults.
SearchResult result(const char *id, const char *kind)
{
    SearchResult r;
    r.id = QString::fromLatin1(id);
    r.entityType = QString::fromLatin1(kind);
    return r;
}

// The query is trimmed before it is stored, and one of blanks is not stored at all, though its
// result still opens. The id goes into the path percent-encoded, so "o 1" becomes "o%201". A kind
// without a page still records the query and closes the palette.
TEST(OpenSearchResult, RecordsTrimmedQueryThenOpensByKind)
{
    const struct {
        const char *query;
        SearchResult result;
        QStringList calls;
    } cases[] = {
        {"Budget ", result("t1", "task"), {u"recent [Budget]"_qs, u"close"_qs, u"task t1"_qs}},
        {"  ", result("n1", "note"), {u"close"_qs, u"open note n1"_qs}},
        {"acme",
         result("o 1", "organization"),
         {u"recent [acme]"_qs, u"close"_qs, u"push /organizations/o%201"_qs}},
        {"x", result("d1", "date"), {u"recent [x]"_qs, u"close"_qs}},
    };
    for (const auto &c : cases) {
        RecordingSeams recording;
        openSearchResult(recording.seams(), QString::fromLatin1(c.query), c.result);
        EXPECT_EQ(recording.calls, c.calls) << c.result.entityType.toStdString();
    }
}

TEST(OpenSearchResult, KindWithoutRouteOnlyLogs)
{
    // Has to exist before the call, since it collects the lines logged during its lifetime.
    LogCapture log;
    RecordingSeams recording;
    openSearchResult(recording.seams(), u"x"_qs, result("d1", "date"));
    EXPECT_EQ(log.lines(), QStringList{u"QuickFindModal: no detail route for entity type \"date\""_qs});
}

// The panel gets the raw id. The page route gets it encoded, because the slash in "t/1" would
// otherwise split it into two path segments.
TEST(OpenTask, PanelWhenThereIsRoomElseFullPage)
{
    for (const bool room : {true, false}) {
        QStringList calls;
        const OpenTaskSeams seams{[room] { return room; },
                                  [&](const QString &id) { calls.append(u"panel "_qs + id); },
                                  [&](const QString &to) { calls.append(u"push "_qs + to); }};
        openTask(seams, u"t/1"_qs);
        EXPECT_EQ(calls, QStringList{room ? u"panel t/1"_qs : u"push /tasks/t%2F1"_qs});
    }
}

} // namespace
} // namespace quellory
