// The notes list over the stand-in service, opened from the sidebar: an empty account's empty state
// and its "Add note"; pinned notes first under their headers, the sort menu, the filter bar's place
// chips, a search that the service's body search completes, the no-hits state and its "Clear
// search"; every control named and reached by Tab in the order it is shown; a row's tags on its meta
// line, following a tag's edits; a row's place and date sharing the meta line.

#include "tests/app/wiring/notes_list_window.h"
#include "tests/app/wiring/window_shots.h"

#include "features/organisation/public/tag_mutations.h"

#include <QTest>

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

using namespace std::chrono_literals;

TEST(NotesListWindowTest, AnEmptyAccountShowsNoNotesYetAndAddNoteOpensANewNote)
{
    NotesListWindow window;
    ASSERT_TRUE(window.openFromSidebar()) << window.location().toStdString();
    EXPECT_TRUE(waitUntil([&] { return window.textOf("notesEmptyTitle") == u"No notes yet"; }));
    EXPECT_EQ(window.textOf("notesEmptySubtitle"),
              QStringLiteral("Ideas, meeting notes and reference material all go here."));
    EXPECT_EQ(window.textOf("pageHeaderSubtitle"), QStringLiteral("0 notes"));
    QQuickItem *action = window.shownItem(QStringLiteral("notesEmptyAction"));
    ASSERT_TRUE(action);
    EXPECT_EQ(action->property("text").toString(), QStringLiteral("Add note"));
    EXPECT_FALSE(window.shownItem(QStringLiteral("notesSaveAsFilter"))) << "a plain list has nothing to save";
    EXPECT_FALSE(window.shownItem(QStringLiteral("notesAddNote"))) << "the empty state offers it instead";
    QTest::mouseMove(window.context->window(), QPoint(1200, 780));
    saveThemeShots(window, QStringLiteral("notes-list-empty"), 1280);
    saveThemeShots(window, QStringLiteral("notes-list-empty"), 480);
    window.context->window()->resize(1280, 800);
    QTest::qWait(300);

    window.click(window.shownItem(QStringLiteral("notesEmptyAction")));
    EXPECT_TRUE(waitUntil(
        [&] {
            return window.location().startsWith(u"/notes/") &&
                   window.service.entities().all(QStringLiteral("notes"), window.adaId).size() == 1;
        },
        5s))
        << window.location().toStdString();
}

struct FilledNotesList : NotesListWindow {
    FilledNotesList()
    {
        service.entities().create(
            QStringLiteral("areas"), adaId,
            {{"id", "home"}, {"name", "Home"}, {"color", "#4A90D9"}, {"sort_order", 0}});
        addNote({{"id", "bananas"}, {"title", "Bananas"}, {"content", "Ripe on Friday"}});
        addNote({{"id", "trip"}, {"title", "Trip plan"}, {"content", "Passports"}, {"is_pinned", true}});
        addNote({{"id", "apples"}, {"title", "Apples"}, {"content", "Three kinds"}, {"area_id", "home"}});
        addNote({{"id", "groceries"}, {"title", "Groceries"}, {"content", "oat MILK and bread"}});
        // The word is only in the body the service keeps, not in the note's plain text.
        addNote(
            {{"id", "breakfast"},
             {"title", "Breakfast"},
             {"content", "Coffee first"},
             {"content_delta",
              R"({"document":{"type":"page","children":[{"type":"paragraph","data":{"delta":[{"insert":"Coffee with milk"}]}}]}})"}});
    }

    const QStringList all{"bananas", "trip", "apples", "groceries", "breakfast"};
};

