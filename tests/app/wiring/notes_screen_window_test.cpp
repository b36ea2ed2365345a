// The notes screen over the stand-in service: reached from the sidebar's Notes entry, it lists the
// notes with their previews, narrows them by a place's chip and search text, keeps the chosen place in the
// account's list preferences, turns the current filter into a saved filter, offers each row's menu,
// opens a note, and shows the journal's entries on its second tab.

#include "tests/app/wiring/notes_window_opening.h"
#include "tests/app/wiring/stand_in_window.h"
#include "tests/app/wiring/window_shots.h"
#include "tests/support/qml_items.h"

#include "core/sync/service/sync_service.h"
#include "core/sync/service/sync_service_providers.h"
#include "features/notes/public/notes_screen_model.h"
#include "features/tasks/public/multi_select.h"
#include "features/tasks/public/list_preferences.h"
#include "platform/router/router.h"

#include <QCoro/QCoroTask>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <map>
#include <string>

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

using namespace std::chrono_literals;

struct NotesScreenWindow : StandInWindow {
    NotesScreenWindow()
    {
        auto &entities = service.entities();
        service.preferences().setDocument(adaId, {{"sidebar_config", {{"onboarding_completed", true}, {"item_notes", true}}}});
        entities.create(QStringLiteral("areas"), adaId, {{"id", "home"}, {"name", "Home"}, {"sort_order", 0}});
        entities.create(QStringLiteral("projects"), adaId,
                        {{"id", "hall"}, {"name", "Hallway"}, {"area_id", "home"}, {"sort_order", 0}});
        entities.create(QStringLiteral("notes"), adaId,
                        {{"id", "n1"}, {"title", "Trip plan"}, {"content", "Pack bags and passports"}, {"is_pinned", true}});
        entities.create(QStringLiteral("notes"), adaId,
                        {{"id", "n2"}, {"title", "Paint colours"}, {"content", "Warm white for the hall"}, {"project_id", "hall"}});
        entities.create(QStringLiteral("notes"), adaId,
                        {{"id", "n3"}, {"title", "Paint shop hours"}, {"content", "Open till six"}, {"area_id", "home"}});
    }

    NotesScreenModel *screen() const
    {
        QQuickItem *page = shownItem(QStringLiteral("notesPage"));
        return page ? qobject_cast<NotesScreenModel *>(page->property("screenModel").value<QObject *>()) : nullptr;
    }

    QStringList shownNoteIds() const
    {
        QStringList ids;
        for (const char *id : {"n1", "n2", "n3"})
            if (shownItem(QStringLiteral("noteRow_") + QLatin1String(id)))
                ids << QLatin1String(id);
        return ids;
    }

    std::string storedListPreference(const char *key)
    {
        const Json document = service.preferences().document(adaId);
        const Json config = document.value("sidebar_config", Json::object());
        return config.value(std::string("list_") + key, std::string());
    }

    bool openFromSidebar()
    {
        return openNotesFromSidebar(*this, [this] { return screen() != nullptr; }) &&
               waitUntil([&] { return shownNoteIds().size() == 3; });
    }
};

