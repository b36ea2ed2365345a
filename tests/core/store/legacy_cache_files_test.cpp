#include "core/store/legacy_cache_files.h"
#include "platform/log/log.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quellory {
namespace {

TEST(LegacyCheckpointRows, TakeObjectMembersFromTheFileOrItsPreviousRows)
{
    struct Case {
        const char *name;
        const char *file;
        std::vector<LegacyRow> rows;
    };
    const std::vector<Case> cases{
        {"plain rows",
         R"({"t1": {"id": "t1", "version": 3}, "t2": {"title": "x"}, "n": 5, "s": "text", "a": [1]})",
         {{"t1", R"({"id":"t1","version":3})", 3}, {"t2", R"({"title":"x"})", std::nullopt}}},
        {"fractional and text versions",
         R"({"a": {"version": 4.7}, "b": {"version": "4"}})",
         {{"a", R"({"version":4.7})", 4}, {"b", R"({"version":"4"})", std::nullopt}}},
        {"checkpoint with previous rows",
         R"({"t1": {"v": 1}, "_sync_checkpoint": {"previous_rows": {"old": {"v": 0}}}})",
         {{"old", R"({"v":0})", std::nullopt}}},
        {"checkpoint without previous rows is not a row",
         R"({"t1": {"v": 1}, "_sync_checkpoint": {"cursor": "c"}})",
         {{"t1", R"({"v":1})", std::nullopt}}},
        {"not an object", R"([{"id": "t1"}])", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(readLegacyCheckpointRows(Json::parse(c.file)), c.rows) << c.name;
}

TEST(LegacyMeta, KeepsOnlyParsableTimesAsUtcMilliseconds)
{
    const auto meta = readLegacyMeta(Json::parse(
        R"({"task": "2024-05-01T09:30:00.123Z", "note": "2024-05-01T11:30:00+02:00", "tag": 17, "goal": "soon"})"));
    EXPECT_EQ(meta, (std::map<QString, qint64>{{"note", 1714555800000}, {"task", 1714555800123}}));
}

class LegacyDirectoryTest : public ::testing::Test {
protected:
    QString root(const QString &relative) const { return m_dir.filePath(relative); }
    static void write(const QString &path, const QByteArray &content)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    QTemporaryDir m_dir;
};

TEST_F(LegacyDirectoryTest, ReadsEveryKindAndSkipsCorruptFiles)
{
    const QString user = root("entity_cache/s_k/u_1");
    write(user + "/task.json", R"({"t1": {"version": 2}})");
    write(user + "/note.json", R"({"n1": )"); // cut short
    write(user + "/tag.json", R"([1, 2])");
    write(user + "/_meta.json", R"({"task": "2024-05-01T09:30:00.123Z"})");
    write(user + "/habit.txt", R"({"h1": {}})");

    const LegacyCache cache = readLegacyCacheDirectory(user);
    EXPECT_EQ(cache, (LegacyCache{{{"task", {{"t1", R"({"version":2})", 2}}}}, {{"task", 1714555800123}}}));
}

TEST_F(LegacyDirectoryTest, SweepRemovesTheScopeAndTheOlderLayoutAndThenTheEmptyFolder)
{
    write(root("entity_cache/s_k/u_1/task.json"), "{}");
    write(root("entity_cache/s_k/u_2/task.json"), "{}");
    write(root("entity_cache/s_other/u_3/task.json"), "{}");
    write(root("entity_cache/u_old/task.json"), "{}");
    write(root("entity_cache/tasks.json"), "{}");

    LogCapture log;
    sweepLegacyFiles(root("entity_cache/s_k/u_1"));
    EXPECT_EQ(QDir(root("entity_cache")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{"s_other"})
        << "another scope's cache stays";

    QDir(root("entity_cache/s_other")).removeRecursively();
    write(root("entity_cache/s_k/u_1/task.json"), "{}");
    sweepLegacyFiles(root("entity_cache/s_k/u_1"));
    EXPECT_FALSE(QFileInfo::exists(root("entity_cache")));
    EXPECT_TRUE(log.lines().isEmpty());
}

} // namespace
} // namespace quellory
