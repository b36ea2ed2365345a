// The organisations list of the main window over the stand-in service: reached from the sidebar,
// shown as a tree when some organisations have a parent, searched flat, a new organisation created
// from the list (which opens it), and a delete refused while people remain.

#include "tests/app/wiring/focus_audit.h"
#include "tests/app/wiring/stand_in_window.h"
#include "tests/app/wiring/window_shots.h"

#include "features/people/screen/organization_list_model.h"
#include "platform/ui/overlay_stack.h"
#include "tools/stand-in-service/fault_injection.h"
#include "ui/toast/toast_controller.h"

#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <utility>

namespace quellory::testing {
namespace {

// Each test gets its own window and service, signed in, with the same small tree: North Works (o1)
// has South Shore (o2) below it and two people, while Acme (o3) stands alone with nobody. The
// helpers look items up afresh at each call and give an empty result when nothing is shown, so
// they can be polled in waitUntil while a page is still coming up.
class OrganizationPagesWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The records go into the service before boot, so they are already there when the
        // signed-in app asks for them. Only o2 names a parent, which is enough to make the list a
        // tree.
        auto &entities = window.service.entities();
        entities.create(QStringLiteral("organizations"), window.adaId,
                        {{"id", "o1"}, {"name", "North Works"}, {"domain", "north.example"}, {"color", "#5E8B86"}});
        entities.create(QStringLiteral("organizations"), window.adaId,
                        {{"id", "o2"}, {"name", "South Shore"}, {"parent_organization_id", "o1"}});
        entities.create(QStringLiteral("organizations"), window.adaId, {{"id", "o3"}, {"name", "Acme"}});
        entities.create(QStringLiteral("people"), window.adaId,
                        {{"id", "p1"}, {"name", "Ada Lovelace"}, {"organization_id", "o1"}});
        entities.create(QStringLiteral("people"), window.adaId,
                        {{"id", "p2"}, {"name", "Bo Brand"}, {"organization_id", "o1"}});
        ASSERT_TRUE(window.boot());
        ASSERT_TRUE(window.signIn());
    }

    // An item that is not shown reads as an empty string, so waiting for a text also waits for its
    // item.
    QString text(const QString &name) const
    {
        QQuickItem *item = window.shownItem(name);
        return item ? item->property("text").toString() : QString();
    }

    // Null means that the page is not shown or that its screen model is of another type.
    OrganizationListModel *listModel() const
    {
        QQuickItem *page = window.shownItem(QStringLiteral("organizationsPage"));
        return page ? qobject_cast<OrganizationListModel *>(page->property("screenModel").value<QObject *>()) : nullptr;
    }

    // The shown rows' keys and depths, in order.
    QStringList rowLines() const
    {
        QStringList lines;
        OrganizationListModel *model = listModel();
        if (!model)
            return lines;
        // A line joins key and depth, so "o2:1" is South Shore one level below a root. Comparing
        // the lines checks order and nesting together.
        for (const KeyedItem &item : model->rowModel().items())
            lines.append(item.key + u':' + QString::number(item.values.value(OrganizationListModel::DepthRole).toInt()));
        return lines;
    }

    // Only the message is kept, so a test can compare the result with a string directly; with no
    // toast up the comparison is simply false.
    std::optional<QString> toast()
    {
        const auto &current = window.context->providers().notifier(toastControllerProvider).current();
        return current ? std::optional(current->message) : std::nullopt;
    }

    // Whether the list shows the rows of `keys` one under another in that order, where they were at
    // the last ask too: a row pressed while the list still lays its rows out is pressed where
    // another one lands.
    bool rowsShownInOrderAndStill(const QStringList &keys) const
    {
        QList<QPoint> places;
        for (const QString &key : keys) {
            QQuickItem *row = window.shownItem(QStringLiteral("organizationRow_") + key);
            if (!row)
                return false;
            places.append(StandInWindow::centreOf(row));
            // Each centre must lie strictly below the one before, so rows that are still stacked
            // on one spot do not count as laid out.
            if (places.size() > 1 && places.last().y() <= places.at(places.size() - 2).y())
                return false;
        }
        // The exchange stores the new places and hands back the old ones. With nothing remembered
        // yet the first ask is false even when the order is right, and a later ask turns true once
        // the places repeat. An early return above leaves the remembered places as they were.
        return std::exchange(m_lastPlaces, places) == places;
    }

