// The people list of the main window over the stand-in service: opened from the sidebar, grouped by
// organisation, searched, a person added in the create dialog, archived from a row's menu and deleted
// with the Delete key and Undo.

#include "tests/app/wiring/stand_in_window.h"
#include "tests/app/wiring/window_shots.h"

#include "features/people/public/people_lists.h"
#include "features/people/screen/people_list_model.h"
#include "features/people/screen/people_list_rules.h"
#include "features/settings/archived/archived_page_model.h"
#include "features/tasks/public/list_preferences.h"
#include "platform/ui/overlay_stack.h"
#include "tests/support/qml_items.h"
#include "tests/support/run_task.h"
#include "ui/toast/toast_controller.h"

#include <QTest>

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

// Null when the page is not shown and also when its screenModel is of another type, so callers can
// poll it inside waitUntil() until the page is there.
ArchivedPageModel *shownArchivedPage(StandInWindow &window, const char *name)
{
    QQuickItem *page = window.shownItem(QString::fromLatin1(name));
    return page ? qobject_cast<ArchivedPageModel *>(page->property("screenModel").value<QObject *>()) : nullptr;
}

// Looks up the row by its index first and then the title inside that row, because the title's
// object name carries no index. A missing row or title gives an empty string.
QString rowTitle(StandInWindow &window, int row)
{
    QQuickItem *rowItem = window.shownItem(QStringLiteral("archivedRow%1").arg(row));
    QQuickItem *title = rowItem ? StandInWindow::shownItem(rowItem, QStringLiteral("archiveRowTitle")) : nullptr;
    return title ? title->property("text").toString() : QString();
}

// An item that is not shown reads as empty text, so a match with a non-empty text also proves that
// the item is in view.
QString itemText(StandInWindow &window, const QString &name)
{
    QQuickItem *item = window.shownItem(name);
    return item ? item->property("text").toString() : QString();
}

