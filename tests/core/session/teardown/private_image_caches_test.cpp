/*
 * Runs the image cache clean-up against real temporary directories and checks which entries go,
 * which stay and how closing sessions fits in. A user's prefix is derived from server and user
 * name, and an entry is that user's when exactly 64 lowercase hex digits follow the prefix. Some
 * tests build a cache set with no session factory, while the fixture's factory records each
 * session under the key it was given. Tasks are driven with runToEnd, which is also where a
 * failure inside a task comes out as an exception.
 */
#include "core/session/teardown/private_image_caches.h"
#include "core/session/private_file_area.h"
#include "core/session/teardown/teardown_failure.h"
#include "tests/support/run_task.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <map>
#include <stdexcept>
#include <vector>

namespace quellory {
namespace {

using testing::runToEnd;

// The trailing slash matters: the prefix test hashes the address without it, so using this
// constant also goes through normalisation.
const QString server = QStringLiteral("https://api.example.com/v1/");
// A SHA-256 digest in hex has 64 characters and 'a' is a hex digit, so a user's prefix followed by
// this is a name that deletion accepts.
const QString hex64 = QString(64, QLatin1Char('a'));

// ASSERT_TRUE returns from this helper only: a failed open marks the test as failed, but the
// caller carries on. The parent folder has to exist already, since QFile does not create it.
void touch(const QString &path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
}

TEST(PrivateImagePrefix, hashesTheJsonOfOriginAndUser)
{
    // The digest is built from literal JSON without spaces, server first. A change of order,
    // spacing or escaping would give other prefixes, and files already on disk would no longer
    // match their user.
    const auto digest =
        QCryptographicHash::hash(QByteArrayLiteral("[\"https://api.example.com/v1\",\"ada\"]"),
                                 QCryptographicHash::Sha256)
            .toHex();
    // The second comparison folds an upper-case host, the explicit default port 443 and a doubled
    // trailing slash into the same prefix.
    EXPECT_EQ(PrivateImageCaches::userPrefix(server, QStringLiteral("ada")),
              QStringLiteral("private_images_") + QString::fromLatin1(digest) + QStringLiteral("_"));
    // Two spellings of one server share the prefix.
    EXPECT_EQ(PrivateImageCaches::userPrefix(QStringLiteral("https://API.example.com:443/v1//"),
                                             QStringLiteral("ada")),
              PrivateImageCaches::userPrefix(server, QStringLiteral("ada")));
}

TEST(DeleteUserFiles, deletesOnlyTheUsersWindowEntries)
{
    QTemporaryDir dir;
    const auto ada = PrivateImageCaches::userPrefix(server, QStringLiteral("ada"));
    const auto bob = PrivateImageCaches::userPrefix(server, QStringLiteral("bob"));
    const auto otherServer =
        PrivateImageCaches::userPrefix(QStringLiteral("https://other.example.com"), QStringLiteral("ada"));
    // Digits alone are valid hex too, so the name ending in 64 zeros has to go as well.
    const QStringList gone = {ada + hex64, ada + QString(64, QLatin1Char('0'))};
    // Each of the first seven names misses by one detail: another user, another server, 63 or 65
    // digits, upper case, a suffix, a leading character. A plain starts-with test would wrongly
    // take the 65-digit name and the .bak file.
    const QStringList kept = {
        bob + hex64,
        otherServer + hex64,
        ada + QString(63, QLatin1Char('a')),
        ada + QString(65, QLatin1Char('a')),
        ada + QString(64, QLatin1Char('A')),
        ada + hex64 + QStringLiteral(".bak"),
        QStringLiteral("x") + ada + hex64,
        QStringLiteral("unrelated.txt"),
    };
    touch(dir.filePath(gone[0]));
    // This match is a folder with nested content, so a deletion that handles only files or empty
    // folders would leave it behind.
    ASSERT_TRUE(QDir(dir.path()).mkpath(gone[1] + QStringLiteral("/inner")));
    touch(dir.filePath(gone[1] + QStringLiteral("/inner/image.png")));
    for (const auto &name : kept)
        touch(dir.filePath(name));
    // A link under a matching name stays, and so does what it points to.
    const auto target = dir.filePath(QStringLiteral("target"));
    ASSERT_TRUE(QDir().mkpath(target));
    touch(target + QStringLiteral("/precious"));
    const auto link = ada + QString(64, QLatin1Char('b'));
    // The link's name fits the pattern in full, so being a link is the one thing that spares it.
    ASSERT_TRUE(QFile::link(target, dir.filePath(link)));

    // No session factory is needed here: deleteUserFiles works from the directory listing, without
    // a session having been opened.
    PrivateImageCaches caches(PrivateImageCaches::primaryOwner(), dir.path(), nullptr);
    runToEnd(caches.deleteUserFiles(server, QStringLiteral("ada")));

    for (const auto &name : gone)
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(name))) << name.toStdString();
    for (const auto &name : kept)
        EXPECT_TRUE(QFileInfo::exists(dir.filePath(name))) << name.toStdString();
    // isSymLink looks at the link itself, whereas exists would follow it and answer for the
    // target.
    EXPECT_TRUE(QFileInfo(dir.filePath(link)).isSymLink());
    EXPECT_TRUE(QFile::exists(target + QStringLiteral("/precious")));
}

