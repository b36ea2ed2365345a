// A process killed in the middle of a batched write: the store must open afterwards and hold the
// whole batch or none of it.

#include "core/store/entity_cache.h"
#include "core/store/store_schema.h"
#include "tests/core/store/store_test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace quellory {
namespace {

constexpr int kBaseRows = 100;
// The titles alone come to 40,000 times 200 characters, about 8 MB, so the write lasts long enough
// for a kill to land inside it.
constexpr int kBatchRows = 40'000;
const QString kBase = QStringLiteral("base");
const QString kBatch = QStringLiteral("batch");

// Ids are the prefix and the index, such as "b0" to "b99". They never repeat within a call, so the
// number of stored rows equals the count asked for.
std::vector<EncodedRow> rows(const QString &prefix, int count)
{
    std::vector<EncodedRow> encoded;
    encoded.reserve(count);
    for (int i = 0; i < count; ++i) {
        const QString id = prefix + QString::number(i);
        encoded.push_back(EncodedRow{
            QStringLiteral(R"({"id":"%1","title":"%2"})").arg(id, QString(200, QLatin1Char('x'))).toUtf8(),
            id, 1});
    }
    return encoded;
}

// The child: a committed base fill, then one large fill in a write transaction, as the writer
// queue's worker runs it. Reports "started" before the batch and "committed" after it.
[[noreturn]] void runWriter(const QString &file, int reportFd)
{
    int status = 0;
    try {
        Connection connection(file);
        configureConnection(connection);
        ensureStoreSchema(connection);
        const auto base = rows(QStringLiteral("b"), kBaseRows);
        const auto batch = rows(QStringLiteral("r"), kBatchRows);
        auto fillBase = [&base](Connection &c) { fillCollection(c, kBase, base, 1); };
        // A lambda's type has no name, so decltype supplies it to the transaction wrapper, which
        // is then called directly on this connection.
        detail::InWriteTransaction<decltype(fillBase)>{fillBase}(connection);
        const char started = 's';
        if (write(reportFd, &started, 1) != 1)
            _exit(3);
        auto fillBatch = [&batch](Connection &c) { fillCollection(c, kBatch, batch, 2); };
        detail::InWriteTransaction<decltype(fillBatch)>{fillBatch}(connection);
        const char committed = 'c';
        if (write(reportFd, &committed, 1) != 1)
            _exit(3);
        // The child stays alive after its commit, so it ends by the parent's signal in this case
        // too, which the parent checks.
        pause();
    } catch (...) {
        // An exception must not leave this function: the child is a copy of the test runner and
        // would go on into the parent's test code. For the same reason it ends with _exit, which
        // skips the exit handlers it inherited.
        status = 2;
    }
    _exit(status);
}

// False covers a timeout, a failed poll, a closed pipe and an unexpected byte alike. A timeout of
// 0 looks once without waiting.
bool readByte(int fd, char expected, int timeoutMs)
{
    pollfd ready{fd, POLLIN, 0};
    if (poll(&ready, 1, timeoutMs) != 1)
        return false;
    char byte = 0;
    return read(fd, &byte, 1) == 1 && byte == expected;
}

class StoreCrashTest : public testing::StoreFileTest {};

TEST_F(StoreCrashTest, AKilledBatchLeavesTheWholeBatchOrNoneOfIt)
{
    // A delay is the longest wait for the commit report, not a fixed sleep: with 5000 the kill
    // follows as soon as 'c' arrives.
    const std::chrono::milliseconds delays[] = {
        std::chrono::milliseconds(0),  std::chrono::milliseconds(3),   std::chrono::milliseconds(15),
        std::chrono::milliseconds(60), std::chrono::milliseconds(200), std::chrono::milliseconds(5000)};
    int killedMidBatch = 0;
    int killedAfterCommit = 0;
    for (const auto delay : delays) {
        SCOPED_TRACE(delay.count());
        const QString file = path(QStringLiteral("crash_%1.sqlite").arg(delay.count()));
        int report[2];
        ASSERT_EQ(pipe(report), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(report[0]);
            runWriter(file, report[1]);
        }
        // With the parent's copy of the write end closed, a child that dies early closes the pipe,
        // and the read below ends at once instead of waiting 60 seconds.
        close(report[1]);
        ASSERT_TRUE(readByte(report[0], 's', 60'000)) << "the writer never started its batch";
        // False means that no report came in time, not that nothing was committed: the kill can
        // fall between the commit and the report. So the full batch is demanded below only when
        // this is true, while all or nothing is demanded either way.
        const bool committed = readByte(report[0], 'c', int(delay.count()));
        kill(child, SIGKILL);
        int status = 0;
        // The child must be gone before the file is opened again, so that its locks are released
        // and it writes nothing more.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer failed on its own: " << WEXITSTATUS(status);
        close(report[0]);
        (committed ? killedAfterCommit : killedMidBatch) += 1;

        Connection connection(file);
        configureConnection(connection);
        EXPECT_EQ(connection.queryValue<std::string>("PRAGMA integrity_check"), "ok");
        const auto count = [&connection](const QString &kind) {
            return connection.queryValue<qint64>("SELECT COUNT(*) FROM entity_rows WHERE type = ?", kind)
                .value_or(-1);
        };
        EXPECT_EQ(count(kBase), kBaseRows);
        const qint64 batchRows = count(kBatch);
        const auto batchMeta =
            connection.queryValue<qint64>("SELECT fill FROM collection_meta WHERE type = ?", kBatch);
        EXPECT_TRUE(batchRows == 0 || batchRows == kBatchRows) << "a part of the batch landed: " << batchRows;
        // The metadata row is written with the batch, so it must be there exactly when the rows
        // are.
        EXPECT_EQ(batchMeta.has_value(), batchRows == kBatchRows)
            << "metadata without its rows, or rows without it";
        if (committed) {
            EXPECT_EQ(batchRows, kBatchRows) << "a committed batch was lost";
        }
    }
    // Both outcomes were seen, so the kills really fell inside the batch as well as after it.
    EXPECT_GT(killedMidBatch, 0);
    EXPECT_GT(killedAfterCommit, 0);
}

} // namespace
} // namespace quellory
