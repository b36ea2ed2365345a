// The person page of the main window over the stand-in service: opened from the people list, its
// contact rows and addresses edited and saved on the way back, the organisation picked and saved at
// once, an invalid address and a stale version keeping the user on the page, a save kept in the
// outbox while offline, a delete from the menu with Undo, and "View connections" opening the map.

#include "tests/app/wiring/focus_audit.h"
#include "tests/app/wiring/stand_in_window.h"
#include "tests/app/wiring/window_shots.h"

#include "features/map/public/graph_state.h"
#include "platform/ui/overlay_stack.h"
#include "tools/stand-in-service/fault_injection.h"
#include "ui/toast/toast_controller.h"

#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

using Row = nlohmann::ordered_json;

// Each test gets its own window and its own rows, so edits, deletions and armed faults do not
// carry over to the next test.
class PersonPageWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto &entities = window.service.entities();
        entities.create(QStringLiteral("organizations"), window.adaId, {{"id", "o1"}, {"name", "North Works"}});
        // A second organisation gives the picker tests something to change to, since Ada already
        // belongs to the first.
        entities.create(QStringLiteral("organizations"), window.adaId, {{"id", "o2"}, {"name", "South Shore"}});
        // The contact fields, the role and the notes all start with a value, so a save that lost a
        // field nobody touched would show up in the stored row.
        entities.create(QStringLiteral("people"), window.adaId,
                        {{"id", "p1"},
                         {"name", "Ada Lovelace"},
                         {"email", "ada@north.example"},
                         {"phone", "+44 100"},
                         {"role", "CTO"},
                         {"notes", "Met at the fair."},
                         {"organization_id", "o1"}});
        ASSERT_TRUE(window.boot());
        ASSERT_TRUE(window.signIn());
    }

    // Gives a null JSON value when p1 is gone, and at() throws on that. The delete test therefore
    // asks the service directly instead of calling this.
    Row stored() const
    {
        return window.service.entities().current(QStringLiteral("people"), window.adaId, QStringLiteral("p1")).value_or(Row());
    }

    // An item that is not shown and an item without text both give an empty string.
    QString text(const QString &name) const
    {
        QQuickItem *item = window.shownItem(name);
        return item ? item->property("text").toString() : QString();
    }

    // Opens Ada from the people list, as a user does.
    void openFromList()
    {
        // Coming through the list leaves it beneath the person's page, which is why Back and pop()
        // are expected to end at "/people". The wait for the name holds the edits back until the
        // person has loaded.
        window.context->router()->go(QStringLiteral("/people"));
        QQuickItem *row = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (row = window.shownItem(QStringLiteral("personRow_p1"))) != nullptr; }));
        window.click(row);
        ASSERT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/people/p1"); }));
        ASSERT_TRUE(waitUntil([&] { return text(QStringLiteral("personName")) == QStringLiteral("Ada Lovelace"); }));
    }

    // Replaces a field's whole text by typing.
    void retype(const QString &field, const QString &value)
    {
        // The click moves the focus to the field, and the keys then go there. An empty value
        // leaves the field cleared, which is how the offline test blanks the phone.
        window.click(window.shownItem(field));
        window.press(Qt::Key_A, Qt::ControlModifier);
        window.press(Qt::Key_Backspace);
        window.type(value);
    }

    // No toast and a toast with some message stay distinguishable, so a test can wait for any
    // toast at all or for an exact text.
    std::optional<QString> toast()
    {
        const auto &current = window.context->providers().notifier(toastControllerProvider).current();
        return current ? std::optional(current->message) : std::nullopt;
    }

    // Mutable so that stored() and text() can be const and still work with the window.
    mutable StandInWindow window;
};