    // Both members are mutable because the const helpers work through the window and remember
    // places between calls.
    mutable StandInWindow window;
    mutable QList<QPoint> m_lastPlaces;
};

TEST_F(OrganizationPagesWindowTest, TheListShowsTheTreeSearchesFlatAndRefusesToDeleteAnOrganizationWithPeople)
{
    QQuickItem *entry = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (entry = window.shownItem(QStringLiteral("navRow_organizations"))) != nullptr; }));
    window.click(entry);
    ASSERT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/organizations"); }));
    // The route changes before the rows need to be there, so the child's row is waited for as the
    // sign that the data has arrived.
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("organizationRow_o2")) != nullptr; }));
    EXPECT_EQ(text(QStringLiteral("pageHeaderSubtitle")), QStringLiteral("3 organizations"));
    // Roots stand by name, Acme before North Works, and a child follows its parent one level
    // deeper.
    EXPECT_EQ(rowLines(), (QStringList{QStringLiteral("o3:0"), QStringLiteral("o1:0"), QStringLiteral("o2:1")}));
    const auto &items = listModel()->rowModel().items();
    EXPECT_EQ(items.at(1).values.value(OrganizationListModel::CountTextRole).toString(), QStringLiteral("2 people"));
    EXPECT_EQ(items.at(2).values.value(OrganizationListModel::CountTextRole).toString(), QString()) << "no chip at 0";
    saveThemeShots(window, QStringLiteral("organizations-list"), 1280);
    saveThemeShots(window, QStringLiteral("organizations-list"), 480);
    // The clicks below need the wide layout again after the narrow shots.
    window.context->window()->resize(1280, 800);
    QTest::qWait(300);

    // A search lists flat, by website too; the subtitle keeps counting every organisation.
    window.click(window.shownItem(QStringLiteral("organizationsSearchToggle")));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("organizationsSearchField")) != nullptr; }));
    window.click(window.shownItem(QStringLiteral("organizationsSearchField")));
    // The capitals match "north.example", so case does not count. South Shore stays out although
    // its parent matches, and the hit is listed at depth 0.
    window.type(QStringLiteral("NORTH.EX"));
    EXPECT_TRUE(waitUntil([&] { return rowLines() == QStringList{QStringLiteral("o1:0")}; }));
    EXPECT_EQ(text(QStringLiteral("pageHeaderSubtitle")), QStringLiteral("3 organizations"));
    // This goes on in the same field, after the text already there, and the longer text matches
    // nothing.
    window.type(QStringLiteral("zz"));
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("organizationsNoMatch")) != nullptr; }));
    // The same toggle closes the search, which also drops its filter: all three rows return.
    window.click(window.shownItem(QStringLiteral("organizationsSearchToggle")));
    EXPECT_TRUE(waitUntil([&] { return rowLines().size() == 3; }));
    // The right clicks below aim at coordinates, so the rows must have stopped moving first.
    ASSERT_TRUE(waitUntil([&] {
        return rowsShownInOrderAndStill({QStringLiteral("o3"), QStringLiteral("o1"), QStringLiteral("o2")});
    }));

    // North Works still has two people: the row menu's Delete is refused.
    OverlayStack &overlays = window.overlays();
    // The overlay on top is noted before the click; a different id afterwards tells that the row's
    // menu is open.
    const int before = overlays.topId();
    QTest::mouseClick(window.context->window(), Qt::RightButton, {},
                      StandInWindow::centreOf(window.shownItem(QStringLiteral("organizationRow_o1"))));
    ASSERT_TRUE(waitUntil([&] { return overlays.topId() != before; }));
    overlays.closeWithValue(overlays.topId(), QStringLiteral("delete"));
    EXPECT_TRUE(waitUntil([&] {
        return toast() == QStringLiteral("\"North Works\" still has 2 people. Move them to another organization first, "
                                         "or archive this one.");
    }));
    // The record must still be in the service: the refusal is more than a message.
    EXPECT_TRUE(window.service.entities().current(QStringLiteral("organizations"), window.adaId, QStringLiteral("o1")));

    // Acme has no one: deleted with Undo.
    const int again = overlays.topId();
    QTest::mouseClick(window.context->window(), Qt::RightButton, {},
                      StandInWindow::centreOf(window.shownItem(QStringLiteral("organizationRow_o3"))));
    ASSERT_TRUE(waitUntil([&] { return overlays.topId() != again; }));
    overlays.closeWithValue(overlays.topId(), QStringLiteral("delete"));
    EXPECT_TRUE(waitUntil([&] { return toast() == QStringLiteral("Deleted Acme"); }));
    // Toast and stored deletion are waited for separately, as neither is taken to imply the other.
    EXPECT_TRUE(waitUntil([&] {
        return !window.service.entities().current(QStringLiteral("organizations"), window.adaId, QStringLiteral("o3"));
    }));
}

