// The organisation page's sheets over the stand-in service, driven by mouse and keyboard: "Add
// Existing Person" (never someone already in it, found by any address), "Choose parent
// organization" (never itself or one under it; "No parent" clears) and "Customize organization"
// (Olive when it has no colour; a bare Save still sends the colour and an empty icon).

#include "tests/app/wiring/focus_audit.h"
#include "tests/app/wiring/stand_in_window.h"
#include "tests/app/wiring/window_shots.h"

#include "platform/ui/overlay_stack.h"

#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

using Row = nlohmann::ordered_json;

// Seeds a small tree of organizations and people, opens one organization's page in a signed-in
// window and works the sheets it offers, checking both what is on screen and what the service
// stores. The seeded links carry the expectations: o2 and o3 sit under o1, p1 belongs to o1, p2 to
// o3 and p3 to none. Results arrive some time after a click or key, so the tests poll for them. A
// check that something is absent follows a wait for something that must be present, so that a page
// still loading does not pass for a correct one.
class OrganizationSheetsWindowTest : public ::testing::Test {
protected:
    // The rows are in the service before the window boots and signs in. A fatal failure here makes
    // googletest skip the test body.
    void SetUp() override
    {
        seed();
        ASSERT_TRUE(window.boot());
        ASSERT_TRUE(window.signIn());
    }

    // Kept apart from SetUp so that a derived fixture can change the rows between seeding and
    // boot.
    void seed()
    {
        auto &entities = window.service.entities();
        entities.create(QStringLiteral("organizations"), window.adaId,
                        {{"id", "o1"}, {"name", "North Works"}});
        entities.create(QStringLiteral("organizations"), window.adaId,
                        {{"id", "o2"}, {"name", "North Lab"}, {"parent_organization_id", "o1"}});
        entities.create(
            QStringLiteral("organizations"), window.adaId,
            {{"id", "o3"}, {"name", "Acme"}, {"domain", "acme.example"}, {"parent_organization_id", "o1"}});
        entities.create(QStringLiteral("people"), window.adaId,
                        {{"id", "p1"}, {"name", "Ada Lovelace"}, {"organization_id", "o1"}});
        // The main address does not contain "home@", so a search for that text can find this
        // person only through the additional address.
        entities.create(QStringLiteral("people"), window.adaId,
                        {{"id", "p2"},
                         {"name", "Bo Brand"},
                         {"email", "bo@acme.example"},
                         {"additional_emails", {"bo.home@mail.example"}},
                         {"organization_id", "o3"}});
        entities.create(QStringLiteral("people"), window.adaId, {{"id", "p3"}, {"name", "Cy Free"}});
    }

    // ASSERT_TRUE needs a function returning void, and a failed one leaves only this helper, not
    // the calling test.
    void open(const QString &id)
    {
        window.context->router()->go(QStringLiteral("/organizations"));
        window.context->router()->push(QStringLiteral("/organizations/") + id);
        ASSERT_TRUE(
            waitUntil([&] { return window.shownItem(QStringLiteral("organizationTile")) != nullptr; }));
    }

    // The service's copy of the row, not what the page shows. An unknown id gives JSON null, on
    // which value() throws instead of returning its default, so ask only for seeded ids.
    Row stored(const char *kind, const char *id) const
    {
        return window.service.entities()
            .current(QString::fromLatin1(kind), window.adaId, QString::fromLatin1(id))
            .value_or(Row());
    }

    // The item is looked up afresh on each poll and the outcome of the wait is dropped, so a
    // time-out returns null and the caller has to check for it.
    QQuickItem *waitFor(const QString &name)
    {
        QQuickItem *item = nullptr;
        waitUntil([&] { return (item = window.shownItem(name)) != nullptr; });
        return item;
    }

    // Mutable so that the const stored() can use it as a non-const object.
    mutable StandInWindow window;
};

