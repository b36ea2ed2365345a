#include "features/account/web/app_link_dispatch.h"
#include "features/account/public/deep_link_service.h"

#include "tests/support/run_task.h"

#include <gtest/gtest.h>

#include <vector>

namespace quellory {
namespace {

using Kind = AppLink::Kind;

struct ParseCase {
    const char *url;
    std::optional<AppLink> expected;
};

AppLink linkOf(Kind kind, QString code = {}, QString state = {}, QString error = {}, QString taskId = {})
{
    return AppLink{kind, std::move(code), std::move(state), std::move(error), std::move(taskId)};
}

TEST(DeepLinkServiceParse, readsEveryKindAndRefusesTheRest)
{
    const QString uuid = QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e");
    const QString upperUuid = QStringLiteral("0F8FAD5B-D9CB-469F-A165-70867728950E");
    const std::vector<ParseCase> cases = {
        {"quellory://auth/google/callback?code=c1&state=s1", linkOf(Kind::googleCallback, "c1", "s1")},
        {"quellory://auth/google/callback/?code=c1&state=s1", linkOf(Kind::googleCallback, "c1", "s1")},
        {"QUELLORY://auth/google/callback?code=c%2B1&state=s%201&extra=1",
         linkOf(Kind::googleCallback, "c+1", "s 1")},
        {"quellory://auth/google/callback?error=access_denied",
         linkOf(Kind::googleCallbackError, {}, {}, "access_denied")},
        {"quellory://auth/google/callback?code=c1&error=x", linkOf(Kind::googleCallbackError, {}, {}, "x")},
        {"quellory://auth/google/callback?code=c1", std::nullopt},
        {"quellory://auth/google/callback?state=s1", std::nullopt},
        {"quellory://auth/apple/callback?code=a&state=b", linkOf(Kind::appleCallback, "a", "b")},
        {"quellory://auth/apple/callback?state=b&error=user_cancelled_authorize",
         linkOf(Kind::appleCallbackError, {}, {}, "user_cancelled_authorize")},
        {"quellory://auth/apple/callback", std::nullopt},
        {"quellory://calendar/google/callback?code=k&state=t",
         linkOf(Kind::googleCalendarCallback, "k", "t")},
        {"quellory://calendar/google/callback?code=k", std::nullopt},
        {"quellory://calendar/google/callback?state=t&error=x", std::nullopt},
        {"quellory://import/todoist/callback?state=t&code=k", linkOf(Kind::todoistImportCallback, "k", "t")},
        {"quellory://import/todoist/callback?state=t&error=denied",
         linkOf(Kind::todoistImportCallback, {}, "t", "denied")},
        {"quellory://import/todoist/callback?state=t", std::nullopt},
        {"quellory://import/todoist/callback?code=k", std::nullopt},
        {"quellory://notes/new", linkOf(Kind::newNote)},
        {"quellory://notes/new//", linkOf(Kind::newNote)},
        {"quellory://notes/today/", linkOf(Kind::todayNote)},
        {"quellory:notes/today", linkOf(Kind::todayNote)},
        // An empty host leaves the key with a leading "/": no key of ours.
        {"quellory:///notes/new", std::nullopt},
        {"quellory://notes/New", std::nullopt},
        {"quellory://notes", std::nullopt},
        {"quellory://tasks/0f8fad5b-d9cb-469f-a165-70867728950e", linkOf(Kind::task, {}, {}, {}, uuid)},
        {"quellory://tasks/0f8fad5b-d9cb-469f-a165-70867728950e/", linkOf(Kind::task, {}, {}, {}, uuid)},
        {"quellory://tasks/0F8FAD5B-D9CB-469F-A165-70867728950E", linkOf(Kind::task, {}, {}, {}, upperUuid)},
        {"quellory://tasks/123", std::nullopt},
        {"quellory://tasks/a/b", std::nullopt},
        {"quellory://tasks/0f8fad5b-d9cb-469f-a165-70867728950e/x", std::nullopt},
        {"quellory:///tasks/0f8fad5b-d9cb-469f-a165-70867728950e", std::nullopt},
        {"quellory://tasks/{0f8fad5b-d9cb-469f-a165-70867728950e}", std::nullopt},
        {"quellory://tasks/0f8fad5bd9cb469fa16570867728950e", std::nullopt},
        {"quellory://tasks/0f8fad5b-d9cb-469f-a165-70867728950e%2F..", std::nullopt},
        {"quellory://tasks/", std::nullopt},
        {"quellory://elsewhere", std::nullopt},
        {"quelloryx://notes/new", std::nullopt},
        {"https://quellory.app/auth/google/callback?code=c1&state=s1", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(DeepLinkService::parse(QUrl(QString::fromLatin1(c.url))), c.expected);
    }
}

// Records which target a link reached.
struct DispatchRecorder {
    std::vector<QString> calls;
    std::vector<QString> toasts;
    bool mounted = true;
    bool appleLinkClaims = false;
    CallbackAnswer answer;

    AppLinkTargets targets()
    {
        AppLinkTargets t;
        t.googleCallback = [this](QString code, QString state) { return callback("google", code, state); };
        t.appleCallback = [this](QString code, QString state) { return callback("apple", code, state); };
        t.googleCallbackError = [this](QString error) { calls.push_back("google error " + error); };
        t.appleLinkCallbackError = [this](QString error) {
            calls.push_back("apple link error " + error);
            return appleLinkClaims;
        };
        t.appleSignInCallbackError = [this](QString error) {
            calls.push_back("apple sign-in error " + error);
        };
        t.googleCalendarCallback = [this](QString code, QString state) {
            return record("calendar " + code + state);
        };
        t.todoistImportCallback = [this](AppLink link) { calls.push_back("todoist " + link.state); };
        t.openNewNote = [this] { return record(QStringLiteral("new note")); };
        t.openTodayNote = [this] { return record(QStringLiteral("today note")); };
        t.openTask = [this](QString id) { return record("task " + id); };
        t.runWhenSessionReady = [this](AppLinkTargets::Action action) {
            calls.push_back(QStringLiteral("when ready"));
            return action();
        };
        t.isRootMounted = [this] { return mounted; };
        t.showErrorToast = [this](QString message) { toasts.push_back(message); };
        return t;
    }

private:
    static QCoro::Task<CallbackAnswer> answered(CallbackAnswer answer) { co_return answer; }
    static QCoro::Task<> done() { co_return; }
    QCoro::Task<CallbackAnswer> callback(const char *provider, const QString &code, const QString &state)
    {
        calls.push_back(QString::fromLatin1(provider) + " " + code + " " + state);
        return answered(answer);
    }
    QCoro::Task<> record(QString call)
    {
        calls.push_back(std::move(call));
        return done();
    }
};

TEST(DispatchAppLink, sendsEachKindToItsOwner)
{
    struct Case {
        const char *url;
        std::vector<QString> calls;
    };
    const std::vector<Case> cases = {
        {"quellory://auth/google/callback?code=c&state=s", {"google c s"}},
        {"quellory://auth/google/callback?error=access_denied", {"google error access_denied"}},
        {"quellory://auth/apple/callback?code=c&state=s", {"apple c s"}},
        {"quellory://auth/apple/callback?error=x", {"apple link error x", "apple sign-in error x"}},
        {"quellory://calendar/google/callback?code=c&state=s", {"calendar cs"}},
        {"quellory://import/todoist/callback?state=t&code=c", {"todoist t"}},
        {"quellory://notes/new", {"when ready", "new note"}},
        {"quellory://notes/today", {"when ready", "today note"}},
        {"quellory://tasks/0f8fad5b-d9cb-469f-a165-70867728950e",
         {"when ready", "task 0f8fad5b-d9cb-469f-a165-70867728950e"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.url);
        DispatchRecorder recorder;
        const auto link = DeepLinkService::parse(QUrl(QString::fromLatin1(c.url)));
        ASSERT_TRUE(link);
        testing::runToEnd(dispatchAppLink(*link, recorder.targets()));
        EXPECT_EQ(recorder.calls, c.calls);
    }
}

TEST(DispatchAppLink, appleErrorClaimedByTheLinkFlowNeverReachesSignIn)
{
    DispatchRecorder recorder;
    recorder.appleLinkClaims = true;
    testing::runToEnd(dispatchAppLink(linkOf(Kind::appleCallbackError, {}, {}, "x"), recorder.targets()));
    EXPECT_EQ(recorder.calls, std::vector<QString>{"apple link error x"});
}

TEST(DispatchAppLink, aRefusedCallbackShowsItsMessageOnlyWhileTheRootIsMounted)
{
    for (const bool mounted : {true, false}) {
        DispatchRecorder recorder;
        recorder.mounted = mounted;
        recorder.answer =
            CallbackAnswer{false, QStringLiteral("That sign-in link did not come from this app. Try again.")};
        testing::runToEnd(dispatchAppLink(linkOf(Kind::googleCallback, "c", "s"), recorder.targets()));
        EXPECT_EQ(recorder.toasts.size(), mounted ? 1u : 0u);
    }
}

} // namespace
} // namespace quellory
