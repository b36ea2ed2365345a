/*
 * Checks how a task row answers the pointer and how its title is turned into markup. Most tests
 * build a TaskRowController with ports that write each call into a log as a short string, so one
 * comparison covers which action ran, for which task and in which order. The order of set-up is
 * ports, options, task, and then the interaction. Time moves through a VirtualScheduler, which
 * matters for the entrance delay. The title functions are also tested on their own, with whole
 * strings compared, so that escaping and marking are checked together.
 */
#include "features/tasks/public/task_row_controller.h"
#include "features/tasks/public/title_highlight.h"
#include "core/types/entity_kind.h"

#include <QColor>

#include "row_test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace quellory::testing {
namespace {

using namespace std::chrono_literals;

// `calls` holds every port call in order, `anchors` just the rectangles of hover actions, so the
// two lists need not be equally long.
struct HoverLog {
    std::vector<QString> calls;
    std::vector<QRectF> anchors;
};

// The ports hold the log by reference, so it has to outlive the rows made from them. An entry
// names the port, its argument and the task: "hover2:t1" is hover action 2 on task t1,
// "menu@40,12:t1" the menu at that point.
TaskRowPorts hoverPorts(HoverLog &log, bool withLongPress)
{
    TaskRowPorts ports;
    ports.hoverAction = [&log](const Task &task, RowHoverAction action, QRectF anchor) {
        log.calls.push_back(QStringLiteral("hover%1:").arg(int(action)) + task.id);
        log.anchors.push_back(anchor);
    };
    ports.contextMenu = [&log](const Task &task, QPointF at) {
        log.calls.push_back(QStringLiteral("menu@%1,%2:").arg(at.x()).arg(at.y()) + task.id);
    };
    // Left unset otherwise, because the row looks at whether the port is there: without it a long
    // press falls back to the More actions button.
    if (withLongPress)
        ports.longPress = [&log](const Task &task) { log.calls.push_back("long:" + task.id); };
    return ports;
}

class RowInteractionTest : public ::testing::Test {
protected:
    // Each call gives a fresh row on the shared scheduler and log, so a row starts without the
    // hover or rename state of the one before, while the log goes on until the test clears it.
    std::unique_ptr<TaskRowController> makeRow(TaskRowOptions options = {}, bool withLongPress = false)
    {
        auto row = std::make_unique<TaskRowController>(scheduler, hoverPorts(log, withLongPress));
        row->setOptions(std::move(options));
        row->setTask(rowTask());
        return row;
    }

