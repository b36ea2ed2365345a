// The shared controls in a window, driven by mouse and keys: segmented controls, inline fields,
// the search field and result list, the mention chip and the display pieces.

#include "tests/ui/controls/controls_qml_window.h"

#include <QtQml/qqmlextensionplugin.h>

// Loads small QML windows and checks what the controls in them report, how large they are, and
// where focus and keys go. The windows hold the state: their handlers append reports to lists or
// raise counters, and the tests read these back, so both the number and the order of reports
// count. Input comes as mouse and key events or as properties set directly. Results that need a
// later frame or an animation are waited for before they are read, and the theme is changed in
// mid-test to switch dark colours, width and reduced motion.
Q_IMPORT_QML_PLUGIN(Quellory_Ui_ControlsPlugin)

namespace quellory::testing {
namespace {

// The control's value is bound to `layout`, and `onChosen` writes the reported value back there.
// Each report thus moves the selection, and the next key press starts from the new segment.
const char *const segmentedQml = R"(
import QtQuick
import Quellory.Ui.Controls

Window {
    id: window
    required property QtObject appTheme
    property string layout: "board"
    property var reported: []
    property bool grid: false
    width: 640
    height: 200

    Column {
        x: 10; y: 10; spacing: 10
        SegmentedControl {
            objectName: "layoutChoice"
            theme: window.appTheme
            width: 300
            label: "Layout"
            segmentPrefix: "layout_"
            options: [{value: "list", label: "List"}, {value: "board", label: "Board"}, {value: "calendar", label: "Calendar"}]
            value: window.layout
            onChosen: value => { window.reported = window.reported.concat([value]); window.layout = value }
        }
        ViewModeSwitch {
            objectName: "viewMode"
            theme: window.appTheme
            value: window.grid
            onChosen: value => window.grid = value
        }
        Text { objectName: "afterControls"; text: "x" }
    }
}
)";

class SegmentedQml : public ControlsQmlWindow {};

TEST_F(SegmentedQml, ClicksAndArrowsReportNewChoicesOnly)
{
    load(segmentedQml);
    auto *control = item("layoutChoice");
    ASSERT_TRUE(control);
    EXPECT_EQ(control->height(), 32) << "a wide window";

    click(item("layout_board"));
    EXPECT_TRUE(value("reported").toStringList().isEmpty()) << "re-clicking the chosen segment reports nothing";
    click(item("layout_calendar"));
    EXPECT_EQ(value("reported").toStringList(), QStringList{"calendar"});

    // The focus is needed for the keys to arrive. The selection starts at index 2 (calendar):
    // Right stays, the first Left gives board, the second gives list, and the third stays, so
    // three presses in a row add two reports.
    control->forceActiveFocus();
    QTest::keyClick(window.get(), Qt::Key_Right); // already the last: nothing
    QTest::keyClick(window.get(), Qt::Key_Left);
    QTest::keyClick(window.get(), Qt::Key_Left);
    QTest::keyClick(window.get(), Qt::Key_Left); // first: nothing
    EXPECT_EQ(value("reported").toStringList(), (QStringList{"calendar", "board", "list"}));
}

TEST_F(SegmentedQml, EdgeKeysGoOnToTheHandlersAround)
{
    load(segmentedQml);
    // None of the three options has this value. The control must still show something, and the
    // arrow keys below count from what it shows.
    window->setProperty("layout", QStringLiteral("timeline"));
    auto *control = item("layoutChoice");
    EXPECT_EQ(control->property("selectedIndex").toInt(), 0) << "an unmatched value shows the first";

    // The event is built and sent by hand instead of through keyClick, because its accepted flag
    // has to be read after delivery: it tells whether a surrounding handler would still get the
    // key.
    QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    control->forceActiveFocus();
    QCoreApplication::sendEvent(window.get(), &left);
    EXPECT_FALSE(left.isAccepted()) << "no wrap-around: the key is not handled";
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QCoreApplication::sendEvent(window.get(), &right);
    EXPECT_TRUE(right.isAccepted());
    // Index 0 is shown although `layout` holds "timeline", so Right goes to index 1. The handler
    // then stores "board", which is where the repeats below begin.
    EXPECT_EQ(value("reported").toStringList(), QStringList{"board"}) << "Right from the shown first option";
    // Holding Right: repeats count until the last option.
    for (int i = 0; i < 3; ++i) {
        // The last argument marks the event as an auto-repeat. Of the three, the first moves from
        // board to calendar, and the other two meet the last option and report nothing.
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier, QString(), true);
        QCoreApplication::sendEvent(window.get(), &repeat);
    }
    EXPECT_EQ(value("reported").toStringList(), (QStringList{"board", "calendar"}));
}