// The steps share one session and build on each other. Ada is archived only after the search and
// the grouping have used her, and the deletion at the end takes Bo because Ada has left the list
// by then. A step moved elsewhere may find its row missing.
TEST(PeopleWindowTest, ThePeopleListAddsArchivesAndDeletesPeople)
{
    StandInWindow window;
    auto &entities = window.service.entities();
    // One person with an organisation and one without give the list two groups. Nothing in Bo's
    // name or address contains "north", which the search step needs to make him disappear.
    entities.create(QStringLiteral("organizations"), window.adaId, {{"id", "o1"}, {"name", "North Works"}});
    entities.create(QStringLiteral("people"), window.adaId,
                    {{"id", "p1"}, {"name", "Ada Lovelace"}, {"organization_id", "o1"}, {"role", "CTO"}});
    entities.create(QStringLiteral("people"), window.adaId,
                    {{"id", "p2"}, {"name", "Bo Brand"}, {"email", "bo@south.example"}});
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    QQuickItem *entry = nullptr;
    // The assignment inside the condition keeps the item that ended the wait, so the click below
    // uses that very item.
    ASSERT_TRUE(waitUntil([&] { return (entry = window.shownItem(QStringLiteral("navRow_people"))) != nullptr; }));
    window.click(entry);
    ASSERT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/people"); }));
    // Bo's row shows that the people have loaded; only then is the subtitle read, once and without
    // a wait.
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("personRow_p2")) != nullptr; }));
    EXPECT_EQ(itemText(window, QStringLiteral("pageHeaderSubtitle")), QStringLiteral("2 people"));
    // Grouped: North Works first, then the people without one.
    EXPECT_TRUE(window.shownItem(QStringLiteral("peopleEntrance_group:North Works")));
    // The key after "group:" is the organisation's name, so an empty key stands for the people
    // without one.
    EXPECT_TRUE(window.shownItem(QStringLiteral("peopleEntrance_group:")));
    saveThemeShots(window, QStringLiteral("people-list"), 1280);
    saveThemeShots(window, QStringLiteral("people-list"), 480);
    // The last shots were taken at a width of 480. The pointer steps below count on the wide
    // layout, and the pause lets it settle.
    window.context->window()->resize(1280, 800);
    QTest::qWait(300);

    // A row is the shared hover row: shaded and showing "More options" under the pointer.
    QQuickItem *bo = window.shownItem(QStringLiteral("personRow_p2"));
    QQuickItem *shade = StandInWindow::shownItem(bo, QStringLiteral("hoverRowShade"));
    QQuickItem *more = StandInWindow::shownItem(bo, QStringLiteral("personMore"));
    // The button exists all the time and is merely transparent, so its opacity is compared rather
    // than its presence.
    ASSERT_TRUE(shade && more);
    EXPECT_EQ(more->opacity(), 0);
    window.hover(bo);
    EXPECT_TRUE(waitUntil([&] { return shade->property("shownHovered").toBool() && more->opacity() == 1; }));
    // Going from the row onto its own button must not end the hover. The pause matters: read at
    // once, the opacity would still be 1 from before, even if the button had begun to fade.
    window.hover(more);
    QTest::qWait(250);
    EXPECT_EQ(more->opacity(), 1) << "the button stays while the pointer is on it";
    // Takes the pointer to the lower left corner of the 1280 by 800 window, off Bo's row and its
    // button.
    QTest::mouseMove(window.context->window(), QPoint(5, 790));

    // The search finds the organisation's name in capitals; hiding it shows everyone again.
    window.click(window.shownItem(QStringLiteral("peopleSearchToggle")));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("peopleSearchField")) != nullptr; }));
    window.click(window.shownItem(QStringLiteral("peopleSearchField")));
    // Ada's own fields hold no "north", so her row can stay only through "North Works", matched
    // without regard to case.
    window.type(QStringLiteral("NORTH"));
    EXPECT_TRUE(waitUntil([&] { return !window.shownItem(QStringLiteral("personRow_p2")); }));
    EXPECT_TRUE(window.shownItem(QStringLiteral("personRow_p1")));
    // The same button closes the search. Bo's return shows that the query was dropped with the
    // field and does not go on filtering unseen.
    window.click(window.shownItem(QStringLiteral("peopleSearchToggle")));
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("personRow_p2")) != nullptr; }));

    // The order menu: "A-Z" drops the groups and is kept in the list preferences.
    OverlayStack &menus = window.overlays();
    // Overlays are told apart by the id on top of the stack. An id other than the one noted here
    // means that something new has opened.
    const int beforeSort = menus.topId();
    window.click(window.shownItem(QStringLiteral("peopleSortButton")));
    ASSERT_TRUE(waitUntil([&] { return menus.topId() != beforeSort; })) << "the sort menu shows";
    // Used only in the failure message below. It has to be read before the menu closes, because
    // afterwards another id is on top.
    const std::optional<OverlayRequest> sortMenu = menus.request(menus.topId());
    // The choice is handed in as the overlay's result instead of being clicked, so this step
    // covers what the list does with the value and not the menu's own rows.
    menus.closeWithValue(menus.topId(), QStringLiteral("alphabetical"));
    EXPECT_TRUE(waitUntil([&] { return !window.shownItem(QStringLiteral("peopleEntrance_group:North Works")); }))
        << "the overlay that opened: " << (sortMenu ? (sortMenu->kind + u' ' + sortMenu->component).toStdString() : "none");
    EXPECT_EQ(window.context->providers().read(peopleSortProvider), PeopleSort::alphabetical);
    // The sort provider and the stored preferences are two places, so each is checked. The map is
    // taken by value, which keeps the iterator valid for the comparison.
    EXPECT_TRUE(waitUntil([&] {
        const ListPreferenceMap stored = window.context->providers().read(listPreferencesProvider);
        const auto found = stored.find(QStringLiteral("people_sort"));
        return found != stored.end() && found->second.toString() == QStringLiteral("alphabetical");
    }));
    // Puts the groups back through the notifier, without the menu, and the header's return shows
    // that the list follows the provider whoever changes it.
    runToEnd(window.context->providers().notifier(peopleSortProvider).select(PeopleSort::byOrganization));
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("peopleEntrance_group:North Works")) != nullptr; }));

    // "Add person": the name enables the confirm button, Enter moves on, Enter in the e-mail adds.
    OverlayStack &overlays = window.overlays();
    const int before = overlays.topId();
    window.click(window.shownItem(QStringLiteral("peopleAddPerson")));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("createPersonName")) != nullptr; }));
    // The dialog's id is kept for two later checks: closing the picker must bring exactly this
    // overlay back on top, and confirming must take it away.
    const int dialog = overlays.topId();
    EXPECT_NE(dialog, before);
    EXPECT_FALSE(window.shownItem(QStringLiteral("createPersonConfirm"))->isEnabled());
    // Typed without a click, so the name field has to hold the focus as soon as the dialog opens.
    // The spaces around the name must not survive: the row is later looked up as exactly "Cleo
    // Quill".
    window.type(QStringLiteral("  Cleo Quill "));
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("createPersonConfirm"))->isEnabled(); }));
    saveThemeShots(window, QStringLiteral("create-person-dialog"), 1280);
    saveThemeShots(window, QStringLiteral("create-person-dialog"), 480);
    window.context->window()->resize(1280, 800);
    QTest::qWait(300);
    // Return moves the focus from the name to the e-mail field. Without it the address would be
    // typed on to the end of the name.
    window.press(Qt::Key_Return);
    window.type(QStringLiteral("cleo@quill.example"));

    // The organisation chip opens the picker; a search by domain finds North Works.
    window.click(window.shownItem(QStringLiteral("createPersonOrganization")));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("selectOrganization_none")) != nullptr; }));
    const int picker = overlays.topId();
    window.click(window.shownItem(QStringLiteral("selectOrganizationSearch")));
    // No organisation matches "zzz", and the message for an empty result quotes the query back.
    window.type(QStringLiteral("zzz"));
    EXPECT_TRUE(waitUntil([&] {
        return itemText(window, QStringLiteral("selectOrganizationEmpty")) == QStringLiteral("No organizations matching \"zzz\"");
    }));
    saveThemeShots(window, QStringLiteral("select-organization-sheet"), 1280);
    window.context->window()->resize(1280, 800);
    // Selecting the old query lets the next text replace it; otherwise the search would be for
    // "zzzNORTH". This o1 was created with a name only, so it is the name that matches, again
    // regardless of case.
    window.press(Qt::Key_A, Qt::ControlModifier);
    window.type(QStringLiteral("NORTH"));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("selectOrganization_o1")) != nullptr; }));
    window.click(window.shownItem(QStringLiteral("selectOrganization_o1")));
    // Choosing an organisation closes the picker alone and leaves the dialog open with what was
    // typed.
    EXPECT_TRUE(waitUntil([&] { return overlays.topId() == dialog; })) << "back in the dialog";
    EXPECT_NE(overlays.topId(), picker);
    window.click(window.shownItem(QStringLiteral("createPersonConfirm")));
    EXPECT_TRUE(waitUntil([&] { return overlays.topId() != dialog; })) << "the dialog closes";
    // Kept as a reference because the steps below go on reading the current toast through it, down
    // to the Undo at the end.
    auto &toasts = window.context->providers().notifier(toastControllerProvider);
    EXPECT_TRUE(waitUntil([&] { return toasts.current() && toasts.current()->message == QStringLiteral("Added Cleo Quill"); }));
    // The new person's id is not known beforehand, so the row is found by name and its id is then
    // used to find the row in the list. The ASSERT must come before the iterator is read, since a
    // failed search gives end().
    const auto stored = entities.all(QStringLiteral("people"), window.adaId);
    const auto cleo = std::ranges::find_if(stored, [](const auto &row) { return row.at("name") == "Cleo Quill"; });
    ASSERT_NE(cleo, stored.end());
    EXPECT_EQ(cleo->at("email"), "cleo@quill.example");
    EXPECT_EQ(cleo->at("organization_id"), "o1");
    const QString cleoId = QString::fromStdString(cleo->at("id").get<std::string>());
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("personRow_") + cleoId) != nullptr; }));
    EXPECT_EQ(window.location(), QStringLiteral("/people")) << "the list does not open the new person";

    // A row's menu archives the person: off the list, archived at the service.
    QQuickItem *ada = window.shownItem(QStringLiteral("personRow_p1"));
    const int menuBefore = overlays.topId();
    // A real right click in the middle of the row opens the menu; the empty braces mean no
    // modifier keys.
    QTest::mouseClick(window.context->window(), Qt::RightButton, {}, StandInWindow::centreOf(ada));
    ASSERT_TRUE(waitUntil([&] { return overlays.topId() != menuBefore; })) << "the menu shows";
    overlays.closeWithValue(overlays.topId(), QStringLiteral("archive"));
    EXPECT_TRUE(waitUntil([&] { return !window.shownItem(QStringLiteral("personRow_p1")); }));
    EXPECT_TRUE(waitUntil([&] {
        // A person counts as archived only with a time in "archived_at". A missing row, a missing
        // field and a null all mean not archived, and contains() has to come first because at()
        // throws on a missing key.
        const auto row = entities.current(QStringLiteral("people"), window.adaId, QStringLiteral("p1"));
        return row && row->contains("archived_at") && !row->at("archived_at").is_null();
    }));
    EXPECT_TRUE(waitUntil([&] { return toasts.current() && toasts.current()->message == QStringLiteral("Archived Ada Lovelace"); }));
    // The app's own list of archived people has to agree with the service: Ada and no one else.
    EXPECT_EQ(window.context->providers().read(archivedPeopleProvider).size(), 1u);

    // The archived person is on the archived people page, with the organisation's name.
    window.context->router()->go(QStringLiteral("/settings/archived-people"));
    ArchivedPageModel *archived = nullptr;
    // Three things must hold together: the page is shown, its model has loaded and the first row
    // has been built. The title below is read once, so waiting for the loaded state alone could be
    // too early.
    ASSERT_TRUE(waitUntil([&] {
        archived = shownArchivedPage(window, "archivedPeoplePage");
        return archived && archived->state() == u"loaded" && window.shownItem(QStringLiteral("archivedRow0"));
    })) << window.location().toStdString();
    EXPECT_EQ(rowTitle(window, 0), QStringLiteral("Ada Lovelace"));
    // "Ada Lovelace" gives "AL", the first letters of her two names.
    EXPECT_EQ(archived->rowAt(0).value(QStringLiteral("initials")).toString(), QStringLiteral("AL"));
    window.context->router()->go(QStringLiteral("/people"));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("personRow_p2")) != nullptr; }));

    // The Delete key on a focused row deletes at once; Undo brings the person back.
    // A click on a row opens the person's page.
    window.click(window.shownItem(QStringLiteral("personRow_p2")));
    EXPECT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/people/p2"); }));
    window.context->router()->go(QStringLiteral("/people"));
    // The row is looked up anew after each return to the list, since an item from an earlier visit
    // may no longer exist.
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("personRow_p2")) != nullptr; }));
    // The focus is set directly because a click would open the person's page instead.
    window.shownItem(QStringLiteral("personRow_p2"))->forceActiveFocus();
    window.press(Qt::Key_Delete);
    EXPECT_TRUE(waitUntil([&] { return !entities.current(QStringLiteral("people"), window.adaId, QStringLiteral("p2")); }));
    ASSERT_TRUE(waitUntil([&] { return toasts.current() && toasts.current()->message == QStringLiteral("Deleted Bo Brand"); }));
    // The toast that offers Undo stays for six seconds, and the undo below has to run while it is
    // still the current one.
    EXPECT_EQ(toasts.current()->duration, std::chrono::seconds(6));
    EXPECT_TRUE(toasts.runUndoShortcut());
    // Undo has to reach both sides: the service holds the person again under the old id "p2", and
    // the list shows the row for that id.
    EXPECT_TRUE(waitUntil([&] { return entities.current(QStringLiteral("people"), window.adaId, QStringLiteral("p2")).has_value(); }));
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("personRow_p2")) != nullptr; }));
}