TEST(DeleteUserFiles, aMissingDirectoryFailsWithAFileSystemError)
{
    QTemporaryDir dir;
    PrivateImageCaches caches(PrivateImageCaches::primaryOwner(), dir.filePath(QStringLiteral("missing")),
                              nullptr);
    // The error number has to be read, so the exception is caught by hand. FAIL returns from the
    // test when nothing is thrown.
    try {
        runToEnd(caches.deleteUserFiles(server, QStringLiteral("ada")));
        FAIL() << "no failure";
    } catch (const FileSystemError &error) {
        EXPECT_EQ(error.osError(), ENOENT);
    }
}

// An absent cache folder completes without an exception, unlike deleteUserFiles, which reports
// ENOENT when its directory is missing.
TEST(LegacyImageCache, isDeletedWithItsContentWhenPresent)
{
    QTemporaryDir dir;
    runToEnd(deleteLegacyImageCache(dir.path())); // absent: nothing to do
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("libCachedImageData/a")));
    touch(dir.filePath(QStringLiteral("libCachedImageData/a/1.png")));
    touch(dir.filePath(QStringLiteral("keep.txt")));
    runToEnd(deleteLegacyImageCache(dir.path()));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("libCachedImageData"))));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("keep.txt"))));
}

TEST(LegacyImageCache, aFolderAnotherUserCouldHaveMadeOrFilledIsLeftAlone)
{
    struct Case {
        const char *name;
        bool asLink;      // the name is a link to a folder elsewhere
        bool openToWrite; // group and others may write into it
    };
    for (const Case &c : {Case{"a link", true, false}, Case{"writable by others", false, true}}) {
        // Adds the case name to failures inside the loop, which would otherwise look alike for
        // both rows.
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString legacy = dir.filePath(QStringLiteral("libCachedImageData"));
        const QString elsewhere = dir.filePath(QStringLiteral("someone-elses"));
        ASSERT_TRUE(QDir().mkpath(elsewhere));
        touch(elsewhere + QStringLiteral("/precious.txt"));
        if (c.asLink) {
            ASSERT_TRUE(QFile::link(elsewhere, legacy));
        } else {
            ASSERT_TRUE(QDir().mkpath(legacy));
            touch(legacy + QStringLiteral("/1.png"));
            // Qt permission flags use one hex digit each for owner, user, group and other, so
            // 0x7777 grants read, write and execute to all four. The value is hexadecimal, not an
            // octal mode.
            ASSERT_TRUE(QFile::setPermissions(legacy, QFile::Permissions(0x7777)));
        }
        runToEnd(deleteLegacyImageCache(dir.path()));
        // exists follows links, so a link whose target had been deleted would need isSymLink to
        // count as present. The next check then catches the lost target.
        EXPECT_TRUE(QFileInfo(legacy).exists() || QFileInfo(legacy).isSymLink());
        EXPECT_TRUE(QFile::exists(elsewhere + QStringLiteral("/precious.txt")));
        if (!c.asLink) {
            EXPECT_TRUE(QFile::exists(legacy + QStringLiteral("/1.png")));
        }
    }
}

TEST(PrivateImageCaches, filesLiveInTheUsersPrivateFolderNeverTheSharedTemporaryOne)
{
    // Test mode is process-wide, so it is switched off again before the checks. Both paths are
    // read between the two switches so that they rest on the same base.
    QStandardPaths::setTestModeEnabled(true);
    const QString directory = PrivateImageCaches::defaultDirectory();
    const QString privateArea = PrivateFileArea::forCurrentUser().directory();
    QStandardPaths::setTestModeEnabled(false);
    // The added slash keeps a sibling from passing: "/p/area2/x" starts with "/p/area" but not
    // with "/p/area/".
    EXPECT_TRUE(directory.startsWith(privateArea + QLatin1Char('/'))) << directory.toStdString();
    EXPECT_FALSE(directory.startsWith(QDir::tempPath())) << directory.toStdString();
}

// Counts closes; a session can be told to fail its close.
class CountingSession final : public PrivateImageSession {
public:
    QCoro::Task<> close(bool deleteFiles) override
    {
        // Recorded before the throw, so a close that fails still counts as an attempt.
        closes.push_back(deleteFiles);
        if (failClose)
            throw std::runtime_error("index store busy");
        co_return;
    }
    std::vector<bool> closes;
    bool failClose = false;
};