TEST_F(SegmentedQml, SegmentColoursFollowTheThemeToDark)
{
    load(segmentedQml);
    auto *chosen = item("layout_board");
    auto *other = item("layout_list");
    QTest::qWait(250); // the colour change settles
    EXPECT_EQ(chosen->property("contentColor").value<QColor>(), theme.ink());
    theme.setDark(true);
    // No wait comes between the switch and this check, so the colours must follow the theme at
    // once, without the transition that a change of selection has. `theme.ink()` is read after the
    // switch and gives the dark value.
    EXPECT_EQ(chosen->property("contentColor").value<QColor>(), theme.ink()) << "the dark ink, not the light one";
    EXPECT_EQ(other->property("contentColor").value<QColor>(), theme.inkTertiary());
}

TEST_F(SegmentedQml, SwitchSizesAndReducedMotionJumps)
{
    load(segmentedQml);
    auto *sw = item("viewMode");
    EXPECT_EQ(QSizeF(sw->width(), sw->height()), QSizeF(72, 32));
    // The narrower width is given to the theme, and the sizes are read straight after it, so both
    // controls must follow the theme's value without a reload.
    theme.setWindowWidth(480);
    EXPECT_EQ(QSizeF(sw->width(), sw->height()), QSizeF(92, 44));
    EXPECT_EQ(item("layoutChoice")->height(), 44);

    // Set before the click, so that the indicator's move already falls under reduced motion; with
    // a slide, its position right after the click would still be short of the end.
    theme.setAccessibilitySettings({.disableAnimations = true});
    auto *indicator = findItem(sw, QStringLiteral("segmentIndicator"));
    click(findItem(sw, QStringLiteral("segment_1")));
    EXPECT_TRUE(value("grid").toBool());
    // At the narrow size the switch is 92 px wide, which fits two segments of 44 px and 2 px at
    // either end. The second segment therefore starts at 46.
    EXPECT_EQ(indicator->x(), 44 + 2) << "no slide under reduced motion";
    saveScreenshot(QStringLiteral("segmented_controls_light.png"));
}

// `mode` feeds the rename field's `outside` property, so one window serves all three behaviours.
// `initialText` is fixed here and does not follow a save. The add field's handler clears the text
// itself after storing it, which leaves the field blank for the next entry.
const char *const inlineQml = R"(
import QtQuick
import Quellory.Ui.Controls

Window {
    id: window
    required property QtObject appTheme
    property var saved: []
    property int cancels: 0
    property var added: []
    property string mode: "save"
    width: 400
    height: 300

    Column {
        x: 10; y: 10; spacing: 12
        InlineRenameField {
            objectName: "rename"
            width: 300
            initialText: "Buy milk"
            text: "Buy milk"
            outside: window.mode
            onSubmitted: window.saved = window.saved.concat([text])
            onCancelled: window.cancels++
        }
        InlineAddField {
            objectName: "add"
            theme: window.appTheme
            width: 300
            label: "Add subtask"
            onSubmitted: { window.added = window.added.concat([text]); text = "" }
        }
        Rectangle { objectName: "elsewhere"; width: 100; height: 40; color: "grey" }
    }
}
)";

class InlineFieldsQml : public ControlsQmlWindow {};

TEST_F(InlineFieldsQml, EnterSavesOnceAndEscapeRestores)
{
    load(inlineQml);
    auto *rename = item("rename");
    rename->forceActiveFocus();
    rename->setProperty("text", QStringLiteral("Buy oat milk"));
    QTest::keyClick(window.get(), Qt::Key_Return);
    QTest::qWait(20); // the unfocus after the frame
    EXPECT_FALSE(rename->hasActiveFocus());
    // Both Enter and the loss of focus that follows could submit. One entry after the wait shows
    // that the pair counts as a single save.
    EXPECT_EQ(value("saved").toStringList(), QStringList{"Buy oat milk"}) << "the unfocus does not save again";

    rename->forceActiveFocus(); // a new edit
    rename->setProperty("text", QStringLiteral("Sell milk"));
    QTest::keyClick(window.get(), Qt::Key_Escape);
    QTest::qWait(20);
    // Escape goes back to `initialText`, which the window never updates, and so not to the "Buy
    // oat milk" saved before.
    EXPECT_EQ(rename->property("text").toString(), "Buy milk");
    EXPECT_EQ(value("cancels").toInt(), 1);
    EXPECT_EQ(value("saved").toStringList().size(), 1) << "the focus loss after Escape does nothing";
}

