/*
 * Checks that deleting a user's store removes the database together with its companion files and
 * leaves everything else in the directory alone. Each test builds real files in a temporary
 * directory, calls deleteScope and then looks at the disk and at the captured log. The
 * parameterised test covers the combinations of files that may be present, where absence must stay
 * silent. The last test covers a deletion that fails, which must cost one log line and not stop
 * the rest.
 */
#include "core/session/teardown/store_scope_files.h"
#include "platform/log/log.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace quellory {
namespace {

// The assertion returns from this helper only, so after a failed open the calling test is marked
// failed but carries on.
void touch(const QString &path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
}

struct DeleteScopeCase {
    const char *name;
    QStringList suffixes; // present before the call
};

class DeleteScopeTest : public ::testing::TestWithParam<DeleteScopeCase> {};

TEST_P(DeleteScopeTest, deletesWhatExistsAndSkipsTheRestQuietly)
{
    QTemporaryDir dir;
    const auto store = dir.filePath(QStringLiteral("u_ada.sqlite"));
    for (const auto &suffix : GetParam().suffixes)
        touch(store + suffix);
    // Another user's database in the same directory catches a deletion that reaches beyond the
    // given store's name.
    const auto neighbour = dir.filePath(QStringLiteral("u_bob.sqlite"));
    touch(neighbour);

    LogCapture log;
    deleteScope(store);

    for (const auto &file : storeScopeFiles(store))
        EXPECT_FALSE(QFile::exists(file)) << file.toStdString();
    EXPECT_TRUE(QFile::exists(neighbour));
    EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Files, DeleteScopeTest,
                         ::testing::Values(DeleteScopeCase{"onlyDatabase", {QString()}},
                                           DeleteScopeCase{"allFour",
                                                           {QString(), "-wal", "-shm", "-journal"}},
                                           DeleteScopeCase{"companionsWithoutDatabase", {"-wal", "-journal"}},
                                           DeleteScopeCase{"nothing", {}}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(DeleteScope, aFileThatCannotGoIsLoggedAndTheNextStillGoes)
{
    QTemporaryDir dir;
    const auto store = dir.filePath(QStringLiteral("u_ada.sqlite"));
    touch(store);
    // A non-empty directory in the place of the "-wal" file cannot be deleted as a file.
    ASSERT_TRUE(QDir().mkpath(store + QStringLiteral("-wal")));
    // The file inside is what keeps the directory from being removed.
    touch(store + QStringLiteral("-wal/keep"));
    touch(store + QStringLiteral("-shm"));

    LogCapture log;
    deleteScope(store);

    EXPECT_FALSE(QFile::exists(store));
    EXPECT_TRUE(QFile::exists(store + QStringLiteral("-wal/keep")));
    EXPECT_FALSE(QFile::exists(store + QStringLiteral("-shm")));
    // Stops here on an empty log, since front() below needs an element.
    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_TRUE(log.lines().front().startsWith(QStringLiteral("[StoreScope] could not delete ") + store +
                                               QStringLiteral("-wal: ")))
        << log.lines().front().toStdString();
}

} // namespace
} // namespace quellory
