// The passes that turn typed "[[Title]]" and "#name" into embeds, over a headless editor state:
// what counts as markup, where the caret ends, and what holds a conversion back.

#include "features/editor/document/mention_markup.h"
#include "features/editor/public/typing_passes.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>

#include <gtest/gtest.h>

namespace quellory::editor {
namespace {

// Exercises the two typing passes and their matching helpers on an EditorState, with no view
// attached. The matcher tests call a plain function on one block. Most pass tests attach the
// guard, install a pass, edit the text and then call settle(), because conversion is deferred and
// the text stays as typed until the scheduler runs. Results are read as plain text, where an embed
// is the single character held here, so offsets after a conversion shrink.
const QString kEmbed{QChar(kEmbedCharacter)};

// Blocks are moved into the root in order, so the block at position i is reached by the path {i}
// that the tests use throughout.
Document page(std::vector<std::unique_ptr<Node>> blocks)
{
    auto root = std::make_unique<Node>("page");
    for (auto &block : blocks)
        root->appendChild(std::move(block));
    return Document(std::move(root));
}

Document paragraphs(std::initializer_list<QString> texts)
{
    // Filled one by one because a braced list would copy its elements, and a unique_ptr cannot be
    // copied.
    std::vector<std::unique_ptr<Node>> blocks;
    for (const QString &text : texts)
        blocks.push_back(makeTextNode("paragraph", Delta().insert(text)));
    return page(std::move(blocks));
}

// Types `text` at the end of block `index`, as the user would (one undo step).
void typeAtEnd(EditorState &state, int index, const QString &text)
{
    // The block at `index` must exist. Its length is read before the insertion, which works at the
    // selection, so the caret has to be placed first.
    const Node *block = state.document().nodeAt({index});
    state.updateSelection(Selection::collapsed({index}, block->textLength()));
    state.insertTextAtSelection(text);
}

// Each pair is an id and a title. The list is moved into the returned lambda, so the lookup stays
// valid after this call and its arguments are gone.
NoteLookup notesTitled(std::vector<std::pair<QString, QString>> notes)
{
    return [notes = std::move(notes)](const QString &title) -> std::optional<NoteMatch> {
        for (const auto &[id, name] : notes) {
            // QString equality is exact and case-sensitive, which is what keeps "project plan"
            // from finding "Project plan". With duplicate titles the first pair would win.
            if (name == title)
                return NoteMatch{id, name};
        }
        return std::nullopt;
    };
}

// Both members belong to the fixture, so they outlive the states and passes that the tests create
// as locals. Tests that loop over cases share them and attach the guard again for each new state.
struct PassFixture : ::testing::Test {
    VirtualScheduler scheduler;
    EditorCompositionGuard guard;