TEST_F(InlineFieldsQml, OutsideBehaviours)
{
    load(inlineQml);
    auto *rename = item("rename");
    // The counts are running totals over the whole loop, because all cases share one window.
    // "save" makes the one save, "revert" adds the one cancel, and "ignore" adds neither, so the
    // expected numbers hold only in this order.
    const struct {
        const char *mode;
        int saves;
        int cancels;
        const char *text;
    } cases[] = {
        {"save", 1, 0, "Edited"},
        {"revert", 1, 1, "Buy milk"},
        {"ignore", 1, 1, "Edited"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode);
        window->setProperty("mode", QString::fromLatin1(c.mode));
        // The text is put back before the focus arrives and changed after it, so each case begins
        // an edit from "Buy milk" and has a real change to save, revert or leave.
        rename->setProperty("text", QStringLiteral("Buy milk"));
        rename->forceActiveFocus();
        rename->setProperty("text", QStringLiteral("Edited"));
        click(item("elsewhere")); // takes no focus: the press outside decides
        QTest::qWait(20);
        EXPECT_EQ(value("saved").toStringList().size(), c.saves);
        EXPECT_EQ(value("cancels").toInt(), c.cancels);
        EXPECT_EQ(rename->property("text").toString(), c.text);
        // Ends the edit whatever the mode did with the focus, so that the next case starts a new
        // one. The totals carry over, so a second save or cancel caused here would show in the
        // case that follows.
        rename->setFocus(false);
    }
}

TEST_F(InlineFieldsQml, TheAddFieldStaysOpenForTheNextAndFoldsOnlyWhenBlank)
{
    load(inlineQml);
    auto *add = item("add");
    // The field starts folded. The click opens it, and the short wait gives the input time to take
    // the focus.
    click(findItem(add, QStringLiteral("inlineAddCollapsed")));
    QTest::qWait(20);
    auto *input = findItem(add, QStringLiteral("inlineAddInput"));
    // The typing below names no target and goes to whatever has the focus, so the test stops here
    // if the input does not have it.
    ASSERT_TRUE(add->property("editing").toBool());
    ASSERT_TRUE(input->hasActiveFocus());

    type(QStringLiteral("Eggs"));
    QTest::keyClick(window.get(), Qt::Key_Return);
    type(QStringLiteral("Flour"));
    QTest::keyClick(window.get(), Qt::Key_Return);
    // The second entry is "Flour" and not "EggsFlour", because the window's handler emptied the
    // text after the first.
    EXPECT_EQ(value("added").toStringList(), (QStringList{"Eggs", "Flour"}));
    EXPECT_TRUE(input->hasActiveFocus()) << "several items in a row";

    type(QStringLiteral("Sug"));
    click(item("elsewhere"));
    EXPECT_TRUE(add->property("editing").toBool()) << "text typed: stays open";
    // Focus is given again so that Escape reaches the input, whatever the click outside did to it.
    input->forceActiveFocus();
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_FALSE(add->property("editing").toBool()) << "Escape folds even with text";
    EXPECT_EQ(add->property("text").toString(), "Sug") << "the text stays";

    // Replaces the "Sug" left over from before. Three spaces are text by length but count as
    // blank, so this click outside folds the field where the earlier one did not.
    add->setProperty("text", QStringLiteral("   "));
    click(findItem(add, QStringLiteral("inlineAddCollapsed")));
    QTest::qWait(20);
    click(item("elsewhere"));
    EXPECT_FALSE(add->property("editing").toBool()) << "only blanks: folds";
}

// The outer item counts the Escape presses that no field accepted, since Qt Quick passes an
// unaccepted key on to the parent items. The ten results and the trailing action make eleven rows,
// with indexes 0 to 10.
const char *const searchQml = R"(
import QtQuick
import Quellory.Ui.Controls