TEST(NotesListWindowTest, PinnedFirstInTheChosenSortAndTheServiceCompletesTheSearch)
{
    FilledNotesList window;
    ASSERT_TRUE(window.openFromSidebar()) << window.location().toStdString();
    ASSERT_TRUE(waitUntil([&] { return window.rowsInOrder(window.all).size() == 5; }));
    EXPECT_EQ(window.textOf("pageHeaderSubtitle"), QStringLiteral("5 notes"));
    EXPECT_TRUE(window.shownItem(QStringLiteral("notesSection_Pinned")));
    EXPECT_TRUE(window.shownItem(QStringLiteral("notesSection_Notes")));
    EXPECT_EQ(window.rowsInOrder(window.all).first(), QStringLiteral("trip")) << "the pinned note leads";

    // Name, A to Z, from the sort menu: pinned first, then the others by name.
    window.click(window.shownItem(QStringLiteral("notesSortButton")));
    QQuickItem *byName = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] { return (byName = window.shownItem(QStringLiteral("notesSort_alphabetical"))) != nullptr; }));
    window.click(byName);
    EXPECT_TRUE(waitUntil([&] {
        return window.rowsInOrder(window.all) ==
               QStringList{"trip", "apples", "bananas", "breakfast", "groceries"};
    })) << window.rowsInOrder(window.all).join(u',').toStdString();
    EXPECT_EQ(window.screen()->sortLabel(), QStringLiteral("Name · A to Z"));

    QTest::mouseMove(window.context->window(), QPoint(1200, 780));
    saveThemeShots(window, QStringLiteral("notes-list"), 1280);
    saveThemeShots(window, QStringLiteral("notes-list"), 480);
    window.context->window()->resize(1280, 800);
    QTest::qWait(300);

    // The area's chip narrows the list to its notes; "All" brings every note back.
    QQuickItem *home = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] { return (home = window.shownItem(QStringLiteral("notesChip_area:home"))) != nullptr; }));
    EXPECT_EQ(home->property("label").toString(), QStringLiteral("Home, 1 note"));
    window.click(home);
    EXPECT_TRUE(waitUntil([&] { return window.rowsInOrder(window.all) == QStringList{"apples"}; }));
    EXPECT_TRUE(window.shownItem(QStringLiteral("notesActiveFilterDot")));
    EXPECT_TRUE(window.shownItem(QStringLiteral("notesSaveAsFilter")));
    saveThemeShots(window, QStringLiteral("notes-filter-bar"), 1280);
    window.context->window()->resize(1280, 800);
    QTest::qWait(300);
    window.click(window.shownItem(QStringLiteral("notesChip_all")));
    ASSERT_TRUE(waitUntil([&] { return window.rowsInOrder(window.all).size() == 5; }));

    // "Milk": the plain text finds the groceries at once, the service's body search adds breakfast.
    const int searchesBefore = window.requestsTo(QStringLiteral("GET"), QStringLiteral("/notes/search"));
    window.click(window.shownItem(QStringLiteral("notesSearchInput")));
    window.type(QStringLiteral("Milk"));
    EXPECT_TRUE(waitUntil(
        [&] {
            return window.rowsInOrder(window.all) == QStringList{"breakfast", "groceries"};
        },
        5s))
        << window.rowsInOrder(window.all).join(u',').toStdString();
    EXPECT_GT(window.requestsTo(QStringLiteral("GET"), QStringLiteral("/notes/search")), searchesBefore);
    EXPECT_FALSE(window.shownItem(QStringLiteral("notesAddNote"))) << "no Add note while searching";

    // No hits: the text in quotation marks and "Clear search", which empties the field too.
    window.type(QStringLiteral("shake"));
    EXPECT_TRUE(waitUntil([&] {
        return window.textOf("notesEmptyTitle") == u"No notes matching \"Milkshake\"";
    })) << window.textOf("notesEmptyTitle").toStdString();
    QQuickItem *clear = window.shownItem(QStringLiteral("notesEmptyAction"));
    ASSERT_TRUE(clear);
    EXPECT_EQ(clear->property("text").toString(), QStringLiteral("Clear search"));
    window.click(clear);
    EXPECT_TRUE(waitUntil([&] { return window.rowsInOrder(window.all).size() == 5; }));
    EXPECT_EQ(window.textOf("notesSearchInput"), QString());
}