// The callbacks reach created and toolkitClears through this, so both are declared before caches:
// they exist when it is built and outlive it.
class PrivateImageCachesTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    std::map<QString, std::shared_ptr<CountingSession>> created;
    int toolkitClears = 0;
    PrivateImageCaches caches{PrivateImageCaches::windowOwner(QStringLiteral("7")), dir.path(),
                              [this](const QString &key) {
                                  auto session = std::make_shared<CountingSession>();
                                  created[key] = session;
                                  return session;
                              },
                              [this] { ++toolkitClears; }};
};

TEST_F(PrivateImageCachesTest, oneSessionPerUserKeyedByPrefixAndOwner)
{
    const auto first = caches.session(server, QStringLiteral("ada"));
    EXPECT_EQ(caches.session(server, QStringLiteral("ada")), first);
    EXPECT_NE(caches.session(server, QStringLiteral("bob")), first);
    // The owner part is the hash of "window:7", again 64 hex digits. A session key therefore has
    // the shape deleteUserFiles looks for, and one user's windows get separate keys under a common
    // prefix.
    const auto ownerHash = QCryptographicHash::hash("window:7", QCryptographicHash::Sha256).toHex();
    EXPECT_TRUE(created.count(PrivateImageCaches::userPrefix(server, QStringLiteral("ada")) +
                              QString::fromLatin1(ownerHash)));
}

struct ClearTwiceCase {
    const char *name;
    bool firstDeletes;
    bool secondDeletes;
    std::vector<bool> expectedCloses;
};

class ClearTwiceTest : public PrivateImageCachesTest, public ::testing::WithParamInterface<ClearTwiceCase> {};

TEST_P(ClearTwiceTest, eachSessionClosesOnceUnlessFilesAreAddedLater)
{
    caches.session(server, QStringLiteral("ada"));
    caches.session(server, QStringLiteral("bob"));
    runToEnd(caches.clear(GetParam().firstDeletes));
    runToEnd(caches.clear(GetParam().secondDeletes));
    // Without this check, a clear that met no sessions would pass, because the loop below would
    // compare nothing.
    ASSERT_EQ(created.size(), 2u);
    for (const auto &[key, session] : created)
        EXPECT_EQ(session->closes, GetParam().expectedCloses);
    EXPECT_EQ(toolkitClears, 2);
}

// A second close happens only when it asks for more than the first. After true, neither flag
// closes again; after false, a later true does, giving {false, true}.
INSTANTIATE_TEST_SUITE_P(Flags, ClearTwiceTest,
                         ::testing::Values(ClearTwiceCase{"withoutFiles", false, false, {false}},
                                           ClearTwiceCase{"withFiles", true, true, {true}},
                                           ClearTwiceCase{"filesThenDisposal", true, false, {true}},
                                           ClearTwiceCase{"disposalThenFiles", false, true, {false, true}}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(PrivateImageCachesTest, aClosedSetHandsOutNoSession)
{
    runToEnd(caches.clear());
    EXPECT_TRUE(caches.isClosed());
    try {
        caches.session(server, QStringLiteral("ada"));
        FAIL() << "no failure";
    } catch (const StateError &error) {
        EXPECT_STREQ(error.what(), "Image session ended");
    }
}

TEST_F(PrivateImageCachesTest, aFailedCloseFailsTheClearAfterEverySessionClosedAndKeepsTheFiles)
{
    caches.session(server, QStringLiteral("ada"));
    caches.session(server, QStringLiteral("bob"));
    // The map is sorted by key, and the keys contain hashes, so which user fails is not fixed. The
    // checks hold for either.
    created.begin()->second->failClose = true;
    const auto mine = PrivateImageCaches::userPrefix(server, QStringLiteral("ada")) + hex64;
    touch(dir.filePath(mine));

    EXPECT_THROW(runToEnd(caches.clear(true, PrivateImageScope{server, QStringLiteral("ada")})),
                 std::runtime_error);
    // The failing session and the other one both saw a close with true, so one failure does not
    // cut the round short.
    for (const auto &[key, session] : created)
        EXPECT_EQ(session->closes, std::vector<bool>{true});
    EXPECT_TRUE(QFile::exists(dir.filePath(mine)));
}

TEST_F(PrivateImageCachesTest, clearWithScopeDeletesTheUsersFilesOnlyWhenDeleting)
{
    const auto mine = PrivateImageCaches::userPrefix(server, QStringLiteral("ada")) + hex64;
    touch(dir.filePath(mine));
    runToEnd(caches.clear(false, PrivateImageScope{server, QStringLiteral("ada")}));
    EXPECT_TRUE(QFile::exists(dir.filePath(mine)));
    // The set is already closed and never had a session, yet the files go: deletion depends on the
    // flag and the scope, not on open sessions.
    runToEnd(caches.clear(true, PrivateImageScope{server, QStringLiteral("ada")}));
    EXPECT_FALSE(QFile::exists(dir.filePath(mine)));
}

} // namespace
} // namespace quellory