TEST_F(OrganizationPagesWindowTest, ALongPressDragInTheTreeMakesAChildButNeverUnderADescendant)
{
    window.context->router()->go(QStringLiteral("/organizations"));
    // The first sync may build the rows anew: the row hovered and dragged is the one that stays.
    ASSERT_TRUE(waitUntil([&] {
        return rowsShownInOrderAndStill({QStringLiteral("o3"), QStringLiteral("o1"), QStringLiteral("o2")});
    }));
    QQuickWindow *shown = window.context->window();
    // The row is the shared hover row: shaded and showing "More options" under the pointer.
    QQuickItem *acme = window.shownItem(QStringLiteral("organizationRow_o3"));
    // The lookup starts at Acme's row, because every row has parts with these names and a search
    // of the whole window could find another row's.
    QQuickItem *shade = StandInWindow::shownItem(acme, QStringLiteral("hoverRowShade"));
    QQuickItem *more = StandInWindow::shownItem(acme, QStringLiteral("organizationMore"));
    ASSERT_TRUE(shade && more);
    window.hover(acme);
    EXPECT_TRUE(waitUntil([&] { return shade->property("shownHovered").toBool() && more->opacity() == 1; }));
    // The pointer leaves the row again, so the hover check does not run on into the drags.
    QTest::mouseMove(shown, QPoint(5, 790));

    std::vector<double> draggedOpacity;
    // Both end points are worked out before the press, so a row that shifts during the drag does
    // not change the path.
    const auto drag = [&](const char *from, const char *onto) {
        QQuickItem *row = window.shownItem(QStringLiteral("organizationRow_") + QLatin1String(from));
        const QPoint start = StandInWindow::centreOf(row);
        const QPoint end = StandInWindow::centreOf(window.shownItem(QStringLiteral("organizationRow_") + QLatin1String(onto)));
        QTest::mousePress(shown, Qt::LeftButton, {}, start);
        QTest::qWait(700); // held past the long press
        for (int step = 1; step <= 8; ++step) {
            // Multiplying before dividing makes the last step land exactly on the target. Over 50
            // pixels the first step moves about 6 and the eighth 400 / 8 = 50.
            QTest::mouseMove(shown, start + (end - start) * step / 8);
            QTest::qWait(30);
        }
        // The opacity is read before the release, while the row is still lifted.
        draggedOpacity.push_back(row->opacity());
        QTest::mouseRelease(shown, Qt::LeftButton, {}, end);
    };
    // North Works onto its own child South Shore: refused with the warning.
    drag("o1", "o2");
    ASSERT_TRUE(waitUntil([&] { return toast() == QStringLiteral("Cannot make a descendant the parent"); }));
    const auto north = window.service.entities().current(QStringLiteral("organizations"), window.adaId,
                                                         QStringLiteral("o1"));
    ASSERT_TRUE(north);
    // The default covers a record without the field, so a missing parent and a null one both pass;
    // only an id would fail.
    EXPECT_FALSE(north->value("parent_organization_id", nlohmann::ordered_json()).is_string());
    // The size is asserted first because front() needs an element.
    ASSERT_EQ(draggedOpacity.size(), 1u);
    EXPECT_NEAR(draggedOpacity.front(), 0.4, 1e-6) << "the lifted row is dimmed in the list";
    EXPECT_EQ(window.shownItem(QStringLiteral("organizationRow_o1"))->opacity(), 1)
        << "and back once dropped";
    // Acme onto North Works: now its child, shown under it.
    QTest::qWait(300);
    drag("o3", "o1");
    EXPECT_TRUE(waitUntil([&] {
        const auto stored = window.service.entities().current(QStringLiteral("organizations"), window.adaId,
                                                              QStringLiteral("o3"));
        return stored && stored->value("parent_organization_id", nlohmann::ordered_json()) == "o1";
    }));
    EXPECT_TRUE(waitUntil([&] {
        // Acme is now at depth 1 and comes before South Shore, as children of one parent are in
        // name order too.
        return rowLines() == QStringList{QStringLiteral("o1:0"), QStringLiteral("o3:1"), QStringLiteral("o2:1")};
    }));
}

