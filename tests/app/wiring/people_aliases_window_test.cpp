// The "Also known as" section of a person's and an organisation's page over the stand-in service:
// the user's aliases and the derived ones, adding by Enter (trimmed, once while one is on its way,
// never a name already listed), removing with Undo, a list that cannot load; and the created-day
// chip and "Add note" of those pages.

#include "tests/app/wiring/focus_audit.h"
#include "tests/app/wiring/stand_in_window.h"
#include "tests/app/wiring/window_shots.h"

#include "tools/stand-in-service/fault_injection.h"
#include "ui/toast/toast_controller.h"

#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

// Runs the alias editor of a person's or organisation's page in a signed-in window over rows
// seeded before boot. The tests drive it by clicks and keys, then judge the outcome both by the
// items shown and by the POST bodies in the service's request log. The helpers share one window,
// so open() has to come before those that look up the alias field. A fault has to be armed before
// the request it is meant to hit.
class PeopleAliasesWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto &entities = window.service.entities();
        // Noon UTC falls on 5 March in zones from UTC-12 to just short of UTC+12, which suits the
        // day the chip test expects.
        entities.create(QStringLiteral("organizations"), window.adaId,
                        {{"id", "o1"}, {"name", "North Works"}, {"created_at", "2024-03-05T12:00:00.000Z"}});
        entities.create(QStringLiteral("people"), window.adaId,
                        {{"id", "p1"}, {"name", "Ada Lovelace"}, {"organization_id", "o1"}});
        // The derived source matters to the first test: this chip must show no remove button, and
        // its name must still count as listed when "ADDY" is typed.
        entities.create(
            QStringLiteral("aliases"), window.adaId,
            {{"entity_type", "person"}, {"entity_id", "p1"}, {"alias", "Addy"}, {"source", "derived"}});
        ASSERT_TRUE(window.boot());
        ASSERT_TRUE(window.signIn());
    }

    // Goes to the people list first, then pushes the page on top of it. A failed ASSERT ends only
    // this helper, so the calling test still runs on to its own checks.
    void open(const QString &location, const QString &page)
    {
        window.context->router()->go(QStringLiteral("/people"));
        window.context->router()->push(location);
        ASSERT_TRUE(waitUntil([&] { return window.shownItem(page) != nullptr; }));
        ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("aliasEditor")) != nullptr; }));
    }

    // The alias field's text input, opened by a click on its "+" row.
    QQuickItem *aliasInput()
    {
        QQuickItem *field = window.shownItem(QStringLiteral("aliasAddField"));
        // When the input is already open there is no collapsed row to click, so the helper can be
        // called again within a test.
        if (QQuickItem *collapsed = StandInWindow::shownItem(field, QStringLiteral("inlineAddCollapsed")))
            window.click(collapsed);
        QQuickItem *input = nullptr;
        // The wait's result is dropped: on a timeout the input stays null and is returned so, for
        // the caller to check.
        waitUntil([&] {
            return (input = StandInWindow::shownItem(field, QStringLiteral("inlineAddInput"))) != nullptr;
        });
        return input;
    }

    // Returns once Enter is pressed, without waiting for an answer; callers wait for the chip, the
    // toast or the logged request.
    void addByEnter(const QString &text)
    {
        QQuickItem *input = aliasInput();
        ASSERT_TRUE(input);
        input->forceActiveFocus();
        window.type(text);
        window.press(Qt::Key_Return);
    }

    // Bodies of the POSTs to exactly this path, in log order. They add up over a test, so each
    // expected size includes the earlier adds.
    QStringList aliasPosts(const QString &path) const
    {
        QStringList bodies;
        for (const LoggedRequest &request : window.service.requestLog()) {
            if (request.method == QStringLiteral("POST") && request.path == path)
                bodies << QString::fromUtf8(request.body);
        }
        return bodies;
    }

    // Callers test for a value before reading the message, since they poll from before the toast
    // is up.
    std::optional<Toast> toast() const
    {
        return window.context->providers().notifier(toastControllerProvider).current();
    }

    // Mutable so that the const helpers can use the window's non-const members.
    mutable StandInWindow window;
};