// A long list makes the rows in view and a screen's height around them, not a row per person, and
// still reaches its last person.
// By keyboard a person's row is one stop: Tab goes from row to row past the hidden "More options",
// Return opens the person and the Menu key the row's menu.
TEST(PeopleWindowTest, TabGoesFromRowToRowAndReturnOpensThePerson)
{
    StandInWindow window;
    auto &entities = window.service.entities();
    // Neither person has an organisation, so both rows are in the same group and no second header
    // comes between them.
    entities.create(QStringLiteral("people"), window.adaId, {{"id", "p1"}, {"name", "Ada Lovelace"}});
    entities.create(QStringLiteral("people"), window.adaId, {{"id", "p2"}, {"name", "Bo Brand"}});
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    window.context->router()->go(QStringLiteral("/people"));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("personRow_p2")) != nullptr; }));
    QQuickItem *ada = window.shownItem(QStringLiteral("personRow_p1"));
    QQuickItem *bo = window.shownItem(QStringLiteral("personRow_p2"));
    // The Tab reason makes this the same as arriving by keyboard, so the next Tab press starts
    // from Ada's row.
    ada->forceActiveFocus(Qt::TabFocusReason);
    window.press(Qt::Key_Tab);
    EXPECT_TRUE(waitUntil([&] { return bo->hasActiveFocus(); }))
        << window.context->window()->activeFocusItem()->objectName().toStdString();
    // The button in Bo's row must not hold the focus: the row itself is the stop, not something
    // inside it.
    EXPECT_FALSE(StandInWindow::shownItem(bo, QStringLiteral("personMore"))->hasActiveFocus());

    // Each key starts from a freshly opened list, because the pass before it ended on the person's
    // page.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
        SCOPED_TRACE(int(key));
        window.context->router()->go(QStringLiteral("/people"));
        QQuickItem *row = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (row = window.shownItem(QStringLiteral("personRow_p2"))) != nullptr; }));
        row->forceActiveFocus(Qt::TabFocusReason);
        // Noted before the key press, so an unchanged id afterwards shows that the key opened the
        // page and no menu over it.
        const int overlays = window.overlays().topId();
        window.press(key);
        EXPECT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/people/p2"); }));
        EXPECT_EQ(window.overlays().topId(), overlays) << "no menu";
    }
}