TEST(NotesListWindowTest, EveryControlIsNamedAndTabGoesInTheOrderShown)
{
    FilledNotesList window;
    ASSERT_TRUE(window.openFromSidebar());
    ASSERT_TRUE(waitUntil([&] { return window.rowsInOrder(window.all).size() == 5; }));
    const QStringList visited = window.tabWalkFromSearch();
    const auto at = [&](const char *name) { return visited.indexOf(QString::fromLatin1(name)); };
    // The search field, the sort, the chips, "Add note", then the rows from the top.
    const char *order[] = {"notesSearchInput",  "notesSortButton", "notesChip_all", "notesChip_area:home",
                           "notesChip_filters", "notesAddNote",    "noteRow_trip"};
    for (std::size_t n = 0; n + 1 < std::size(order); ++n) {
        EXPECT_GE(at(order[n]), 0) << order[n] << " in " << visited.join(u' ').toStdString();
        EXPECT_LT(at(order[n]), at(order[n + 1]))
            << order[n] << " before " << order[n + 1] << " in " << visited.join(u' ').toStdString();
    }
}

// A bar of more chips than it shows at once (an area each for thirty areas with notes): the chips
// past the first come over the frames after the list shows, and Tab reaches each in the bar's order.
TEST(NotesListWindowTest, EveryChipOfAManyAreaBarComesAndTabReachesEach)
{
    NotesListWindow window;
    constexpr int areas = 30;
    QStringList areaChips;
    for (int n = 0; n < areas; ++n) {
        const QString id = QStringLiteral("area%1").arg(n, 2, 10, QLatin1Char('0'));
        window.service.entities().create(
            QStringLiteral("areas"), window.adaId,
            {{"id", id.toStdString()}, {"name", "Area " + std::to_string(n)}, {"sort_order", n}});
        window.addNote(
            {{"id", "note" + std::to_string(n)}, {"title", "Note"}, {"area_id", id.toStdString()}});
        areaChips << QStringLiteral("notesChip_area:") + id;
    }
    ASSERT_TRUE(window.openFromSidebar());
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(areaChips.last()) != nullptr; }));

    QQuickItem *page = window.shownItem(QStringLiteral("notesPage"));
    window.click(window.shownItem(QStringLiteral("notesSearchInput")));
    const QStringList visited = visitedNames(walkTabs(window, page, 3 + areas + 4));
    QStringList chips;
    for (const QString &name : visited)
        if (name.startsWith(u"notesChip_area:"))
            chips << name;
    EXPECT_EQ(chips, areaChips) << visited.join(u' ').toStdString();
}

// The meta line gives the place what the date leaves, never less than half the line, and the
// date follows the place at once: a short place is drawn whole, a long one is cut short so the
// date is never cut, at either window width.
// A row's meta line names the note's tags after its date, in their order, the first three of them;
// a note without tags shows its date alone.
TEST(NotesListWindowTest, ARowsMetaLineNamesItsFirstThreeTags)
{
    NotesListWindow window;
    auto &rows = window.service.entities();
    QStringList tagIds;
    int order = 0;
    for (const char *name : {"travel", "family", "money", "later"})
        tagIds << QString::fromStdString(
            rows.create(QStringLiteral("tags"), window.adaId, {{"name", name}, {"sort_order", order++}})
                .at("id")
                .get<std::string>());
    window.addNote({{"id", "trip"}, {"title", "Trip plan"}, {"sort_order", 0}});
    window.addNote({{"id", "plain"}, {"title", "Shopping"}, {"sort_order", 1}});
    window.addNote({{"id", "one"}, {"title", "Tickets"}, {"sort_order", 2}});
    const auto tagNote = [&](const char *noteId, const QString &tagId) {
        rows.create(QStringLiteral("entity_tag_associations"), window.adaId,
                    {{"entity_type", "note"}, {"entity_id", noteId}, {"tag_id", tagId.toStdString()}});
    };
    for (const QString &id : tagIds)
        tagNote("trip", id);
    tagNote("one", tagIds[2]);
    ASSERT_TRUE(window.openFromSidebar());
    const struct {
        const char *note;
        const char *tags; // after the date
    } cases[] = {{"trip", "  ·  #travel #family #money"}, {"plain", ""}, {"one", "  ·  #money"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.note);
        QString shown;
        EXPECT_TRUE(waitUntil([&] {
            QQuickItem *row = window.shownItem(QStringLiteral("noteRow_") + QLatin1String(c.note));
            QQuickItem *date = row ? StandInWindow::shownItem(row, QStringLiteral("noteRowDate")) : nullptr;
            shown = date ? date->property("text").toString() : QString();
            return shown.startsWith(u"Updated") && shown.endsWith(QString::fromUtf8(c.tags)) &&
                   (*c.tags != 0 || !shown.contains(u'#'));
        })) << shown.toStdString();
    }
}

