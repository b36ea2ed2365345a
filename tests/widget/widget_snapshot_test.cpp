/*
 * Checks the stored copy of the today answer and the rule that ties it to one sign-in. Most tests
 * save or plant a slot file, then read it through SharedAuthManager, which compares identities,
 * and through TodaySnapshotStore, which also parses the payload. The rest cover running and
 * delivering work only while an identity is still the stored one, including the lock held
 * meanwhile. The fixture's identity is read back after its tokens are saved, so it is the one the
 * store regards as current.
 */
#include "widget/today_snapshot_store.h"

#include "tests/widget/widget_test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace quellory {

namespace {

constexpr auto today = WidgetSnapshotSlot::today;

class WidgetSnapshotTest : public SharedNativeTest {
protected:
    void SetUp() override
    {
        SharedNativeTest::SetUp();
        ASSERT_TRUE(SharedAuthManager::saveTokens(tokenFor(QStringLiteral("u1")), QStringLiteral("r1")));
        identity = storedIdentity();
    }

    QString slotPath() { return path(SharedSessionStore::todaySnapshotFileName); }

    // Writes the file directly and so passes by the identity check of saveWidgetSnapshot, which
    // lets a test plant a slot of another sign-in or with damaged data. The data is stored as
    // given; callers encode it as Base64 themselves when it should be valid.
    void writeSlot(const SharedSessionIdentity &owner, const QByteArray &data)
    {
        const QJsonObject object{
            {QStringLiteral("session"), QJsonDocument::fromJson(owner.toJson()).object()},
            {QStringLiteral("data"), QString::fromLatin1(data)}};
        QFile file(slotPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // This JSON is indented, unlike a saved slot, so reading must not depend on the compact
        // form.
        file.write(QJsonDocument(object).toJson());
    }

    SharedSessionIdentity identity;
};

} // namespace

TEST_F(WidgetSnapshotTest, ASavedAnswerIsPrivateCompactAndReadBackForItsIdentityOnly)
{
    ASSERT_TRUE(SharedAuthManager::saveWidgetSnapshot(twoTasks, today, identity));
    QFile file(slotPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const auto text = file.readAll();
    // Indented JSON would contain line breaks, so their absence shows the compact form.
    EXPECT_FALSE(text.contains('\n'));
    const auto object = QJsonDocument::fromJson(text).object();
    EXPECT_EQ(object.value(QStringLiteral("data")).toString().toLatin1(), twoTasks.toBase64());
    EXPECT_EQ(SharedSessionIdentity::fromJson(
                  QJsonDocument(object.value(QStringLiteral("session")).toObject()).toJson()),
              identity);
    // Masks out reading and writing by the owner. Qt reports the owner and the current user
    // separately, so both pairs are removed; any bit left would be execution or access for others.
    EXPECT_EQ(QFileInfo(slotPath()).permissions() &
                  ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser),
              QFile::Permissions());

    EXPECT_EQ(SharedAuthManager::widgetSnapshot(today, identity), twoTasks);
    // The total comes from the payload's own field, which is 5 although two tasks are listed.
    EXPECT_EQ(TodaySnapshotStore::load(identity)->total, 5);

    auto earlierSignIn = identity;
    // Same user, different ID: a new sign-in by the same person must not get the earlier one's
    // answer.
    earlierSignIn.id = QStringLiteral("00000000-0000-0000-0000-000000000001");
    EXPECT_EQ(SharedAuthManager::widgetSnapshot(today, earlierSignIn), std::nullopt);
    EXPECT_FALSE(SharedAuthManager::saveWidgetSnapshot("{}", today, earlierSignIn));
    SharedAuthManager::clearWidgetSnapshot(today, earlierSignIn);
    EXPECT_TRUE(QFile::exists(slotPath())) << "another identity's clear removes nothing";
    SharedAuthManager::clearWidgetSnapshot(today, identity);
    EXPECT_FALSE(QFile::exists(slotPath()));
}

TEST_F(WidgetSnapshotTest, ASlotOfAnEarlierSignInOrWithBadDataIsNoSnapshot)
{
    auto earlierSignIn = identity;
    earlierSignIn.id = QStringLiteral("00000000-0000-0000-0000-000000000001");
    writeSlot(earlierSignIn, twoTasks.toBase64());
    EXPECT_EQ(SharedAuthManager::widgetSnapshot(today, identity), std::nullopt);

    // The slot layer returns the decoded bytes without judging them; it is the store's load that
    // turns an unreadable payload into no snapshot.
    writeSlot(identity, QByteArray("not a payload").toBase64());
    EXPECT_EQ(SharedAuthManager::widgetSnapshot(today, identity), QByteArray("not a payload"));
    EXPECT_EQ(TodaySnapshotStore::load(identity), std::nullopt);

    writeSlot(identity, "***not base64***");
    EXPECT_EQ(TodaySnapshotStore::load(identity), std::nullopt);
}

TEST_F(WidgetSnapshotTest, SignedOutWithASlotLeftBehindNothingIsReadOrWritten)
{
    ASSERT_TRUE(SharedAuthManager::saveWidgetSnapshot(twoTasks, today, identity));
    // Without the identity file nobody is signed in, while the slot stays behind with a matching
    // owner inside. The match alone must not be enough to read or write it.
    ASSERT_TRUE(QFile::remove(path(SharedSessionStore::identityFileName)));
    EXPECT_EQ(SharedAuthManager::widgetSnapshot(today, identity), std::nullopt);
    // The refused save must leave the file untouched, so its modification time is compared as well
    // as the returned value.
    const auto before = QFileInfo(slotPath()).lastModified();
    EXPECT_FALSE(SharedAuthManager::saveWidgetSnapshot("{}", today, identity));
    EXPECT_EQ(QFileInfo(slotPath()).lastModified(), before);
}

TEST_F(WidgetSnapshotTest, WhileCurrentNeedsTheStoredIdentityOnTheConfiguredServer)
{
    ASSERT_TRUE(SharedAuthManager::saveWidgetSnapshot(twoTasks, today, identity));
    int ran = 0;
    EXPECT_TRUE(SharedAuthManager::whileCurrent(identity, [&] { ++ran; }));
    EXPECT_EQ(ran, 1);

    // Changes the configured server but leaves the stored identity in place. The callback must
    // then not run, so the counter stays at 1.
    SharedDefaults::write({{QLatin1String(SharedConfig::serverUrlKey), QStringLiteral("https://elsewhere")}});
    EXPECT_FALSE(SharedAuthManager::whileCurrent(identity, [&] { ++ran; }));
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(SharedAuthManager::widgetSnapshot(today, identity), twoTasks)
        << "the slot itself ignores the server";
}

TEST_F(WidgetSnapshotTest, DeliverHandsOverOnceTheValueOrItsSignedOutReplacement)
{
    const std::function<QString()> signedOut = [] { return QStringLiteral("signed out"); };
    QStringList received;
    const std::function<void(QString)> completion = [&](QString value) { received.append(value); };

    SharedAuthManager::deliver<QString>(QStringLiteral("fresh"), identity, signedOut, completion);
    // Differs from the stored identity by user, so the delivery must hand over the signed-out
    // value and never "stale".
    auto other = identity;
    other.userId = QStringLiteral("u2");
    SharedAuthManager::deliver<QString>(QStringLiteral("stale"), other, signedOut, completion);

    // A lock file that cannot be opened: the delivery falls back; without an identity no lock is needed.
    QFile::remove(path(SharedSessionStore::lockFileName));
    // A directory in place of the lock file cannot be opened for writing, whatever rights the test
    // runs with.
    ASSERT_TRUE(QDir().mkpath(path(SharedSessionStore::lockFileName)));
    SharedAuthManager::deliver<QString>(QStringLiteral("locked out"), identity, signedOut, completion);
    SharedSessionStore::useDirectoryForTesting(std::nullopt);
    SharedAuthManager::deliver<QString>(QStringLiteral("sample"), std::nullopt, signedOut, completion);

    // Nothing waits before this check, so each completion has to run before deliver returns. Four
    // deliveries give four values in call order, which also shows that none is dropped or doubled.
    EXPECT_EQ(received, (QStringList{QStringLiteral("fresh"), QStringLiteral("signed out"),
                                     QStringLiteral("signed out"), QStringLiteral("sample")}));
}

TEST_F(WidgetSnapshotTest, ADeliveryRunsWhileTheLockIsHeldSoASignOutWaitsForIt)
{
    bool heldDuringDelivery = false;
    SharedAuthManager::deliver<int>(
        1, identity, [] { return 0; },
        [&](int) {
            // Another holder of the lock (the application signing out) cannot take it now.
            const int fd =
                ::open(QFile::encodeName(path(SharedSessionStore::lockFileName)).constData(), O_RDWR);
            // flock ties a lock to the open file, so a second open in the same process conflicts
            // just as another process would. LOCK_NB makes the attempt fail at once; a blocking
            // one would wait for a lock that cannot be released until this callback returns. A
            // failed open does not count as held.
            heldDuringDelivery = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0;
            if (fd >= 0)
                ::close(fd);
        });
    EXPECT_TRUE(heldDuringDelivery);
}

} // namespace quellory
