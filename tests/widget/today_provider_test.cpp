/*
 * Runs the provider against a local HTTP server and follows a fetch from the stored sign-in to the
 * entry, the kept snapshot and the next reload time. A test sets the status and body to be served,
 * and may set a hook that runs while the request is in flight; it then compares the delivered
 * entry with the session and with the snapshot file. Sign-in and server address come from the
 * shared stores, so SetUp() has to fill these before the provider is called.
 */
#include "widget/today_provider.h"

#include "tests/widget/widget_test_support.h"
#include "widget/today_snapshot_store.h"

#include <QFile>
#include <QHttpServer>
#include <QHttpServerResponse>

namespace quellory {

namespace {

using State = TodayEntry::State;

// Its total of 1 differs from the 5 of twoTasks, so the total alone tells whether an entry shows
// the kept answer or the new one.
const QByteArray oneCached =
    R"({"date":"2026-03-01","total":1,"tasks":[{"id":"c1","title":"Kept","overdue":false}]})";

// A service that answers "/widgets/today" and "/auth/refresh" as a case scripts them.
class TodayProviderTest : public SharedNativeTest {
protected:
    void SetUp() override
    {
        SharedNativeTest::SetUp();
        server.route(QStringLiteral("/widgets/today"), [this](const QHttpServerRequest &) {
            ++todayRequests;
            // Runs before the answer is sent, so whatever the hook changes happens while the
            // provider is still waiting.
            if (duringRequest)
                duringRequest();
            return QHttpServerResponse("application/json", todayBody,
                                       QHttpServerResponse::StatusCode(todayStatus));
        });
        // Refreshing is refused with 401 throughout these tests, so a 401 from the first route
        // cannot be recovered and ends the session.
        server.route(QStringLiteral("/auth/refresh"), [this](const QHttpServerRequest &) {
            return QHttpServerResponse("application/json", QByteArray("{}"),
                                       QHttpServerResponse::StatusCode(refreshStatus));
        });
        // Port 0 lets the system pick a free one, so the address can be stored only after
        // listening. The sign-in comes last because a session counts only for the server it was
        // made with.
        const auto port = server.listen(QHostAddress::LocalHost, 0);
        ASSERT_NE(port, 0);
        SharedConfig::setServerUrl(QStringLiteral("http://127.0.0.1:%1").arg(port));
        signIn(QStringLiteral("u1"));
    }

    void signIn(const QString &user)
    {
        ASSERT_TRUE(SharedAuthManager::saveTokens(tokenFor(user), QStringLiteral("refresh-") + user));
        // Read back after saving, so that later comparisons use the identity actually stored.
        identity = storedIdentity();
    }

    QString slotPath() { return path(SharedSessionStore::todaySnapshotFileName); }
    // Returns the raw bytes, or nullopt when there is no file, so "untouched" also covers a file
    // that was absent and stays absent.
    std::optional<QByteArray> slot()
    {
        QFile file(slotPath());
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        return file.readAll();
    }