TEST_F(OrganizationPagesWindowTest, AnOrganizationCreatedFromTheListIsSentTrimmedAndOpened)
{
    window.context->router()->go(QStringLiteral("/organizations"));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("organizationsAdd")) != nullptr; }));
    OverlayStack &overlays = window.overlays();
    const int before = overlays.topId();
    window.click(window.shownItem(QStringLiteral("organizationsAdd")));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("createOrganizationName")) != nullptr; }));
    // The dialog's id is kept to tell later when the colour menu has opened above it and when it
    // has closed again.
    const int dialog = overlays.topId();
    EXPECT_NE(dialog, before);
    EXPECT_FALSE(window.shownItem(QStringLiteral("createOrganizationConfirm"))->isEnabled());
    window.type(QStringLiteral("   "));
    EXPECT_FALSE(window.shownItem(QStringLiteral("createOrganizationConfirm"))->isEnabled()) << "blanks only";
    // The three blanks typed before are still in the field, so the name has blanks on both sides
    // and the stored one shows whether both were trimmed.
    window.type(QStringLiteral("Quill Labs "));
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("createOrganizationConfirm"))->isEnabled(); }));

    saveThemeShots(window, QStringLiteral("create-organization-dialog"), 1280);
    window.context->window()->resize(1280, 800);
    QTest::qWait(300);

    // A colour from the colour menu.
    window.click(window.shownItem(QStringLiteral("createOrganizationColor")));
    ASSERT_TRUE(waitUntil([&] { return overlays.topId() != dialog; }));
    EXPECT_GT(overlays.topId(), dialog) << "the menu opens over the dialog";
    overlays.closeWithValue(overlays.topId(), QStringLiteral("#497490"));
    // The keys that follow belong to the dialog, so it has to be on top again first.
    ASSERT_TRUE(waitUntil([&] { return overlays.topId() == dialog; }));

    // The first Return moves on from the name to the website, where the blanks are typed; the
    // second one creates the organisation.
    window.press(Qt::Key_Return);
    window.type(QStringLiteral("  "));
    window.press(Qt::Key_Return);
    // The slash at the end matters: the list's own route would match without it.
    ASSERT_TRUE(waitUntil([&] { return window.location().startsWith(QStringLiteral("/organizations/")); }));
    EXPECT_TRUE(waitUntil([&] { return toast() == QStringLiteral("Added Quill Labs"); }));
    const auto stored = window.service.entities().all(QStringLiteral("organizations"), window.adaId);
    // The id is not known beforehand, so the record is found by its exact name, which an untrimmed
    // one would not match.
    const auto quill = std::ranges::find_if(stored, [](const auto &row) { return row.at("name") == "Quill Labs"; });
    ASSERT_NE(quill, stored.end());
    EXPECT_TRUE(quill->at("domain").is_null()) << "a website of blanks goes as null";
    EXPECT_EQ(quill->at("color"), "#497490");
    EXPECT_TRUE(quill->at("icon").is_null());
    // The page opened must be that of the record the service stored.
    EXPECT_EQ(window.location(), QStringLiteral("/organizations/") + QString::fromStdString(quill->at("id").get<std::string>()));
}