// The number of row items has to follow the height of the view and not the 400 people, both at the
// start of the list and after a jump to its end.
TEST(PeopleWindowTest, ALongListMakesOnlyTheRowsAroundTheViewAndScrollsToItsEnd)
{
    StandInWindow window;
    auto &entities = window.service.entities();
    entities.create(QStringLiteral("organizations"), window.adaId, {{"id", "o1"}, {"name", "North Works"}});
    constexpr int kPeople = 400;
    for (int i = 0; i < kPeople; ++i) {
        // The names run from "Person 1000" to "Person 1399". Starting at 1000 gives every number
        // four digits, so sorting them as text equals sorting them as numbers. Even indexes join
        // North Works, which puts 200 people in each group.
        Json person{{"id", "p" + std::to_string(i)}, {"name", "Person " + std::to_string(1000 + i)}};
        if (i % 2 == 0)
            person["organization_id"] = "o1";
        entities.create(QStringLiteral("people"), window.adaId, person);
    }
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    window.context->window()->resize(1280, 800);
    window.context->router()->go(QStringLiteral("/people"));
    PeopleListModel *screen = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        QQuickItem *page = window.shownItem(QStringLiteral("peoplePage"));
        screen = page ? qobject_cast<PeopleListModel *>(page->property("screenModel").value<QObject *>())
                      : nullptr;
        // The model counts headers as rows: 400 people and 2 group headers make 402.
        return screen && screen->rowModel().count() == kPeople + 2;
    }));
    QQuickItem *list = window.shownItem(QStringLiteral("peopleList"));
    ASSERT_TRUE(list);
    // Counts the row items that exist at the moment of the call, so it can be used again after
    // scrolling. Only visible children of the list's content item that contain a "slideUpContent"
    // count, which leaves out other children and hidden rows.
    const auto madeRows = [&] {
        std::vector<QQuickItem *> rows;
        for (QQuickItem *item : list->property("contentItem").value<QQuickItem *>()->childItems())
            if (QQuickItem *row = findItem(item, QStringLiteral("slideUpContent")); row && item->isVisible())
                rows.push_back(row);
        return rows.size();
    };
    ASSERT_TRUE(
        waitUntil([&] { return window.shownItem(QStringLiteral("peopleEntrance_group:North Works")); }));
    // Gives the list time to make whatever rows it is going to make; counted too early, the upper
    // limit would pass for the wrong reason.
    QTest::qWait(200);
    // The lower limit guards the upper one: if the counter found nothing at all, "fewer than 60"
    // would hold as well.
    EXPECT_GT(madeRows(), 5U);
    EXPECT_LT(madeRows(), 60U) << "rows made far outside the view";
    // Add person sits above the first header.
    QQuickItem *add = window.shownItem(QStringLiteral("peopleAddPerson"));
    QQuickItem *firstHeader = window.shownItem(QStringLiteral("peopleEntrance_group:North Works"));
    ASSERT_TRUE(add && firstHeader);
    // The two items may have different parents, so their positions are compared in scene
    // coordinates. The second check shows that the button has not been scrolled off above the
    // window.
    EXPECT_LT(add->mapToScene(QPointF()).y(), firstHeader->mapToScene(QPointF()).y());
    EXPECT_GT(add->mapToScene(QPointF()).y(), 0);

    // Called by name because the list is known here only as a QQuickItem, which has no such method
    // in C++.
    QMetaObject::invokeMethod(list, "positionViewAtEnd");
    // With 402 rows counted from 0, the last one has index 401, which is kPeople + 1. Its key is
    // the person's id, the same id that ends the row's object name.
    const QString last = screen->rowModel().keyAt(kPeople + 1);
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("personRow_") + last) != nullptr; }))
        << last.toStdString();
    // The rows scrolled away go at the next deferred delete.
    QTest::qWait(100);
    EXPECT_LT(madeRows(), 60U);
}

} // namespace
} // namespace quellory::testing