TEST(NotesScreenWindowTest, FiltersByPlaceAndSearchOpensANoteAndSavesTheFilter)
{
    NotesScreenWindow window;
    ASSERT_TRUE(window.openFromSidebar()) << window.location().toStdString();
    saveThemeShots(window, QStringLiteral("notes-screen"), 1280);
    saveThemeShots(window, QStringLiteral("notes-screen"), 480);
    window.context->window()->resize(1280, 800);
    QTest::qWait(300);

    // A project's chip: the project's notes only, and the place is stored.
    QQuickItem *projectChip = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        return (projectChip = window.shownItem(QStringLiteral("notesChip_project:hall"))) != nullptr;
    }));
    window.click(projectChip);
    EXPECT_TRUE(waitUntil([&] { return window.shownNoteIds() == QStringList{QStringLiteral("n2")}; }))
        << window.shownNoteIds().join(u',').toStdString();
    EXPECT_TRUE(waitUntil([&] { return window.storedListPreference("notes_filter_type") == "project"; }));
    EXPECT_EQ(window.storedListPreference("notes_filter_entity_id"), "hall");
    EXPECT_EQ(window.storedListPreference("notes_filter_entity_name"), "Hallway");

    // All notes again, narrowed by the search text (title or content, case aside).
    window.click(window.shownItem(QStringLiteral("notesChip_all")));
    ASSERT_TRUE(waitUntil([&] { return window.shownNoteIds().size() == 3; }));
    window.click(window.shownItem(QStringLiteral("notesSearchInput")));
    window.type(QStringLiteral("PAINT"));
    EXPECT_TRUE(waitUntil([&] { return window.shownNoteIds() == (QStringList{"n2", "n3"}); }))
        << window.shownNoteIds().join(u',').toStdString();
    EXPECT_TRUE(waitUntil([&] { return window.storedListPreference("notes_filter_type") == "all"; }));
    saveThemeShots(window, QStringLiteral("notes-screen-search"), 1280);
    window.context->window()->resize(1280, 800);
    QTest::qWait(300);

    // "Save as filter": the editor opens on a draft for notes with the search text, and saving it
    // makes a saved filter on the service and switches the list to it.
    OverlayStack &overlays = *window.context->overlays();
    const int before = overlays.topId();
    window.click(window.shownItem(QStringLiteral("notesSaveAsFilter")));
    ASSERT_TRUE(waitUntil([&] { return overlays.topId() != before && window.shownItem(QStringLiteral("nameField")); }));
    QQuickItem *contains = window.shownItem(QStringLiteral("containsField"));
    ASSERT_TRUE(contains);
    EXPECT_EQ(contains->property("text").toString(), QStringLiteral("PAINT"));
    saveThemeShots(window, QStringLiteral("notes-save-as-filter"), 1280);
    window.context->window()->resize(1280, 800);
    QTest::qWait(300);
    window.click(window.shownItem(QStringLiteral("nameField")));
    window.type(QStringLiteral("Painting"));
    window.click(window.shownItem(QStringLiteral("primaryButton")));
    EXPECT_TRUE(waitUntil([&] {
        const auto filters = window.service.entities().all(QStringLiteral("filters"), window.adaId);
        return std::any_of(filters.begin(), filters.end(), [](const Json &row) { return row.value("name", "") == "Painting"; });
    }, 5s));
    EXPECT_TRUE(waitUntil([&] { return window.screen()->filterType() == QStringLiteral("custom"); }));
    EXPECT_TRUE(waitUntil([&] { return window.storedListPreference("notes_filter_type") == "custom"; }));
    EXPECT_TRUE(waitUntil([&] { return window.shownNoteIds() == (QStringList{"n2", "n3"}); }))
        << window.shownNoteIds().join(u',').toStdString();

    // A secondary click opens the row's menu; pinning there pins the note on the service.
    window.click(window.shownItem(QStringLiteral("noteRow_n2")), Qt::RightButton);
    QQuickItem *pin = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (pin = window.shownItem(QStringLiteral("choiceMenuRow_pin"))) != nullptr; }));
    window.click(pin);
    EXPECT_TRUE(waitUntil([&] {
        const auto row = window.service.entities().current(QStringLiteral("notes"), window.adaId, QStringLiteral("n2"));
        return row && row->value("is_pinned", false);
    }, 5s));

    // The custom filter's chip, and it alone, carries a clear button: it ends the custom filter.
    QQuickItem *clear = nullptr;
    ASSERT_TRUE(
        waitUntil([&] { return (clear = window.shownItem(QStringLiteral("notesClearFilter"))) != nullptr; }));
    std::vector<QQuickItem *> clearButtons;
    findItems(window.context->window()->contentItem(), QStringLiteral("notesClearFilter"), clearButtons);
    EXPECT_EQ(clearButtons.size(), 1u) << "made for one chip";
    EXPECT_EQ(clear->property("label").toString(), QStringLiteral("Clear filter"));
    window.click(clear);
    EXPECT_TRUE(waitUntil([&] { return window.screen()->filterType() == QStringLiteral("all"); }));
    EXPECT_TRUE(waitUntil([&] { return window.storedListPreference("notes_filter_type") == "all"; }));
    EXPECT_EQ(window.screen()->searchText(), QStringLiteral("PAINT")) << "the search text stays";
    EXPECT_FALSE(window.shownItem(QStringLiteral("notesClearFilter")));

    // A row opens its note's page.
    window.click(window.shownItem(QStringLiteral("noteRow_n3")));
    EXPECT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/notes/n3"); }));
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("notePage")) != nullptr; }));
}

