// The note update body (moves clear the other placement) and the names notes go by.

#include "features/notes/page/note_page_model.h"
#include "features/notes/data/note_repository.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

TEST(NoteUpdateBodyTest, MovesClearTheOtherPlacementOnTheService)
{
    struct Case {
        const char *what;
        UpdateNoteRequest request;
        const char *body;
    };
    const auto request = [](auto fill) {
        UpdateNoteRequest r;
        fill(r);
        return r;
    };
    const Case cases[] = {
        {"into a project: the area goes",
         request([](UpdateNoteRequest &r) {
             r.projectId = QStringLiteral("p1");
             r.clearAreaId = true;
             r.expectedVersion = 4;
         }),
         R"({"area_id":null,"project_id":"p1","expected_version":4})"},
        {"into an area: the project goes",
         request([](UpdateNoteRequest &r) {
             r.areaId = QStringLiteral("a1");
             r.clearProjectId = true;
         }),
         R"({"area_id":"a1","project_id":null})"},
        {"to the Inbox: both go",
         request([](UpdateNoteRequest &r) {
             r.clearAreaId = true;
             r.clearProjectId = true;
         }),
         R"({"area_id":null,"project_id":null})"},
        {"a body edit touches neither",
         request([](UpdateNoteRequest &r) {
             r.title = QStringLiteral("T");
             r.contentDelta = QStringLiteral("{}");
             r.isPinned = true;
             r.expectedVersion = 2;
         }),
         R"({"title":"T","content_delta":"{}","expected_version":2})"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(noteUpdateBody(c.request).dump(), c.body) << c.what;
}

TEST(NoteNamesTest, DisplayTitleFallsBackToTheFirstLineOfTheBody)
{
    const auto note = [](QString title, std::optional<QString> content) {
        Note n;
        n.title = std::move(title);
        n.content = std::move(content);
        return n;
    };
    EXPECT_EQ(noteDisplayTitle(note(QStringLiteral("  Plan  "), QStringLiteral("body"))), QStringLiteral("Plan"));
    EXPECT_EQ(noteDisplayTitle(note(QStringLiteral(" "), QStringLiteral("## First line\nsecond"))),
              QStringLiteral("First line"));
    EXPECT_EQ(noteDisplayTitle(note({}, std::nullopt)), QStringLiteral("Untitled note"));
    const QString longLine(100, QLatin1Char('a'));
    EXPECT_EQ(noteDisplayTitle(note({}, longLine)), QString(80, QLatin1Char('a')) + QChar(0x2026));
    // An emoji across the cut is not split in half.
    const QString emojiAtCut = QString(79, QLatin1Char('a')) + QStringLiteral("😀") + QStringLiteral("bbb");
    EXPECT_EQ(noteDisplayTitle(note({}, emojiAtCut)), QString(79, QLatin1Char('a')) + QChar(0x2026));
}

TEST(NoteNamesTest, WordCountOfTheDetailsLine)
{
    EXPECT_EQ(wordCountText(wordCount(QString())), QStringLiteral("0 words"));
    EXPECT_EQ(wordCountText(wordCount(QStringLiteral("  Hello  "))), QStringLiteral("1 word"));
    EXPECT_EQ(wordCountText(wordCount(QStringLiteral("don't stop — #tag\nnew-line café 42"))), QStringLiteral("6 words"));
}

} // namespace
} // namespace quellory
