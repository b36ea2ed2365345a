#include "features/import/todoist/todoist_connector.h"

#include "core/model/failures.h"
#include "platform/async/scheduler.h"
#include "platform/http/fake_transport.h"
#include "platform/http/http_client.h"
#include "tests/support/run_task.h"
#include "tests/support/settle.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace quellory;
using quellory::testing::runToEnd;

namespace {

using Answer = FakeTransport::Answer;
using Kind = WebAuthResult::Kind;
const QString tokenPath = QStringLiteral("/oauth/access_token");

QCoro::Task<WebAuthResult> answerWith(WebAuthResult result)
{
    co_return result;
}

class TodoistConnectorTest : public ::testing::Test {
protected:
    std::shared_ptr<TodoistConnector>
    connector(WebAuthResult outcome = WebAuthResult::of(Kind::openedInBrowser))
    {
        TodoistConnector::Dependencies deps;
        // JSON by default, as the window's Todoist client.
        HttpHeaders jsonDefaults;
        jsonDefaults.set(QStringLiteral("Content-Type"), QStringLiteral("application/json"));
        deps.httpClient = std::make_shared<HttpClient>(
            transport, BaseOptions{QStringLiteral("https://api.todoist.test"), jsonDefaults, {}, {}, {},
                                   ResponseType::json, true});
        deps.openAuthSession = [this, outcome](QUrl url) {
            opened.push_back(url);
            WebAuthResult result = outcome;
            // A completed sheet ends on the callback of the attempt it was given.
            result.callbackUrl = QUrl(outcome.callbackUrl.toString().replace(
                QStringLiteral("STATE"), QUrlQuery(url).queryItemValue(QStringLiteral("state"))));
            return answerWith(result);
        };
        deps.origins = {QStringLiteral("https://todoist.test"), QStringLiteral("https://service.test")};
        return std::make_shared<TodoistConnector>(std::move(deps), scheduler);
    }

    QString openedState() const { return QUrlQuery(opened.back()).queryItemValue(QStringLiteral("state")); }

    struct Attempt {
        std::optional<std::optional<TodoistToken>> result;
        std::optional<TodoistFailure> failure;
        int browserWaits = 0;
    };

    static QCoro::Task<> attempt(std::shared_ptr<TodoistConnector> connector, Attempt *out)
    {
        try {
            out->result = co_await connector->connect([out] { ++out->browserWaits; });
        } catch (const TodoistException &error) {
            out->failure = error.kind();
        }
    }

    std::shared_ptr<FakeTransport> transport = std::make_shared<FakeTransport>();
    VirtualScheduler scheduler;
    std::vector<QUrl> opened;
};

TEST_F(TodoistConnectorTest, TheAuthorizationUrlCarriesAFreshStateAndAnS256Challenge)
{
    const auto subject = connector();
    const TodoistAuthorization first = subject->authorizeUrl();
    const TodoistAuthorization second = subject->authorizeUrl();
    const QRegularExpression unreserved(QStringLiteral("^[A-Za-z0-9._~-]+$"));
    EXPECT_EQ(first.state.size(), 32);
    EXPECT_EQ(first.codeVerifier.size(), 64);
    EXPECT_TRUE(unreserved.match(first.state).hasMatch());
    EXPECT_TRUE(unreserved.match(first.codeVerifier).hasMatch());
    EXPECT_NE(first.state, second.state);
    EXPECT_NE(first.codeVerifier, second.codeVerifier);

    const QUrlQuery query(first.url);
    QStringList names;
    for (const auto &[name, value] : query.queryItems())
        names << name;
    EXPECT_EQ(names, QStringList({"client_id", "scope", "state", "redirect_uri", "response_type",
                                  "code_challenge", "code_challenge_method"}));
    EXPECT_EQ(first.url.scheme() + "://" + first.url.host() + first.url.path(),
              "https://todoist.test/oauth/authorize");
    EXPECT_EQ(query.queryItemValue("client_id", QUrl::FullyDecoded),
              "https://service.test/integrations/todoist/oauth-client.json");
    EXPECT_EQ(query.queryItemValue("redirect_uri", QUrl::FullyDecoded),
              "https://service.test/integrations/todoist/callback");
    EXPECT_EQ(query.queryItemValue("scope", QUrl::FullyDecoded), "data:read");
    const QString challenge = query.queryItemValue("code_challenge");
    EXPECT_FALSE(challenge.contains('='));
    EXPECT_EQ(challenge, QString::fromLatin1(
                             QCryptographicHash::hash(first.codeVerifier.toUtf8(), QCryptographicHash::Sha256)
                                 .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals)));
}