TEST_F(OrganizationSheetsWindowTest, AddExistingPersonOffersOnlyOutsidersAndSearchesEveryAddress)
{
    open(QStringLiteral("o1"));
    OverlayStack &overlays = window.overlays();
    // Taken before the click, because a changed top id is the sign that a new overlay has opened.
    const int before = overlays.topId();
    window.click(window.shownItem(QStringLiteral("organizationAddPerson")));
    ASSERT_TRUE(waitUntil([&] { return overlays.topId() != before; }));
    // Answers the overlay with its value directly instead of clicking an entry in it; the sheet
    // listing people comes next.
    overlays.closeWithValue(overlays.topId(), QStringLiteral("existing"));
    // Once p2 is listed the sheet has its people, which gives the missing p1 below its meaning.
    ASSERT_TRUE(waitFor(QStringLiteral("addExistingPerson_p2")));
    EXPECT_TRUE(window.shownItem(QStringLiteral("addExistingPerson_p3"))) << "someone of no organisation";
    EXPECT_FALSE(window.shownItem(QStringLiteral("addExistingPerson_p1"))) << "already in North Works";
    QQuickItem *sheet = window.shownItem(QStringLiteral("overlay"));
    EXPECT_TRUE(unnamedControls(sheet).isEmpty()) << unnamedControls(sheet).join(u", ").toStdString();
    saveThemeShots(window, QStringLiteral("add-existing-person"), 1280);
    saveThemeShots(window, QStringLiteral("add-existing-person"), 480);
    // The last shots were taken at 480 wide; the rest of the test runs at the wide size, after a
    // pause for the layout to settle.
    window.context->window()->resize(1280, 800);
    QTest::qWait(300);

    // The field has the focus: typing searches, an additional address included.
    window.type(QStringLiteral("HOME@"));
    ASSERT_TRUE(
        waitUntil([&] { return window.shownItem(QStringLiteral("addExistingPerson_p3")) == nullptr; }));
    EXPECT_TRUE(window.shownItem(QStringLiteral("addExistingPerson_p2")));
    // Typing appends, so the field now holds "HOME@zzz", which the message has to quote as typed.
    window.type(QStringLiteral("zzz"));
    QQuickItem *empty = waitFor(QStringLiteral("addExistingPersonEmpty"));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->property("text").toString(), QStringLiteral("No people matching \"HOME@zzz\""));
    // One Backspace for each z, which leaves "HOME@" and brings p2 back as the match.
    for (int i = 0; i < 3; ++i)
        window.press(Qt::Key_Backspace);
    ASSERT_TRUE(waitFor(QStringLiteral("addExistingPerson_p2")));

    // Tab to the row, Enter picks it: Bo moves into North Works.
    window.press(Qt::Key_Tab);
    EXPECT_EQ(auditName(window.context->window()->activeFocusItem()), QStringLiteral("addExistingPerson_p2"));
    window.press(Qt::Key_Return);
    // The pick replaces o3 with o1 in the stored row, and the page's own list then gains the
    // person without being opened again.
    EXPECT_TRUE(waitUntil([&] { return stored("people", "p2").value("organization_id", "") == "o1"; }));
    EXPECT_TRUE(waitFor(QStringLiteral("organizationPerson_p2")));
}

// Everyone is in North Lab before Ada signs in.
class EveryoneInOneOrganizationWindowTest : public OrganizationSheetsWindowTest {
protected:
    // Does not call the base SetUp, which would boot the window before the three people are moved
    // to o2.
    void SetUp() override
    {
        seed();
        for (const char *id : {"p1", "p2", "p3"})
            window.service.entities().update(QStringLiteral("people"), window.adaId, QString::fromLatin1(id),
                                             {{"organization_id", "o2"}});
        ASSERT_TRUE(window.boot());
        ASSERT_TRUE(window.signIn());
    }
};

