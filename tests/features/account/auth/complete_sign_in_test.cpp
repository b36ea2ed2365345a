/*
 * Drives completeSignIn against a fake hand-off that notes which refresh tokens were offered and
 * which were revoked. The request answers with a token pair, and while it runs it can change the
 * status or the generation of the fake, which is how a competing flow is staged. The tests hold to
 * one rule: a session that was issued ends up either adopted or revoked, and no request goes out
 * unless the status starts as unauthenticated.
 */
#include "features/account/auth/complete_sign_in.h"

#include "core/api/api_error.h"
#include "tests/support/run_task.h"

#include <gtest/gtest.h>

using namespace quellory;
using namespace quellory::testing;

namespace {

User someUser(const QString &id)
{
    User user;
    user.id = id;
    user.email = id + QStringLiteral("@example.com");
    user.displayName = id;
    return user;
}

// Keeps its state public so that a running request can change it. The revoked list is filled in
// two ways: by a call to revokeIssued and by establishSession when it declines.
class FakeHandOff final : public SessionHandOff {
public:
    AuthStatus status() const override { return currentStatus; }
    std::int64_t stateGeneration() const override { return generation; }
    QCoro::Task<bool> establishSession(QString, QString refreshToken, User) override
    {
        established.push_back(refreshToken);
        if (adopts) {
            currentStatus = AuthStatus::authenticated;
            ++generation;
        } else {
            // A refusal revokes the token inside this call, so the caller must not revoke it
            // again; the row where the notifier refuses expects "r1" exactly once.
            revoked.push_back(refreshToken);
        }
        co_return adopts;
    }
    QCoro::Task<> revokeIssued(QString refreshToken) override
    {
        revoked.push_back(refreshToken);
        co_return;
    }

    AuthStatus currentStatus = AuthStatus::unauthenticated;
    std::int64_t generation = 0;
    bool adopts = true;
    std::vector<QString> established;
    std::vector<QString> revoked;
};

// What happens to the auth state while the request runs.
enum class Meanwhile { nothing, signedInElsewhere, signedInAndOut, fails };

// The switch runs before the answer is returned, so the caller finds the auth state already
// changed when it looks again. The exception for a failing request is kept in the task and thrown
// to whoever awaits it.
QCoro::Task<FederatedSignInResult> answer(FakeHandOff *handOff, Meanwhile meanwhile)
{
    switch (meanwhile) {
    case Meanwhile::signedInElsewhere:
        handOff->currentStatus = AuthStatus::authenticated;
        ++handOff->generation;
        break;
    case Meanwhile::signedInAndOut:
        // One step for the sign-in and one for the sign-out. The status is unauthenticated before
        // and after, so only the generation gives the change away.
        handOff->generation += 2; // back to signed out, but not the same state
        break;
    case Meanwhile::fails:
        throw ApiError(QStringLiteral("Refused."));
    case Meanwhile::nothing:
        break;
    }
    co_return FederatedSignInResult{someUser(QStringLiteral("u1")), QStringLiteral("a1"), QStringLiteral("r1"),
                                    QStringLiteral("signed_up")};
}

TEST(CompleteSignIn, adoptsOnlyWhenNothingMovedAndRevokesOtherwise)
{
    const struct {
        const char *name;
        AuthStatus before;
        Meanwhile meanwhile;
        // What the caller's own check says when asked whether the result is still wanted.
        bool current;
        bool adopts;
        bool answered;
        std::vector<QString> revoked;
        // Tells a request that was not sent from one whose session was revoked, since both leave
        // the result empty.
        int requests;
    } cases[] = {
        {"signed out, nothing moved", AuthStatus::unauthenticated, Meanwhile::nothing, true, true, true, {}, 1},
        {"already signed in: nothing sent", AuthStatus::authenticated, Meanwhile::nothing, true, true, false, {}, 0},
        {"state unknown: nothing sent", AuthStatus::unknown, Meanwhile::nothing, true, true, false, {}, 0},
        {"another flow signed in meanwhile", AuthStatus::unauthenticated, Meanwhile::signedInElsewhere, true, true,
         false, {QStringLiteral("r1")}, 1},
        {"signed in and out meanwhile", AuthStatus::unauthenticated, Meanwhile::signedInAndOut, true, true, false,
         {QStringLiteral("r1")}, 1},
        {"caller no longer current", AuthStatus::unauthenticated, Meanwhile::nothing, false, true, false,
         {QStringLiteral("r1")}, 1},
        {"notifier refuses to adopt", AuthStatus::unauthenticated, Meanwhile::nothing, true, false, false,
         {QStringLiteral("r1")}, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto handOff = std::make_shared<FakeHandOff>();
        handOff->currentStatus = c.before;
        handOff->adopts = c.adopts;
        int requests = 0;
        // A plain pointer is enough here: handOff lives until the end of the iteration, and
        // runToEnd finishes the task before that.
        FakeHandOff *raw = handOff.get();
        const Meanwhile meanwhile = c.meanwhile;
        const SignInRequest request = [raw, meanwhile, &requests] {
            ++requests;
            return answer(raw, meanwhile);
        };
        const bool current = c.current;
        const auto result = runToEnd(completeSignIn(handOff, request, [current] { return current; }));
        EXPECT_EQ(result.has_value(), c.answered);
        if (result) {
            EXPECT_EQ(result->outcome, QStringLiteral("signed_up"));
        }
        EXPECT_EQ(handOff->revoked, c.revoked);
        EXPECT_EQ(requests, c.requests);
    }
}

// A failed request issued no session, so nothing is revoked in either round. The error is thrown
// to a caller that is still current and becomes an empty result for one that is not.
TEST(CompleteSignIn, aFailureReachesTheCallerOnlyWhileItStillMatters)
{
    for (const bool current : {true, false}) {
        SCOPED_TRACE(current ? "current" : "no longer current");
        auto handOff = std::make_shared<FakeHandOff>();
        FakeHandOff *raw = handOff.get();
        const SignInRequest request = [raw] { return answer(raw, Meanwhile::fails); };
        auto task = completeSignIn(handOff, request, [current] { return current; });
        if (current) {
            EXPECT_THROW(runToEnd(std::move(task)), ApiError);
        } else {
            EXPECT_FALSE(runToEnd(std::move(task)).has_value());
        }
        EXPECT_TRUE(handOff->revoked.empty());
    }
}

} // namespace