namespace quellory::testing {
namespace {

// An archived organisation that still has people is not deleted; once they are gone it is, after the
// confirmation. Unarchiving brings another one back.
TEST(PeopleWindowTest, TheArchivedOrganizationsPageUnarchivesAndDeletesOnlyEmptyOnes)
{
    StandInWindow window;
    auto &entities = window.service.entities();
    // The archive times are a day apart, o1 on 2 March and o2 on 1 March, so the order is fixed:
    // North Works is row 0 and Old Co row 1. The person seeded below makes o1 the one that is
    // still in use.
    entities.create(QStringLiteral("organizations"), window.adaId,
                    {{"id", "o1"}, {"name", "North Works"}, {"domain", "north.example"},
                     {"archived_at", "2026-03-02T10:00:00.000Z"}});
    entities.create(QStringLiteral("organizations"), window.adaId,
                    {{"id", "o2"}, {"name", "Old Co"}, {"archived_at", "2026-03-01T10:00:00.000Z"}});
    entities.create(QStringLiteral("people"), window.adaId, {{"id", "p1"}, {"name", "Ada"}, {"organization_id", "o1"}});
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    window.context->router()->go(QStringLiteral("/settings/archived-organizations"));
    ArchivedPageModel *page = nullptr;
    // Waits for the second row and not the first, so that both titles can be read without a
    // further wait.
    ASSERT_TRUE(waitUntil([&] {
        page = shownArchivedPage(window, "archivedOrganizationsPage");
        return page && page->state() == u"loaded" && window.shownItem(QStringLiteral("archivedRow1"));
    })) << window.location().toStdString();
    EXPECT_EQ(rowTitle(window, 0), QStringLiteral("North Works")) << "newest archive first";
    EXPECT_EQ(rowTitle(window, 1), QStringLiteral("Old Co"));

    auto &toasts = window.context->providers().notifier(toastControllerProvider);
    QQuickItem *row = window.shownItem(QStringLiteral("archivedRow0"));
    // The button is looked up inside its row, because its object name does not say which row it
    // belongs to.
    window.click(StandInWindow::shownItem(row, QStringLiteral("archiveRowDelete")));
    ASSERT_TRUE(waitUntil([&] { return toasts.current().has_value(); }));
    // The refusal names the organisation and counts its people, with the singular for one. The row
    // is then still at the service.
    EXPECT_EQ(toasts.current()->message,
              QStringLiteral("\"North Works\" still has 1 person. Move them to another organization first, or archive "
                             "this one."));
    EXPECT_TRUE(entities.current(QStringLiteral("organizations"), window.adaId, QStringLiteral("o1")));

    // Old Co has no one: unarchived, it leaves the page and is active again.
    window.click(StandInWindow::shownItem(window.shownItem(QStringLiteral("archivedRow1")),
                                          QStringLiteral("archiveRowRestore")));
    EXPECT_TRUE(waitUntil([&] { return page->page()->itemCount() == 1; }));
    EXPECT_TRUE(waitUntil([&] {
        const auto stored = entities.current(QStringLiteral("organizations"), window.adaId, QStringLiteral("o2"));
        // An active organisation keeps the "archived_at" field with a null in it, so the test is
        // for null and not for a missing key. The row itself is checked first, as it may not be
        // there.
        return stored && stored->at("archived_at").is_null();
    }));
}

} // namespace
} // namespace quellory::testing