Window {
    id: window
    required property QtObject appTheme
    property var edits: []
    property int escapes: 0
    property int outerEscapes: 0
    property var picked: []
    property int trailing: 0
    width: 420
    height: 520

    Item {
        anchors.fill: parent
        focus: true
        Keys.onEscapePressed: window.outerEscapes++

        Column {
            x: 10; y: 10; spacing: 10
            SearchField {
                objectName: "search"
                theme: window.appTheme
                width: 300
                hint: "Search icons"
                onEdited: text => window.edits = window.edits.concat([text])
            }
            SearchField {
                objectName: "searchWithEscape"
                theme: window.appTheme
                width: 300
                variant: "inline"
                handlesEscape: true
                onEscaped: window.escapes++
            }
            SearchResultList {
                objectName: "results"
                theme: window.appTheme
                results: [0, 1, 2, 3, 4, 5, 6, 7, 8, 9].map(i => ({id: "n" + i, name: "Note " + i, subtitle: "Notes"}))
                trailingLabel: "Create note \"Plan\""
                onSelected: result => window.picked = window.picked.concat([result.id])
                onTrailingActivated: window.trailing++
            }
        }
    }
}
)";

class SearchQml : public ControlsQmlWindow {};

TEST_F(SearchQml, ClearReportsTheEmptyTextOnceAndKeepsTheFocus)
{
    load(searchQml);
    auto *search = item("search");
    auto *clear = findItem(search, QStringLiteral("searchClear"));
    auto *input = findItem(search, QStringLiteral("searchInput"));
    EXPECT_FALSE(clear->isVisible());
    input->forceActiveFocus();
    type(QStringLiteral("ru"));
    EXPECT_TRUE(clear->isVisible()) << "shown with the first character";
    click(clear);
    // Each typed character reports the whole text so far, and the clear button adds exactly one
    // more report, the empty text.
    EXPECT_EQ(value("edits").toStringList(), (QStringList{"r", "ru", ""}));
    EXPECT_FALSE(clear->isVisible());
    EXPECT_TRUE(input->hasActiveFocus());
}

TEST_F(SearchQml, EscapeGoesOnUnlessTheFieldHandlesIt)
{
    load(searchQml);
    findItem(item("search"), QStringLiteral("searchInput"))->forceActiveFocus();
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_EQ(value("outerEscapes").toInt(), 1) << "passed on to the surrounding handler";
    findItem(item("searchWithEscape"), QStringLiteral("searchInput"))->forceActiveFocus();
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_EQ(value("escapes").toInt(), 1);
    // Still the one from the first field: the second field took its Escape and did not pass it on.
    EXPECT_EQ(value("outerEscapes").toInt(), 1);
}

TEST_F(SearchQml, TheHighlightedRowIsKeptInViewAndMinusOneScrollsNothing)
{
    load(searchQml);
    auto *list = item("results");
    EXPECT_EQ(list->height(), 280) << "never beyond the max height";
    // The results use indexes 0 to 9, so the trailing row is one past the last result.
    list->setProperty("highlighted", 10); // the trailing row
    QTest::qWait(30);
    // Kept for comparison, so that the check for -1 can tell staying in place from jumping back to
    // the top.
    const double atEnd = list->property("contentY").toDouble();
    EXPECT_GT(atEnd, 0);
    list->setProperty("highlighted", -1);
    QTest::qWait(30);
    EXPECT_EQ(list->property("contentY").toDouble(), atEnd) << "index -1 scrolls nothing";
    // Starts from the far end of the list, so reaching 0 takes a real scroll upwards.
    list->setProperty("highlighted", 1);
    QTest::qWait(30);
    EXPECT_EQ(list->property("contentY").toDouble(), 0) << "near the top clamps to 0";

    // The suffix is the row's index. Row 1 is in view because the list has just scrolled to the
    // top, and the handler stores the result's id, "n1".
    click(item("searchResult_1"));
    EXPECT_EQ(value("picked").toStringList(), QStringList{"n1"});
    // The steps build on each other: while searching, the trailing label keeps the rows; with the
    // label gone, the searching row takes their place; with the search over and the results empty,
    // the no-results row shows.
    list->setProperty("searching", true);
    EXPECT_TRUE(item("searchResultRows")->isVisible()) << "a trailing action keeps the rows while searching";
    list->setProperty("trailingLabel", QString());
    EXPECT_TRUE(item("searchingRow")->isVisible());
    EXPECT_FALSE(item("searchResultRows")->isVisible());
    list->setProperty("searching", false);
    list->setProperty("results", QVariantList());
    EXPECT_TRUE(item("noResults")->isVisible());
}