TEST_F(EveryoneInOneOrganizationWindowTest, TheAddExistingSheetSaysNobodyIsLeftToAdd)
{
    open(QStringLiteral("o2"));
    // All three rows must be on the page first; otherwise an empty sheet could merely mean that
    // the people had not loaded.
    for (const char *id : {"organizationPerson_p1", "organizationPerson_p2", "organizationPerson_p3"})
        ASSERT_TRUE(waitFor(QString::fromLatin1(id))) << id;
    OverlayStack &overlays = window.overlays();
    const int before = overlays.topId();
    window.click(waitFor(QStringLiteral("organizationAddPerson")));
    ASSERT_TRUE(waitUntil([&] { return overlays.topId() != before; }));
    overlays.closeWithValue(overlays.topId(), QStringLiteral("existing"));
    QQuickItem *empty = waitFor(QStringLiteral("addExistingPersonEmpty"));
    ASSERT_TRUE(empty) << "offered even when nobody qualifies";
    // With nothing typed the text differs from the "No people matching" one that a search without
    // results gives.
    EXPECT_EQ(empty->property("text").toString(), QStringLiteral("No people available to add"));
    window.click(window.shownItem(QStringLiteral("addExistingPersonClose")));
    EXPECT_TRUE(
        waitUntil([&] { return window.shownItem(QStringLiteral("addExistingPersonEmpty")) == nullptr; }));
}

TEST_F(OrganizationSheetsWindowTest, TheParentPickerNeverOffersTheOrganizationOrOneUnderItAndNoParentClears)
{
    open(QStringLiteral("o1"));
    window.click(window.shownItem(QStringLiteral("organizationParent")));
    ASSERT_TRUE(waitFor(QStringLiteral("parentPicker_none")));
    EXPECT_FALSE(window.shownItem(QStringLiteral("parentPicker_o1")));
    EXPECT_FALSE(window.shownItem(QStringLiteral("parentPicker_o2"))) << "a sub-organisation";
    // o1 was seeded without a parent, so the "none" row is the one marked as current.
    EXPECT_TRUE(window.shownItem(QStringLiteral("parentPicker_none"))->property("current").toBool());
    window.click(window.shownItem(QStringLiteral("parentPickerCancel")));
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("parentPicker_none")) == nullptr; }));

    // North Lab under Acme by the keyboard, then back to no parent.
    open(QStringLiteral("o2"));
    QQuickItem *box = window.shownItem(QStringLiteral("organizationParent"));
    // Puts the focus on the box as Tab would, so that Space opens the picker without the mouse.
    box->forceActiveFocus(Qt::TabFocusReason);
    window.press(Qt::Key_Space);
    // o3 is beside o2 under o1, not below it, so it may become the parent; o1 is still the current
    // one.
    QQuickItem *acme = waitFor(QStringLiteral("parentPicker_o3"));
    ASSERT_TRUE(acme);
    EXPECT_TRUE(window.shownItem(QStringLiteral("parentPicker_o1"))->property("current").toBool());
    saveThemeShots(window, QStringLiteral("parent-picker"), 1280);
    saveThemeShots(window, QStringLiteral("parent-picker"), 480);
    window.context->window()->resize(1280, 800);
    QTest::qWait(300);
    window.click(acme);
    EXPECT_TRUE(
        waitUntil([&] { return stored("organizations", "o2").value("parent_organization_id", "") == "o3"; }));

    window.click(waitFor(QStringLiteral("organizationParent")));
    window.click(waitFor(QStringLiteral("parentPicker_none")));
    // Clearing leaves the key in the row with a JSON null, hence at() and is_null(): value() with
    // a text default would throw on a null.
    EXPECT_TRUE(
        waitUntil([&] { return stored("organizations", "o2").at("parent_organization_id").is_null(); }));

    // Looks the label up on each call, so a label that is rebuilt or briefly gone reads as an
    // empty string instead of a stale pointer.
    const auto parentShown = [&] {
        QQuickItem *name = window.shownItem(QStringLiteral("organizationParentName"));
        return name ? name->property("text").toString() : QString();
    };
    // Waits for the page to show the cleared parent before the picker is opened again.
    EXPECT_TRUE(waitUntil([&] { return parentShown() == QStringLiteral("No parent organization"); }));

    // Under North Works again; its name then opens it.
    window.click(waitFor(QStringLiteral("organizationParent")));
    window.click(waitFor(QStringLiteral("parentPicker_o1")));
    ASSERT_TRUE(waitUntil([&] { return parentShown() == QStringLiteral("North Works"); }));
    QQuickItem *link = window.shownItem(QStringLiteral("organizationParentLink"));
    ASSERT_TRUE(link && link->isEnabled());
    window.click(link);
    EXPECT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/organizations/o1"); }));
}