TEST_F(PersonPageWindowTest, EditsTheContactRowsAndAddressesAndSavesThemOnTheWayBack)
{
    openFromList();
    // openFromList() waits for the person's name only. The organisation's name belongs to another
    // row, so it gets a wait of its own.
    EXPECT_TRUE(waitUntil([&] { return text(QStringLiteral("personOrganizationName")) == QStringLiteral("North Works"); }));
    EXPECT_EQ(text(QStringLiteral("personEmail0Field")), QStringLiteral("ada@north.example"));
    EXPECT_EQ(text(QStringLiteral("personPhoneField")), QStringLiteral("+44 100"));
    EXPECT_TRUE(window.shownItem(QStringLiteral("personPhoneCopy"))) << "a stored phone can be copied";
    EXPECT_FALSE(window.shownItem(QStringLiteral("personEmail0Remove"))) << "a single row cannot go";
    saveThemeShots(window, QStringLiteral("person-page"), 1280);
    saveThemeShots(window, QStringLiteral("person-page"), 480);
    // The 480 wide shots come last, so the wide layout is restored before anything is clicked.
    window.context->window()->resize(1280, 800);
    QTest::qWait(300);

    // A second address, a new phone and role; a row that holds no address stops the save.
    window.click(window.shownItem(QStringLiteral("personAddEmail")));
    // Address rows are numbered from 0, so the added one is number 1.
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("personEmail1Field")) != nullptr; }));
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("personEmail1Field"))->hasActiveFocus(); }))
        << "the new row takes the focus";
    EXPECT_FALSE(window.shownItem(QStringLiteral("personAddEmail"))) << "not while the last row is empty";
    // Goes into the new row without a click, since that row has just taken the focus. The text has
    // no "@", which is what stops the save below.
    window.type(QStringLiteral("ada-home"));
    // This edit and the role are valid by themselves, but they are held back together with the bad
    // address: a save takes the whole page or nothing.
    retype(QStringLiteral("personPhoneField"), QStringLiteral("+44 200"));
    retype(QStringLiteral("personRoleField"), QStringLiteral("Chief Engineer"));
    window.click(window.shownItem(QStringLiteral("personBack")));
    EXPECT_TRUE(waitUntil([&] { return toast() == QStringLiteral("ada-home is not an email address."); }));
    // Staying is what is expected, so the test waits a moment for a departure that must not come.
    QTest::qWait(200);
    EXPECT_EQ(window.location(), QStringLiteral("/people/p1"));
    EXPECT_EQ(stored().at("phone"), "+44 100") << "nothing was sent";

    retype(QStringLiteral("personEmail1Field"), QStringLiteral("ada@home.example"));
    window.click(window.shownItem(QStringLiteral("personBack")));
    ASSERT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/people"); }));
    ASSERT_TRUE(waitUntil([&] { return stored().at("phone") == "+44 200"; }));
    // Once the new phone has arrived, the other fields are read from one copy of the row: the
    // edits must have been saved together, and the untouched notes must have come through
    // unchanged.
    const Row saved = stored();
    EXPECT_EQ(saved.at("role"), "Chief Engineer");
    EXPECT_EQ(saved.at("email"), "ada@north.example");
    // The first address row is stored as "email" and the rows after it as a list in
    // "additional_emails".
    EXPECT_EQ(saved.at("additional_emails"), Row::array({"ada@home.example"}));
    EXPECT_EQ(saved.at("notes"), "Met at the fair.");

    // Back on the page the new address is stored (copyable) and either row can go.
    openFromList();
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("personEmail1Copy")) != nullptr; }));
    window.click(window.shownItem(QStringLiteral("personEmail0Remove")));
    ASSERT_TRUE(waitUntil([&] { return !window.shownItem(QStringLiteral("personEmail1Field")); }));
    EXPECT_EQ(text(QStringLiteral("personEmail0Field")), QStringLiteral("ada@home.example"));
    window.click(window.shownItem(QStringLiteral("personBack")));
    ASSERT_TRUE(waitUntil([&] { return stored().at("email") == "ada@home.example"; }));
    // With one address left the list is stored empty, not as null.
    EXPECT_EQ(stored().at("additional_emails"), Row::array());
}

