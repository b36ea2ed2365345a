// The notes list as it is worked out from the filter and the notes: the sort of each option with
// its tie-break, the groups and their headers, the empty states, the filter bar's chips and the
// criteria summary, and the row's location, preview and meta texts.

#include "features/notes/list/note_list_view.h"

#include "features/filters/public/filter_description.h"
#include "features/notes/public/note_repository.h"
#include "features/tasks/public/note_sort.h"

#include <gtest/gtest.h>

#include <functional>

namespace quellory {
namespace {

struct NoteFixture {
    const char *id;
    const char *title;
    // A day of March 2026 here and a day of February 2026 below, so a note is updated after it was
    // created whatever days a test picks.
    int updatedDay = 1;
    int createdDay = 1;
    qint64 sortOrder = 0;
    const char *content = "";
};

// change runs last, after the fields from the table are set, so it can overwrite them or set ones
// the table lacks. Without a change the std::function is empty and must not be called, hence the
// check.
std::shared_ptr<const Note> noteFrom(const NoteFixture &fixture, const std::function<void(Note &)> &change = {})
{
    Note note;
    note.id = QString::fromUtf8(fixture.id);
    note.title = QString::fromUtf8(fixture.title);
    note.content = QString::fromUtf8(fixture.content);
    note.updatedAt = DateTime::utc(2026, 3, fixture.updatedDay, 12);
    note.createdAt = DateTime::utc(2026, 2, fixture.createdDay, 12);
    note.sortOrder = fixture.sortOrder;
    if (change)
        change(note);
    return std::make_shared<const Note>(std::move(note));
}

QStringList idsOf(const std::vector<NoteRef> &notes)
{
    QStringList ids;
    for (const auto &note : notes)
        ids << note->id;
    return ids;
}

TEST(NotesListSortTest, EachOptionThenTheStoredOrder)
{
    // "same-*" share every date; their sort orders are 2 and 1, so a tie puts "same-b" first.
    const std::vector<NoteRef> notes{
        noteFrom({"beta", "beta", 5, 3, 9}),
        noteFrom({"same-a", "Gamma", 4, 2, 2}),
        noteFrom({"same-b", "gamma", 4, 2, 1}),
        noteFrom({"mention", "@[Alma](person:p1) visit", 6, 1, 5}),
        noteFrom({"untitled", "", 2, 4, 0, "delta first line\nmore"}),
    };
    struct Case {
        NoteSortOption option;
        QStringList order;
    };
    // Manual follows the sort orders 0, 1, 2, 5, 9. Names and dates can tie: Gamma and gamma are
    // equal once case is ignored. The tie goes to the lower sort order in both directions, so
    // same-b with 1 precedes same-a with 2 even where the names or dates run backwards.
    const Case cases[] = {
        {NoteSortOption::manual, {"untitled", "same-b", "same-a", "mention", "beta"}},
        // Names: the visible text of a mention, an untitled note's first line, case aside.
        {NoteSortOption::alphabetical, {"mention", "beta", "untitled", "same-b", "same-a"}},
        {NoteSortOption::alphabeticalDesc, {"same-b", "same-a", "untitled", "beta", "mention"}},
        {NoteSortOption::dateModified, {"mention", "beta", "same-b", "same-a", "untitled"}},
        {NoteSortOption::dateModifiedAsc, {"untitled", "same-b", "same-a", "beta", "mention"}},
        {NoteSortOption::dateCreated, {"untitled", "beta", "same-b", "same-a", "mention"}},
        {NoteSortOption::dateCreatedAsc, {"mention", "same-b", "same-a", "beta", "untitled"}},
    };
    // The names come from a callback, here without titles worked out before, so noteSortNameOf
    // reads them from the note.
    for (const Case &c : cases)
        EXPECT_EQ(
            idsOf(sortNotesByOption(notes, c.option, [](const Note &note) { return noteSortNameOf(note); })),
            c.order)
            << enumName(c.option).toStdString();
}

TEST(NotesListSortTest, NamesWorkedOutBeforeCountOnlyForTheTitleTheyWereMadeFrom)
{
    const auto renamed = noteFrom({"renamed", "Alpha"});
    const auto kept = noteFrom({"kept", "@[Bo](person:p1) call"});
    // Each entry pairs the title it was made from with the name worked out for it. The first was
    // made from Zulu, but the note is called Alpha now; the second still matches its note's title.
    const NoteSearchTitles titles{
        {QStringLiteral("renamed"), {QStringLiteral("Zulu"), QStringLiteral("zulu")}},
        {QStringLiteral("kept"), {QStringLiteral("@[Bo](person:p1) call"), QStringLiteral("@bo call")}}};
    EXPECT_EQ(noteSortNameOf(*renamed, &titles), QStringLiteral("Alpha")) << "the title changed since";
    EXPECT_EQ(noteSortNameOf(*kept, &titles), QStringLiteral("@bo call"));
    EXPECT_EQ(idsOf(notesMatchingSearch({renamed, kept}, QStringLiteral("zulu"), {}, &titles)), QStringList{})
        << "a stale title is read again";
    // The search text is trimmed and its case ignored, so " BO " finds the stored "@bo call".
    EXPECT_EQ(idsOf(notesMatchingSearch({renamed, kept}, QStringLiteral(" BO "), {}, &titles)),
              QStringList{"kept"});
}

TEST(NotesListSortTest, AScopeWithoutAStoredOptionShowsTheMostRecentlyEditedFirst)
{
    // The three scopes checked below stand for a stored option, nothing stored, and a stored text
    // that names no option. The last two end up at dateModified.
    const ListPreferenceMap stored{{noteSortKey(QStringLiteral("inbox")), QStringLiteral("alphabetical")},
                                   {noteSortKey(QStringLiteral("area:a1")), QStringLiteral("sideways")}};
    EXPECT_EQ(noteSortKey(QStringLiteral("notes")), QStringLiteral("note_sort_notes"));
    EXPECT_EQ(storedNoteSort(stored, QStringLiteral("inbox")), NoteSortOption::alphabetical);
    EXPECT_EQ(storedNoteSort(stored, QStringLiteral("notes")), NoteSortOption::dateModified);
    EXPECT_EQ(storedNoteSort(stored, QStringLiteral("area:a1")), NoteSortOption::dateModified)
        << "not an option name";
}

TEST(NotesListGroupsTest, PinnedFirstUnderTheirHeadersWithStaggeredEntrances)
{
    // p1 was updated on day 1 and u2 on day 9, so the first place of p1 comes from being pinned
    // and not from the sort.
    const DecodedList<Note> pinned{noteFrom({"p1", "Pinned one", 1})};
    const DecodedList<Note> unpinned{noteFrom({"u1", "Old", 1}), noteFrom({"u2", "New", 9}),
                                     noteFrom({"u3", "Mid", 5})};
    const std::vector<NoteListEntry> entries =
        noteListEntries(pinned, unpinned, NoteSortOption::dateModified);
    QStringList ids;
    QStringList headers;
    std::vector<int> delays;
    for (const NoteListEntry &entry : entries) {
        ids << entry.note->id;
        headers << entry.header;
        delays.push_back(entry.entranceDelayMs);
    }
    EXPECT_EQ(ids, (QStringList{"p1", "u2", "u3", "u1"}));
    // A group's header is carried by its first entry; the entries after it have a blank one.
    EXPECT_EQ(headers, (QStringList{"Pinned", "Notes", "", ""}));
    // The delay grows by 50 ms per row and runs on across the groups: the first row under Notes
    // has 50, not 0.
    EXPECT_EQ(delays, (std::vector<int>{0, 50, 100, 150}));

    const std::vector<NoteListEntry> alone = noteListEntries({}, unpinned, NoteSortOption::dateModified);
    ASSERT_EQ(alone.size(), 3U);
    EXPECT_EQ(alone[0].header, QString()) << "without pinned notes the others have no header";
}

TEST(NotesListEmptyStateTest, TitleSubtitleAndActionFollowTheFilter)
{
    // No criteria are set, yet the custom row still reads as a filter without matches: the
    // filter's type decides.
    FilterCriteria criteria;
    struct Case {
        NotesFilter filter;
        const char *title;
        const char *subtitle;
        const char *action;
    };
    // Search text is trimmed first, so blanks count as no search. A real search decides the action
    // even inside a place: Move with "box" offers "Clear search", not "Clear filter". In the title
    // the place comes before the search. A place without a name falls back to "this area" or "this
    // project".
    const Case cases[] = {
        {{}, "No notes yet", "Ideas, meeting notes and reference material all go here.", "Add note"},
        {{NotesFilterType::all, {}, {}, {}, QStringLiteral("  ")},
         "No notes yet",
         "Ideas, meeting notes and reference material all go here.",
         "Add note"},
        {{NotesFilterType::all, {}, {}, {}, QStringLiteral("  Milk ")},
         "No notes matching \"Milk\"",
         "",
         "Clear search"},
        {{NotesFilterType::inbox}, "No notes in Inbox", "", "Clear filter"},
        {{NotesFilterType::area, QStringLiteral("a1"), QStringLiteral("Home")},
         "No notes in Home",
         "",
         "Clear filter"},
        {{NotesFilterType::area, QStringLiteral("a1")}, "No notes in this area", "", "Clear filter"},
        {{NotesFilterType::project, QStringLiteral("p1")}, "No notes in this project", "", "Clear filter"},
        {{NotesFilterType::project, QStringLiteral("p1"), QStringLiteral("Move"), {}, QStringLiteral("box")},
         "No notes in Move",
         "",
         "Clear search"},
        {{NotesFilterType::custom, {}, {}, criteria}, "No notes match this filter", "", "Clear filter"},
    };
    for (const Case &c : cases) {
        const NotesEmptyState state = notesEmptyState(c.filter);
        EXPECT_EQ(state.title, QString::fromUtf8(c.title));
        EXPECT_EQ(state.subtitle, QString::fromUtf8(c.subtitle)) << c.title;
        EXPECT_EQ(state.actionLabel, QString::fromUtf8(c.action)) << c.title;
    }
}

TEST(NotesFilterSummaryTest, CriteriaReadAsOneLine)
{
    FilterCriteria example;
    example.entityTypes = {QStringLiteral("note"), QStringLiteral("task")};
    example.areaIds = {QStringLiteral("a1")};
    example.tagIds = {QStringLiteral("t1"), QStringLiteral("t2")};
    example.priorities = {QStringLiteral("high"), QStringLiteral("low")};
    // CompletionStatus::all is a criterion of its own and reads "Open and completed"; the criteria
    // below that leave the status unset say nothing about it.
    example.completionStatus = CompletionStatus::all;
    example.titleContains = QStringLiteral("plan");
    FilterCriteria oneTag;
    oneTag.tagIds = {QStringLiteral("t1")};
    FilterCriteria threeProjects;
    threeProjects.projectIds = {QStringLiteral("p1"), QStringLiteral("p2"), QStringLiteral("p3")};
    FilterCriteria oddWords;
    // gizmo is no known type and reads as Tasks; urgent is no known priority and reads as None.
    // Neither is dropped from the summary.
    oddWords.entityTypes = {QStringLiteral("person"), QStringLiteral("gizmo")};
    oddWords.priorities = {QStringLiteral("urgent")};
    oddWords.dueDatePreset = DueDatePreset::overdue;
    oddWords.completionStatus = CompletionStatus::completed;
    struct Case {
        FilterCriteria criteria;
        const char *summary;
    };
    // The parts keep a fixed order, whatever order they were set in: types, areas, tags, priority,
    // due date, completion, title text. Counts take the singular at 1, so "1 area" but "2 tags".
    const Case cases[] = {
        {example, "Notes, Tasks, 1 area, 2 tags, High or Low priority, Open and completed, \"plan\""},
        {FilterCriteria{}, "No filters"},
        {oneTag, "1 tag"},
        {threeProjects, "3 projects"},
        {oddWords, "People, Tasks, None priority, Overdue, Completed"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(describeFilterCriteria(c.criteria), QString::fromUtf8(c.summary));
}

// A nullopt colour means the area or project has none of its own. Project names are made from the
// ids, so p1 is called "Project p1".
std::shared_ptr<const AreaWithProjects>
areaOf(const char *id, const char *name, std::optional<QString> color,
       std::vector<std::pair<const char *, std::optional<QString>>> projects)
{
    AreaWithProjects area;
    area.id = QString::fromUtf8(id);
    area.name = QString::fromUtf8(name);
    area.color = std::move(color);
    for (const auto &[projectId, projectColor] : projects) {
        ProjectWithSubprojects project;
        project.id = QString::fromUtf8(projectId);
        project.name = QStringLiteral("Project ") + project.id;
        project.color = projectColor;
        area.projects.push_back(std::make_shared<const ProjectWithSubprojects>(std::move(project)));
    }
    return std::make_shared<const AreaWithProjects>(std::move(area));
}

// A copy of the chip fields the tests look at, with an absent colour as a blank string. gtest
// needs the equality to compare whole lists and the stream operator to print a readable
// difference.
struct ChipView {
    QString key;
    QString accessibleName;
    QString color;
    bool selected = false;
    bool bold = false;
    friend bool operator==(const ChipView &, const ChipView &) = default;
    friend std::ostream &operator<<(std::ostream &out, const ChipView &chip)
    {
        return out << chip.key.toStdString() << " '" << chip.accessibleName.toStdString() << "' "
                   << chip.color.toStdString() << (chip.selected ? " selected" : "")
                   << (chip.bold ? " bold" : "");
    }
};

std::vector<ChipView> chipViews(const std::vector<NotesFilterChip> &chips)
{
    std::vector<ChipView> views;
    for (const NotesFilterChip &chip : chips)
        views.push_back(
            {chip.key, chip.accessibleName(), chip.color.value_or(QString()), chip.selected, chip.bold});
    return views;
}

TEST(NotesFilterBarTest, ChipsForThePlacesWithNotes)
{
    const AreaWithProjectsList areas{
        // No notes of its own: only its project shows, in the area's colour.
        areaOf("a1", "Home", QStringLiteral("#FF0000"),
               {{"p1", std::nullopt}, {"p0", QStringLiteral("#00FF00")}}),
        // A leading emoji: no dot.
        areaOf("a2", "\U0001F3E1 Garden", QStringLiteral("#0000FF"), {}),
    };
    // a1 has no count, so it gets no chip, but its project p1 does. A count of 0, as for p0, hides
    // a chip just like a missing one; a2 shows with a single note.
    const std::map<QString, int> areaCounts{{QStringLiteral("a2"), 1}};
    const std::map<QString, int> projectCounts{{QStringLiteral("p1"), 3}, {QStringLiteral("p0"), 0}};
    // The current filter is a project without notes: no chip is selected.
    const NotesFilter emptyProject{NotesFilterType::project, QStringLiteral("p0"),
                                   QStringLiteral("Project p0")};
    // p1 has no colour and takes the area's red #FF0000. Counts go into the spoken name with the
    // right plural. All and Filters frame the rest, and All isn't selected either, although no
    // other chip stands for the filter.
    EXPECT_EQ(chipViews(notesFilterChips(emptyProject, 2, areas, areaCounts, projectCounts)),
              (std::vector<ChipView>{{"all", "All", "", false, false},
                                     {"inbox", "Inbox, 2 notes", "", false, false},
                                     {"project:p1", "Project p1, 3 notes", "#FF0000", false, false},
                                     {"area:a2", "\U0001F3E1 Garden, 1 note", "", false, true},
                                     {"filters", "Filters", "", false, false}}));

    // An empty inbox shows no chip even while it is the filter; areas are absent while they load.
    EXPECT_EQ(
        chipViews(notesFilterChips({NotesFilterType::inbox}, 0, std::nullopt, areaCounts, projectCounts)),
        (std::vector<ChipView>{{"all", "All"}, {"filters", "Filters"}}));

    // A custom filter: its summary, or "Custom" without criteria, selected and not tappable.
    FilterCriteria tagged;
    tagged.tagIds = {QStringLiteral("t1")};
    // No areas and no counts are given, so the custom chip is the one between All and Filters, at
    // index 1.
    const auto custom = notesFilterChips({NotesFilterType::custom, {}, {}, tagged}, 0, std::nullopt, {}, {});
    ASSERT_EQ(custom.size(), 3U);
    EXPECT_EQ(custom[1].label, QStringLiteral("1 tag"));
    EXPECT_TRUE(custom[1].selected);
    EXPECT_FALSE(custom[1].tappable);
    EXPECT_EQ(notesFilterChips({NotesFilterType::custom}, 0, std::nullopt, {}, {})[1].label,
              QStringLiteral("Custom"));
}

TEST(NoteRowTest, TheLocationIsNeverThePlaceTheListIsNarrowedTo)
{
    // inProject has the area's id as well as the project's. In the area's list its location still
    // shows, because the project says more than the area; in p1's own list it is hidden.
    const auto inArea = noteFrom({"n1", "x"}, [](Note &n) { n.areaId = QStringLiteral("a1"); });
    const auto inProject = noteFrom({"n2", "x"}, [](Note &n) {
        n.areaId = QStringLiteral("a1");
        n.projectId = QStringLiteral("p1");
    });
    const auto elsewhere = noteFrom({"n3", "x"}, [](Note &n) { n.areaId = QStringLiteral("a2"); });
    const NotesFilter area{NotesFilterType::area, QStringLiteral("a1")};
    const NotesFilter project{NotesFilterType::project, QStringLiteral("p1")};
    struct Case {
        const char *what;
        std::shared_ptr<const Note> note;
        NotesFilter filter;
        bool shown;
    };
    const Case cases[] = {
        {"the area's own note", inArea, area, false},
        {"a note of one of its projects", inProject, area, true},
        {"another area's note", elsewhere, area, true},
        {"the project's own note", inProject, project, false},
        {"a note outside the project", inArea, project, true},
        {"all notes", inProject, NotesFilter{}, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(noteRowShowsLocation(*c.note, c.filter), c.shown) << c.what;
}

TEST(NoteRowTest, AnUntitledNotesLongFirstLineGoesOnInThePreview)
{
    // The title takes the first 80 characters, the a's, and ends in an ellipsis. The preview
    // starts with an ellipsis and picks up at the 40 b's, so nothing is lost or shown twice.
    const QString first = QString(80, QLatin1Char('a')) + QString(40, QLatin1Char('b'));
    const auto longLine =
        noteFrom({"n1", ""}, [&](Note &n) { n.content = first + QStringLiteral("\nSecond line"); });
    EXPECT_EQ(noteDisplayTitle(*longLine), QString(80, QLatin1Char('a')) + QChar(0x2026));
    EXPECT_EQ(noteRowPreviewText(*longLine),
              QChar(0x2026) + QString(40, QLatin1Char('b')) + QStringLiteral("\nSecond line"));

    // A family emoji is one character: 80 of them are a whole title and leave only the rest.
    const QString family = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467");
    // One family is 8 UTF-16 units: three emoji of two units and two joiners. Counted in units, a
    // limit of 80 would cut after 10 families; counted as visible characters, 80 fit exactly, so
    // the preview has no ellipsis and begins at the next line.
    const auto emoji =
        noteFrom({"n2", ""}, [&](Note &n) { n.content = family.repeated(80) + QStringLiteral("\nrest"); });
    EXPECT_EQ(noteRowPreviewText(*emoji), QStringLiteral("rest"));

    EXPECT_EQ(noteRowPreviewText(*noteFrom({"n3", "Titled"})), QString())
        << "a titled note with no body shows no preview";
    EXPECT_EQ(noteRowPreviewText(*noteFrom({"n4", "Titled", 1, 1, 0, "Body text"})),
              QStringLiteral("Body text"));
}

TEST(NoteRowTest, MetaLineAndSpokenLabel)
{
    // Three tags are shown at most, so "later" is left out. Without tags the separator goes too,
    // as the next check shows.
    EXPECT_EQ(noteRowMetaText(QStringLiteral("1 minute ago"), {"home", "paint", "walls", "later"}),
              QStringLiteral("Updated 1 minute ago  ·  #home #paint #walls"));
    EXPECT_EQ(noteRowMetaText(QStringLiteral("just now"), {}), QStringLiteral("Updated just now"));
    // The spoken label has the visible text of a mention, "@Ann", in place of its markup.
    EXPECT_EQ(noteRowAccessibleName(*noteFrom({"n1", "Call @[Ann](person:p1)"}), QStringLiteral("just now")),
              QStringLiteral("Note: Call @Ann, Updated just now"));
    // A title of blanks with no content to take a first line from becomes "Untitled note".
    EXPECT_EQ(noteRowAccessibleName(*noteFrom({"n2", "  "}), QStringLiteral("just now")),
              QStringLiteral("Note: Untitled note, Updated just now"));
}

} // namespace
} // namespace quellory