TEST_F(OrganizationPagesWindowTest, TheOrganizationPageShowsItsPeopleAndParentAndSavesItsFieldsOnTheWayBack)
{
    window.context->router()->go(QStringLiteral("/organizations"));
    QQuickItem *row = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (row = window.shownItem(QStringLiteral("organizationRow_o1"))) != nullptr; }));
    window.click(row);
    ASSERT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/organizations/o1"); }));
    ASSERT_TRUE(waitUntil([&] { return text(QStringLiteral("organizationName")) == QStringLiteral("North Works"); }));
    EXPECT_EQ(text(QStringLiteral("organizationWebsite")), QStringLiteral("north.example"));
    EXPECT_TRUE(window.shownItem(QStringLiteral("organizationPerson_p1")));
    EXPECT_TRUE(window.shownItem(QStringLiteral("organizationPerson_p2")));
    EXPECT_TRUE(window.shownItem(QStringLiteral("organizationChild_o2"))) << "South Shore is a sub-organisation";
    EXPECT_EQ(text(QStringLiteral("organizationParentName")), QStringLiteral("No parent organization"));
    saveThemeShots(window, QStringLiteral("organization-page"), 1280);
    saveThemeShots(window, QStringLiteral("organization-page"), 480);
    window.context->window()->resize(1280, 800);
    QTest::qWait(300);

    // A blank name cannot be saved: Back stays.
    auto &entities = window.service.entities();
    window.click(window.shownItem(QStringLiteral("organizationName")));
    // Selecting everything first makes the typed text replace the old name instead of adding to
    // it.
    window.press(Qt::Key_A, Qt::ControlModifier);
    window.type(QStringLiteral("  "));
    window.click(window.shownItem(QStringLiteral("organizationBack")));
    EXPECT_TRUE(waitUntil([&] { return toast() == QStringLiteral("Organization name is required"); }));
    // Staying on the page is not an event to wait for, so a short pause gives a wrong navigation
    // time to show.
    QTest::qWait(200);
    EXPECT_EQ(window.location(), QStringLiteral("/organizations/o1"));

    // A new name with blanks around it and a cleared website go out trimmed and cleared.
    window.click(window.shownItem(QStringLiteral("organizationName")));
    window.press(Qt::Key_A, Qt::ControlModifier);
    window.type(QStringLiteral(" North Star "));
    window.click(window.shownItem(QStringLiteral("organizationWebsite")));
    window.press(Qt::Key_A, Qt::ControlModifier);
    // Clearing needs a key of its own, since there is no text to type over the selection.
    window.press(Qt::Key_Backspace);
    window.click(window.shownItem(QStringLiteral("organizationBack")));
    ASSERT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/organizations"); }));
    EXPECT_TRUE(waitUntil([&] {
        // Leaving the page and the stored record are checked apart, and both fields must have
        // arrived in the same record.
        const auto stored = entities.current(QStringLiteral("organizations"), window.adaId, QStringLiteral("o1"));
        return stored && stored->at("name") == "North Star" && stored->at("domain").is_null();
    }));

    // A sub-organisation shows its parent; the parent picker moves it under Acme.
    window.context->router()->push(QStringLiteral("/organizations/o2"));
    // The parent shows under the name saved a moment ago, not the one it was seeded with.
    ASSERT_TRUE(waitUntil([&] { return text(QStringLiteral("organizationParentName")) == QStringLiteral("North Star"); }));
    EXPECT_TRUE(window.shownItem(QStringLiteral("organizationNoPeople")));
    window.click(window.shownItem(QStringLiteral("organizationParent")));
    QQuickItem *acme = nullptr;
    ASSERT_TRUE(
        waitUntil([&] { return (acme = window.shownItem(QStringLiteral("parentPicker_o3"))) != nullptr; }));
    window.click(acme);
    EXPECT_TRUE(waitUntil([&] {
        const auto stored = entities.current(QStringLiteral("organizations"), window.adaId, QStringLiteral("o2"));
        return stored && stored->at("parent_organization_id") == "o3";
    }));
    EXPECT_TRUE(waitUntil([&] { return text(QStringLiteral("organizationParentName")) == QStringLiteral("Acme"); }));
}