// Some values go past their natural end: the second highlight range ends at 90 in a name of 9
// characters, and 5 are done out of 4. The chips sit at y 20 and y 300 to give their cards
// different room above.
const char *const piecesQml = R"(
import QtQuick
import Quellory.Ui.Controls

Window {
    id: window
    required property QtObject appTheme
    property int taps: 0
    property var links: []
    width: 600
    height: 500

    MentionChip {
        objectName: "topChip"
        theme: window.appTheme
        x: 20; y: 20
        name: "Plan trip"
        kindLabel: "Task"
        tappable: true
        highlightRanges: [[1, 5], [7, 90]]
        onTapped: window.taps++
    }
    MentionChip {
        objectName: "lowChip"
        theme: window.appTheme
        x: 20; y: 300
        name: "Ana"
    }
    HeaderProgress {
        objectName: "progress"
        theme: window.appTheme
        x: 300; y: 20
        done: 5
        total: 4
    }
    MarkdownTextBox {
        objectName: "markdown"
        theme: window.appTheme
        x: 300; y: 60
        width: 280
        maxHeight: 200
        markdown: "## Changes\n\nA **faster** start. See [notes](https://example.com/notes) or [this](javascript:alert(1))."
        onLinkOpened: url => window.links = window.links.concat([url])
    }
}
)";

class DisplayPiecesQml : public ControlsQmlWindow {
protected:
    // The open preview card: each chip puts its own into the window's overlay.
    QQuickItem *openCard() const
    {
        // Cards of different chips share one object name, so a search by name alone could return
        // the closed one; visibility picks the open card. The result is null while none is open,
        // so callers first wait for `cardOpen`.
        for (QQuickItem *child : window->contentItem()->childItems()) {
            if (child->objectName() == QLatin1String("mentionCard") && child->isVisible())
                return child;
        }
        return nullptr;
    }
};

TEST_F(DisplayPiecesQml, TheChipOpensItsCardBelowNearTheTopAndAboveElsewhere)
{
    load(piecesQml);
    auto *top = item("topChip");
    const QPoint topCentre = centreOf(top);
    QTest::mouseMove(window.get(), topCentre);
    // The card does not have to open at once on hover, so the test waits for the property before
    // it looks for the card.
    ASSERT_TRUE(QTest::qWaitFor([&] { return top->property("cardOpen").toBool(); }, 2000));
    QQuickItem *topCard = openCard();
    ASSERT_TRUE(topCard);
    // The two y values can be compared directly, because chip and card are both children of the
    // window's content item and share its coordinates.
    EXPECT_GT(topCard->y(), top->y() + top->height()) << "near the top: below";
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, centreOf(topCard));
    EXPECT_FALSE(top->property("cardOpen").toBool()) << "a click on the card closes it";
    // The click landed on the card, not on the chip, yet the chip's `tapped` handler ran: the card
    // passes the tap on.
    EXPECT_EQ(value("taps").toInt(), 1);

    // Moves the pointer to an empty corner first, so that it leaves the first chip and its card
    // before it enters the second chip.
    QTest::mouseMove(window.get(), QPoint(590, 490));
    auto *low = item("lowChip");
    QTest::mouseMove(window.get(), centreOf(low));
    ASSERT_TRUE(QTest::qWaitFor([&] { return low->property("cardOpen").toBool(); }, 2000));
    QQuickItem *lowCard = openCard();
    ASSERT_TRUE(lowCard);
    EXPECT_LT(lowCard->y() + lowCard->height(), low->y()) << "elsewhere: above";
    EXPECT_EQ(low->property("label").toString(), "@Ana");
}

