// The moves of the note menus (which placement a picked place clears, sent with the note's version)
// and the entries of a note row's menu.

#include "features/notes/data/note_actions.h"
#include "features/notes/public/note_repository.h"
#include "features/notes/public/note_row_menu.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

// Checks what the note menus hand on: the exact JSON body a move sends and the exact entries a
// note row shows. A move goes through noteMoveRequest and then noteUpdateBody, and the result is
// compared as dumped text, so the order of the keys counts as much as their values. The menu is
// checked as a list of short strings, which fixes order, wording and marking together. Both tests
// work on plain Note values and need no window or service.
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

TEST(NoteRowMenuTest, TheEntriesFollowTheNoteAndWhatTheListOffers)
{
    // Turns an entry into value=label and adds an exclamation mark to a destructive one, so losing
    // that mark on Delete fails the comparison.
    const auto values = [](const Note &note, NoteRowMenuOffers offers) {
        QStringList labels;
        for (const NoteRowMenuEntry &entry : noteRowMenuEntries(note, offers))
            labels << entry.value + u'=' + entry.label + (entry.destructive ? QStringLiteral("!") : QString());
        return labels;
    };
    Note plain;
    EXPECT_EQ(values(plain, {}), (QStringList{"pin=Pin to top", "meeting=Mark as meeting note", "move=Move to…",
                                              "tags=Tags", "delete=Delete!"}))
        << "a list without multi-select offers no Select";
    Note marked;
    marked.isPinned = true;
    marked.isMeetingNote = true;
    // The menu offers Unarchive because the optional holds a value, whatever time that is.
    marked.archivedAt = DateTime();
    EXPECT_EQ(values(marked, {.select = true, .archive = true}),
              (QStringList{"pin=Unpin", "meeting=Unmark as meeting note", "move=Move to…", "tags=Tags",
                           "unarchive=Unarchive", "select=Select", "delete=Delete!"}));
    // Index 4 follows pin, meeting, move and tags, so Archive takes the same place as Unarchive
    // does above.
    EXPECT_EQ(values(plain, {.select = false, .archive = true}).at(4), QStringLiteral("archive=Archive"));
}

} // namespace
} // namespace quellory