// A name typed while the website's save is on its way is not taken for saved: it goes out as the
// page closes.
TEST_F(OrganizationPagesWindowTest, WhatIsTypedWhileTheSaveRunsIsSavedNext)
{
    // The list is opened first and the page pushed over it, so Back has the list to return to.
    window.context->router()->go(QStringLiteral("/organizations"));
    window.context->router()->push(QStringLiteral("/organizations/o3"));
    ASSERT_TRUE(waitUntil([&] { return text(QStringLiteral("organizationName")) == QStringLiteral("Acme"); }));
    // The delay is for one PUT of this organisation only: the website's save is held for 800 ms
    // and the name's save after it runs at full speed.
    window.service.faults().arm(FaultRule{.kind = FaultKind::Delay, .count = 1, .method = QStringLiteral("PUT"),
                                          .path = QStringLiteral("/organizations/o3"),
                                          .delay = std::chrono::milliseconds(800)});
    window.click(window.shownItem(QStringLiteral("organizationWebsite")));
    window.type(QStringLiteral("acme.example"));
    window.click(window.shownItem(QStringLiteral("organizationBack")));
    // The name may be typed only once the held request has reached the service; earlier, it could
    // still go out with the website and the test would prove nothing.
    ASSERT_TRUE(waitUntil([&] { return window.service.faults().hitCount(FaultKind::Delay) == 1; }));
    window.click(window.shownItem(QStringLiteral("organizationName")));
    window.press(Qt::Key_A, Qt::ControlModifier);
    window.type(QStringLiteral("Acme Labs"));
    // Back is not clicked again: the first click finishes once the held save is answered.
    ASSERT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/organizations"); }));
    auto &entities = window.service.entities();
    const auto stored = [&] {
        return entities.current(QStringLiteral("organizations"), window.adaId, QStringLiteral("o3")).value_or(nlohmann::ordered_json());
    };
    // The page may close before the second save lands, so the stored name is waited for.
    EXPECT_TRUE(waitUntil([&] { return stored().value("name", "") == "Acme Labs"; })) << stored().dump();
    // The later save must keep the website from the first one.
    EXPECT_EQ(stored().value("domain", nlohmann::ordered_json()), "acme.example");
}

// A sub-organisation's row is a button the keys reach: Return opens it.
TEST_F(OrganizationPagesWindowTest, ASubOrganizationRowTakesTheKeysAndReturnOpensIt)
{
    window.context->router()->go(QStringLiteral("/organizations"));
    window.context->router()->push(QStringLiteral("/organizations/o1"));
    QQuickItem *child = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (child = window.shownItem(QStringLiteral("organizationChild_o2"))) != nullptr; }));
    // The row has to be a stop in the Tab order, not merely able to take focus when given it.
    EXPECT_TRUE(child->activeFocusOnTab());
    EXPECT_TRUE(focusMarkShows(window, child));
    // Focus is given with the Tab reason, as the keyboard would, and right before Return so that
    // the key goes to this row.
    child->forceActiveFocus(Qt::TabFocusReason);
    window.press(Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/organizations/o2"); }));
}

} // namespace
} // namespace quellory::testing