    QHttpServer server;
    int todayStatus = 200;
    QByteArray todayBody = twoTasks;
    int refreshStatus = 401;
    // Empty unless a test sets it; the route checks for that before calling.
    std::function<void()> duringRequest;
    int todayRequests = 0;
    SharedSessionIdentity identity;
};

} // namespace

TEST_F(TodayProviderTest, ThePlaceholderAndAPreviewAreTheSampleWithoutReadingAnything)
{
    // Takes away the shared directory and the credentials, so an entry that needed either could
    // not be built.
    SharedSessionStore::useDirectoryForTesting(std::nullopt);
    credentials->items.clear();
    for (const auto &entry : {TodayProvider::placeholder(), *resultOf<TodayEntry>([](auto done) {
                                  TodayProvider::getSnapshot(true, done);
                              })}) {
        EXPECT_EQ(entry.state, State::data);
        EXPECT_EQ(entry.session, std::nullopt);
        EXPECT_EQ(entry.payload.total, 3);
        ASSERT_EQ(entry.payload.tasks.size(), 3);
        EXPECT_EQ(entry.payload.tasks[0].title, QStringLiteral("Review meeting notes"));
        EXPECT_EQ(entry.payload.tasks[1].dueTime, std::nullopt);
        EXPECT_EQ(entry.payload.tasks[2].dueTime, QStringLiteral("16:30"));
    }
    EXPECT_EQ(todayRequests, 0);
}

// A failed fetch falls back to the answer kept for this very session; with none kept the entry is
// unavailable and asks to be reloaded after 900 seconds instead of 1800. Losing the session
// overrides both, even when the service answered 200, and removes the snapshot.
TEST_F(TodayProviderTest, EveryOutcomeOfAFetchEndsInAnEntry)
{
    enum class Cache { none, same, otherSignIn };
    enum class Slot { untouched, fresh, removed };
    struct Case {
        const char *name;
        Cache cache;
        int status;
        QByteArray body;
        std::function<void(TodayProviderTest &)> during;
        State state;
        qint64 total; // of the payload shown, for data
        Slot slot;
        qint64 reloadSeconds;
    };
    // Served with status 200 but not readable as a payload, so it must count as a failure and must
    // not replace the kept answer.
    const QByteArray lacksTotal = R"({"date":"2026-03-02","tasks":[]})";
    const auto signOut = [](TodayProviderTest &) { SharedAuthManager::clearTokens(); };
    const Case cases[] = {
        {"fresh answer", Cache::none, 200, twoTasks, {}, State::data, 5, Slot::fresh, 1800},
        {"fresh answer over a kept one", Cache::same, 200, twoTasks, {}, State::data, 5, Slot::fresh, 1800},
        {"answer without a total", Cache::same, 200, lacksTotal, {}, State::data, 1, Slot::untouched, 1800},
        {"4xx other than 401", Cache::same, 404, "{}", {}, State::data, 1, Slot::untouched, 1800},
        {"service down, one kept", Cache::same, 503, "{}", {}, State::data, 1, Slot::untouched, 1800},
        {"service down, none kept", Cache::none, 503, "{}", {}, State::unavailable, 0, Slot::untouched, 900},
        {"service down, an earlier sign-in's kept",
         Cache::otherSignIn,
         503,
         "{}",
         {},
         State::unavailable,
         0,
         Slot::untouched,
         900},
        {"refresh refused", Cache::same, 401, "{}", {}, State::signedOut, 0, Slot::removed, 1800},
        {"signed out in flight", Cache::none, 200, twoTasks, signOut, State::signedOut, 0, Slot::removed,
         1800},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The order matters: the file of the previous case goes first, then a new sign-in replaces
        // a session that case may have ended, and only then is a snapshot stored under the new
        // identity.
        QFile::remove(slotPath());
        signIn(QStringLiteral("u1"));
        if (c.cache == Cache::same)
            ASSERT_TRUE(
                SharedAuthManager::saveWidgetSnapshot(oneCached, WidgetSnapshotSlot::today, identity));
        if (c.cache == Cache::otherSignIn) {
            // Left by an earlier sign-in of the same user on the same server.
            auto earlier = identity;
            // Just the id differs, so matching user and server must not be enough for the kept
            // answer to be shown.
            earlier.id = QStringLiteral("00000000-0000-0000-0000-000000000001");
            // Written directly in the stored form, with the identity beside the base64 of the
            // answer. The file closes at the end of this block, before slot() reads it.
            QFile file(slotPath());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QJsonDocument(
                           QJsonObject{{QStringLiteral("session"),
                                        QJsonDocument::fromJson(earlier.toJson()).object()},
                                       {QStringLiteral("data"), QString::fromLatin1(oneCached.toBase64())}})
                           .toJson(QJsonDocument::Compact));
        }
        // Taken after the case's snapshot is in place and before the fetch, as the reference for
        // "untouched".
        const auto before = slot();
        todayStatus = c.status;
        todayBody = c.body;
        // Assigned for every case, so a sign-out hook does not carry over into the next one.
        duringRequest = c.during ? std::function<void()>([this, &c] { c.during(*this); }) : nullptr;

        const auto started = QDateTime::currentDateTime();
        const auto result = timeline();
        ASSERT_TRUE(result);
        EXPECT_EQ(result->entry.state, c.state) << toString(result->entry.state).toStdString();
        if (c.state == State::data)
            EXPECT_EQ(result->entry.payload.total, c.total);
        EXPECT_EQ(result->entry.session.has_value(), c.state != State::signedOut);
        if (result->entry.session)
            EXPECT_EQ(*result->entry.session, identity);
        // The start is noted before the fetch, so the measured wait includes the time the fetch
        // took. The 5 seconds above allow for that, the one below for rounding to whole seconds.
        const auto wait = started.secsTo(result->reloadAfter);
        EXPECT_GE(wait, c.reloadSeconds - 1);
        EXPECT_LE(wait, c.reloadSeconds + 5);
        switch (c.slot) {
        case Slot::untouched:
            EXPECT_EQ(slot(), before);
            break;
        case Slot::fresh:
            // Read through the store with the current identity, which shows that the new answer
            // was filed under this session.
            EXPECT_EQ(SharedAuthManager::widgetSnapshot(WidgetSnapshotSlot::today, identity), twoTasks);
            break;
        case Slot::removed:
            EXPECT_FALSE(QFile::exists(slotPath()));
            break;
        }
    }
}

