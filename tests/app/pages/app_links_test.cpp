// The main window's application links: a task link pushes its page only in a signed-in window past
// the start routes and is never kept for later; a calendar callback completes only the connection
// the window started; links without a target here are dropped.
#include "app/pages/app_links.h"

#include "platform/log/log.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <gtest/gtest.h>

#include <stdexcept>

namespace quellory {
namespace {

// Runs the event loop three times without blocking, since work posted during one pass may only be
// handled in the next. A link that needed more passes would look unhandled to the assertions that
// follow.
void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// Finishes without ever suspending, so the session seams built on it hold nothing up.
QCoro::Task<> ready()
{
    co_return;
}

// Notes the call as "code state" before it can fail, so a failed completion is recorded too. The
// strings are taken by value because they live in the coroutine frame; `calls` is a bare pointer
// and must outlive the task.
QCoro::Task<> completed(QStringList *calls, QString code, QString state, bool fails)
{
    calls->append(code + u' ' + state);
    // Thrown inside a coroutine, this is kept in the task and rethrown to whoever awaits it, not
    // to the code that made the call.
    if (fails)
        throw std::runtime_error("The connection expired");
    co_return;
}

// Expected in the pushed path letter for letter, upper case included.
const QString taskId = QStringLiteral("0F8FAD5B-D9CB-469F-A165-70867728950E");

// The window's condition as plain fields, which the seams read at each call, so a test can change
// them between links. What the link router does lands in the three lists. The callbacks capture
// `this`, so a Fixture must stay where it was built.
struct Fixture {
    bool signedIn = true;
    bool mounted = true;
    QString location = QStringLiteral("/tasks/today");
    bool completeFails = false;
    QStringList pushed;
    QStringList completions;
    QStringList toasts;
    // Being declared last, it is built after and destroyed before the fields its callbacks reach
    // through `this`.
    AppLinkRouter links{window()};

    // Each call returns a new set of callbacks over the same fields, so a second router can report
    // into the same lists.
    AppLinkWindow window()
    {
        AppLinkWindow w;
        w.push = [this](QString to) { pushed.append(to); };
        w.session =
            SessionReadySeams{[] { return ready(); }, [] { return ready(); }, [this] { return mounted; },
                              [this] { return signedIn; }, [this] { return location; }};
        w.showErrorToast = [this](QString message) { toasts.append(message); };
        // The prefix sets info toasts apart from the error and success messages that share the
        // list.
        w.showInfoToast = [this](QString message) { toasts.append(u"info "_qs + message); };
        w.calendar.isSignedIn = [this] { return signedIn; };
        w.calendar.completeConnect = [this](QString code, QString state) {
            return completed(&completions, std::move(code), std::move(state), completeFails);
        };
        w.calendar.showSuccessToast = [this](QString message) { toasts.append(message); };
        // The exception is ignored: the list shows that a failure was reported, not which one.
        w.calendar.showFailureToast = [this](std::exception_ptr) { toasts.append(QStringLiteral("failed")); };
        return w;
    }