// A title's mention reads as its name, the search text is marked in the title, and a click on the
// mention opens the mentioned item rather than the note.
// A long list's rows are made off the window's thread and come in one go: until they do the page
// reads as loading, never as an empty list; then it shows every note, and a search typed in the field
// narrows them (each keystroke's rows made and put in the same way).
TEST(NotesScreenWindowTest, ALongListReadsAsLoadingUntilItsRowsComeInOneGo)
{
    NotesScreenWindow window;
    for (int i = 0; i < 600; ++i)
        window.service.entities().create(QStringLiteral("notes"), window.adaId,
                                         {{"id", "bulk" + std::to_string(i)},
                                          {"title", "Stored note " + std::to_string(i)},
                                          {"content", i % 100 == 7 ? "Harbour walk" : "Nothing much"}});
    ASSERT_TRUE(openNotesFromSidebar(window, [&] { return window.screen() != nullptr; }));
    NotesScreenModel *screen = window.screen();
    std::vector<std::pair<QString, int>> seen{{screen->loadState(), screen->rowModel()->rowCount()}};
    QObject::connect(screen, &NotesScreenModel::changed,
                     [&] { seen.emplace_back(screen->loadState(), screen->rowModel()->rowCount()); });
    ASSERT_TRUE(waitUntil([&] { return screen->rowModel()->rowCount() == 603; }))
        << screen->rowModel()->rowCount();
    EXPECT_EQ(screen->loadState(), QStringLiteral("loaded"));
    EXPECT_EQ(screen->subtitle(), QStringLiteral("603 notes"));
    for (const auto &[state, rows] : seen)
        EXPECT_FALSE(state == u"loaded" && rows == 0) << "an empty list before the rows came";

    window.click(window.shownItem(QStringLiteral("notesSearchInput")));
    window.type(QStringLiteral("harbour"));
    EXPECT_TRUE(waitUntil([&] { return screen->rowModel()->rowCount() == 6; }))
        << screen->rowModel()->rowCount();
    EXPECT_EQ(screen->subtitle(), QStringLiteral("6 notes"));
}

TEST(NotesScreenWindowTest, ATitlesMentionOpensItsItemAndTheSearchIsMarked)
{
    NotesScreenWindow window;
    window.service.entities().create(QStringLiteral("notes"), window.adaId,
                                     {{"id", "n4"}, {"title", "Call [@Ana](person:p1) about the venue"}, {"content", ""}});
    ASSERT_TRUE(window.openFromSidebar()) << window.location().toStdString();
    // The rows are made again whenever the list changes: look the title up each time.
    const auto title = [&]() -> QQuickItem * {
        QQuickItem *row = window.shownItem(QStringLiteral("noteRow_n4"));
        return row ? findItem(row, QStringLiteral("noteRowTitle")) : nullptr;
    };
    const auto titleText = [&] { return title() ? title()->property("text").toString() : QString(); };
    ASSERT_TRUE(waitUntil([&] { return title() != nullptr; }));
    EXPECT_TRUE(titleText().contains(QStringLiteral(">@Ana<"))) << titleText().toStdString();
    EXPECT_FALSE(titleText().contains(QStringLiteral("person:p1"))) << "the stored markup stays hidden";

    window.click(window.shownItem(QStringLiteral("notesSearchInput")));
    window.type(QStringLiteral("venue"));
    EXPECT_TRUE(waitUntil([&] {
        return titleText().contains(QStringLiteral("<b><font color=\"#E2725B\">venue</font></b>"));
    })) << titleText().toStdString();

    saveThemeShots(window, QStringLiteral("notes-screen-mention"), 1280);
    window.context->window()->resize(1280, 800);
    QTest::qWait(300);
    QQuickItem *shownTitle = title();
    ASSERT_TRUE(shownTitle);
    const auto at = firstLinkPoint(shownTitle);
    ASSERT_TRUE(at) << "the mention is a link";
    QTest::mouseClick(window.context->window(), Qt::LeftButton, {}, shownTitle->mapToScene(*at).toPoint());
    EXPECT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/people/p1"); }))
        << window.location().toStdString();
}