// A tag edit alone reaches the meta lines of the rows it touches, and each row is patched where it
// stands rather than made again: a tag renamed, put on a note and taken off one.
TEST(NotesListWindowTest, ARowsMetaLineFollowsItsTagsWithoutTheRowBeingMadeAgain)
{
    NotesListWindow window;
    auto &rows = window.service.entities();
    QMap<QString, QString> tagIds;
    int order = 0;
    for (const char *name : {"travel", "family", "money"})
        tagIds[QLatin1String(name)] = QString::fromStdString(
            rows.create(QStringLiteral("tags"), window.adaId, {{"name", name}, {"sort_order", order++}})
                .at("id")
                .get<std::string>());
    window.addNote({{"id", "trip"}, {"title", "Trip plan"}, {"sort_order", 0}});
    window.addNote({{"id", "plain"}, {"title", "Shopping"}, {"sort_order", 1}});
    for (const char *name : {"travel", "family"})
        rows.create(QStringLiteral("entity_tag_associations"), window.adaId,
                    {{"entity_type", "note"},
                     {"entity_id", "trip"},
                     {"tag_id", tagIds[QLatin1String(name)].toStdString()}});
    ASSERT_TRUE(window.openFromSidebar());
    const auto metaOf = [&](const char *id) {
        QQuickItem *row = window.shownItem(QStringLiteral("noteRow_") + QLatin1String(id));
        QQuickItem *date = row ? StandInWindow::shownItem(row, QStringLiteral("noteRowDate")) : nullptr;
        const QString text = date ? date->property("text").toString() : QString();
        const qsizetype tags = text.indexOf(u'#');
        return tags < 0 ? QString() : text.mid(tags);
    };
    ASSERT_TRUE(waitUntil([&] { return metaOf("trip") == u"#travel #family"; }))
        << metaOf("trip").toStdString();
    const QPointer<QQuickItem> tripRow = window.shownItem(QStringLiteral("noteRow_trip"));
    const QPointer<QQuickItem> plainRow = window.shownItem(QStringLiteral("noteRow_plain"));
    TagMutations &tags = window.context->providers().notifier(tagMutationsProvider);
    const QString travel = tagIds[QStringLiteral("travel")];
    const struct {
        const char *edit;
        std::function<void()> run;
        const char *trip;
        const char *plain;
    } cases[] = {
        {"a tag renamed",
         [&] { QCoro::waitFor(tags.updateTag(travel, UpdateTagRequest{.name = QStringLiteral("trips")})); },
         "#trips #family", ""},
        {"a tag put on a note",
         [&] { QCoro::waitFor(tags.addTagToNote(QStringLiteral("plain"), tagIds[QStringLiteral("money")])); },
         "#trips #family", "#money"},
        {"a tag taken off a note",
         [&] {
             QCoro::waitFor(tags.setEntityTags(TaggableEntityType::note, QStringLiteral("trip"),
                                               {tagIds[QStringLiteral("family")]}));
         },
         "#family", "#money"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.edit);
        c.run();
        EXPECT_TRUE(waitUntil([&] { return metaOf("trip") == QLatin1String(c.trip); }))
            << metaOf("trip").toStdString();
        EXPECT_TRUE(waitUntil([&] { return metaOf("plain") == QLatin1String(c.plain); }))
            << metaOf("plain").toStdString();
        EXPECT_EQ(window.shownItem(QStringLiteral("noteRow_trip")), tripRow.data())
            << "the row was made again";
        EXPECT_EQ(window.shownItem(QStringLiteral("noteRow_plain")), plainRow.data())
            << "the row was made again";
    }
}

