/*
 * Drives the palette's logic without a window: which commands are offered for a location and a
 * text, and how QuickFindState reacts to typing, keys, pointer moves and search answers. The text
 * picks the idle, command or results mode, and the selected index counts over the rows of that
 * mode. No search runs here; the tests hand in outcomes through runAnswered and runFailed, then
 * read back the selection, activation and display texts.
 */
#include "app/palette/quick_find_state.h"

#include <gtest/gtest.h>

#include <memory>

namespace quellory {
namespace {

// The id doubles as the name. Records are shared and immutable, so one list of them can serve as
// both the full answer and the visible rows given to runAnswered.
std::shared_ptr<const SearchResult> result(const char *id, const char *kind)
{
    SearchResult r;
    r.id = QString::fromLatin1(id);
    r.entityType = QString::fromLatin1(kind);
    r.name = QString::fromLatin1(id);
    return std::make_shared<const SearchResult>(r);
}

QStringList commandLabels(const QList<PaletteCommand> &commands)
{
    QStringList labels;
    for (const auto &command : commands)
        labels.append(command.label);
    return labels;
}

// At this location "Go to Today" is left out, so the idle view has four rows instead of five. The
// wrap-around and activation cases below count on that.
const std::optional<QString> kToday = u"/tasks/today"_qs;

TEST(PaletteCommands, QuickActionsDropTheCurrentLocation)
{
    // Without a location all five entries appear. "/graph" is where "Go to Connections" leads, so
    // that one is dropped there.
    const struct {
        std::optional<QString> location;
        QStringList labels;
    } cases[] = {
        {std::nullopt,
         {u"Create task"_qs, u"Create note"_qs, u"Go to Today"_qs, u"Go to Connections"_qs,
          u"Open settings"_qs}},
        {u"/graph"_qs, {u"Create task"_qs, u"Create note"_qs, u"Go to Today"_qs, u"Open settings"_qs}},
        {kToday, {u"Create task"_qs, u"Create note"_qs, u"Go to Connections"_qs, u"Open settings"_qs}},
        // Only an exact location drops an entry.
        {u"/settings/knowledge"_qs,
         {u"Create task"_qs, u"Create note"_qs, u"Go to Today"_qs, u"Go to Connections"_qs,
          u"Open settings"_qs}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(commandLabels(quickActions(c.location)), c.labels)
            << c.location.value_or(u"none"_qs).toStdString();
}

TEST(PaletteCommands, CreateEntriesNeedTheirComposer)
{
    // The first flag is the task composer, the second the note composer. Navigation entries stay
    // even when both are missing.
    const struct {
        PaletteComposers composers;
        QStringList labels;
    } cases[] = {
        {{true, true}, {u"Create task"_qs, u"Create note"_qs, u"Go to Connections"_qs, u"Open settings"_qs}},
        {{false, true}, {u"Create note"_qs, u"Go to Connections"_qs, u"Open settings"_qs}},
        {{true, false}, {u"Create task"_qs, u"Go to Connections"_qs, u"Open settings"_qs}},
        {{false, false}, {u"Go to Connections"_qs, u"Open settings"_qs}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(commandLabels(quickActions(kToday, c.composers)), c.labels)
            << c.composers.task << c.composers.note;
}

TEST(PaletteCommands, CommandModeFiltersByTheRestOfTheText)
{
    // The order matters: the assistant's command is last, so all.mid(0, 4) is the full list
    // without it.
    const QStringList all{u"Toggle dark mode"_qs, u"Go to Favorites"_qs, u"Go to Calendar"_qs,
                          u"Go to Knowledge"_qs, u"Toggle AI panel"_qs};
    // The text after ">" is trimmed and matched without regard to case, so ">  CAL  " finds the
    // same entry as ">cal". The current location is dropped as well: ">go" on "/calendar" leaves
    // Favorites and Knowledge.
    const struct {
        const char *text;
        std::optional<QString> location;
        bool assistant;
        QStringList labels;
    } cases[] = {
        {">", kToday, true, all},
        {">", kToday, false, all.mid(0, 4)},
        {">cal", kToday, true, {u"Go to Calendar"_qs}},
        {">  CAL  ", kToday, true, {u"Go to Calendar"_qs}},
        {">xyz", kToday, true, {}},
        {">toggle", kToday, false, {u"Toggle dark mode"_qs}},
        {">go", u"/calendar"_qs, true, {u"Go to Favorites"_qs, u"Go to Knowledge"_qs}},
        {">go", u"/settings/knowledge"_qs, true, {u"Go to Favorites"_qs, u"Go to Calendar"_qs}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(commandLabels(visibleCommands(QString::fromUtf8(c.text), c.location, c.assistant)),
                  c.labels)
            << c.text;
}

TEST(QuickFindState, TextDecidesModeAndQuery)
{
    // Only a leading ">" means command mode; "a>b" is an ordinary search. The command text never
    // becomes a query, and spaces are kept: a single space already leaves the idle view.
    const struct {
        const char *text;
        QuickFindMode mode;
        const char *query;
    } cases[] = {
        {"", QuickFindMode::idle, ""},        {">", QuickFindMode::command, ""},
        {">cal", QuickFindMode::command, ""}, {"Budget ", QuickFindMode::results, "Budget "},
        {" ", QuickFindMode::results, " "},   {"a>b", QuickFindMode::results, "a>b"},
    };
    for (const auto &c : cases) {
        QuickFindState state(kToday, true);
        state.setText(QString::fromUtf8(c.text));
        EXPECT_EQ(state.mode(), c.mode) << c.text;
        EXPECT_EQ(state.query(), QString::fromUtf8(c.query)) << c.text;
    }
}

TEST(QuickFindState, RecentShownOnlyInTheIdleViewWithQueries)
{
    QuickFindState state(kToday, true);
    EXPECT_FALSE(state.showsRecent());
    state.setRecentQueries({u"Budget"_qs});
    EXPECT_TRUE(state.showsRecent());
    state.setText(u">"_qs);
    EXPECT_FALSE(state.showsRecent());
    state.setText(QString());
    // Moves the selection to row 1, so that the later check for 0 proves that choosing a recent
    // query resets it.
    state.handleKey(QuickFindKey::down, true);
    state.chooseRecentQuery(u"Budget"_qs);
    EXPECT_EQ(state.mode(), QuickFindMode::results);
    EXPECT_EQ(state.query(), u"Budget"_qs);
    EXPECT_EQ(state.text(), u"Budget"_qs);
    EXPECT_EQ(state.selectedIndex(), 0);
}

// Keys pressed from a fresh palette on "/tasks/today" (four quick actions) and the resulting row.
TEST(QuickFindState, ArrowKeysWrapOverTheSelectableRows)
{
    using enum QuickFindKey;
    // With four quick actions the rows are 0 to 3: up from 0 gives 3, and four downs go 1, 2, 3,
    // 0. Command mode lists five, so up gives 4, while ">go" leaves three. With no rows the index
    // stays at 0 instead of going negative or out of range.
    const struct {
        const char *name;
        const char *text;
        std::vector<QuickFindKey> keys;
        int selected;
    } cases[] = {
        {"down", "", {down}, 1},
        {"up wraps to last", "", {up}, 3},
        {"down wraps to first", "", {down, down, down, down}, 0},
        {"commands count", ">", {up}, 4},
        {"filtered commands wrap at three", ">go", {down, down, down}, 0},
        {"no commands", ">xyz", {down, up, up}, 0},
        {"no answer yet", "Budget", {down}, 0},
    };
    for (const auto &c : cases) {
        QuickFindState state(kToday, true);
        // The text has to be set before the keys are pressed, because a change of text puts the
        // selection back to 0.
        state.setText(QString::fromUtf8(c.text));
        for (const auto key : c.keys)
            state.handleKey(key, true);
        EXPECT_EQ(state.selectedIndex(), c.selected) << c.name;
    }
}

TEST(QuickFindState, TypingResetsTheSelection)
{
    QuickFindState state(kToday, true);
    state.handleKey(QuickFindKey::down, true);
    state.setText(u">"_qs);
    EXPECT_EQ(state.selectedIndex(), 0);
}

TEST(QuickFindState, EscapeClearsTextThenCloses)
{
    QuickFindState state(kToday, true);
    state.setText(u"Budget"_qs);
    state.handleKey(QuickFindKey::down, true);
    // Escape takes two steps. With text in the field it clears the text and returns to the idle
    // view without closing; only the next press, on an empty field, asks to close.
    auto outcome = state.handleKey(QuickFindKey::escape, true);
    EXPECT_TRUE(outcome.textCleared);
    EXPECT_FALSE(outcome.close);
    EXPECT_EQ(state.mode(), QuickFindMode::idle);
    EXPECT_EQ(state.query(), QString());
    EXPECT_EQ(state.selectedIndex(), 0);
    outcome = state.handleKey(QuickFindKey::escape, true);
    EXPECT_TRUE(outcome.close);
    EXPECT_FALSE(outcome.textCleared);
}

TEST(QuickFindState, EnterActivatesTheSelectedRowOfEachMode)
{
    // An activation holds a command, a search result or std::monostate for nothing. std::get
    // throws when another alternative is held, so a wrong kind of activation fails the test.
    QuickFindState idle(kToday, true);
    idle.handleKey(QuickFindKey::down, true);
    EXPECT_EQ(std::get<PaletteCommand>(idle.handleKey(QuickFindKey::enter, true).activation).label,
              u"Create note"_qs);
    // Without the field's focus Return does nothing.
    EXPECT_TRUE(
        std::holds_alternative<std::monostate>(idle.handleKey(QuickFindKey::enter, false).activation));

    QuickFindState commands(kToday, true);
    commands.setText(u">cal"_qs);
    EXPECT_EQ(std::get<PaletteCommand>(commands.handleKey(QuickFindKey::enter, true).activation).identifier,
              u"go_calendar"_qs);
    commands.setText(u">xyz"_qs);
    EXPECT_TRUE(commands.showsNoMatchingCommands());
    EXPECT_TRUE(
        std::holds_alternative<std::monostate>(commands.handleKey(QuickFindKey::enter, true).activation));

    QuickFindState results(kToday, true);
    // Until an answer arrives there is no row to activate, so Return yields nothing.
    results.setText(u"Bud"_qs);
    EXPECT_TRUE(
        std::holds_alternative<std::monostate>(results.handleKey(QuickFindKey::enter, true).activation));
    // The first argument is the whole answer with its query and degraded flag; the second is the
    // list of rows to show. Here nothing is filtered out, so both hold the same records.
    results.runAnswered({{result("t1", "task"), result("n1", "note")}, u"Bud"_qs, false},
                        {result("t1", "task"), result("n1", "note")});
    results.handleKey(QuickFindKey::down, true);
    EXPECT_EQ(std::get<SearchResult>(results.handleKey(QuickFindKey::enter, true).activation).id, u"n1"_qs);
    // Two rows have indices 0 and 1, so 2 is just past the end and activates nothing.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(results.activate(2)));
}

TEST(QuickFindState, ResultsGroupByFirstOccurrenceButSelectInServiceOrder)
{
    QuickFindState state(kToday, true);
    state.setText(u"plan"_qs);
    // The kinds are interleaved on purpose, so that grouped order and service order differ.
    const RecordList<SearchResult> answer{result("t1", "task"), result("n1", "note"), result("t2", "task"),
                                          result("x1", "meeting_note")};
    state.runAnswered({answer, u"plan"_qs, true}, answer);
    // Groups appear in the order their kind first occurs, and their numbers are positions in the
    // answer: the tasks sit at 0 and 2. A kind without a heading of its own goes under "Other".
    EXPECT_EQ(state.resultGroups(), (QList<QuickFindResultGroup>{{u"task"_qs, u"Tasks"_qs, {0, 2}},
                                                                 {u"note"_qs, u"Notes"_qs, {1}},
                                                                 {u"meeting_note"_qs, u"Other"_qs, {3}}}));
    EXPECT_EQ(state.kindChips(), (QStringList{u"task"_qs, u"note"_qs, u"meeting_note"_qs}));
    EXPECT_TRUE(state.showsDegradedNotice());
    // One step down selects index 1, which is n1, although the grouped list puts t2 directly after
    // t1.
    state.handleKey(QuickFindKey::down, true);
    EXPECT_EQ(std::get<SearchResult>(state.activateSelected()).id, u"n1"_qs);
}

TEST(QuickFindState, KindChipsComeFromTheUnfilteredAnswerAndToggle)
{
    QuickFindState state(kToday, true);
    state.setText(u"plan"_qs);
    const RecordList<SearchResult> all{result("t1", "task"), result("n1", "note")};
    // Only the note is passed as a visible row, as with a note filter. Both chips must remain, or
    // the user could not switch to another kind.
    state.runAnswered({all, u"plan"_qs, false}, {all.at(1)});
    EXPECT_EQ(state.kindChips(), (QStringList{u"task"_qs, u"note"_qs}));
    EXPECT_EQ(state.selectableCount(), 1);
    // The return value is the filter now in force: another chip replaces the current one, and the
    // same chip again clears it.
    EXPECT_EQ(state.toggleKindChip(u"note"_qs), u"note"_qs);
    EXPECT_EQ(state.toggleKindChip(u"task"_qs), u"task"_qs);
    EXPECT_EQ(state.toggleKindChip(u"task"_qs), std::nullopt);
}

TEST(QuickFindState, ResultsPhaseTexts)
{
    QuickFindState state(kToday, true);
    // The trailing space is kept, so the empty text quotes "Budget " as typed, while the answer
    // for "Budget" is still accepted.
    state.setText(u"Budget "_qs);
    EXPECT_EQ(state.resultsPhase(), QuickFindResultsPhase::loading);
    // The flag separates being offline from any other failure; text and icon both follow it.
    state.runFailed(true);
    EXPECT_EQ(state.failureText(), u"You're offline, check your connection."_qs);
    EXPECT_EQ(state.failureIcon(), 0xF02BDu);
    state.runFailed(false);
    EXPECT_EQ(state.failureText(), u"Search failed"_qs);
    EXPECT_EQ(state.failureIcon(), 0xF712u);
    state.runStarted();
    // The answer is marked degraded but has no rows, and then the notice stays hidden.
    state.runAnswered({{}, u"Budget"_qs, true}, {});
    EXPECT_EQ(state.resultsPhase(), QuickFindResultsPhase::empty);
    EXPECT_FALSE(state.showsDegradedNotice());
    EXPECT_EQ(state.emptyText(), u"No results for \"Budget \""_qs);
}

TEST(QuickFindState, RestingPointerDoesNotStealTheKeyboardSelection)
{
    // Without a location there are five rows, which the wrap from 4 to 0 below relies on.
    QuickFindState state(std::nullopt, true);
    const QPointF resting(10, 90);
    state.hoverRow(3, resting);
    ASSERT_EQ(state.selectedIndex(), 3);
    state.handleKey(QuickFindKey::down, true);
    state.handleKey(QuickFindKey::down, true);
    state.handleKey(QuickFindKey::down, true); // 3 -> 4 -> 0 -> 1
    ASSERT_EQ(state.selectedIndex(), 1);
    // A hover at an unchanged position can come from rows moving under a still pointer, so it must
    // not override the keys. A move of one unit, as in the next call, is enough to select again.
    state.hoverRow(3, resting);
    EXPECT_EQ(state.selectedIndex(), 1);
    state.hoverRow(3, QPointF(11, 90));
    EXPECT_EQ(state.selectedIndex(), 3);
    // Once the pointer moved, the old position selects again.
    state.hoverRow(2, resting);
    EXPECT_EQ(state.selectedIndex(), 2);
    // A row past the list is not selectable.
    state.hoverRow(9, QPointF(1, 1));
    EXPECT_EQ(state.selectedIndex(), 2);
}

} // namespace
} // namespace quellory