    RowClock clock;
    VirtualScheduler scheduler;
    HoverLog log;
};

TEST_F(RowInteractionTest, HoverButtonsShowOnlyOnAHoveredActiveRow)
{
    struct Case {
        const char *name;
        bool ownHover;
        // Three states: no value leaves the decision to the pointer, while true and false both
        // overrule it.
        std::optional<bool> hoverOverride;
        bool completedView;
        bool selectionMode;
        bool renaming;
        bool shown;
    };
    // The first four rows settle whether the row counts as hovered; the last three are hovered and
    // each turn on one state that hides the buttons all the same.
    const Case cases[] = {
        {"at rest", false, std::nullopt, false, false, false, false},
        {"hovered", true, std::nullopt, false, false, false, true},
        {"override on without pointer", false, true, false, false, false, true},
        {"override off wins over pointer", true, false, false, false, false, false},
        {"completed view", true, std::nullopt, true, false, false, false},
        {"selection mode", true, std::nullopt, false, true, false, false},
        {"renaming", true, std::nullopt, false, false, true, false},
    };
    for (const Case &c : cases) {
        TaskRowOptions options;
        options.hoverOverride = c.hoverOverride;
        options.completedView = c.completedView;
        options.selectionMode = c.selectionMode;
        auto row = makeRow(options);
        row->setHovered(c.ownHover);
        // Renaming is a state of the row and not an option, so it is started on the finished row,
        // after the hover.
        if (c.renaming)
            row->startRename();
        EXPECT_EQ(row->showHoverButtons(), c.shown) << c.name;
    }
}

TEST_F(RowInteractionTest, HoverButtonsRunTheirActionAtTheirAnchor)
{
    auto row = makeRow();
    const QVariantList buttons = row->hoverButtonList();
    ASSERT_EQ(buttons.size(), 4);
    QStringList labels;
    for (const QVariant &button : buttons)
        labels << button.toMap().value("label").toString();
    EXPECT_EQ(labels, (QStringList{"Set due date", "Set priority", "Move to location", "More actions"}));
    const QRectF anchor(300, 40, 22, 22);
    // The port gets the action's number and the rectangle unchanged, so a picker can open next to
    // the button that was used.
    row->runHoverAction(int(RowHoverAction::moveToLocation), anchor);
    row->runHoverAction(7, anchor); // not a button: ignored
    EXPECT_EQ(log.calls, std::vector<QString>{"hover2:t1"});
    EXPECT_EQ(log.anchors.front(), anchor);
}

// A window without a picker offers none of the controls that would open it.
TEST_F(RowInteractionTest, ControlsOfAMissingPickerAreNotOffered)
{
    struct Case {
        const char *name;
        bool schedule;
        bool location;
        QStringList labels;
        bool dueTappable;
    };
    const Case cases[] = {
        {"both", true, true, {"Set due date", "Set priority", "Move to location", "More actions"}, true},
        {"no schedule", false, true, {"Set priority", "Move to location", "More actions"}, false},
        {"no location", true, false, {"Set due date", "Set priority", "More actions"}, true},
        {"neither", false, false, {"Set priority", "More actions"}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        log.calls.clear();
        TaskRowOptions options;
        options.schedulePicker = c.schedule;
        options.locationPicker = c.location;
        auto row = makeRow(options);
        QStringList labels;
        for (const QVariant &button : row->hoverButtonList())
            labels << button.toMap().value("label").toString();
        EXPECT_EQ(labels, c.labels);
        EXPECT_EQ(row->dueGroupTappable(), c.dueTappable);
        // Runs both actions whether or not their button is offered: an action whose picker is
        // missing has to be dropped by the row itself and not just hidden from the list.
        for (const RowHoverAction action : {RowHoverAction::setDueDate, RowHoverAction::moveToLocation})
            row->runHoverAction(int(action), QRectF(0, 0, 10, 10));
        // Built in the order of the loop above: with both pickers it is hover0 and then hover2,
        // with neither it stays empty.
        std::vector<QString> expected;
        if (c.schedule)
            expected.push_back("hover0:t1");
        if (c.location)
            expected.push_back("hover2:t1");
        EXPECT_EQ(log.calls, expected);
    }
}

TEST_F(RowInteractionTest, SecondaryClickAndLongPressOpenTheMenu)
{
    struct Case {
        const char *name;
        bool selectionMode;
        bool noLongPressMenu;
        bool hostLongPress;
        std::vector<QString> calls;
    };
    // The third row sets a host handler as well, so it shows that noLongPressMenu is stronger than
    // the handler and silences the long press altogether. In selection mode the secondary click
    // does nothing, but the long press still reaches More actions, which is action 3.
    const Case cases[] = {
        {"menu at the pointer, long press at More actions", false, false, false, {"menu@40,12:t1", "hover3:t1"}},
        {"host long-press handler replaces the menu", false, false, true, {"menu@40,12:t1", "long:t1"}},
        {"no long-press menu", false, true, true, {"menu@40,12:t1"}},
        {"selection mode has no secondary menu", true, false, false, {"hover3:t1"}},
    };
    for (const Case &c : cases) {
        // Empties the log in place; the object stays the same, so references to it remain good.
        log = {};
        TaskRowOptions options;
        options.selectionMode = c.selectionMode;
        options.noLongPressMenu = c.noLongPressMenu;
        auto row = makeRow(options, c.hostLongPress);
        row->secondaryClick(QPointF(40, 12));
        // The rectangle is where the menu is to open if the press falls back to More actions; the
        // host's handler is given the task alone.
        row->longPress(QRectF(480, 8, 22, 22));
        EXPECT_EQ(log.calls, c.calls) << c.name;
    }
}

TEST_F(RowInteractionTest, EntranceWaitsItsDelayUnlessNotAnimated)
{
    TaskRowOptions animated;
    animated.animateEntrance = true;
    // Checked one millisecond to either side: not entered at 74, entered at 75.
    animated.entranceDelayMs = 75;
    auto staggered = makeRow(animated);
    auto still = makeRow();
    EXPECT_FALSE(staggered->entered());
    EXPECT_TRUE(still->entered()) << "without the option the entrance starts at its end";
    EXPECT_FALSE(still->entranceAnimated());
    scheduler.advance(74ms);
    EXPECT_FALSE(staggered->entered());
    scheduler.advance(1ms);
    EXPECT_TRUE(staggered->entered());
    // Options are set again on every update of a list, so the same delay arriving a second time
    // must not take the row back to its start.
    staggered->setOptions(animated); // a later update does not replay it
    EXPECT_TRUE(staggered->entered());
}

TEST_F(RowInteractionTest, HoverOverrideEndingClearsThePress)
{
    TaskRowOptions hovered;
    hovered.hoverOverride = true;
    auto row = makeRow(hovered);
    // Pressed while the override says hovered. When that changes to false the press has to go too,
    // or the row would stay drawn as pressed with no pointer on it.
    row->setPressed(true);
    TaskRowOptions notHovered;
    notHovered.hoverOverride = false;
    row->setOptions(notHovered);
    EXPECT_FALSE(row->pressed());
    EXPECT_FALSE(row->rowHovered());

    row->setOptions({}); // no override: the row's own hover again
    row->setHovered(true);
    row->setPressed(true);
    // Nothing changes from one set of options to the next here, so the press is kept: it is the
    // end of an override that clears it, not the call to setOptions.
    row->setOptions({});
    EXPECT_TRUE(row->pressed());
}

TEST_F(RowInteractionTest, HighlightMarksTheTitleInBoldAccent)
{
    TaskRowOptions options;
    // Upper case on purpose: the query finds "Rep" and "rep", and each is shown with the letters
    // of the title rather than those of the query.
    options.highlightText = QStringLiteral("REP");
    auto row = std::make_unique<TaskRowController>(scheduler, TaskRowPorts{});
    row->setOptions(options);
    row->setTask(rowTask(QStringLiteral("Report <draft> & reply")));
    EXPECT_TRUE(row->hasHighlight());
    EXPECT_EQ(row->titleMarkup(), QStringLiteral("<b><font color=\"#E2725B\">Rep</font></b>ort &lt;draft&gt; &amp; "
                                                 "<b><font color=\"#E2725B\">rep</font></b>ly"));
    // A query that matches nothing counts as no highlight, although the text is not empty.
    options.highlightText = QStringLiteral("zzz");
    row->setOptions(options);
    EXPECT_FALSE(row->hasHighlight());
}

TEST(TitleHighlight, MarkupEscapesTheTitleAndBoldsEveryMatch)
{
    struct Case {
        const char *name;
        QString text;
        QString query;
        QString markup;
    };
    // The %1 is filled with the matched text, already escaped where that is needed.
    const QString mark = QStringLiteral("<b><font color=\"#E2725B\">%1</font></b>");
    // Matches have to be found in the raw title and escaped afterwards. With the query "<" and the
    // title "a<b", escaping first would leave "a&lt;b", where the query is no longer found. The
    // unmatched pieces are escaped too, so a title cannot bring in tags of its own.
    const Case cases[] = {
        {"every match, case ignored", "Buy milk, buy MILK", "milk",
         "Buy " + mark.arg("milk") + ", buy " + mark.arg("MILK")},
        {"markup in the title stays text", "<img src=x> milk & co", "milk",
         "&lt;img src=x&gt; " + mark.arg("milk") + " &amp; co"},
        {"a match of markup characters is escaped inside the mark", "a<b", "<", "a" + mark.arg("&lt;") + "b"},
        {"no query, plain escaped text", "a & b", "", "a &amp; b"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(highlightedTitleMarkup(c.text, c.query), c.markup) << c.name;
}

TEST(TitleHighlight, MentionsShowAsTheirNamesInTheirKindColours)
{
    struct Case {
        const char *name;
        QString markup;
        QString query;
        QString styled;
    };
    const QString mark = QStringLiteral("<b><font color=\"#E2725B\">%1</font></b>");
    // entityKindColor of a person, a note and a section.
    const QString person = QColor::fromRgba(entityKindColor(u"person").argb).name();
    const QString note = QColor::fromRgba(entityKindColor(u"note").argb).name();
    const QString section = QColor::fromRgba(entityKindColor(u"section").argb).name();
    // Both values go into one arg call, which fills them in a single pass; a %1 inside the text
    // would not be taken for a placeholder.
    const auto mention = [](const QString &color, const QString &text) {
        return QStringLiteral("<b><font color=\"%1\">%2</font></b>").arg(color, text);
    };
    // The link target is the mention's position among the mentions, counted from 0, so a click can
    // be traced back to it without parsing the title again. "Call [@Ann](person:p1) about
    // [[[Budget]]](note:n1)" gives links 0 and 1, and the note keeps its double brackets in the
    // shown text.
    const Case cases[] = {
        {"each mention a link named by its index", "Call [@Ann](person:p1) about [[[Budget]]](note:n1)", "",
         "Call <a href=\"0\">" + mention(person, "@Ann") + "</a> about <a href=\"1\">" +
             mention(note, "[[Budget]]") + "</a>"},
        {"a kind without a page is coloured but no link", "See [@Design](section:s1)", "",
         "See " + mention(section, "@Design")},
        {"a name with markup characters stays text", "Ask [@<b>Jo & co</b>](person:p2)", "",
         "Ask <a href=\"0\">" + mention(person, "@&lt;b&gt;Jo &amp; co&lt;/b&gt;") + "</a>"},
        {"a match in the plain text is marked, the mention keeps its colour", "ann: call [@Ann](person:p1)", "ann",
         mark.arg("ann") + ": call <a href=\"0\">" + mention(person, "@Ann") + "</a>"},
        {"no mention: the plain highlight", "Buy milk & eggs", "milk", "Buy " + mark.arg("milk") + " &amp; eggs"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(mentionTitleMarkup(c.markup, c.query), c.styled) << c.name;
}

// The runs a row draws as text and chips: the text between mentions escaped with its matches
// marked, each mention with its name, kind, place among the mentions, whether it opens, and the
// query's matches inside "@" + its name.
TEST_F(RowInteractionTest, ATitleSplitsIntoTextRunsAndMentionChips)
{
    struct Run {
        bool mention;
        QString text; // a text run's markup, a mention's name
        // Counts mentions and not runs: in the first case "Design" is the fourth run but the
        // second mention, so its index is 1.
        int index;
        bool opens;
        // Start and end of each match in "@" + name, the end not included: "ann" in "@Anna" covers
        // positions 1 to 3 and is written as {1, 4}.
        QList<QPair<int, int>> highlight;
    };
    struct Case {
        const char *name;
        QString markup;
        QString query;
        std::vector<Run> runs;
    };
    const QString mark = QStringLiteral("<b><font color=\"#E2725B\">%1</font></b>");
    const Case cases[] = {
        {"text, a person, text, a section",
         "Call [@Ann](person:p1) re [@Design](section:s1)",
         "",
         {{false, "Call ", 0, false, {}},
          {true, "Ann", 0, true, {}},
          {false, " re ", 0, false, {}},
          {true, "Design", 1, false, {}}}},
        {"a mention first and last, no empty runs", "[@Ann](person:p1)", "", {{true, "Ann", 0, true, {}}}},
        {"the query marks the text and the chip",
         "ann & [@Anna](person:p1)",
         "ann",
         {{false, mark.arg("ann") + " &amp; ", 0, false, {}}, {true, "Anna", 0, true, {{1, 4}}}}},
        {"no mention: one text run", "Buy <milk>", "", {{false, "Buy &lt;milk&gt;", 0, false, {}}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<TitlePart> parts = mentionTitleParts(c.markup, c.query);
        // Stops the test on a different count, because the loop below uses one index for both
        // lists.
        ASSERT_EQ(parts.size(), c.runs.size());
        for (std::size_t i = 0; i < parts.size(); ++i) {
            EXPECT_EQ(parts[i].mention, c.runs[i].mention) << i;
            EXPECT_EQ(parts[i].mention ? parts[i].name : parts[i].markup, c.runs[i].text) << i;
            // For a text run the index, opens and highlight values in the table are fillers, so
            // they are not compared.
            if (!parts[i].mention)
                continue;
            EXPECT_EQ(parts[i].index, c.runs[i].index) << i;
            EXPECT_EQ(parts[i].opens, c.runs[i].opens) << i;
            EXPECT_EQ(parts[i].highlight, c.runs[i].highlight) << i;
        }
    }
    // Takes a copy of the part, since the list it comes from is a temporary that is gone after
    // this line.
    const TitlePart person = mentionTitleParts(QStringLiteral("[@Ann](person:p1)"), QString()).front();
    EXPECT_EQ(person.kindLabel, QStringLiteral("Person"));
    EXPECT_EQ(person.color, QColor::fromRgba(entityKindColor(u"person").argb).name());
}

TEST_F(RowInteractionTest, AMentionInTheTitleOpensItsPageAndDescribesItsCard)
{
    std::vector<QString> routes;
    TaskRowPorts ports;
    ports.navigate = [&routes](const QString &route) { routes.push_back(route); };
    auto row = std::make_unique<TaskRowController>(scheduler, ports);
    row->setTask(rowTask(QStringLiteral("Call [@Ann Lee](person:p1) re [@Design](section:s1)")));
    // Styled and highlighted are separate: the mentions alone make the title styled, while a
    // highlight needs a query. The plain title shows the names without their targets.
    EXPECT_TRUE(row->styledTitle());
    EXPECT_FALSE(row->hasHighlight());
    EXPECT_EQ(row->title(), QStringLiteral("Call @Ann Lee re @Design"));

    const QVariantMap card = row->titleMention(0);
    EXPECT_EQ(card.value(QStringLiteral("name")).toString(), QStringLiteral("Ann Lee"));
    EXPECT_EQ(card.value(QStringLiteral("kindLabel")).toString(), QStringLiteral("Person"));
    EXPECT_EQ(card.value(QStringLiteral("kindGlyph")).toString(), QString(QChar(0xE7FD)))
        << "the kind's glyph as the installed icon font draws it";
    // The title has mentions 0 and 1, so 2 is past the end and gives an empty map instead of an
    // entry.
    EXPECT_TRUE(row->titleMention(2).isEmpty());

    row->openTitleMention(0);
    row->openTitleMention(1); // a section has no page of its own
    // An index past the end is ignored in the same way, so of the three calls just the person's
    // adds a route.
    row->openTitleMention(5);
    EXPECT_EQ(routes, std::vector<QString>{QStringLiteral("/people/p1")});

    // Selecting rows, the mention selects its row instead of leaving the list.
    std::vector<QString> tapped;
    // Adds the tap port and keeps navigate, so the second row could do either and the selection
    // mode decides.
    ports.tap = [&tapped](const Task &task) { tapped.push_back(task.id); };
    auto selecting = std::make_unique<TaskRowController>(scheduler, ports);
    TaskRowOptions selection;
    selection.selectionMode = true;
    selecting->setOptions(selection);
    selecting->setTask(rowTask(QStringLiteral("Call [@Ann Lee](person:p1)")));
    selecting->openTitleMention(0);
    EXPECT_EQ(tapped, std::vector<QString>{selecting->taskId()});
    // Still the one route from the first row: the tap went to the selection and did not also open
    // the person.
    EXPECT_EQ(routes.size(), 1u);

    // The styled state belongs to the current title, so it has to go when a task without mentions
    // takes the row over.
    row->setTask(rowTask(QStringLiteral("Plain title")));
    EXPECT_FALSE(row->styledTitle());
}

} // namespace
} // namespace quellory::testing
