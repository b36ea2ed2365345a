// The "@" and "[[" menu over a headless editor: where a trigger starts, which row stays highlighted
// when the service answers, and how the keys, the "Create note" row and late answers behave.

#include "features/editor/document/mention_markup.h"
#include "features/editor/public/mention_menu.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>

#include <gtest/gtest.h>

namespace quellory {
namespace {

using namespace editor;

// fromUtf8 copies, so the pointers need to be valid only during the call.
SearchResult item(const char *id, const char *kind, const char *name)
{
    SearchResult result;
    result.id = QString::fromUtf8(id);
    result.entityType = QString::fromUtf8(kind);
    result.name = QString::fromUtf8(name);
    return result;
}

TEST(MentionTriggerStart, AtStartsAWordAndEndsAtASpaceOrLineBreak)
{
    struct Case {
        const char *label;
        QString text;
        std::optional<qsizetype> expected;
    };
    // The result is the index of the "@": 5 in "Plan @An", 4 after "one" and a line break. A space
    // or line break may stand before it, a letter or tab may not. 0 is a real start, so only
    // nullopt means no trigger.
    const Case cases[] = {
        {"alone at the start", "@", 0},          {"after a space", "Plan @An", 5},
        {"after a line break", "one\n@An", 4},   {"inside a word (an address)", "ann@ex", std::nullopt},
        {"after a tab", "x\t@An", std::nullopt}, {"a space after the query", "@An ", std::nullopt},
        {"no at", "Plan", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(findAtTriggerStart(c.text, c.text.size()), c.expected) << c.label;
}

TEST(MentionTriggerStart, WikiLinksTakePlainOneLineQueriesOfAtMost120Characters)
{
    struct Case {
        const char *label;
        QString type;
        Delta text;
        std::optional<qsizetype> expected;
    };
    const Json link = parseJson(std::string_view(R"({"href": "https://x.example"})"));
    // The start is the first of the two brackets, and the limit counts the query without them, so
    // 122 characters in all still open the menu. In the last case only "an" carries the link,
    // which is enough to refuse the whole query.
    const Case cases[] = {
        {"just typed", "paragraph", Delta().insert("see [["), 4},
        {"two words", "paragraph", Delta().insert("[[Project plan"), 0},
        {"120 characters", "paragraph", Delta().insert("[[" + QString(120, u'a')), 0},
        {"121 characters", "paragraph", Delta().insert("[[" + QString(121, u'a')), std::nullopt},
        {"a closing bracket", "paragraph", Delta().insert("[[a]b"), std::nullopt},
        {"a single bracket", "paragraph", Delta().insert("[a"), std::nullopt},
        {"a line break", "paragraph", Delta().insert("[[a\nb"), std::nullopt},
        {"in code", "code", Delta().insert("[[Plan"), std::nullopt},
        {"over a link", "paragraph", Delta().insert("[[Pl").insert("an", link), std::nullopt},
    };
    for (const Case &c : cases) {
        const auto block = makeTextNode(c.type, c.text);
        EXPECT_EQ(findWikiLinkTriggerStart(*block, block->textLength()), c.expected) << c.label;
    }
}

TEST(MentionTriggerStart, TheHighlightFollowsItsItemIntoTheNewResults)
{
    const std::vector<SearchResult> old{item("p1", "person", "Ann"), item("n1", "note", "Anchor")};
    struct Case {
        const char *label;
        int index;
        std::vector<SearchResult> fresh;
        int expected;
    };
    // Rows are matched by kind and id, so person p1 is not found in note p1 and the highlight goes
    // to row 0, not 1. A vanished item and an old index past the end also give row 0.
    const Case cases[] = {
        {"moved down", 1, {item("p9", "person", "Anders"), item("n1", "note", "Anchor")}, 1},
        {"gone", 1, {item("p1", "person", "Ann")}, 0},
        {"same id, other kind", 0, {item("n9", "note", "x"), item("p1", "note", "Ann")}, 0},
        {"old index outside", 5, {item("p1", "person", "Ann")}, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(keepHighlightedResult(old, c.index, c.fresh), c.expected) << c.label;
}

// Member order matters: menu is built last, from view, scheduler and lambdas that capture this,
// and is destroyed first, while they still exist. The paragraph "Plan " has five characters, so a
// trigger typed after it starts at offset 5 and a finished mention ends at 6.
struct MenuFixture : ::testing::Test {
    // Its time is moved by settle(), so a test decides when a delay has run out.
    VirtualScheduler scheduler;
    EditorState state{Document([] {
        auto root = std::make_unique<Node>("page");
        root->appendChild(makeTextNode("paragraph", Delta().insert("Plan ")));
        return root;
    }())};
    BlockEditorView view{state};
    std::vector<SearchResult> answer;
    std::vector<SearchResult> candidates{item("p1", "person", "Anna"), item("n1", "note", "Project plan")};
    QStringList excluded;
    int searches = 0;
    std::vector<QString> created;
    EditorMentionMenu menu{view, scheduler, sources()};

    MentionMenuSources sources()
    {
        // The lambdas read the members when called, so a test can change candidates, excluded or
        // answer after the menu was built.
        MentionMenuSources sources;
        sources.candidates = [this] { return candidates; };
        sources.excludedKinds = [this] { return excluded; };
        // Not a coroutine itself: it counts the call and hands a copy of answer to the static
        // answerNow, whose frame needs neither the lambda nor the fixture. A test has to set
        // answer before the search starts.
        sources.search = [this](QString, CancelToken, QStringList) -> QCoro::Task<std::vector<SearchResult>> {
            ++searches;
            return answerNow(answer);
        };
        sources.createNote =
            [this](QString title) -> QCoro::Task<std::optional<std::pair<QString, QString>>> {
            created.push_back(title);
            return madeNote(title);
        };
        return sources;
    }
    static QCoro::Task<std::vector<SearchResult>> answerNow(std::vector<SearchResult> results)
    {
        co_return results;
    }
    static QCoro::Task<std::optional<std::pair<QString, QString>>> madeNote(QString title)
    {
        co_return std::pair(QStringLiteral("n-new"), title);
    }

    // Puts the caret at the end of the paragraph only when there is no selection yet; later calls
    // insert where the caret is. The text goes in as one insertion, not key by key.
    void type(const QString &text)
    {
        if (!state.selection())
            state.updateSelection(
                editor::Selection::collapsed({0}, state.document().nodeAt({0})->textLength()));
        state.insertTextAtSelection(text);
    }
    // Asks the menu's command alone: true means the menu took the key, false that it is left to
    // the editor. Nothing else acts on it, so an Enter that is passed on adds no line break here.
    bool press(int key)
    {
        EditorKeyEvent event;
        event.key = key;
        return menu.command().handle(view, event);
    }
    void settle(int ms = 200)
    {
        // The default of 200 ms makes 20 rounds. Going in small steps lets work started by one
        // round be finished in the next, which a single jump could leave undone.
        for (int i = 0; i < ms; i += 10) {
            scheduler.runMicrotasks();
            scheduler.advance(std::chrono::milliseconds(10));
            QCoreApplication::processEvents();
        }
    }
    QString text() const { return state.document().nodeAt({0})->delta().plainText(); }
};

TEST_F(MenuFixture, AtAloneShowsNothingUntilAQueryFollowsThenEnterInsertsOneEmbed)
{
    type("@");
    EXPECT_TRUE(menu.isOpen());
    settle();
    EXPECT_EQ(searches, 0) << "the empty query of a closed menu is not searched again";
    EXPECT_TRUE(menu.results().empty());

    answer = {item("p1", "person", "Anna"), item("o1", "organization", "Anchor Ltd")};
    // "an" is found without case in "Anna" and in "plan", so both local candidates match.
    type("An");
    ASSERT_EQ(menu.results().size(), 2u) << "the local matches show at once: Anna, Project plan";
    settle();
    EXPECT_EQ(searches, 1);
    ASSERT_EQ(menu.results().size(), 3u) << "the service's two, then the local note it lacks";
    EXPECT_FALSE(press(Qt::Key_Left));
    // With three rows the highlight goes from 0 to 1 to 2 and stays there; the third press is
    // still taken by the menu.
    EXPECT_TRUE(press(Qt::Key_Down));
    EXPECT_TRUE(press(Qt::Key_Down));
    EXPECT_TRUE(press(Qt::Key_Down));
    EXPECT_EQ(menu.highlighted(), 2) << "no wrap past the last row";
    EXPECT_TRUE(press(Qt::Key_Up));
    EXPECT_TRUE(press(Qt::Key_Up));
    EXPECT_TRUE(press(Qt::Key_Up));
    EXPECT_EQ(menu.highlighted(), 0) << "no wrap past the first row";
    EXPECT_TRUE(press(Qt::Key_Return));
    EXPECT_FALSE(menu.isOpen());
    EXPECT_EQ(text(), QStringLiteral("Plan ") + QChar(kEmbedCharacter));
    // The five characters of "Plan " and the one embed that replaced "@An".
    EXPECT_EQ(state.selection()->end.offset, 6);
    EXPECT_EQ(state.document().nodeAt({0})->delta().ops().back().attributes,
              mentionTokenAttributes({"p1", "person", "Anna", 0, 0, TokenTrigger::at}));
}

// The service's answer comes first and the local matches it lacks follow it, each item once;
// kinds left out (habits while habit tracking is off) show from neither.
TEST_F(MenuFixture, TheServicesAnswerIsShownWithTheLocalMatchesItLacks)
{
    const auto ids = [this] {
        std::vector<QString> shown;
        for (const SearchResult &result : menu.results())
            shown.push_back(result.entityType + QLatin1Char('/') + result.id);
        return shown;
    };
    // "an" begins Anna and Anki and stands inside Plan, so these three match locally, in this
    // order.
    candidates = {item("p1", "person", "Anna"), item("h1", "habit", "Anki reviews"), item("t1", "task", "Plan a trip")};
    struct Case {
        const char *label;
        QStringList excluded;
        std::vector<SearchResult> answer;
        std::vector<QString> expected;
    };
    // In the second case h2 is dropped from the service's answer and h1 from the local matches.
    const Case cases[] = {
        {"merged, the shared item at the service's place",
         {},
         {item("o1", "organization", "Anchor Ltd"), item("p1", "person", "Anna")},
         {"organization/o1", "person/p1", "habit/h1", "task/t1"}},
        {"habits off",
         {"habit"},
         {item("h2", "habit", "Antique piano"), item("p1", "person", "Anna")},
         {"person/p1", "task/t1"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        excluded = c.excluded;
        answer = c.answer;
        // type() leaves an existing caret where it is, so it is put back behind "Plan " for each
        // case.
        state.updateSelection(editor::Selection::collapsed({0}, 5));
        type("@an");
        settle();
        EXPECT_EQ(ids(), c.expected);
        menu.close();
        // Removes what the case typed: "Plan @an" has 8 characters, so 3 go from offset 5. The
        // menu is closed first, so the next case starts without old results.
        state.apply(state.transaction().deleteText({0}, 5, text().size() - 5));
    }

    std::vector<SearchResult> eight;
    // The temporary byte array lives until the end of the statement, and item() copies from it
    // before that.
    for (int i = 0; i < 8; ++i)
        eight.push_back(item(QByteArray::number(i).constData(), "note", "Another"));
    answer = eight;
    // The last case left "habit" in here.
    excluded.clear();
    state.updateSelection(editor::Selection::collapsed({0}, 5));
    type("@an");
    settle();
    EXPECT_EQ(menu.results().size(), 8u) << "eight from the service leave no room for local ones";
    EXPECT_EQ(menu.results().back().entityType, QStringLiteral("note"));
}

TEST_F(MenuFixture, EscapeAndASpaceCloseTheMenuAndLeaveTheText)
{
    type("@An");
    EXPECT_TRUE(press(Qt::Key_Escape));
    EXPECT_FALSE(menu.isOpen());
    EXPECT_EQ(text(), QStringLiteral("Plan @An"));
    // "@Ann" is still a valid trigger, so typing on after Escape opens the menu again.
    type("n");
    EXPECT_TRUE(menu.isOpen());
    type(" ");
    EXPECT_FALSE(menu.isOpen());
    EXPECT_FALSE(press(Qt::Key_Return)) << "a closed menu passes the keys on";
}

TEST_F(MenuFixture, ATwoWordLinkPassesEnterOnUntilTheArrowsWereUsed)
{
    answer = {item("n1", "note", "Project plan")};
    type("[[Project p");
    settle();
    // No arrow was used yet, so Enter is not taken as a choice although a note matches. It still
    // closes the menu, and typing on reopens it.
    EXPECT_FALSE(press(Qt::Key_Return));
    EXPECT_FALSE(menu.isOpen());

    type("lan");
    settle();
    ASSERT_TRUE(menu.isOpen());
    // The service's n1 and the local n1 are one row, so Down has nowhere to go. Pressing it is
    // still what turns the next Enter into a choice.
    EXPECT_TRUE(press(Qt::Key_Down));
    EXPECT_TRUE(press(Qt::Key_Return));
    EXPECT_EQ(text(), QStringLiteral("Plan ") + QChar(kEmbedCharacter));
    EXPECT_EQ(state.document().nodeAt({0})->delta().ops().back().attributes,
              mentionTokenAttributes({"n1", "note", "Project plan", 0, 0, TokenTrigger::wikiLink}));
}

TEST_F(MenuFixture, CreateNoteIsOfferedForANewTitleOnceTheSearchAnswered)
{
    struct Case {
        const char *label;
        const char *typed;
        std::vector<SearchResult> answer;
        std::optional<QString> expected;
    };
    // Titles are compared without case, so "project PLAN" counts as existing. Only a "[[" query
    // with some text in it can offer a new note.
    const Case cases[] = {
        {"a new title", "[[Trip", {}, QStringLiteral("Trip")},
        {"an existing title in other case",
         "[[project PLAN",
         {item("n1", "note", "Project plan")},
         std::nullopt},
        {"blank", "[[  ", {}, std::nullopt},
        {"a mention", "@Trip", {}, std::nullopt},
    };
    for (const Case &c : cases) {
        state.updateSelection(editor::Selection::collapsed({0}, 5));
        answer = c.answer;
        type(c.typed);
        // A menu that is not loading right after the typing skips this check; the one after
        // settle() covers it too.
        if (menu.loading())
            EXPECT_EQ(menu.createNoteTitle(), std::nullopt) << c.label << ": not while loading";
        settle();
        EXPECT_EQ(menu.createNoteTitle(), c.expected) << c.label;
        menu.close();
        state.apply(state.transaction().deleteText({0}, 5, text().size() - 5));
    }

    // No candidate contains "trip" and the service now answers with nothing, so the row for a new
    // note is the only one and Enter needs no arrow first.
    answer.clear();
    state.updateSelection(editor::Selection::collapsed({0}, 5));
    type("[[Trip");
    EXPECT_TRUE(menu.loading());
    EXPECT_EQ(menu.createNoteTitle(), std::nullopt) << "not while loading";
    settle();
    EXPECT_TRUE(press(Qt::Key_Return)) << "the only row: Create note";
    // createNote is a coroutine and the embed needs its answer, so the menu gets time to finish
    // before the text is checked.
    settle();
    // A single entry, so one Enter made one note, titled with the query without its brackets.
    EXPECT_EQ(created, std::vector<QString>{QStringLiteral("Trip")});
    EXPECT_EQ(text(), QStringLiteral("Plan ") + QChar(kEmbedCharacter));
    EXPECT_EQ(state.selection()->end.offset, 6);
}

} // namespace
} // namespace quellory