// A page shorter than the window keeps its connections at the bottom, 24 above it; a longer one
// scrolls them up after the sheet.
TEST_F(PersonPageWindowTest, TheConnectionsSitAtTheBottomOfAShortPage)
{
    // At a height of 1600 the person's page is shorter than the window, which is the case tested
    // here.
    window.context->window()->resize(1280, 1600);
    openFromList();
    QQuickItem *connections = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        return (connections = window.shownItem(QStringLiteral("itemConnectionsSection"))) != nullptr;
    }));
    QQuickItem *sheet = window.shownItem(QStringLiteral("personSheet"));
    ASSERT_TRUE(sheet);
    // Gives an item's lower edge in scene coordinates, so that items with different parents can be
    // compared.
    const auto bottomOf = [](QQuickItem *item) { return item->mapToScene(QPointF(0, item->height())).y(); };
    // The tolerance of half a pixel allows for fractions in the layout. In a sheet ending at 1600,
    // for example, the connections have to end at 1576.
    ASSERT_TRUE(waitUntil([&] { return std::abs(bottomOf(connections) - (bottomOf(sheet) - 24)) < 0.5; }))
        << bottomOf(connections) << " in a sheet ending at " << bottomOf(sheet);
    const QRectF column =
        connections->mapRectToScene(QRectF(0, 0, connections->width(), connections->height()));
    // The page column is 720 wide with 24 free on either side, which leaves 672. In a sheet 1280
    // wide that starts at 0, the left edge is (1280 - 720) / 2 + 24 = 304.
    EXPECT_DOUBLE_EQ(column.width(), 720 - 48) << "held to the page's width";
    EXPECT_DOUBLE_EQ(column.left(), sheet->mapToScene(QPointF(0, 0)).x() + (sheet->width() - 720) / 2 + 24);
    saveThemeShots(window, QStringLiteral("person_page_short"), 1280);
    saveThemeShots(window, QStringLiteral("person_page_short"), 480);
}

TEST_F(PersonPageWindowTest, PicksTheOrganizationAtOnceAndOpensIt)
{
    openFromList();
    OverlayStack &overlays = window.overlays();
    // The same id on top again means that the picker has closed and left nothing else open.
    const int before = overlays.topId();
    window.click(window.shownItem(QStringLiteral("personOrganization")));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("selectOrganization_o2")) != nullptr; }));
    window.click(window.shownItem(QStringLiteral("selectOrganization_o2")));
    EXPECT_TRUE(waitUntil([&] { return overlays.topId() == before; }));
    // Unlike the typed fields, which wait until the page is left, the organisation is saved as
    // soon as it is picked.
    EXPECT_TRUE(waitUntil([&] { return stored().at("organization_id") == "o2"; })) << "saved without leaving";
    EXPECT_TRUE(waitUntil([&] { return text(QStringLiteral("personOrganizationName")) == QStringLiteral("South Shore"); }));
    EXPECT_EQ(window.location(), QStringLiteral("/people/p1"));

    // "No organization" takes it away again.
    window.click(window.shownItem(QStringLiteral("personOrganization")));
    ASSERT_TRUE(waitUntil([&] { return overlays.topId() != before; }));
    // The sheet's rows can be found while it is still moving, and a click aimed at a moving row
    // could miss it.
    QTest::qWait(400); // the sheet has come in
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("selectOrganization_none")) != nullptr; }));
    window.click(window.shownItem(QStringLiteral("selectOrganization_none")));
    // Taking the organisation away stores a null, and the page then shows its prompt in place of a
    // name.
    EXPECT_TRUE(waitUntil([&] { return stored().at("organization_id").is_null(); }));
    EXPECT_TRUE(waitUntil([&] { return text(QStringLiteral("personOrganizationName")) == QStringLiteral("Add organization"); }));
}