    void open(AppLink link)
    {
        links.open(link);
        settle();
    }
};

AppLink taskLink()
{
    // Members are filled by position: code and state are the second and third, the task id the
    // fifth. A member inserted between them would shift the id.
    return AppLink{AppLink::Kind::task, {}, {}, {}, taskId};
}

AppLink calendarCallback(const char *code, const char *state)
{
    return AppLink{AppLink::Kind::googleCalendarCallback, QString::fromLatin1(code),
                   QString::fromLatin1(state)};
}

TEST(AppLinkRouterTest, ATaskLinkOpensOnlyInASignedInWindowPastTheStartRoutesAndIsNeverKept)
{
    // The welcome and splash cases are signed in and mounted, so the location alone makes them
    // refuse the link.
    const struct {
        const char *name;
        bool signedIn;
        bool mounted;
        const char *location;
        bool opens;
    } cases[] = {
        {"on Today", true, true, "/tasks/today", true},
        {"the welcome", true, true, "/onboarding", false},
        {"the splash", true, true, "/", false},
        {"signed out", false, true, "/login", false},
        {"the root view is gone", true, false, "/tasks/today", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Fixture window;
        window.signedIn = c.signedIn;
        window.mounted = c.mounted;
        window.location = QString::fromLatin1(c.location);
        window.open(taskLink());
        EXPECT_EQ(window.pushed, c.opens ? QStringList{QStringLiteral("/tasks/") + taskId} : QStringList{});

        // A link dropped on arrival does not come back once the window is ready.
        window.signedIn = window.mounted = true;
        window.location = QStringLiteral("/tasks/inbox");
        // A link of another kind gives a kept task link its chance to come out. It pushes nothing
        // itself, so the count stays at 1 or 0.
        window.open(AppLink{AppLink::Kind::newNote});
        EXPECT_EQ(window.pushed.size(), c.opens ? 1 : 0);
    }
}

TEST(AppLinkRouterTest, ACalendarCallbackCompletesOnlyTheConnectionThisWindowStarted)
{
    Fixture window;
    window.open(calendarCallback("c0", "s1"));
    EXPECT_TRUE(window.completions.isEmpty()) << "no connection started";

    // From here s1 is awaited. c1 brings another state and c2 comes while signed out, and neither
    // uses the wait up. c3 completes it, after which c4 finds nothing waiting.
    window.links.expectCalendarConnection(QStringLiteral("s1"));
    window.open(calendarCallback("c1", "forged"));
    EXPECT_TRUE(window.completions.isEmpty()) << "another state";
    window.signedIn = false;
    window.open(calendarCallback("c2", "s1"));
    EXPECT_TRUE(window.completions.isEmpty()) << "signed out";
    window.signedIn = true;
    window.open(calendarCallback("c3", "s1"));
    window.open(calendarCallback("c4", "s1"));
    EXPECT_EQ(window.completions, QStringList{QStringLiteral("c3 s1")})
        << "the stray links left it waiting; once";
    // Five callbacks have arrived and one toast was shown: the refused ones are dropped without a
    // message.
    EXPECT_EQ(window.toasts, QStringList{QStringLiteral("Google Calendar connected.")});

    window.completeFails = true;
    // s1 has been used up, so a new state must be announced before another callback can get as far
    // as failing.
    window.links.expectCalendarConnection(QStringLiteral("s2"));
    window.open(calendarCallback("c5", "s2"));
    EXPECT_EQ(window.toasts.last(), QStringLiteral("failed"));
}

TEST(AppLinkRouterTest, ATodoistCallbackWithNoConnectionWaitingSaysSo)
{
    const AppLink callback{AppLink::Kind::todoistImportCallback, QStringLiteral("k"), QStringLiteral("t")};
    Fixture window;
    window.open(callback);
    EXPECT_EQ(
        window.toasts,
        QStringList{QStringLiteral(
            "info That Todoist connection is no longer waiting. Start the import again from Settings.")});

    // A waiting import takes it; the toast is not shown.
    QStringList delivered;
    AppLinkWindow waiting = window.window();
    waiting.todoistCallback = [&delivered](const AppLink &link) {
        delivered.append(link.state);
        // Returning true claims the link, and that keeps the toast away.
        return true;
    };
    // The second router reports into the same fixture, so the first one's toast has to go before
    // the list is checked again.
    window.toasts.clear();
    AppLinkRouter links{waiting};
    links.open(callback);
    settle();
    EXPECT_EQ(delivered, QStringList{QStringLiteral("t")});
    EXPECT_TRUE(window.toasts.isEmpty());
}

TEST(AppLinkRouterTest, LinksWithoutATargetHereAreLoggedByKindAndDropped)
{
    const struct {
        AppLink link;
        const char *logged;
    } cases[] = {
        {AppLink{AppLink::Kind::todayNote}, "[AppLink] no handler for a session link"},
        {AppLink{AppLink::Kind::googleCallback, QStringLiteral("k"), QStringLiteral("t")},
         "[AppLink] no handler for auth/google/callback"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.logged);
        Fixture window;
        // In place before the link is opened. The whole list is compared, so one extra logged line
        // also fails the case.
        LogCapture log;
        window.open(c.link);
        EXPECT_EQ(log.lines(), QStringList{QString::fromLatin1(c.logged)});
        EXPECT_TRUE(window.pushed.isEmpty());
    }
}

} // namespace
} // namespace quellory
