/*
 * Checks SharedAuthManager from two sides: the static readers that take a user id and an expiry
 * out of a token, and the session calls that store, load, refresh and clear tokens. The claims
 * tests need no fixture. The others run on SharedNativeTest, where tokens land in an in-memory map
 * while the identity and snapshot files go to a temporary container. A usable session needs both
 * halves to agree, so many tests save a valid pair first, then disturb one half directly and look
 * at what the manager still accepts.
 */
#include "shared-native/shared_config.h"

#include "tests/shared-native/shared_native_fixture.h"

#include <QFile>

namespace quellory {

namespace {

// Inserts the payload bytes as they are, so a test can pass text that is not valid base64 or not
// an object, which tokenWith cannot produce.
QString withPayload(const QByteArray &payload)
{
    return QStringLiteral("h.") + QString::fromLatin1(payload) + QStringLiteral(".s");
}

// Each row goes through userId alone. A wrong part count, an undecodable payload, a payload that
// is no object, and a sub that is empty or not a string all give nullopt, so callers have one
// failure value to handle.
TEST(SharedAuthManagerClaims, ReadsBase64UrlPayloadsOfThreePartTokens)
{
    // {"sub":"u"} is 11 bytes: 15 characters, remainder 3 (one "=").
    // {"sub":"u1"} is 12 bytes: 16 characters, remainder 0.
    // {"sub":"abc"} is 13 bytes: 18 characters, remainder 2 (two "=").
    struct Case {
        const char *name;
        QString token;
        std::optional<QString> user;
    };
    // Trailing "=" is dropped, so the decoder has to cope with lengths that are not a multiple of
    // four.
    const auto encode = [](const char *json) {
        return QByteArray(json).toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    };
    const Case cases[] = {
        {"remainder 3", withPayload(encode(R"({"sub":"u"})")), QStringLiteral("u")},
        {"remainder 0", withPayload(encode(R"({"sub":"u1"})")), QStringLiteral("u1")},
        {"remainder 2", withPayload(encode(R"({"sub":"abc"})")), QStringLiteral("abc")},
        {"remainder 1", withPayload(encode(R"({"sub":"abc"})") + "A"), std::nullopt},
        {"url alphabet", withPayload(encode(R"({"sub":">?>"})")), QStringLiteral(">?>")},
        {"two parts", QStringLiteral("h.") + QString::fromLatin1(encode(R"({"sub":"u1"})")), std::nullopt},
        {"four parts", withPayload(encode(R"({"sub":"u1"})")) + QStringLiteral(".x"), std::nullopt},
        {"not base64", withPayload("e30*"), std::nullopt},
        {"not an object", withPayload(encode("[1]")), std::nullopt},
        {"empty sub", withPayload(encode(R"({"sub":""})")), std::nullopt},
        {"numeric sub", withPayload(encode(R"({"sub":5})")), std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SharedAuthManager::userId(c.token), c.user) << c.name;
    // Guards the "url alphabet" row: it proves something only if the encoded text holds a
    // character that differs from plain base64. Here the first ">" (0x3E) ends a three-byte group,
    // its low six bits are 62, and 62 is written "-".
    EXPECT_TRUE(encode(R"({"sub":">?>"})").contains('_') || encode(R"({"sub":">?>"})").contains('-'));
}

// The fraction survives: 1700000000.5 seconds becomes 1700000000500 milliseconds. A number written
// as a string is not converted, and gives nullopt just as a missing exp does.
TEST(SharedAuthManagerClaims, ExpiryIsANumberOfSeconds)
{
    const auto at = [](const QJsonValue &exp) {
        return SharedAuthManager::expiry(tokenWith({{"exp", exp}}));
    };
    EXPECT_EQ(at(1700000000.5), QDateTime::fromMSecsSinceEpoch(1700000000500, Qt::UTC));
    EXPECT_EQ(at(QStringLiteral("1700000000")), std::nullopt);
    EXPECT_EQ(SharedAuthManager::expiry(tokenWith({{"sub", "u"}})), std::nullopt);
}

class SharedAuthManagerTest : public SharedNativeTest {
protected:
    // Reads the identity through withStore instead of from the session, so it can be inspected
    // whatever the tokens are. The value_or flattens two optionals: no result from withStore and
    // no stored identity both come back as nullopt.
    std::optional<SharedSessionIdentity> storedIdentity()
    {
        return SharedAuthManager::withStore([](SharedSessionStore &s) { return s.readIdentity(); })
            .value_or(std::nullopt);
    }
};

// Three saves in a row show when a session identity is reused. A new token for u1 keeps it, while
// a token for u2 replaces it and drops the snapshot of the previous user.
TEST_F(SharedAuthManagerTest, SaveTokensBeginsOrKeepsTheIdentity)
{
    // A token without a readable user is refused before anything is written, so even the valid
    // refresh token must not reach the store.
    EXPECT_FALSE(SharedAuthManager::saveTokens(QStringLiteral("not-a-token"), QStringLiteral("r")));
    EXPECT_TRUE(credentials->items.isEmpty());

    ASSERT_TRUE(SharedAuthManager::saveTokens(tokenFor(QStringLiteral("u1")), QStringLiteral("r1")));
    const auto first = storedIdentity();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->userId, QStringLiteral("u1"));
    EXPECT_EQ(first->serverUrl, SharedConfig::serverUrl());

    // The different expiry makes this a different token for the same user. The whole identity, id
    // included, must stay equal while the refresh token moves on to r2.
    ASSERT_TRUE(
        SharedAuthManager::saveTokens(tokenFor(QStringLiteral("u1"), 5000000000), QStringLiteral("r2")));
    EXPECT_EQ(storedIdentity(), first);
    EXPECT_EQ(refreshToken(), QStringLiteral("r2"));

    // An empty file is enough, since only its existence matters. It is closed before the next
    // save, and exists() below asks the file system again by name.
    QFile snapshot(path(SharedSessionStore::todaySnapshotFileName));
    ASSERT_TRUE(snapshot.open(QIODevice::WriteOnly));
    snapshot.close();
    ASSERT_TRUE(SharedAuthManager::saveTokens(tokenFor(QStringLiteral("u2")), QStringLiteral("r3")));
    EXPECT_NE(storedIdentity()->id, first->id);
    EXPECT_EQ(storedIdentity()->userId, QStringLiteral("u2"));
    EXPECT_FALSE(snapshot.exists());
}

// The 7 in the log lines is the status returned by the in-memory backend. Two lines are expected
// because the refresh token is still tried after the access token has failed.
TEST_F(SharedAuthManagerTest, FailedWriteIsLoggedAndLeavesNoSession)
{
    credentials->failWrites = true;
    EXPECT_FALSE(SharedAuthManager::saveTokens(tokenFor(QStringLiteral("u1")), QStringLiteral("r1")));
    EXPECT_EQ(logLines,
              (QStringList{QStringLiteral("[SharedAuthManager] Failed to save siri_access_token: 7"),
                           QStringLiteral("[SharedAuthManager] Failed to save siri_refresh_token: 7")}));
    EXPECT_EQ(SharedAuthManager::loadSession(), std::nullopt);
}

// Breaks one condition at a time and repairs it before the next, so each nullopt has a single
// cause.
TEST_F(SharedAuthManagerTest, LoadSessionNeedsAgreeingIdentityServerAndTokens)
{
    const auto access = tokenFor(QStringLiteral("u1"));
    ASSERT_TRUE(SharedAuthManager::saveTokens(access, QStringLiteral("r1")));
    const auto session = SharedAuthManager::loadSession();
    ASSERT_TRUE(session);
    EXPECT_EQ(session->accessToken, access);
    EXPECT_EQ(session->refreshToken, QStringLiteral("r1"));
    EXPECT_EQ(session->identity, storedIdentity());

    // Writing to the map directly goes round saveTokens, which would have started a new identity
    // for u2. The stored identity therefore still names u1 while the token names u2.
    credentials->items.insert(QLatin1String(SharedAuthManager::accessTokenAccount),
                              tokenFor(QStringLiteral("u2")));
    EXPECT_EQ(SharedAuthManager::loadSession(), std::nullopt) << "token of another user";
    credentials->items.insert(QLatin1String(SharedAuthManager::accessTokenAccount), access);
    credentials->items.remove(QLatin1String(SharedAuthManager::refreshTokenAccount));
    EXPECT_EQ(SharedAuthManager::loadSession(), std::nullopt) << "refresh token missing";
    credentials->items.insert(QLatin1String(SharedAuthManager::refreshTokenAccount), QStringLiteral("r1"));
    // The defaults are written directly because SharedConfig::setServerUrl would clear the session
    // on a changed URL, and then the mismatch under test could not arise.
    SharedDefaults::write({{QLatin1String(SharedConfig::serverUrlKey), QStringLiteral("https://elsewhere")}});
    EXPECT_EQ(SharedAuthManager::loadSession(), std::nullopt) << "server moved";
}

TEST_F(SharedAuthManagerTest, IsCurrentComparesTheWholeIdentityAndTheServer)
{
    ASSERT_TRUE(SharedAuthManager::saveTokens(tokenFor(QStringLiteral("u1")), QStringLiteral("r1")));
    const auto identity = *storedIdentity();
    // The copy differs in the id alone, so the same user on the same server still does not count
    // as current when the session is another one.
    auto otherId = identity;
    otherId.id = QStringLiteral("00000000-0000-0000-0000-000000000000");
    EXPECT_TRUE(SharedAuthManager::isCurrent(identity));
    EXPECT_FALSE(SharedAuthManager::isCurrent(otherId));

    SharedDefaults::write({{QLatin1String(SharedConfig::serverUrlKey), QStringLiteral("https://elsewhere")}});
    EXPECT_FALSE(SharedAuthManager::isCurrent(identity)) << "identity file unchanged, server moved";
}

// The session argument carries the refresh token that the refresh started from. New tokens are
// stored only while that token is still the stored one; otherwise the caller gets the access token
// already in the store.
TEST_F(SharedAuthManagerTest, SaveRefreshedTokensCommitsOnlyOverTheTokenItStartedFrom)
{
    ASSERT_TRUE(SharedAuthManager::saveTokens(tokenFor(QStringLiteral("u1")), QStringLiteral("r1")));
    const auto session = *SharedAuthManager::loadSession();

    const auto ours = tokenFor(QStringLiteral("u1"), 5000000000);
    EXPECT_EQ(SharedAuthManager::saveRefreshedTokens(ours, QStringLiteral("r2"), session), ours);
    EXPECT_EQ(refreshToken(), QStringLiteral("r2"));

    // The other program refreshed r1 too, but later: it takes our token and stores nothing.
    const auto theirs = tokenFor(QStringLiteral("u1"), 6000000000);
    // The session still holds r1, but the store holds r2 since the call above, so r3 is discarded
    // and the result is the stored token, not the one passed in.
    EXPECT_EQ(SharedAuthManager::saveRefreshedTokens(theirs, QStringLiteral("r3"), session), ours);
    EXPECT_EQ(accessToken(), ours);
    EXPECT_EQ(refreshToken(), QStringLiteral("r2"));

    // Loaded again so that it carries r2. With the old session the refusal below could come from
    // the outdated refresh token instead of from the other user.
    auto current = *SharedAuthManager::loadSession();
    EXPECT_EQ(
        SharedAuthManager::saveRefreshedTokens(tokenFor(QStringLiteral("u2")), QStringLiteral("r4"), current),
        std::nullopt)
        << "tokens of another user";
    ASSERT_TRUE(SharedAuthManager::clearTokens());
    // Once signed out there is no stored token to hand back, so the result is nullopt, and a late
    // refresh must not bring the session back.
    EXPECT_EQ(SharedAuthManager::saveRefreshedTokens(theirs, QStringLiteral("r3"), current), std::nullopt);
    EXPECT_TRUE(credentials->items.isEmpty());
}

// Clearing covers the tokens, the identity file and the snapshot entry in the defaults, but keeps
// the server URL, which is a setting and not part of the session.
TEST_F(SharedAuthManagerTest, ClearTokensRemovesEverythingAndWorksWithoutAContainer)
{
    ASSERT_TRUE(SharedAuthManager::saveTokens(tokenFor(QStringLiteral("u1")), QStringLiteral("r1")));
    SharedDefaults::write({{QLatin1String(SharedAuthManager::todaySnapshotKey), 1},
                           {QLatin1String(SharedConfig::serverUrlKey), SharedConfig::serverUrl()}});
    EXPECT_TRUE(SharedAuthManager::clearTokens());
    EXPECT_TRUE(credentials->items.isEmpty());
    EXPECT_FALSE(QFile::exists(path(SharedSessionStore::identityFileName)));
    EXPECT_FALSE(SharedDefaults::read()->contains(QLatin1String(SharedAuthManager::todaySnapshotKey)));
    EXPECT_TRUE(SharedDefaults::read()->contains(QLatin1String(SharedConfig::serverUrlKey)));

    credentials->items.insert(QLatin1String(SharedAuthManager::accessTokenAccount), QStringLiteral("a"));
    // Without a directory there are no shared files to clear, yet the credentials live elsewhere
    // and must still be removed.
    SharedSessionStore::useDirectoryForTesting(std::nullopt);
    EXPECT_TRUE(SharedAuthManager::clearTokens());
    EXPECT_TRUE(credentials->items.isEmpty());
    EXPECT_TRUE(SharedAuthManager::clearTokens()) << "never there";
    // The map is already empty here, but the backend now reports failure for each removal, and
    // clearTokens has to pass that on.
    credentials->failRemovals = true;
    EXPECT_FALSE(SharedAuthManager::clearTokens());
}

} // namespace

} // namespace quellory