TEST_F(DisplayPiecesQml, ProgressAndMarkdown)
{
    load(piecesQml);
    auto *progress = item("progress");
    EXPECT_EQ(progress->property("text").toString(), "5 of 4");
    auto *fill = findItem(progress, QStringLiteral("headerProgressFill"));
    // The text keeps the real counts while the bar is limited: 5 of 4 would be 125 %, or 100 px on
    // a track of 80 px.
    EXPECT_EQ(fill->width(), 80) << "a full bar";
    // Loading fades the row out but keeps its place: nothing around it moves, nothing in it is hit.
    const QSizeF size = progress->size();
    progress->setProperty("loading", true);
    auto *content = findItem(progress, QStringLiteral("fadeContent"));
    // Read before the fade has ended: the row stops taking input as soon as loading starts, while
    // its content may still be partly visible.
    EXPECT_FALSE(progress->isEnabled());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !content->isVisible(); }, 1000));
    EXPECT_EQ(progress->size(), size);
    EXPECT_TRUE(progress->isVisible());

    auto *markdown = item("markdown");
    auto *body = findItem(markdown, QStringLiteral("markdownBody"));
    EXPECT_LT(markdown->height(), 200) << "a short text is only as tall as itself";
    EXPECT_EQ(markdown->height(), body->implicitHeight());
    // Emits the text's own link signal by name, as a click on a link would, without having to find
    // where the link is drawn. Of the two addresses only the https one may reach the window's
    // list.
    QMetaObject::invokeMethod(body, "linkActivated", Q_ARG(QString, QStringLiteral("https://example.com/notes")));
    QMetaObject::invokeMethod(body, "linkActivated", Q_ARG(QString, QStringLiteral("javascript:alert(1)")));
    EXPECT_EQ(value("links").toStringList(), QStringList{"https://example.com/notes"});
    saveScreenshot(QStringLiteral("display_pieces_light.png"));
}

const char *const headerProgressQml = R"(
import QtQuick
import Quellory.Ui.Controls

Window {
    id: window
    required property QtObject appTheme
    width: 300
    height: 200
    HeaderProgress {
        objectName: "progress"
        theme: window.appTheme
        x: 100; y: 90
    }
}
)";

// The header's progress plays the burst around its bar once, after the frame that shows the full
// bar, when the done count first comes up to the total from a shown, unfinished state.
TEST_F(DisplayPiecesQml, TheHeaderProgressBurstsWhenTheCountFirstReachesTheTotal)
{
    // Written in the tables as loading, done, total: {false, 2, 3} is a loaded header showing 2 of
    // 3.
    struct State {
        bool loading;
        int done;
        int total;
    };
    // Each case shows `from`, lets it settle and then sets `to`. Going from 1 to 4 of 3 passes the
    // total and bursts; going from 3 to 4 does not, as the header was already complete. With a
    // total of 0, a done count of 1 is past the total but still gives no burst.
    const struct {
        const char *what;
        State from;
        State to;
        bool reducedMotion;
        bool bursts;
    } cases[] = {
        {"the last one done", {false, 2, 3}, {false, 3, 3}, false, true},
        {"past the total from below", {false, 1, 3}, {false, 4, 3}, false, true},
        {"already complete", {false, 3, 3}, {false, 4, 3}, false, false},
        {"the counts arriving complete", {true, 0, 0}, {false, 3, 3}, false, false},
        {"one more, still short", {false, 1, 3}, {false, 2, 3}, false, false},
        {"a total of none", {false, 0, 0}, {false, 1, 0}, false, false},
        {"reduced motion", {false, 2, 3}, {false, 3, 3}, true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The theme outlives the window of each case, so both settings are written every time;
        // otherwise the reduced motion of one case would carry over to the next.
        theme.setAccessibilitySettings({c.reducedMotion, false});
        load(headerProgressQml);
        QQuickItem *progress = item(QStringLiteral("progress"));
        ASSERT_TRUE(progress);
        // The three writes run without a return to the event loop, so no frame shows the steps
        // between them. When the counts arrive complete, the header passes through "loaded, 0 of
        // 3" on its way to 3 of 3, and that unseen step must not count as an unfinished state.
        const auto set = [&](const State &state) {
            progress->setProperty("loading", state.loading);
            progress->setProperty("total", state.total);
            progress->setProperty("done", state.done);
        };
        QQuickItem *dots = findItem(progress, QStringLiteral("burstDots"));
        ASSERT_TRUE(dots);
        set(c.from);
        // Gives the starting state a frame in which to be shown, since a burst depends on what was
        // shown before. The wait after it keeps a burst from this phase out of the count below.
        QTest::qWait(30);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dots->isVisible(); }, 2000))
            << "a burst on the way there has ended";
        QObject *burst = progress->property("burst").value<QObject *>();
        ASSERT_TRUE(burst);
        // The serial goes up with each burst, so the checks compare it with this value and do not
        // rely on where it starts.
        const int before = burst->property("serial").toInt();
        set(c.to);
        EXPECT_EQ(burst->property("serial").toInt(), before) << "not before the frame that shows the bar";
        // A busy machine may take longer than a frame to show it; none comes where none is due.
        if (c.bursts)
            (void)QTest::qWaitFor(
                [&] { return burst->property("serial").toInt() != before && dots->isVisible(); }, 2000);
        else
            QTest::qWait(100);
        // The result of the wait above is dropped, so this line decides. It asks for exactly one
        // more burst, or for none after the 100 ms pause.
        EXPECT_EQ(burst->property("serial").toInt(), before + (c.bursts ? 1 : 0));
        EXPECT_EQ(dots->isVisible(), c.bursts) << "drawn around the bar while it plays";
        if (c.bursts) {
            // The 80 by 5 px track and the dots have different parents, so both are mapped to the
            // scene before their centres are compared. One pixel of tolerance allows for rounding.
            const QRectF bar = findItem(progress, QStringLiteral("headerProgressTrack"))
                                   ->mapRectToScene(QRectF(0, 0, 80, 5));
            const QPointF centre = dots->mapRectToScene(dots->boundingRect()).center();
            EXPECT_NEAR(centre.x(), bar.center().x(), 1);
            EXPECT_NEAR(centre.y(), bar.center().y(), 1);
        }
    }
}

} // namespace
} // namespace quellory::testing