// The request goes out for u1, and u2 signs in before the answer arrives. That answer belongs to
// neither the new session's entry nor its snapshot: the entry carries the new identity but is
// unavailable, and no file is left behind.
TEST_F(TodayProviderTest, AnAccountSwitchInFlightStoresNothingUnderTheNewIdentity)
{
    const auto first = identity;
    duringRequest = [] {
        SharedAuthManager::saveTokens(tokenFor(QStringLiteral("u2")), QStringLiteral("r2"));
    };
    const auto result = timeline();
    ASSERT_TRUE(result);
    const auto second = storedIdentity();
    ASSERT_NE(second, first);
    EXPECT_EQ(result->entry.state, State::unavailable);
    EXPECT_EQ(result->entry.session, second);
    EXPECT_EQ(TodaySnapshotStore::load(second), std::nullopt);
    EXPECT_FALSE(QFile::exists(slotPath()));
}

TEST_F(TodayProviderTest, WithoutAUsableSessionNothingIsAsked)
{
    // Changes the configured address beneath an existing sign-in. The tokens are still there, but
    // they belong to another server, so the provider reports signed out and sends nothing.
    SharedDefaults::write({{QLatin1String(SharedConfig::serverUrlKey), QStringLiteral("https://elsewhere")}});
    EXPECT_EQ(fetched()->state, State::signedOut) << "the configured server moved";
    SharedAuthManager::clearTokens();
    EXPECT_EQ(fetched()->state, State::signedOut);
    EXPECT_EQ(todayRequests, 0);
}

TEST_F(TodayProviderTest, TheSnapshotEntryIsTheKeptAnswerOfTheSessionDeliveredWhileCurrent)
{
    // There is a session but nothing kept yet, which gives unavailable and not signed out.
    EXPECT_EQ(TodayProvider::snapshotEntry().state, State::unavailable);
    ASSERT_TRUE(SharedAuthManager::saveWidgetSnapshot(oneCached, WidgetSnapshotSlot::today, identity));
    const auto entry = resultOf<TodayEntry>([](auto done) { TodayProvider::getSnapshot(false, done); });
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->state, State::data);
    // value(0) returns a default task when the list is empty, so a missing task fails the
    // comparison instead of crashing the test.
    EXPECT_EQ(entry->payload.tasks.value(0).title, QStringLiteral("Kept"));
    EXPECT_EQ(todayRequests, 0);
}

} // namespace quellory