TEST_F(PeopleAliasesWindowTest, APersonsAliasesAreAddedOnceTrimmedAndRemovedWithUndo)
{
    open(QStringLiteral("/people/p1"), QStringLiteral("personPage"));
    QQuickItem *derived = nullptr;
    ASSERT_TRUE(
        waitUntil([&] { return (derived = window.shownItem(QStringLiteral("aliasChip_Addy"))) != nullptr; }));
    EXPECT_FALSE(StandInWindow::shownItem(derived, QStringLiteral("aliasRemove"))) << "a derived alias stays";
    EXPECT_EQ(derived->property("tooltip").toString(),
              QStringLiteral("Added automatically from your notes, can’t be removed"));

    const QString path = QStringLiteral("/aliases/person/p1");
    addByEnter(QStringLiteral("  Bob  "));
    QQuickItem *bob = nullptr;
    ASSERT_TRUE(
        waitUntil([&] { return (bob = window.shownItem(QStringLiteral("aliasChip_Bob"))) != nullptr; }));
    // Comparing the whole list proves two things: one request went out, and the spaces were gone
    // before it was sent.
    EXPECT_EQ(aliasPosts(path), QStringList{QStringLiteral("{\"alias\":\"Bob\"}")});
    QQuickItem *input = aliasInput();
    EXPECT_EQ(input->property("text").toString(), QString()) << "cleared for the next name";
    EXPECT_TRUE(input->hasActiveFocus()) << "the field keeps the focus";

    // A name already listed, in any letter case and derived or not, sends nothing.
    addByEnter(QStringLiteral("ADDY"));
    // Waiting for the toast first means the attempt has been handled by the time the unchanged
    // count is checked.
    ASSERT_TRUE(waitUntil(
        [&] { return toast() && toast()->message == QStringLiteral("\"ADDY\" is already listed"); }));
    EXPECT_EQ(aliasPosts(path).size(), 1);
    EXPECT_EQ(input->property("text").toString(), QString());

    // Enter again while an add is on its way does nothing.
    window.service.faults().arm(FaultRule{.kind = FaultKind::Delay,
                                          .count = 1,
                                          .method = QStringLiteral("POST"),
                                          .path = path,
                                          .delay = std::chrono::milliseconds(600)});
    addByEnter(QStringLiteral("Countess"));
    // The first POST is held for 600 ms, so this second Enter lands while it is still unanswered.
    window.press(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("aliasChip_Countess")) != nullptr; }));
    // A request that must not come cannot be waited for; the pause gives a stray second one time
    // to reach the log.
    QTest::qWait(200);
    EXPECT_EQ(aliasPosts(path).size(), 2);

    // The section as the user scrolls down to it.
    window.context->providers().notifier(toastControllerProvider).clear();
    QQuickItem *sheet = window.shownItem(QStringLiteral("personSheet"));
    ASSERT_TRUE(sheet);
    // The furthest scroll is content height less view height, floored at zero: content of 500 in a
    // view of 700 gives 0, not -200.
    const auto scrollToEnd = [sheet] {
        sheet->setProperty("contentY",
                           std::max(0.0, sheet->property("contentHeight").toDouble() - sheet->height()));
    };
    scrollToEnd();
    saveThemeShots(window, QStringLiteral("person-aliases"), 1280);
    window.context->window()->resize(480, 800);
    QTest::qWait(300);
    // The new width changes the layout, so the end has to be worked out again.
    scrollToEnd();
    saveThemeShots(window, QStringLiteral("person-aliases"), 480);
    window.context->window()->resize(1280, 800);
    QTest::qWait(300);
    QQuickItem *page = window.shownItem(QStringLiteral("personPage"));
    EXPECT_TRUE(unnamedControls(page).isEmpty()) << unnamedControls(page).join(u", ").toStdString();

    // Removing says so for 6 s; Undo adds the same name again.
    bob = window.shownItem(QStringLiteral("aliasChip_Bob"));
    // Searched within Bob's chip, as other chips can have a remove button of the same name.
    QQuickItem *remove = StandInWindow::shownItem(bob, QStringLiteral("aliasRemove"));
    ASSERT_TRUE(remove);
    EXPECT_EQ(remove->property("label").toString(), QStringLiteral("Remove Bob"));
    // Focus and Space, rather than a click, show that removal works from the keyboard.
    remove->forceActiveFocus(Qt::TabFocusReason);
    window.press(Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return toast() && toast()->message == QStringLiteral("Removed \"Bob\""); }));
    EXPECT_EQ(toast()->duration, std::chrono::seconds(6));
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("aliasChip_Bob")) == nullptr; }));
    EXPECT_TRUE(window.context->providers().notifier(toastControllerProvider).runUndoShortcut());
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("aliasChip_Bob")) != nullptr; }));
    // Undo sends a fresh POST: Bob, Countess, then Bob again make three.
    EXPECT_EQ(aliasPosts(path).size(), 3);
}

TEST_F(PeopleAliasesWindowTest, AListThatCannotLoadSaysSoAndStillTakesANewName)
{
    // Matches GET only, so the list's read fails while the POST to the same path is let through.
    // Armed before the page opens, to catch its first read.
    window.service.faults().arm(FaultRule{.kind = FaultKind::Unavailable,
                                          .count = 0,
                                          .method = QStringLiteral("GET"),
                                          .path = QStringLiteral("/aliases/organization/o1")});
    open(QStringLiteral("/organizations/o1"), QStringLiteral("organizationPage"));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("aliasesFailed")) != nullptr; },
                          std::chrono::seconds(10)));
    addByEnter(QStringLiteral("NW"));
    // Checks that the name was sent, not that a chip appears.
    EXPECT_TRUE(
        waitUntil([&] { return aliasPosts(QStringLiteral("/aliases/organization/o1")).size() == 1; }));
}

TEST_F(PeopleAliasesWindowTest, TheCreatedDayChipOpensThatDayAndAnOrganizationAddsANote)
{
    open(QStringLiteral("/organizations/o1"), QStringLiteral("organizationPage"));
    QQuickItem *created = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] { return (created = window.shownItem(QStringLiteral("organizationCreated"))) != nullptr; }));
    EXPECT_EQ(created->property("label").toString(), QStringLiteral("Created Mar 5, 2024, open that day"));
    window.click(created);
    ASSERT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/dates/2024-03-05"); }));

    // Leaves the day page for the organisation beneath it, where the button is then looked up.
    window.context->router()->pop();
    QQuickItem *addNote = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] { return (addNote = window.shownItem(QStringLiteral("organizationAddNote"))) != nullptr; }));
    window.click(addNote);
    // Only the prefix is compared, as the test does not know the new note's id.
    EXPECT_TRUE(waitUntil([&] { return window.location().startsWith(QStringLiteral("/notes/")); }));
}

} // namespace
} // namespace quellory::testing