TEST_F(TodoistConnectorTest, RandomStringsDrawEachCharacterFromOneUnbiasedByte)
{
    std::vector<quint8> bytes{198, 255, 0, 65, 66, 197};
    std::size_t next = 0;
    EXPECT_EQ(todoistRandomString(4, [&] { return bytes.at(next++); }), "A~A~");
    EXPECT_EQ(next, bytes.size());
}

TEST_F(TodoistConnectorTest, TheSheetsOutcomeDecidesTheAttempt)
{
    transport->on(HttpMethod::post, tokenPath, Answer::json({{"access_token", "abc"}}));
    const auto callback = [](const char *query) {
        return WebAuthResult::completed(QUrl(QStringLiteral("quellory://import/todoist/callback?") + query));
    };
    const struct {
        const char *name;
        WebAuthResult outcome;
        std::optional<QString> token;
        std::optional<TodoistFailure> failure;
    } cases[] = {
        {"code", callback("state=STATE&code=c1"), QStringLiteral("abc"), std::nullopt},
        {"declined", callback("state=STATE&error=access_denied"), std::nullopt, std::nullopt},
        {"declined with an empty code", callback("state=STATE&code=&error=access_denied"), std::nullopt,
         std::nullopt},
        {"empty code", callback("state=STATE&code="), std::nullopt, TodoistFailure::connectFailed},
        {"declined elsewhere", callback("state=other&error=access_denied"), std::nullopt,
         TodoistFailure::connectFailed},
        {"code of another attempt", callback("state=other&code=c1"), std::nullopt,
         TodoistFailure::connectFailed},
        {"another error", callback("state=STATE&error=server_error"), std::nullopt,
         TodoistFailure::connectFailed},
        {"sheet failed", WebAuthResult::of(Kind::failed), std::nullopt, TodoistFailure::couldNotOpen},
        {"sheet closed", WebAuthResult::of(Kind::cancelled), std::nullopt, std::nullopt},
        {"another sheet open", WebAuthResult::of(Kind::alreadyOpen), std::nullopt, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Attempt out;
        runToEnd(attempt(connector(c.outcome), &out));
        EXPECT_EQ(out.failure, c.failure);
        if (!c.failure)
            EXPECT_EQ(out.result->has_value() ? std::optional<QString>((*out.result)->accessToken)
                                              : std::nullopt,
                      c.token);
        EXPECT_EQ(out.browserWaits, 0);
    }
}

TEST_F(TodoistConnectorTest, ABrowserWaitTakesOnlyItsOwnCallbackOnce)
{
    transport->on(HttpMethod::post, tokenPath, Answer::json({{"access_token", "abc"}}));
    const auto subject = connector();
    Attempt out;
    auto running = attempt(subject, &out);
    ASSERT_EQ(out.browserWaits, 1);
    EXPECT_EQ(subject->deliverCallback({{"state", "foreign"}, {"code", "c"}}), TodoistBrowserLink::ignored);
    EXPECT_FALSE(out.result);
    EXPECT_EQ(subject->deliverCallback({{"state", openedState()}, {"code", "c9"}}),
              TodoistBrowserLink::accepted);
    EXPECT_EQ(subject->deliverCallback({{"state", openedState()}, {"code", "c9"}}),
              TodoistBrowserLink::nothingWaiting);
    ASSERT_TRUE(quellory::testing::settleUntil(scheduler, [&] { return out.result.has_value(); }));
    EXPECT_EQ((*out.result)->accessToken, "abc");

    const RequestOptions &exchange = transport->lastRequest();
    EXPECT_FALSE(exchange.headers.value(QStringLiteral("Authorization")));
    EXPECT_EQ(exchange.headers.value(QStringLiteral("Content-Type")),
              QStringLiteral("application/x-www-form-urlencoded"));
    const QUrlQuery form(QString::fromLatin1(std::get<RawBody>(exchange.body).bytes));
    QStringList names;
    for (const auto &[name, value] : form.queryItems())
        names << name;
    EXPECT_EQ(names, QStringList({"client_id", "code", "code_verifier", "redirect_uri"}));
    EXPECT_EQ(form.queryItemValue("code"), "c9");
    EXPECT_EQ(form.queryItemValue("code_verifier").size(), 64);
}

TEST_F(TodoistConnectorTest, AWaitEndsEmptyOnCancelOnTheTimeLimitAndOnANewAttempt)
{
    const auto subject = connector();
    Attempt cancelled;
    auto first = attempt(subject, &cancelled);
    subject->cancel();
    ASSERT_TRUE(cancelled.result);
    EXPECT_FALSE(cancelled.result->has_value());
    EXPECT_FALSE(subject->isWaitingForBrowser());

    Attempt lapsed;
    auto second = attempt(subject, &lapsed);
    scheduler.advance(todoistBrowserWaitLimit - std::chrono::seconds(1));
    EXPECT_FALSE(lapsed.result);
    scheduler.advance(std::chrono::seconds(1));
    ASSERT_TRUE(lapsed.result);
    EXPECT_FALSE(lapsed.result->has_value());
    EXPECT_EQ(subject->deliverCallback({{"state", openedState()}, {"code", "late"}}),
              TodoistBrowserLink::nothingWaiting);

    Attempt replaced;
    auto third = attempt(subject, &replaced);
    const QString oldState = openedState();
    Attempt latest;
    auto fourth = attempt(subject, &latest);
    ASSERT_TRUE(replaced.result);
    EXPECT_FALSE(replaced.result->has_value());
    EXPECT_EQ(subject->deliverCallback({{"state", oldState}, {"code", "c"}}), TodoistBrowserLink::ignored);
    EXPECT_TRUE(subject->isWaitingForBrowser()) << "the old attempt's end leaves the new wait in place";
    subject->cancel();
    ASSERT_TRUE(latest.result);
}

TEST_F(TodoistConnectorTest, TheTokenExchangeFailsOnAnythingButATokenAndYieldsNothingWhenCancelled)
{
    const struct {
        const char *name;
        Answer answer;
        std::optional<TodoistFailure> failure;
        std::optional<int> status;
    } cases[] = {
        {"200 without a token", Answer::json({{"token_type", "Bearer"}}), TodoistFailure::connectFailed, 200},
        {"an empty token", Answer::json({{"access_token", ""}}), TodoistFailure::connectFailed, 200},
        {"400", Answer::json({{"error", "invalid_grant"}}, 400), TodoistFailure::connectFailed, 400},
        {"no answer", Answer::fail(HttpErrorKind::connectionError), TodoistFailure::network, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        transport->once(HttpMethod::post, tokenPath, c.answer);
        const auto subject = connector();
        try {
            runToEnd(subject->exchangeCode(subject->authorizeUrl(), QStringLiteral("code")));
            ADD_FAILURE() << "the exchange should fail";
        } catch (const TodoistException &error) {
            EXPECT_EQ(error.kind(), c.failure);
            EXPECT_EQ(error.status(), c.status);
        }
    }

    // A cancel while the token request is under way: the exchange yields nothing, not an error.
    transport->once(HttpMethod::post, tokenPath, Answer::json({{"access_token", "abc"}}).held());
    const auto subject = connector(WebAuthResult::completed(
        QUrl(QStringLiteral("quellory://import/todoist/callback?state=STATE&code=c"))));
    Attempt out;
    auto running = attempt(subject, &out);
    ASSERT_TRUE(quellory::testing::settleUntil(scheduler, [&] { return transport->heldCount() == 1; }));
    subject->cancel();
    ASSERT_TRUE(quellory::testing::settleUntil(scheduler, [&] { return out.result.has_value(); }));
    EXPECT_FALSE(out.failure);
    EXPECT_FALSE(out.result->has_value());
}

} // namespace