    // Runs deferred work to its end. Several rounds are needed because a microtask, a timer or a
    // Qt event may queue work for one of the others. The virtual clock moves only 5 ms in total,
    // so a longer wait, such as the resolver's 100 ms, must be advanced separately.
    void settle()
    {
        for (int i = 0; i < 5; ++i) {
            scheduler.runMicrotasks();
            scheduler.advance(std::chrono::milliseconds(1));
            QCoreApplication::processEvents();
        }
    }
};

TEST(WikiLinkMatches, OnlyPlainOneLineTitlesOutsideCodeAreMatches)
{
    // Expected ranges are half-open and include the brackets: in "see [[Project plan]]" the match
    // starts at 4 and covers 2 + 12 + 2 = 16 characters, so it ends at 20. The title leaves the
    // brackets out.
    struct Case {
        const char *label;
        QString type;
        Delta text;
        std::vector<WikiLinkMatch> expected;
    };
    // These attributes split one run into several. The characters still read "[[Project]]", so it
    // is the formatting on part of them that must prevent the match.
    const Json link = parseJson(std::string_view(R"({"href": "https://x.example"})"));
    const Json code = parseJson(std::string_view(R"({"code": true})"));
    const Case cases[] = {
        {"a title", "paragraph", Delta().insert("see [[Project plan]]"), {{4, 20, "Project plan"}}},
        {"two titles", "paragraph", Delta().insert("[[A]] and [[B]]"), {{0, 5, "A"}, {10, 15, "B"}}},
        {"empty brackets", "paragraph", Delta().insert("[[]]"), {}},
        {"a bracket inside", "paragraph", Delta().insert("[[a]b]] [[a[b]]"), {}},
        {"across a line break", "paragraph", Delta().insert("[[one\ntwo]]"), {}},
        {"in a code block", "code", Delta().insert("[[Project plan]]"), {}},
        {"over a link", "paragraph", Delta().insert("[[Pro").insert("ject", link).insert("]]"), {}},
        {"over inline code", "paragraph", Delta().insert("[[Pro", code).insert("ject]]"), {}},
        {"over an embed",
         "paragraph",
         Delta()
             .insert("[[a")
             .insert(kEmbed, mentionTokenAttributes({"p1", "person", "Ann", 0, 1, TokenTrigger::at}))
             .insert("]]"),
         {}},
        {"a heading", "heading", Delta().insert("[[Plan]]"), {{0, 8, "Plan"}}},
    };
    for (const Case &c : cases) {
        const auto block = makeTextNode(c.type, c.text);
        EXPECT_EQ(findWikiLinkMatches(*block), c.expected) << c.label;
    }
}

TEST_F(PassFixture, AKnownNoteTitleBecomesOneMentionWithTheCaretAfterIt)
{
    EditorState state(paragraphs({"Read "}));
    guard.attach(&state);
    // The returned handle has to be kept for as long as the pass should work; resetting it drops
    // pending work. Being declared after the state, it is also destroyed before it.
    const auto pass = installWikiLinkPass(
        state,
        [] {
            return notesTitled({{"n1", "Project plan"}});
        },
        &guard, scheduler);
    typeAtEnd(state, 0, "[[Project plan]]");
    // The typing edit stays as typed; the conversion follows as its own step.
    EXPECT_EQ(state.document().nodeAt({0})->delta().plainText(), "Read [[Project plan]]");
    settle();
    const Node *block = state.document().nodeAt({0});
    ASSERT_EQ(block->delta().plainText(), "Read " + kEmbed);
    // "Read " fills offsets 0 to 4, so the embed sits at 5 and the caret right after it is at 6.
    const Json mention = block->delta().attributesAt(5).at("mention");
    EXPECT_EQ(mention,
              parseJson(std::string_view(
                  R"({"type": "note", "id": "n1", "name": "Project plan", "triggerType": "wikiLink"})")));
    EXPECT_EQ(state.selection(), Selection::collapsed({0}, 6));
    // Undo takes the conversion back first, leaving the typed text.
    state.undo();
    EXPECT_EQ(state.document().nodeAt({0})->delta().plainText(), "Read [[Project plan]]");
}

TEST_F(PassFixture, UnknownLowerCaseAndSwitchedOffTitlesStayText)
{
    struct Case {
        const char *label;
        QString typed;
        bool lookupOn;
    };
    const Case cases[] = {
        {"letter case differs", "[[project plan]]", true},
        {"no such note", "[[Other]]", true},
        {"mentions off for the editor", "[[Project plan]]", false},
    };
    for (const Case &c : cases) {
        EditorState state(paragraphs({""}));
        guard.attach(&state);
        const auto pass = installWikiLinkPass(
            state,
            [on = c.lookupOn]() {
                // A default-constructed lookup, rather than one that finds nothing, is how the
                // editor says that mentions are off.
                return on ? notesTitled({{"n1", "Project plan"}}) : NoteLookup();
            },
            &guard, scheduler);
        typeAtEnd(state, 0, c.typed);
        settle();
        EXPECT_EQ(state.document().nodeAt({0})->delta().plainText(), c.typed) << c.label;
    }
}

TEST_F(PassFixture, TwoLinksConvertInOneStepAndTheCaretInsideTheSecondMovesBack)
{
    EditorState state(paragraphs({""}));
    // convertWikiLinks takes block ids, not paths. It is called directly here, without an
    // installed pass, so there is nothing to settle.
    const std::vector<quint64> ids{state.document().nodeAt({0})->id()};
    Transaction typing = state.transaction();
    typing.insertText({0}, 0, "[[A]] x [[B]] y");
    state.apply(typing);
    // The text is 15 characters long, with links at 0 to 5 and 8 to 13. One end of the selection
    // lies inside the first link and the other at the end of the text. Each link shrinks from 5
    // characters to 1, so the far end moves from 15 to 15 - 4 - 4 = 7.
    state.updateSelection(Selection{{{0}, 2}, {{0}, 15}});
    ASSERT_TRUE(convertWikiLinks(state, ids, notesTitled({{"a", "A"}, {"b", "B"}})));
    EXPECT_EQ(state.document().nodeAt({0})->delta().plainText(), kEmbed + " x " + kEmbed + " y");
    // Inside the first link: right after its embed; after everything: moved back by both.
    EXPECT_EQ(state.selection(), (Selection{{{0}, 1}, {{0}, 7}}));
    // A single undo has to bring back both links, which shows that they were replaced in one step.
    state.undo();
    EXPECT_EQ(state.document().nodeAt({0})->delta().plainText(), "[[A]] x [[B]] y");
}

TEST_F(PassFixture, NothingConvertsWhileAnInputMethodIsComposing)
{
    EditorState state(paragraphs({""}));
    guard.attach(&state);
    const auto pass = installWikiLinkPass(
        state,
        [] {
            return notesTitled({{"n1", "Plan"}});
        },
        &guard, scheduler);
    // Composition starts before the typing, so the finished markup is already there while the pass
    // is held back.
    state.setComposing(true);
    typeAtEnd(state, 0, "[[Plan]]");
    settle();
    EXPECT_EQ(state.document().nodeAt({0})->delta().plainText(), "[[Plan]]");
    // Nothing more is typed after this, so ending the composition must be enough to release the
    // held conversion.
    state.setComposing(false);
    settle();
    EXPECT_EQ(state.document().nodeAt({0})->delta().plainText(), kEmbed);
}

TEST_F(PassFixture, APassCancelledBeforeItsTurnDropsItsWork)
{
    EditorState state(paragraphs({""}));
    guard.attach(&state);
    auto pass = installWikiLinkPass(
        state,
        [] {
            return notesTitled({{"n1", "Plan"}});
        },
        &guard, scheduler);
    typeAtEnd(state, 0, "[[Plan]]");
    // The reset falls between the typing and settle(), while the conversion is still waiting for
    // its turn. The same text would convert if the pass were kept.
    pass.reset();
    settle();
    EXPECT_EQ(state.document().nodeAt({0})->delta().plainText(), "[[Plan]]");
}

TEST(HashtagEndingAt, TheWholeTokenBeforeTheOffsetMustBeAHashtag)
{
    // `offset` is where the token must end, and the name comes without its hash. In "Call
    // #Garden-2" the hash is at 5 and the token has 9 characters, so it ends at 14.
    struct Case {
        const char *label;
        QString type;
        QString text;
        qsizetype offset;
        std::optional<std::pair<qsizetype, QString>> expected; // start, name
    };
    // The rejected cases mark the limits: a name of digits alone is refused even with a slash, a
    // slash must be followed by another segment, and the hash may not touch a word, another hash
    // or an embed character. Offsets 0 and 6 around "#work" lie before the token and beyond the
    // text.
    const Case cases[] = {
        {"the whole text", "paragraph", "#work", 5, std::pair{qsizetype(0), QString("work")}},
        {"after a blank", "paragraph", "Call #Garden-2", 14, std::pair{qsizetype(5), QString("Garden-2")}},
        {"letters of any script", "paragraph", "x #café_ü", 9, std::pair{qsizetype(2), QString("café_ü")}},
        {"segments joined by a slash", "paragraph", "#home/garden", 12,
         std::pair{qsizetype(0), QString("home/garden")}},
        {"digits only", "paragraph", "#123", 4, std::nullopt},
        {"digits with a slash", "paragraph", "#12/34", 6, std::nullopt},
        {"a trailing slash", "paragraph", "#home/", 6, std::nullopt},
        {"glued to a word", "paragraph", "page#2", 6, std::nullopt},
        {"a bare hash", "paragraph", "a #", 3, std::nullopt},
        {"a double hash", "paragraph", "##home", 6, std::nullopt},
        {"next to a chip", "paragraph", kEmbed + "#x", 3, std::nullopt},
        {"in a code block", "code", "#work", 5, std::nullopt},
        {"at the start", "paragraph", "#work", 0, std::nullopt},
        {"past the end", "paragraph", "#work", 6, std::nullopt},
    };
    for (const Case &c : cases) {
        const auto block = makeTextNode(c.type, Delta().insert(c.text));
        const std::optional<HashtagMatch> match = hashtagEndingAt(*block, c.offset);
        // Must be an ASSERT: the checks below dereference both optionals, which is valid only when
        // the two agree on having a value.
        ASSERT_EQ(match.has_value(), c.expected.has_value()) << c.label;
        if (match) {
            EXPECT_EQ(match->start, c.expected->first) << c.label;
            EXPECT_EQ(match->end, c.offset) << c.label;
            EXPECT_EQ(match->name, c.expected->second) << c.label;
        }
    }
}

// Stands in for the tag lookup and records the names it is asked for, in order. The callback keeps
// a pointer to this object, so it has to outlive the pass that uses it; the tests declare it
// first.
struct Resolver {
    std::vector<QString> asked;
    bool answers = true;
    // Answers after 100 ms of this scheduler's time, when given.
    Scheduler *slow = nullptr;

    ResolveHashtag callback()
    {
        // The lambda itself is not a coroutine. It passes `this` and the name as parameters, which
        // are kept in the coroutine frame, whereas the captures of a coroutine lambda would be
        // lost if the lambda were destroyed during the wait.
        return [this](QString name) -> QCoro::Task<std::optional<ResolvedTag>> {
            return answer(this, std::move(name));
        };
    }
    static QCoro::Task<std::optional<ResolvedTag>> answer(Resolver *self, QString name)
    {
        // Recorded before any wait or refusal, so `asked` shows that the question was put even
        // when no tag comes back.
        self->asked.push_back(name);
        if (self->slow)
            co_await self->slow->sleep(std::chrono::milliseconds(100));
        if (!self->answers)
            co_return std::nullopt;
        co_return ResolvedTag{"t-" + name, name, QStringLiteral("#ff0000")};
    }
};

TEST_F(PassFixture, TypedHashtagsBecomeTagsOnlyWhenABlankOrEnterEndsThem)
{
    struct Case {
        const char *label;
        QString before; // the block's text, with "|" for the caret
        QString typed;
        QString expected;
        std::vector<QString> asked;
    };
    // In "#work|more" the blank leaves "#work more", and #work stays text although a blank now
    // follows it. In the last case the typed " #b " ends the #a already there and also brings a
    // complete hashtag of its own, so one insertion yields two tags.
    const Case cases[] = {
        {"a blank after the name", "Plan #work|", " ", "Plan " + kEmbed + " ", {"work"}},
        {"a blank inside a word", "#work|more", " ", "#work more", {}},
        {"digits only", "#123|", " ", "#123 ", {}},
        {"a letter, no blank", "#wor|", "k", "#work", {}},
        {"two at once", "#a|", " #b ", kEmbed + " " + kEmbed + " ", {"a", "b"}},
    };
    for (const Case &c : cases) {
        // remove() changes the string in place, hence the copy: `before` is still needed to find
        // the caret. The marker's index is the caret's offset in the stripped text, 10 for "Plan
        // #work|".
        EditorState state(paragraphs({QString(c.before).remove('|')}));
        guard.attach(&state);
        Resolver resolver;
        const auto pass = installHashtagPass(
            state, [&resolver] { return resolver.callback(); }, &guard, scheduler);
        state.updateSelection(Selection::collapsed({0}, c.before.indexOf('|')));
        state.insertTextAtSelection(c.typed);
        settle();
        EXPECT_EQ(state.document().nodeAt({0})->delta().plainText(), c.expected) << c.label;
        // An empty list proves that rejected text never reaches the resolver, which the unchanged
        // text alone would not show.
        EXPECT_EQ(resolver.asked, c.asked) << c.label;
    }
}

TEST_F(PassFixture, ATagKeepsTheCaretAfterTheBlankAndCarriesTheResolvedTag)
{
    EditorState state(paragraphs({"#work"}));
    guard.attach(&state);
    Resolver resolver;
    const auto pass = installHashtagPass(
        state, [&resolver] { return resolver.callback(); }, &guard, scheduler);
    typeAtEnd(state, 0, " ");
    settle();
    const Node *block = state.document().nodeAt({0});
    EXPECT_EQ(
        block->delta().attributesAt(0),
        parseJson(std::string_view(R"({"tag": {"id": "t-work", "name": "work", "color": "#ff0000"}})")));
    // The text "#work " puts the caret at 6. Five characters become one embed, so it moves back by
    // 4 to 2, still after the blank.
    EXPECT_EQ(state.selection(), Selection::collapsed({0}, 2));
}

TEST_F(PassFixture, EnterAtTheEndOfAHashtagConvertsItInTheBlockAbove)
{
    EditorState state(paragraphs({"Notes #work"}));
    guard.attach(&state);
    Resolver resolver;
    const auto pass = installHashtagPass(
        state, [&resolver] { return resolver.callback(); }, &guard, scheduler);
    // Enter is played as a new empty paragraph with the caret in it. No blank is inserted and
    // block 0 is not edited, so the pass has to look at the block above the new one.
    Transaction split = state.transaction();
    split.insertNode({1}, *makeTextNode("paragraph"));
    split.selectionAfter = Selection::collapsed({1}, 0);
    state.apply(split);
    settle();
    EXPECT_EQ(state.document().nodeAt({0})->delta().plainText(), "Notes " + kEmbed);
}

TEST_F(PassFixture, NoTagWithoutAResolverAnswerWhileComposingOrAfterTheTextChanged)
{
    struct Case {
        const char *label;
        bool answers;
        bool composing;
        bool editedMeanwhile;
        QString expected;
    };
    const Case cases[] = {
        {"the resolver gives nothing", false, false, false, "#work "},
        {"an input method is composing", true, true, false, "#work "},
        {"the name was edited before the answer", true, false, true, "#worx "},
    };
    for (const Case &c : cases) {
        EditorState state(paragraphs({"#work"}));
        guard.attach(&state);
        Resolver resolver;
        resolver.answers = c.answers;
        resolver.slow = &scheduler;
        const auto pass = installHashtagPass(
            state, [&resolver] { return resolver.callback(); }, &guard, scheduler);
        state.setComposing(c.composing);
        typeAtEnd(state, 0, " ");
        // Lets the pass put its question without moving the clock, so the 100 ms answer is still
        // pending when the edit below is made.
        scheduler.runMicrotasks();
        if (c.editedMeanwhile) {
            Transaction edit = state.transaction();
            // Offset 4 is the "k", so "#work " becomes "#worx ". The length stays the same, which
            // means only a comparison of the text itself can reveal that the answer is out of
            // date.
            edit.replaceText({0}, 4, 1, "x");
            edit.options.recordUndo = false;
            state.apply(edit);
        }
        // Takes the clock past the resolver's 100 ms, which settle() alone would not reach.
        scheduler.advance(std::chrono::milliseconds(200));
        settle();
        EXPECT_EQ(state.document().nodeAt({0})->delta().plainText(), c.expected) << c.label;
        state.setComposing(false);
    }
}

} // namespace
} // namespace quellory::editor
