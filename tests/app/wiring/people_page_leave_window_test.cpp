// Leaving a person's or an organisation's page by the sidebar or a shortcut, over the stand-in
// service: the edits are saved first; a blank organisation name or a refused save keeps the user on
// the page with the edits and the reason.

#include "tests/app/wiring/stand_in_window.h"

#include "tools/stand-in-service/fault_injection.h"
#include "ui/toast/toast_controller.h"

#include <QTest>

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

using Row = nlohmann::ordered_json;

// GoogleTest builds a new fixture for each TEST_F, so both tests start from the rows seeded in
// SetUp(). The blank-name test relies on that when it expects "CTO" to be stored still.
class PeoplePageLeaveWindowTest : public ::testing::Test {
protected:
    // The rows exist before boot() and signIn(), so the window finds them on its first load. A
    // failed ASSERT here also keeps the test body from running.
    void SetUp() override
    {
        auto &entities = window.service.entities();
        entities.create(QStringLiteral("organizations"), window.adaId,
                        {{"id", "o1"}, {"name", "North Works"}});
        entities.create(QStringLiteral("people"), window.adaId,
                        {{"id", "p1"}, {"name", "Ada Lovelace"}, {"role", "CTO"}, {"organization_id", "o1"}});
        ASSERT_TRUE(window.boot());
        ASSERT_TRUE(window.signIn());
    }

    // An unknown id gives a null JSON value. The tests read the result with value(), which
    // nlohmann allows only on an object, so the row has to exist.
    Row stored(const QString &collection, const QString &id) const
    {
        return window.service.entities().current(collection, window.adaId, id).value_or(Row());
    }

    // Empty both for an item that is not shown and for one without text, so it can prove a text
    // but not an absence.
    QString text(const QString &name) const
    {
        QQuickItem *item = window.shownItem(name);
        return item ? item->property("text").toString() : QString();
    }

    // Going to the list first puts it beneath the pushed page. The wait for the loaded text keeps
    // the typing from starting on a page that has no data yet. A failed ASSERT returns from this
    // helper only; the calling test runs on.
    void open(const QString &location, const QString &field, const QString &loaded)
    {
        window.context->router()->go(QStringLiteral("/people"));
        window.context->router()->push(location);
        ASSERT_TRUE(waitUntil([&] { return text(field) == loaded; }));
    }

    // The click gives the field the focus that the key presses need, so the field must be in view.
    // Without Ctrl+A and Backspace the new value would be added to the old text.
    void retype(const QString &field, const QString &value)
    {
        window.click(window.shownItem(field));
        window.press(Qt::Key_A, Qt::ControlModifier);
        window.press(Qt::Key_Backspace);
        window.type(value);
    }

    // The message is copied out, so the result stays usable after the toast has gone.
    std::optional<QString> toast()
    {
        const auto &current = window.context->providers().notifier(toastControllerProvider).current();
        return current ? std::optional(current->message) : std::nullopt;
    }

    // Leaves by a sidebar row or by Ctrl+2 (Inbox).
    void leaveBy(const std::string &way)
    {
        if (way == "sidebar")
            window.click(window.shownItem(QStringLiteral("navRow_today")));
        else
            window.press(Qt::Key_2, Qt::ControlModifier);
    }

    // Mutable because the const helpers stored() and text() work through it.
    mutable StandInWindow window;
};

TEST_F(PeoplePageLeaveWindowTest, EditsAreSavedBeforeTheSidebarOrAShortcutLeavesThePage)
{
    struct Case {
        std::string way;
        QString arrivesAt;
    };
    // The two ways end at different places and write different roles, "Founder sidebar" and
    // "Founder shortcut", so the second pass cannot succeed on what the first one left behind.
    for (const Case &leave : {Case{"sidebar", QStringLiteral("/tasks/today")},
                              Case{"shortcut", QStringLiteral("/tasks/inbox")}}) {
        SCOPED_TRACE(leave.way);
        const QString role = QStringLiteral("Founder ") + QString::fromStdString(leave.way);
        open(QStringLiteral("/people/p1"), QStringLiteral("personName"), QStringLiteral("Ada Lovelace"));
        retype(QStringLiteral("personRoleField"), role);
        leaveBy(leave.way);
        ASSERT_TRUE(waitUntil([&] { return window.location() == leave.arrivesAt; }));
        // Polled rather than read once, so the check does not depend on whether the location or
        // the stored row changes first.
        EXPECT_TRUE(waitUntil([&] {
            return stored(QStringLiteral("people"), QStringLiteral("p1")).value("role", "") ==
                   role.toStdString();
        }));
    }

    open(QStringLiteral("/organizations/o1"), QStringLiteral("organizationName"),
         QStringLiteral("North Works"));
    // What is typed as the website is stored in the organisation's "domain" field.
    retype(QStringLiteral("organizationWebsite"), QStringLiteral("north.example"));
    leaveBy("sidebar");
    ASSERT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/tasks/today"); }));
    EXPECT_TRUE(waitUntil([&] {
        return stored(QStringLiteral("organizations"), QStringLiteral("o1")).value("domain", "") ==
               "north.example";
    }));
}

TEST_F(PeoplePageLeaveWindowTest, ABlankNameOrARefusedSaveKeepsTheUserOnThePageWithTheEdits)
{
    open(QStringLiteral("/organizations/o1"), QStringLiteral("organizationName"),
         QStringLiteral("North Works"));
    // Three spaces are not an empty string, yet they count as no name. The field must still hold
    // them afterwards, untrimmed.
    retype(QStringLiteral("organizationName"), QStringLiteral("   "));
    leaveBy("sidebar");
    EXPECT_TRUE(waitUntil([&] { return toast() == QStringLiteral("Organization name is required"); }));
    // The page is already the current location, so checking at once would prove little. The pause
    // gives a wrong departure time to happen.
    QTest::qWait(300);
    EXPECT_EQ(window.location(), QStringLiteral("/organizations/o1"));
    EXPECT_EQ(text(QStringLiteral("organizationName")), QStringLiteral("   "));
    // Mended, the same way out saves and goes.
    retype(QStringLiteral("organizationName"), QStringLiteral("North Star"));
    leaveBy("shortcut");
    ASSERT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/tasks/inbox"); }));
    EXPECT_TRUE(waitUntil([&] {
        return stored(QStringLiteral("organizations"), QStringLiteral("o1")).value("name", "") ==
               "North Star";
    }));

    // Only a PUT to this person matches, so loading the page does not use up the rule, and with a
    // count of 1 a single save is refused.
    window.service.faults().arm(FaultRule{.kind = FaultKind::BadRequest,
                                          .count = 1,
                                          .method = QStringLiteral("PUT"),
                                          .path = QStringLiteral("/people/p1")});
    open(QStringLiteral("/people/p1"), QStringLiteral("personName"), QStringLiteral("Ada Lovelace"));
    retype(QStringLiteral("personRoleField"), QStringLiteral("Advisor"));
    leaveBy("sidebar");
    ASSERT_TRUE(waitUntil([&] { return toast().has_value(); }));
    QTest::qWait(300);
    EXPECT_EQ(window.location(), QStringLiteral("/people/p1"));
    EXPECT_EQ(text(QStringLiteral("personRoleField")), QStringLiteral("Advisor"));
    // The page shows "Advisor" while the service still holds the seeded role: the edit lives on
    // the page alone.
    EXPECT_EQ(stored(QStringLiteral("people"), QStringLiteral("p1")).value("role", ""), "CTO");
}

} // namespace
} // namespace quellory::testing
