#include "features/editor/public/plain_text.h"

#include "core/model/tasks_notes.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

Json json(const std::string &text)
{
    return parseJson(std::string_view(text));
}

std::string page(const std::string &blocks)
{
    return R"({"document":{"type":"page","children":[)" + blocks + "]}}";
}

std::string paragraph(const std::string &text)
{
    return R"({"type":"paragraph","data":{"delta":[{"insert":")" + text + R"("}]}})";
}

const std::string kEmpty = R"({"type":"paragraph","data":{"delta":[]}})";

std::string mention(const std::string &fields)
{
    return R"({"type":"paragraph","data":{"delta":[{"insert":"x "},{"insert":"￼","attributes":{"mention":{)" + fields
        + R"(}}}]}})";
}

TEST(PlainText, RendersEveryBlockKind)
{
    struct Case {
        const char *name;
        std::string blocks;
        QString expected;
    };
    const Case cases[] = {
        {"one empty paragraph", kEmpty, ""},
        {"two empty paragraphs", kEmpty + "," + kEmpty, "\n"},
        {"a divider between paragraphs", paragraph("a") + R"(,{"type":"divider"},)" + paragraph("b"), "a\n---\nb"},
        {"a task block shows its stored title",
         R"({"type":"task","data":{"task_id":"t1","title":"Call Ann"}},)" + paragraph("b"), "Call Ann\nb"},
        {"a code block with a label", R"({"type":"code","data":{"delta":[{"insert":"x = 1"}],"label":"setup.py"}})",
         "setup.py\nx = 1"},
        {"an item card without a label", R"({"type":"item_card","data":{"delta":[{"insert":"text"}]}})", "Label: text"},
        {"an at mention", mention(R"("name":"Ann","triggerType":"at")"), "x @Ann"},
        {"a mention without a trigger", mention(R"("name":"Ann")"), "x @Ann"},
        {"a hash mention", mention(R"("name":"Ann","triggerType":"hash")"), "x #Ann"},
        {"a wiki link", mention(R"("name":"Plan","triggerType":"wikiLink")"), "x Plan"},
        {"a tag and a priority",
         R"({"type":"paragraph","data":{"delta":[{"insert":"￼","attributes":{"tag":{"name":"work"}}},{"insert":"￼","attributes":{"priority":{"priority":"high"}}}]}})",
         "#work!high"},
        {"two identical mentions in one insert",
         R"({"type":"paragraph","data":{"delta":[{"insert":"￼￼","attributes":{"mention":{"name":"Ann"}}}]}})", "@Ann@Ann"},
        {"a mention stored as its visible text",
         R"({"type":"paragraph","data":{"delta":[{"insert":"@Ann","attributes":{"mention":{"name":"Ann"}}}]}})", "@Ann"},
        {"the last block a list item with a child",
         paragraph("a") + R"(,{"type":"bulleted_list","children":[)" + paragraph("child")
             + R"(],"data":{"delta":[{"insert":"parent"}]}})",
         "a\nparent\nchild"},
        {"a table writes its cells' lines",
         R"({"type":"table","children":[{"type":"table/cell","children":[)" + paragraph("c1")
             + R"(]},{"type":"table/cell","children":[)" + paragraph("c2") + R"(]}],"data":{"colsLen":2,"rowsLen":1}})",
         "c1\nc2"},
        {"children and operations that are not objects are skipped",
         R"({"type":"paragraph","data":{"delta":[3,{"insert":7},{"insert":"ok"}]}},5)", "ok\n"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(plainTextOfDocumentJson(json(page(c.blocks))), c.expected) << c.name;

    EXPECT_EQ(plainTextOfDocumentJson(json(R"({"document":{"type":"page"}})")), "");
    EXPECT_EQ(plainTextOfDocumentJson(json(R"({"other":1})")), "");
}

TEST(PlainText, WrongKindsFail)
{
    const std::string bad[] = {
        R"({"document":[]})",
        R"({"document":{"children":{}}})",
        page(R"({"type":3})"),
        page(R"({"type":"paragraph","data":[]})"),
        page(R"({"type":"paragraph","data":{"delta":{}}})"),
        page(R"({"type":"paragraph","data":{"delta":[{"insert":"a","attributes":[]}]}})"),
        page(mention(R"("name":3)")),
        page(mention(R"("name":"Ann","triggerType":false)")),
        page(R"({"type":"paragraph","data":{"delta":[{"insert":"￼","attributes":{"mention":"Ann"}}]}})"),
    };
    for (const auto &text : bad)
        EXPECT_THROW(plainTextOfDocumentJson(json(text)), DocumentShapeError) << text;
}

TEST(PlainText, NoteBodyLeavesOutARepeatedTitle)
{
    const Json twoLines = json(page(paragraph(" Shopping ") + "," + paragraph("milk")));
    const NoteBody body = noteBodyFromEditorDocument(twoLines, "Shopping");
    EXPECT_EQ(body.content, "milk");
    EXPECT_EQ(body.contentDelta.toStdString(), page(paragraph("milk")));

    // A single line is never taken out; neither is a first line that is not the title.
    const Json oneLine = json(page(paragraph("Shopping")));
    EXPECT_EQ(noteBodyFromEditorDocument(oneLine, "Shopping").content, "Shopping");
    EXPECT_EQ(noteBodyFromEditorDocument(twoLines, "Other").content, "Shopping \nmilk");
    // The page's own data stays.
    const Json withData = json(R"({"document":{"type":"page","children":[)" + paragraph("T") + "," + paragraph("b")
                               + R"(],"data":{"width":"wide"}}})");
    EXPECT_EQ(dumpJsonUtf8(withoutTitleBlock(withData, "T")),
              R"({"document":{"type":"page","children":[)" + paragraph("b") + R"(],"data":{"width":"wide"}}})");
    EXPECT_EQ(dumpJsonUtf8(withoutTitleBlock(json(R"({"document":{"children":[1,2]}})"), "T")),
              R"({"document":{"children":[1,2]}})");
}

TEST(PlainText, UpdateNoteBody)
{
    UpdateNoteRequest titleOnly;
    titleOnly.title = "T";
    EXPECT_EQ(dumpJsonUtf8(updateNoteRequestJson(titleOnly)), R"({"title":"T"})");

    UpdateNoteRequest full;
    full.expectedVersion = 4;
    full.isMeetingNote = true;
    full.projectId = "p1";
    full.areaId = "a1";
    full.contentDelta = "{}";
    full.title = "T";
    full.isPinned = true;
    full.sortOrder = 3;
    full.isDailyNote = false;
    EXPECT_EQ(dumpJsonUtf8(updateNoteRequestJson(full)),
              R"({"title":"T","content_delta":"{}","area_id":"a1","project_id":"p1","is_meeting_note":true,"expected_version":4})");

    // Moving a note out of its area must say so: the service keeps an area it is not told to drop.
    UpdateNoteRequest toProject;
    toProject.projectId = "p2";
    toProject.clearAreaId = true;
    EXPECT_EQ(dumpJsonUtf8(updateNoteRequestJson(toProject)), R"({"area_id":null,"project_id":"p2"})");
}

TEST(PlainText, Previews)
{
    const auto preview = [](std::optional<QString> delta, std::optional<QString> content) {
        Note note;
        note.contentDelta = std::move(delta);
        note.content = std::move(content);
        return notePreviewText(note);
    };
    const QString body = QString::fromStdString(page(paragraph("Stored") + "," + paragraph("text")));
    EXPECT_EQ(preview(body, QStringLiteral("ignored")), "Stored\ntext");
    // A stored body that renders empty, is not JSON or has an odd shape falls back to the content.
    const QString markdown = QStringLiteral("## Heading\n- **bold** item");
    EXPECT_EQ(preview(QString::fromStdString(page(kEmpty)), markdown), "Heading\nbold item");
    EXPECT_EQ(preview(QStringLiteral("not json"), markdown), "Heading\nbold item");
    EXPECT_EQ(preview(QString::fromStdString(page(R"({"type":3})")), markdown), "Heading\nbold item");
    EXPECT_EQ(preview(std::nullopt, std::nullopt), "");

    // A body read before is not read again, yet each text previews as itself: a copy shares the
    // first one's reading, and a body changed after it was previewed shows the change.
    Note shown;
    shown.contentDelta = body;
    EXPECT_EQ(notePreviewText(shown), "Stored\ntext");
    Note copy = shown;
    EXPECT_EQ(notePreviewText(copy), "Stored\ntext");
    shown.contentDelta = QString(body).replace(QStringLiteral("Stored"), QStringLiteral("Kept"));
    EXPECT_EQ(notePreviewText(shown), "Kept\ntext");
    EXPECT_EQ(notePreviewText(copy), "Stored\ntext");
    // A text the memo alone still held went, and one made at its address previews as itself.
    for (const char *first : {"First", "Wirst", "Third"}) {
        Note single;
        single.contentDelta = QString::fromStdString(page(paragraph(first)));
        EXPECT_EQ(notePreviewText(single), first);
    }

    struct Clean {
        const char *content;
        const char *expected;
    };
    const Clean cleans[] = {
        {"# Title\n*soft* ~~gone~~ `code`", "Title\nsoft gone code"},
        {"1. first\n> quoted\n[link](https://x.y) rest", "first\nquoted\nlink rest"},
        {"before\n---\n| a | b |\nafter", "before\n\nafter"},
        {"a\n\n\n\n\nb", "a\n\nb"},
        {"**not\nacross** lines", "**not\nacross** lines"},
    };
    for (const auto &c : cleans)
        EXPECT_EQ(preview(std::nullopt, QString::fromUtf8(c.content)), QString::fromUtf8(c.expected)) << c.content;

    // 200 user-perceived characters, then "…"; an emoji of several code points is one of them.
    const QString family = QStringLiteral("👨‍👩‍👧");
    EXPECT_EQ(preview(std::nullopt, QString(199, u'a') + family), QString(199, u'a') + family);
    EXPECT_EQ(preview(std::nullopt, QString(200, u'a') + family), QString(200, u'a') + QStringLiteral("…"));
    EXPECT_EQ(preview(std::nullopt, QString(199, u'a') + family + u'b'), QString(199, u'a') + family + QStringLiteral("…"));
}

// A list whose bodies together outgrow the previews' memory is read once: a later pass over the same
// notes (the list shown again) takes every preview from the memo instead of reading every body anew.
TEST(PlainText, PreviewsOfAListPastTheMemosBudgetAreReadOnce)
{
    constexpr int kNotes = 36;
    const std::string words(1 << 20, 'w');
    std::vector<Note> notes(kNotes);
    for (int i = 0; i < kNotes; ++i)
        notes[std::size_t(i)].contentDelta =
            QString::fromStdString(page(paragraph(std::to_string(i) + words)));
    const auto readsOfAPass = [&notes] {
        const std::uint64_t before = storedBodiesReadOnThisThread();
        for (const Note &note : notes)
            EXPECT_FALSE(notePreviewText(note).isEmpty());
        return storedBodiesReadOnThisThread() - before;
    };
    EXPECT_EQ(readsOfAPass(), std::uint64_t(kNotes));
    EXPECT_EQ(readsOfAPass(), 0u);
    // A changed note's new body is read; the others still come from the memo.
    notes.front().contentDelta = QString::fromStdString(page(paragraph("changed")));
    EXPECT_EQ(notePreviewText(notes.front()), "changed");
    EXPECT_EQ(readsOfAPass(), 0u);
}

} // namespace
} // namespace quellory