TEST(NotesListWindowTest, ARowsPlaceTakesWhatItsDateLeavesAndTheDateFollowsIt)
{
    NotesListWindow window;
    window.service.entities().create(QStringLiteral("areas"), window.adaId,
                                     {{"id", "home"}, {"name", "Home"}, {"sort_order", 0}});
    window.service.entities().create(
        QStringLiteral("projects"), window.adaId,
        {{"id", "long"},
         {"name", "The garden, the shed, the fence along the lane, the old greenhouse at the back, the pond, "
                  "the orchard and the long path down to the river"},
         {"area_id", "home"},
         {"sort_order", 0}});
    window.addNote({{"id", "short"}, {"title", "Seeds"}, {"area_id", "home"}, {"sort_order", 0}});
    window.addNote(
        {{"id", "long"}, {"title", "Paint"}, {"area_id", "home"}, {"project_id", "long"}, {"sort_order", 1}});
    ASSERT_TRUE(window.openFromSidebar());
    const auto part = [&](const char *id, const char *name) {
        QQuickItem *row = window.shownItem(QStringLiteral("noteRow_") + QLatin1String(id));
        return row ? StandInWindow::shownItem(row, QString::fromLatin1(name)) : nullptr;
    };
    for (const int width : {1280, 480}) {
        SCOPED_TRACE(width);
        window.context->window()->resize(width, 800);
        for (const char *id : {"short", "long"}) {
            SCOPED_TRACE(id);
            QQuickItem *line = nullptr;
            QQuickItem *place = nullptr;
            QQuickItem *date = nullptr;
            ASSERT_TRUE(waitUntil([&] {
                line = part(id, "noteRowPlaceAndDate");
                place = part(id, "noteRowLocation");
                date = part(id, "noteRowDate");
                return line && place && date && date->property("text").toString().startsWith(u"Updated") &&
                       line->width() < width; // laid out for this window width
            }));
            // The place's slot: its dot, 4 px, the name, its separator and 4 px before the date.
            QQuickItem *slot = place->parentItem();
            ASSERT_TRUE(waitUntil([&] {
                return line->width() > 0 && date->width() > 0 && qFuzzyCompare(date->x(), slot->width()) &&
                       qFuzzyCompare(slot->width() + date->width(), line->width());
            })) << slot->width()
                << " + " << date->width() << " of " << line->width();
            const bool isLong = QLatin1String(id) == QLatin1String("long");
            EXPECT_EQ(slot->width() < slot->implicitWidth(), isLong)
                << "only the long place is cut short: " << slot->width() << " of " << slot->implicitWidth();
            EXPECT_GE(slot->width(), std::min(slot->implicitWidth(), line->width() / 2));
            EXPECT_GE(date->width(), date->implicitWidth() - 0.5) << "the date is drawn whole";
            EXPECT_EQ(place->property("truncated").toBool(), isLong);
        }
        saveThemeShots(window, QStringLiteral("notes-row-place-and-date"), width);
    }
}

} // namespace
} // namespace quellory::testing
