// The note update body (moves clear the other placement) and the names notes go by.

#include "features/notes/page/note_page_model.h"
#include "features/notes/public/note_repository.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

// Checks the JSON text of a note update, the title a note is shown by and its word count, by
// calling the functions directly with worked inputs. The bodies are compared as dumped text, so
// the order of the keys counts as well as their values. In a body a clear flag becomes an explicit
// null, while a field left unset has no key at all; that is how a move differs from a plain edit.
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
             // The pin is set here but has no key in the expected body, so setting it on a request
             // does not put it into this JSON.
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
    // Three emoji held together by two zero-width joiners: five code points and eight UTF-16 units
    // that must count as one character.
    const QString family = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467"); // one character seen
    struct Case {
        const char *name;
        QString title;
        std::optional<QString> content;
        QString shown;
    };
    // The limit is 80 seen characters, and the ellipsis comes on top of them: 81 letters give 80
    // and the mark. With 79 letters, the family and "bbb" there are 83 characters, so the cut
    // falls right after the family, not inside it.
    const Case cases[] = {
        {"the title, trimmed", QStringLiteral("  Plan  "), QStringLiteral("body"), QStringLiteral("Plan")},
        {"a blank title gives the first line", QStringLiteral(" "), QStringLiteral("## First line\nsecond"),
         QStringLiteral("First line")},
        {"leading blank lines are skipped", {}, QStringLiteral("\n\nHi\nthere"), QStringLiteral("Hi")},
        {"nothing at all", {}, std::nullopt, QStringLiteral("Untitled note")},
        {"80 characters whole", {}, QString(80, QLatin1Char('a')), QString(80, QLatin1Char('a'))},
        {"81 cut to 80", {}, QString(81, QLatin1Char('a')), QString(80, QLatin1Char('a')) + QChar(0x2026)},
        {"an emoji of several code points is one character",
         {},
         QString(79, QLatin1Char('a')) + family,
         QString(79, QLatin1Char('a')) + family},
        {"and is kept whole at the cut",
         {},
         QString(79, QLatin1Char('a')) + family + QStringLiteral("bbb"),
         QString(79, QLatin1Char('a')) + family + QChar(0x2026)},
    };
    for (const Case &c : cases) {
        Note note;
        note.title = c.title;
        note.content = c.content;
        EXPECT_EQ(noteDisplayTitle(note), c.shown) << c.name;
    }
}

TEST(NoteNamesTest, WordCountOfTheDetailsLine)
{
    EXPECT_EQ(wordCountText(wordCount(QString())), QStringLiteral("0 words"));
    EXPECT_EQ(wordCountText(wordCount(QStringLiteral("  Hello  "))), QStringLiteral("1 word"));
    EXPECT_EQ(wordCount(QStringLiteral("a  b")), 2);
    EXPECT_EQ(wordCount(QStringLiteral("!!!")), 1);
    // Any white space parts words (a no-break space, an em space, a tab); a character outside the
    // basic plane is one, not two.
    EXPECT_EQ(wordCount(QStringLiteral("a\u00a0b\u2003c\td")), 4);
    EXPECT_EQ(wordCount(QStringLiteral("\U0001F600 ok \U0001F600\U0001F600")), 3);
    // White space alone parts words, so "don't", "new-line" and the lone dash count as one each:
    // don't, stop, —, #tag, new-line, café, 42.
    EXPECT_EQ(wordCountText(wordCount(QStringLiteral("don't stop — #tag\nnew-line café 42"))),
              QStringLiteral("7 words"));
}

} // namespace
} // namespace quellory