namespace quellory::testing {
namespace {

// The list holds ten rows of 30 px and a sideways strip of 30 px, 330 px in an area of 100 px, so
// it can scroll by 230. The last box holds a text input above a rectangle that is 10 or 80 px
// high, which lets a test change its size through `grown`.
const char *const surroundsQml = R"(
import QtQuick
import Quellory.Ui.Controls

Window {
    id: window
    required property QtObject appTheme
    property var hoverChanges: []
    property bool grown: false
    width: 400
    height: 400

    Flickable {
        id: list
        objectName: "list"
        width: 200; height: 100
        contentHeight: column.height
        clip: true
        Column {
            id: column
            Repeater {
                model: 10
                Rectangle { width: 200; height: 30; color: index % 2 ? "white" : "lightgrey" }
            }
            Flickable {
                objectName: "sideways"
                width: 200; height: 30
                contentWidth: 600
                Rectangle { width: 600; height: 30; color: "teal" }
            }
        }
    }
    ScrollEdgeFades {
        objectName: "fades"
        anchors.fill: list
        theme: window.appTheme
        flickable: list
    }
    HoverSurface {
        objectName: "disabledSurface"
        theme: window.appTheme
        enabled: false
        x: 220; width: 100; height: 40
        onHoverChanged: hovered => window.hoverChanges = window.hoverChanges.concat([hovered])
    }
    NavigationCard {
        objectName: "card"
        theme: window.appTheme
        x: 220; y: 60
        cardWidth: 170
        title: "Notifications"
        subtitle: "Reminders"
    }
    ReducedMotionSize {
        objectName: "sized"
        theme: window.appTheme
        y: 200; width: 200
        Column {
            TextInput { objectName: "sizedInput"; width: 200; text: "kept" }
            Rectangle { width: 200; height: window.grown ? 80 : 10; color: "orange" }
        }
    }
}
)";

class SurroundsQml : public ControlsQmlWindow {
protected:
    // Returns as soon as both flags match, and false if they have not within a second. A state
    // that already matches passes at once, so this alone cannot show that nothing changes later.
    bool fadesAre(bool start, bool end)
    {
        auto *fades = item("fades");
        return QTest::qWaitFor([&] {
            return fades->property("startShown").toBool() == start && fades->property("endShown").toBool() == end;
        }, 1000);
    }
};

TEST_F(SurroundsQml, EdgeFadesFollowTheirOwnAxisOnly)
{
    load(surroundsQml);
    auto *list = item("list");
    EXPECT_TRUE(fadesAre(false, true)) << "more below at the start";
    list->setProperty("contentY", 60);
    EXPECT_TRUE(fadesAre(true, true));
    // 330 px of content in 100 px gives an end of 230, so the next line scrolls to 229.
    const double end = list->property("contentHeight").toDouble() - list->height();
    list->setProperty("contentY", end - 1); // 1 px left counts as the end
    EXPECT_TRUE(fadesAre(true, false));
    item("sideways")->setProperty("contentX", 200);
    // The expected state is the one already shown, so `fadesAre` would return immediately; the
    // pause gives a wrong change time to appear first.
    QTest::qWait(30);
    EXPECT_TRUE(fadesAre(true, false)) << "a nested list of the other axis changes nothing";
    // All 330 px now fit into 1000 px, so there is nothing to scroll to on either side and both
    // fades must go.
    list->setHeight(1000); // content shorter than the area
    list->setProperty("contentY", 0);
    EXPECT_TRUE(fadesAre(false, false));
}

TEST_F(SurroundsQml, ANavigationCardLiftsOnHoverAndSinksWhilePressed)
{
    load(surroundsQml);
    auto *card = item("card");
    // The lift moves this inner item and is read from its y, relative to the card, which itself
    // keeps its place under the pointer.
    auto *content = findItem(card, QStringLiteral("liftContent"));
    ASSERT_TRUE(content);
    EXPECT_EQ(content->y(), 0);
    QTest::mouseMove(window.get(), centreOf(card));
    EXPECT_TRUE(QTest::qWaitFor([&] { return content->y() == -1; }, 1000)) << "up a pixel on hover";
    EXPECT_TRUE(card->property("raised").toBool());
    // Pressed without a release, so that the sunken state lasts while it is checked.
    QTest::mousePress(window.get(), Qt::LeftButton, {}, centreOf(card));
    EXPECT_TRUE(QTest::qWaitFor([&] { return content->y() == 1; }, 1000)) << "down a pixel while pressed";
    EXPECT_FALSE(card->property("raised").toBool());
    QTest::mouseRelease(window.get(), Qt::LeftButton, {}, centreOf(card));
    theme.setAccessibilitySettings({.disableAnimations = true});
    EXPECT_TRUE(QTest::qWaitFor([&] { return content->y() == 0; }, 1000)) << "reduced motion: no lift";
    // The pointer is still over the card after the release, so the hover state remains; reduced
    // motion takes away the movement but not the raised look.
    EXPECT_TRUE(card->property("raised").toBool()) << "still raised for its frame";
}

TEST_F(SurroundsQml, DisabledHoverAndSizeChangesKeepTheContent)
{
    load(surroundsQml);
    auto *surface = item("disabledSurface");
    QTest::mouseMove(window.get(), centreOf(surface));
    // An absence cannot be waited for, so a fixed pause gives a hover change time to arrive before
    // the checks.
    QTest::qWait(30);
    EXPECT_FALSE(surface->property("shownHovered").toBool());
    EXPECT_TRUE(value("hoverChanges").toList().isEmpty()) << "a disabled surface passes no hover changes";

    auto *sized = item("sized");
    auto *input = item("sizedInput");
    // Marks the input's state: if the box built its content anew when the motion setting or the
    // size changed, the text would be "kept" again.
    input->setProperty("text", QStringLiteral("typed"));
    theme.setAccessibilitySettings({.disableAnimations = true});
    window->setProperty("grown", true);
    // The column lays out on a later frame; with reduced motion the box then jumps to the new size.
    QList<qreal> heights;
    // Records every height the box passes through, so that the number of entries tells a jump
    // (one) from an animation (several).
    const auto watch = QObject::connect(sized, &QQuickItem::heightChanged, sized,
                                        [&] { heights.append(sized->height()); });
    EXPECT_TRUE(QTest::qWaitFor([&] { return sized->height() == input->height() + 80; }, 1000));
    EXPECT_EQ(heights.size(), 1) << "reduced motion: the new size at once";
    theme.setAccessibilitySettings({});
    window->setProperty("grown", false);
    // Drops the entry from the first change, so that the count below covers the way back alone.
    heights.clear();
    EXPECT_TRUE(QTest::qWaitFor([&] { return sized->height() == input->height() + 10; }, 1000));
    EXPECT_GT(heights.size(), 1) << "otherwise the size animates";
    // The handler writes to the local `heights`, while the box belongs to the fixture's window and
    // can outlive this function; a height change after the return would write to a list that is
    // gone.
    QObject::disconnect(watch);
    EXPECT_EQ(input->property("text").toString(), "typed") << "the content keeps its state";
}

} // namespace
} // namespace quellory::testing