// o1 is seeded with neither colour nor icon, so both keys found after the first save were put
// there by that save.
TEST_F(OrganizationSheetsWindowTest, CustomizeStartsOnOliveAndABareSaveSendsTheColourAndNoIcon)
{
    open(QStringLiteral("o1"));
    QQuickItem *tile = window.shownItem(QStringLiteral("organizationTile"));
    tile->forceActiveFocus(Qt::TabFocusReason);
    window.press(Qt::Key_Return);
    QQuickItem *olive = waitFor(QStringLiteral("customizeColor_Olive"));
    ASSERT_TRUE(olive);
    EXPECT_TRUE(olive->property("modelData").toMap().value(QStringLiteral("selected")).toBool())
        << "no colour reads as Olive";
    EXPECT_TRUE(waitFor(QStringLiteral("customizeIcon_none")));
    QQuickItem *sheet = window.shownItem(QStringLiteral("overlay"));
    EXPECT_TRUE(unnamedControls(sheet).isEmpty()) << unnamedControls(sheet).join(u", ").toStdString();
    saveThemeShots(window, QStringLiteral("customize-organization"), 1280);
    saveThemeShots(window, QStringLiteral("customize-organization"), 480);
    window.context->window()->resize(1280, 800);
    QTest::qWait(300);
    window.click(window.shownItem(QStringLiteral("customizeOrganizationSave")));
    // Both fields are judged on one copy of the row. contains() comes first because at() throws on
    // a missing key; an icon that is null or empty counts as none.
    EXPECT_TRUE(waitUntil([&] {
        const Row row = stored("organizations", "o1");
        return row.value("color", "") == "#7A8560" && row.contains("icon") &&
               (row.at("icon").is_null() || row.at("icon") == "");
    }));

    // A colour and an icon picked are sent as the hex text and the icon's code point.
    window.click(window.shownItem(QStringLiteral("organizationTile")));
    window.click(waitFor(QStringLiteral("customizeColor_Berry")));
    QQuickItem *firstIcon = nullptr;
    // Takes the first icon beside the "none" entry, whichever it is, so the test does not depend
    // on a particular icon. It polls again while the sheet is not up yet.
    ASSERT_TRUE(waitUntil([&] {
        QQuickItem *none = window.shownItem(QStringLiteral("customizeIcon_none"));
        if (!none)
            return false;
        for (QQuickItem *sibling : none->parentItem()->childItems()) {
            // The parent may hold children that are not icons, so the name prefix decides; the
            // assignment both keeps the item and yields true.
            if (sibling != none && sibling->objectName().startsWith(QStringLiteral("customizeIcon_")))
                return (firstIcon = sibling) != nullptr;
        }
        return false;
    }));
    // The text after the prefix is the expected stored icon: an item named "customizeIcon_X" gives
    // "X". It is read before the click and the save.
    const QString code = firstIcon->objectName().mid(QStringLiteral("customizeIcon_").size());
    window.click(firstIcon);
    window.click(window.shownItem(QStringLiteral("customizeOrganizationSave")));
    // Berry's own hex text is not spelled out; it is enough that the colour is no longer Olive's.
    EXPECT_TRUE(waitUntil([&] {
        const Row row = stored("organizations", "o1");
        return row.value("icon", "") == code.toStdString() && row.value("color", "") != "#7A8560";
    }));
}

} // namespace
} // namespace quellory::testing
