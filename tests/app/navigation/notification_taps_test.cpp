/*
 * Runs whole notification taps, local and push, through to the end and looks at their three
 * possible effects: the router's location, the daily notes opened and the log. The fixture holds
 * the state behind the context's callbacks, so a test sets an account or a failure first, then
 * builds a context and runs the tap. Failures are expected in the log and not as exceptions from
 * the task.
 */
#include "app/navigation/notification_taps.h"

#include "platform/log/log.h"
#include "platform/router/router.h"

#include "test_router.h"
#include "tests/support/run_task.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace quellory {
namespace {

// Fixed so that the habit rows give the same result on any day: 2025-03-09 lies before it and
// stays in the route, while 2025-03-10 equals it and is dropped.
const QDate today(2025, 3, 10);

// The window side of a tap: a router, today's date, the stored account and the daily notes opened.
class NotificationTapTest : public ::testing::Test {
protected:
    // Takes m_router as it is at this moment, so tests must change it before the call. The account
    // is read through this when the tap asks for it, which means the fixture has to outlive the
    // context.
    NotificationTapContext context()
    {
        NotificationTapContext c;
        c.router = m_router;
        c.today = [] { return today; };
        c.openDailyNote = [this](QDate date) { return openDailyNote(this, date); };
        c.storedAccountId = [this] { return m_account; };
        return c;
    }

    // A static coroutine with self as a parameter, because parameters are copied into the
    // coroutine frame; captures of a lambda coroutine would live only as long as the lambda
    // object.
    static QCoro::Task<> openDailyNote(NotificationTapTest *self, QDate date)
    {
        // Thrown before the date is recorded, so a failed opening leaves m_opened unchanged. The
        // task keeps the exception and rethrows it where it is awaited.
        if (self->m_failOpening)
            throw std::runtime_error("no daily notes");
        self->m_opened.append(date);
        co_return;
    }

    std::shared_ptr<Router> m_router = testing::makeAppRouter(QStringLiteral("/calendar"));
    std::optional<QString> m_account = QStringLiteral("acc1");
    bool m_failOpening = false;
    QList<QDate> m_opened;
    LogCapture m_log;
};

TEST_F(NotificationTapTest, LocalTapsGoToTheTargetOrOpenTheDailyNote)
{
    // An empty payload does nothing and is not logged, whereas task:today names a fixed view, is
    // refused and logged. A dated daily note goes through the callback and leaves the router where
    // it was.
    const struct {
        QString payload;
        QString location;
        QList<QDate> opened;
        bool logged;
    } cases[] = {
        {"", "/calendar", {}, false},
        {"t1", "/tasks/t1", {}, false},
        {"habit:h1@2025-03-09", "/habits/h1?day=2025-03-09", {}, false},
        {"habit:h1@2025-03-10", "/habits/h1", {}, false},
        {"event:e1", "/calendar", {}, false},
        {"daily_note:2025-03-01", "/calendar", {QDate(2025, 3, 1)}, false},
        // A daily note without a readable date has no day to open: its route is the journal.
        {"daily_note:soon", "/journal", {}, false},
        {"task:a/b", "/tasks/a%2Fb", {}, false},
        {"task:today", "/calendar", {}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.payload.toStdString());
        // The rows share the fixture, so the location, opened notes and log are reset; otherwise a
        // row could pass or fail on what the one before it left behind.
        m_router->go(QStringLiteral("/calendar"));
        m_opened.clear();
        m_log.clear();
        testing::runToEnd(handleNotificationTap(context(), c.payload));
        EXPECT_EQ(m_router->location(), c.location);
        EXPECT_EQ(m_opened, c.opened);
        // The text ends after the colon, so any reason for the failure is accepted.
        EXPECT_EQ(m_log.contains("NotificationHandler: tap navigation failed (" + c.payload + "): "),
                  c.logged);
        EXPECT_EQ(m_router->stack().size(), 1u) << "a tap replaces the history";
    }
}

TEST_F(NotificationTapTest, LocalDailyNoteFailureIsLoggedWithoutAccountCheck)
{
    m_account.reset();
    testing::runToEnd(handleNotificationTap(context(), QStringLiteral("daily_note:2025-03-01")));
    EXPECT_EQ(m_opened, QList<QDate>{QDate(2025, 3, 1)}) << "no account check for local reminders";
    // Set after the first tap, so that one is recorded and just the second fails.
    m_failOpening = true;
    testing::runToEnd(handleNotificationTap(context(), QStringLiteral("daily_note:2025-03-02")));
    EXPECT_TRUE(
        m_log.contains("NotificationHandler: tap navigation failed (daily_note:2025-03-02): no daily notes"));
}

TEST_F(NotificationTapTest, PushDailyNoteOpensOnlyForTheStoredAccount)
{
    // Names no account; rows with an accountId add it to their own copy. A payload without an
    // account opens for the stored one, but a named account with nothing stored does not.
    const PushPayload base{{"type", "daily_note_reminder"}, {"daily_note_date", "2025-03-01"}};
    const struct {
        const char *name;
        QString accountId; // empty: not in the payload
        std::optional<QString> stored;
        bool opened;
    } cases[] = {
        {"same account", "acc1", QStringLiteral("acc1"), true},
        {"no account named", "", QStringLiteral("acc1"), true},
        {"another account", "acc2", QStringLiteral("acc1"), false},
        {"nothing registered", "acc1", std::nullopt, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        m_opened.clear();
        m_account = c.stored;
        PushPayload payload = base;
        if (!c.accountId.isEmpty())
            payload.insert(QStringLiteral("account_id"), c.accountId);
        testing::runToEnd(handlePushTap(context(), payload));
        EXPECT_EQ(m_opened.size(), c.opened ? 1 : 0);
        EXPECT_EQ(m_router->location(), QStringLiteral("/calendar")) << "never routed elsewhere";
    }
}

TEST_F(NotificationTapTest, PushTapsGoToTheirRouteAndLogFailures)
{
    testing::runToEnd(handlePushTap(context(), {{"entity_id", "h1"}, {"entity_type", "habit"}}));
    EXPECT_EQ(m_router->location(), QStringLiteral("/habits/h1"));

    // Without an id there is no route. The habit page from the tap before is still showing, so an
    // unchanged location proves that nothing moved.
    testing::runToEnd(handlePushTap(context(), {{"entity_type", "task"}}));
    EXPECT_EQ(m_router->location(), QStringLiteral("/habits/h1")) << "no route: nothing happens";

    m_failOpening = true;
    testing::runToEnd(
        handlePushTap(context(), {{"type", "daily_note_reminder"}, {"daily_note_date", "2025-03-01"}}));
    // The logged payload lists daily_note_date before type although the literal has them the other
    // way round: the text follows key order, not the order of writing.
    EXPECT_TRUE(m_log.contains("[PushMessaging] daily note tap failed ({daily_note_date: 2025-03-01, type: "
                               "daily_note_reminder}): no daily notes"));

    // Dropped before context() is called, so the tap finds no router and must log that instead of
    // failing.
    m_router.reset();
    testing::runToEnd(handlePushTap(context(), {{"task_id", "t1"}}));
    EXPECT_TRUE(
        m_log.contains("[PushMessaging] tap navigation failed ({task_id: t1}): the window has no router"));
}

} // namespace
} // namespace quellory