// Where the person works is a connection: a newly picked organisation takes the old one's place
// among the page's connections at once.
TEST_F(PersonPageWindowTest, APickedOrganizationShowsAmongTheConnectionsAtOnce)
{
    openFromList();
    // The row's object name holds both ends of the link, the person and the organisation, so
    // another organisation means another row name and not a changed text.
    const QString northWorks = QStringLiteral("linkRow:structure:structure-person-p1-organization-o1");
    const QString southShore = QStringLiteral("linkRow:structure:structure-person-p1-organization-o2");
    // The section may be open already; its header is clicked only when the body is not in view.
    if (!window.shownItem(QStringLiteral("connectionsSectionBody")))
        ASSERT_TRUE(window.clickAtRest(QStringLiteral("connectionsSectionHeader")));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("structureHeader")) != nullptr; }));
    ASSERT_TRUE(window.clickAtRest(QStringLiteral("structureHeader")));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(northWorks) != nullptr; }));

    window.click(window.shownItem(QStringLiteral("personOrganization")));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("selectOrganization_o2")) != nullptr; }));
    window.click(window.shownItem(QStringLiteral("selectOrganization_o2")));
    ASSERT_TRUE(waitUntil([&] { return stored().at("organization_id") == "o2"; }));
    // Both conditions are in one wait, so it ends only when the new link is there and the old one
    // is gone at the same moment.
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(southShore) != nullptr && !window.shownItem(northWorks); }));
}

// The organisation is a button the keys reach: Tab stops on it and Space opens the picker.
TEST_F(PersonPageWindowTest, TheOrganizationTakesTheKeysAndSpaceOpensThePicker)
{
    openFromList();
    QQuickItem *organization = window.shownItem(QStringLiteral("personOrganization"));
    ASSERT_TRUE(organization);
    EXPECT_TRUE(organization->activeFocusOnTab());
    EXPECT_TRUE(focusMarkShows(window, organization));
    // Focuses the button explicitly, so the Space press does not depend on where the check above
    // left the focus.
    organization->forceActiveFocus(Qt::TabFocusReason);
    window.press(Qt::Key_Space);
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("selectOrganization_o2")) != nullptr; }));
}

TEST_F(PersonPageWindowTest, AStaleVersionKeepsTheEditsOnThePageUntilTheyAreSavedOverTheNewCopy)
{
    openFromList();
    // Someone else renamed Ada meanwhile.
    window.service.entities().update(QStringLiteral("people"), window.adaId, QStringLiteral("p1"),
                                     {{"name", "Ada King"}});
    retype(QStringLiteral("personRoleField"), QStringLiteral("Advisor"));
    window.click(window.shownItem(QStringLiteral("personBack")));
    ASSERT_TRUE(waitUntil([&] { return toast().has_value(); }));
    QTest::qWait(200);
    EXPECT_EQ(window.location(), QStringLiteral("/people/p1")) << "a refused save stays";
    EXPECT_EQ(text(QStringLiteral("personRoleField")), QStringLiteral("Advisor")) << "the edits stay";
    // The refused save changed nothing: the update above touched only the name, so the seeded role
    // must still be there.
    EXPECT_EQ(stored().at("role"), "CTO");

    // The list now holds the service's copy: the next save goes through with its version.
    window.click(window.shownItem(QStringLiteral("personBack")));
    ASSERT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/people"); }));
    EXPECT_TRUE(waitUntil([&] { return stored().at("role") == "Advisor"; }));
}

TEST_F(PersonPageWindowTest, APopByOtherMeansThanBackSavesTheEditsToo)
{
    openFromList();
    retype(QStringLiteral("personRoleField"), QStringLiteral("Founder"));
    // Goes through the router and not the page's Back button, so the save cannot depend on that
    // button's handler. The ASSERT makes sure there was a page to pop.
    ASSERT_TRUE(window.context->router()->pop());
    ASSERT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/people"); }));
    EXPECT_TRUE(waitUntil([&] { return stored().at("role") == "Founder"; }));
}

// What is typed while a save is on its way is neither overwritten by the saved copy nor taken for
// saved: it goes out with the next save, here the one made as the page closes.
TEST_F(PersonPageWindowTest, WhatIsTypedWhileTheSaveRunsIsSavedNext)
{
    openFromList();
    // Holds one PUT back for 800 ms, which leaves time to type while the save is running. The next
    // save is not delayed.
    window.service.faults().arm(FaultRule{.kind = FaultKind::Delay, .count = 1, .method = QStringLiteral("PUT"),
                                          .path = QStringLiteral("/people/p1"), .delay = std::chrono::milliseconds(800)});
    retype(QStringLiteral("personRoleField"), QStringLiteral("Advisor"));
    window.click(window.shownItem(QStringLiteral("personBack")));
    // The phone may be typed only after the first save has reached the service. Typed sooner, it
    // would go out with the role in that same save, and the test would prove nothing.
    ASSERT_TRUE(waitUntil([&] { return window.service.faults().hitCount(FaultKind::Delay) == 1; }));
    retype(QStringLiteral("personPhoneField"), QStringLiteral("+44 300"));
    ASSERT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/people"); }));
    EXPECT_TRUE(waitUntil([&] { return stored().at("phone") == "+44 300"; })) << stored().dump();
    // The second save must carry the new phone without putting back the role that the first one
    // stored.
    EXPECT_EQ(stored().at("role"), "Advisor");
}