TEST(NotesScreenWindowTest, TheJournalTabListsTheJournalAreasEntries)
{
    NotesScreenWindow window;
    window.service.entities().create(QStringLiteral("areas"), window.adaId,
                                     {{"id", "journal"}, {"name", "Journal"}, {"is_system", true}, {"sort_order", -1}});
    window.service.entities().create(QStringLiteral("notes"), window.adaId,
                                     {{"id", "j1"}, {"title", "A quiet day"}, {"content", "Read by the window"}, {"area_id", "journal"}});
    ASSERT_TRUE(window.openFromSidebar());
    window.click(window.shownItem(QStringLiteral("journalTab")));
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("noteRow_j1")) != nullptr; }));
    EXPECT_EQ(window.shownNoteIds(), QStringList{}) << "the journal shows only its own entries";
    saveThemeShots(window, QStringLiteral("notes-journal"), 1280);
}

// The first rows of the list enter one after another through the shared entrance; rows past the
// tenth stand at once, and every row ends fully shown in its place.
// What a row shows of its note is read again when the note changes: a sync bringing a new body shows
// its preview. A change of something the screen does not show (another list's order) leaves the
// rows standing: the list makes every row anew when told of a change.
TEST(NotesScreenWindowTest, ARowShowsItsNotesNewBodyAndOtherChangesLeaveTheRowsStanding)
{
    NotesScreenWindow window;
    ASSERT_TRUE(window.openFromSidebar()) << window.location().toStdString();
    const auto previewOf = [&](const char *id) {
        QQuickItem *row = window.shownItem(QStringLiteral("noteRow_") + QLatin1String(id));
        return row ? row->property("preview").toString() : QString();
    };
    EXPECT_EQ(previewOf("n2"), QStringLiteral("Warm white for the hall"));
    QTest::qWait(200);

    QSignalSpy remade(window.screen(), &NotesScreenModel::changed);
    QCoro::waitFor(window.context->providers()
                       .notifier(listPreferencesProvider)
                       .set(QStringLiteral("people_sort"), QStringLiteral("alphabetical")));
    QTest::qWait(200);
    EXPECT_EQ(remade.count(), 0);

    window.service.entities().update(QStringLiteral("notes"), window.adaId, QStringLiteral("n2"),
                                     {{"content", "Cool grey for the hall"}}, std::nullopt);
    QCoro::waitFor(window.context->providers().read(syncServiceProvider)->syncNowForced());
    EXPECT_TRUE(waitUntil([&] { return previewOf("n2") == u"Cool grey for the hall"; }))
        << previewOf("n2").toStdString();
    EXPECT_EQ(previewOf("n3"), QStringLiteral("Open till six"));
}

TEST(NotesScreenWindowTest, TheFirstRowsEnterOneAfterAnotherAndLaterOnesStandAtOnce)
{
    NotesScreenWindow window;
    for (int n = 4; n <= 14; ++n)
        window.service.entities().create(QStringLiteral("notes"), window.adaId,
                                         {{"id", "n" + std::to_string(n)}, {"title", "Note " + std::to_string(n)}});
    // The three older notes sit below the fold, under today's note and the eleven newer ones.
    ASSERT_TRUE(openNotesFromSidebar(
        window, [&] { return window.screen() && window.screen()->loadState() == u"loaded"; }));
    QQuickItem *list = window.shownItem(QStringLiteral("notesList"));
    ASSERT_TRUE(list);
    const auto entrances = [&] {
        std::map<int, QQuickItem *> byIndex;
        for (QQuickItem *item : list->property("contentItem").value<QQuickItem *>()->childItems())
            if (item->objectName().startsWith(u"noteEntrance_"))
                byIndex[item->property("index").toInt()] = item;
        return byIndex;
    };
    ASSERT_TRUE(waitUntil([&] { return entrances().size() > 10; })) << entrances().size();
    const auto shown = entrances();
    EXPECT_TRUE(shown.at(0)->property("animate").toBool());
    EXPECT_EQ(shown.at(0)->property("delay").toInt(), 0);
    EXPECT_LT(shown.at(1)->property("delay").toInt(), shown.at(3)->property("delay").toInt());
    EXPECT_FALSE(shown.at(10)->property("animate").toBool()) << "past the tenth row";
    EXPECT_TRUE(waitUntil([&] {
        return std::ranges::all_of(entrances(), [](const auto &entry) {
            QQuickItem *content = StandInWindow::shownItem(entry.second, QStringLiteral("slideUpContent"));
            return entry.second->property("progress").toDouble() == 1.0 && content && content->y() == 0;
        });
    }));
}

