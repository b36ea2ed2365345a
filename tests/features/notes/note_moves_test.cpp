// The moves of the note menu: which placement a picked place clears, sent with the note's version.

#include "features/notes/note_actions.h"
#include "features/notes/note_repository.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

TEST(NoteMoveTest, APickedPlaceMovesTheNoteAndClearsTheOtherPlacement)
{
    Note note;
    note.id = QStringLiteral("n1");
    note.areaId = QStringLiteral("a0");
    note.version = 7;
    struct Case {
        const char *what;
        TaskLocation to;
        const char *body;
    };
    const Case cases[] = {
        {"an area: its project goes", {QStringLiteral("a1"), std::nullopt},
         R"({"area_id":"a1","expected_version":7,"project_id":null})"},
        // A project row answers with its area; the note must land in the project, not only the area.
        {"a project inside an area: into the project", {QStringLiteral("a1"), QStringLiteral("p1")},
         R"({"area_id":null,"project_id":"p1","expected_version":7})"},
        {"a project without an area", {std::nullopt, QStringLiteral("p2")},
         R"({"area_id":null,"project_id":"p2","expected_version":7})"},
        {"the Inbox: out of any project and area", {std::nullopt, std::nullopt},
         R"({"area_id":null,"expected_version":7,"project_id":null})"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(noteUpdateBody(noteMoveRequest(note, c.to)).dump(), c.body) << c.what;
}

} // namespace
} // namespace quellory