TEST_F(PersonPageWindowTest, OfflineTheSaveWaitsInTheOutboxAndThePageLeaves)
{
    openFromList();
    // One request is lost on its way. The rule is used up after that, so a later replay of the
    // same save gets through.
    window.service.faults().arm(FaultRule{.kind = FaultKind::DropBeforeApply, .count = 1,
                                          .method = QStringLiteral("PUT"), .path = QStringLiteral("/people/p1")});
    retype(QStringLiteral("personPhoneField"), QString());
    window.click(window.shownItem(QStringLiteral("personBack")));
    // A save lost on the way lets the page go, whereas a save the service refuses keeps the user
    // there, as the stale version test shows.
    ASSERT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/people"); }));
    EXPECT_EQ(window.service.faults().hitCount(FaultKind::DropBeforeApply), 1);
    // Replayed from the outbox: a blanked phone goes as null.
    EXPECT_TRUE(waitUntil([&] { return stored().at("phone").is_null(); }, std::chrono::seconds(15)));
}

TEST_F(PersonPageWindowTest, DeletingFromTheMenuClosesThePageWithUndoAndAnUnknownPersonIsNotFound)
{
    openFromList();
    OverlayStack &overlays = window.overlays();
    const int before = overlays.topId();
    window.click(window.shownItem(QStringLiteral("personPageMore")));
    ASSERT_TRUE(waitUntil([&] { return overlays.topId() != before; }));
    // Hands the menu its result directly, so the test covers what the page does with "delete" and
    // not the menu entry itself.
    overlays.closeWithValue(overlays.topId(), QStringLiteral("delete"));
    ASSERT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/people"); }));
    ASSERT_TRUE(waitUntil([&] { return toast() == QStringLiteral("Deleted Ada Lovelace"); }));
    auto &toasts = window.context->providers().notifier(toastControllerProvider);
    EXPECT_EQ(toasts.current()->duration, std::chrono::seconds(6));
    // Read once, without a wait: when the toast announces the deletion, the service must already
    // have carried it out.
    EXPECT_FALSE(window.service.entities().current(QStringLiteral("people"), window.adaId, QStringLiteral("p1")));
    EXPECT_TRUE(toasts.runUndoShortcut());
    // The page has closed and the list is in view, so the person's return is seen as a row there.
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("personRow_p1")) != nullptr; }));

    // No person has this id, so the page has to show its not-found state instead of staying empty.
    window.context->router()->push(QStringLiteral("/people/nobody"));
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("personNotFound")) != nullptr; }));
}

TEST_F(PersonPageWindowTest, ViewConnectionsSavesThenOpensTheMapFocusedOnThePerson)
{
    openFromList();
    retype(QStringLiteral("personRole"), QStringLiteral("Chief engineer"));
    QQuickItem *connections = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (connections = window.shownItem(QStringLiteral("personViewConnections"))) != nullptr; }));
    window.click(connections);
    ASSERT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/graph"); }));
    // Read once as soon as the map is the location. The save therefore has to be finished before
    // the map opens; one that merely started earlier could fail here.
    EXPECT_EQ(stored().value("role", ""), "Chief engineer");
    // The map's focus joins the kind and the id with a colon, so that it can tell a person from
    // something else with the same id.
    EXPECT_EQ(window.context->providers().read(graphFocusEntityProvider), std::optional(QStringLiteral("person:p1")));
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("graphCanvas")) != nullptr; }));
}

} // namespace
} // namespace quellory::testing