// The row menu's "Select" starts selection with that note; clicks then pick notes instead of opening
// them, Ctrl+A picks every shown note, the bar's Archive archives the picked ones on the service and
// leaves selection mode, and switching to the journal ends a selection made on the notes.
TEST(NotesScreenWindowTest, TheRowMenusSelectStartsSelectionAndTheBarActsOnThePickedNotes)
{
    NotesScreenWindow window;
    ASSERT_TRUE(window.openFromSidebar());
    NotesScreenModel *screen = window.screen();
    window.click(window.shownItem(QStringLiteral("noteRow_n2")), Qt::RightButton);
    QQuickItem *select = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (select = window.shownItem(QStringLiteral("choiceMenuRow_select"))) != nullptr; }));
    window.click(select);
    QQuickItem *count = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (count = window.shownItem(QStringLiteral("selectionCount"))) != nullptr; }));
    const auto textOf = [](QQuickItem *item) { return item->property("text").toString(); };
    EXPECT_EQ(textOf(count), QStringLiteral("1 selected"));
    EXPECT_TRUE(window.shownItem(QStringLiteral("selectedTint_n2")));
    EXPECT_FALSE(window.shownItem(QStringLiteral("selectedTint_n3")));
    for (const char *entry : {"bulk_toggle_pin", "bulk_move", "bulk_archive", "bulk_delete"})
        EXPECT_TRUE(window.shownItem(QString::fromLatin1(entry))) << entry;

    window.click(window.shownItem(QStringLiteral("noteRow_n3")));
    EXPECT_TRUE(waitUntil([&] { return textOf(count) == u"2 selected"; }));
    EXPECT_EQ(window.location(), QStringLiteral("/notes")) << "a click in selection mode opens nothing";
    window.press(Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(waitUntil([&] { return textOf(count) == u"3 selected"; }));
    window.click(window.shownItem(QStringLiteral("noteRow_n1")));
    EXPECT_TRUE(waitUntil([&] { return textOf(count) == u"2 selected"; })) << "a second click takes it out";
    QTest::mouseMove(window.context->window(), QPoint(900, 700)); // no hover in the pictures
    saveThemeShots(window, QStringLiteral("notes-selection"), 1280);

    window.click(window.shownItem(QStringLiteral("bulk_archive")));
    const auto archived = [&](const char *id) {
        const auto row = window.service.entities().current(QStringLiteral("notes"), window.adaId, QString::fromLatin1(id));
        return row && row->contains("archived_at") && !row->at("archived_at").is_null();
    };
    EXPECT_TRUE(waitUntil([&] { return archived("n2") && archived("n3"); }, 5s));
    EXPECT_FALSE(archived("n1"));
    EXPECT_TRUE(waitUntil([&] { return !window.shownItem(QStringLiteral("multiSelectBar")); }));

    // A selection belongs to its tab.
    screen->selection()->selectNote(QStringLiteral("n1"));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("multiSelectBar")) != nullptr; }));
    window.click(window.shownItem(QStringLiteral("journalTab")));
    EXPECT_TRUE(waitUntil([&] { return !window.shownItem(QStringLiteral("multiSelectBar")); }));
}

} // namespace
} // namespace quellory::testing
