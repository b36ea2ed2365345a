#include "features/account/profile/data_portability.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quellory;

namespace {

TEST(ImportSummary, NamesTheCountsAndTheWarnings)
{
    const struct {
        const char *name;
        std::optional<Json> answer;
        const char *text;
    } cases[] = {
        {"counts and both lists",
         Json{{"imported_counts", {{"tasks", 3}, {"notes", 1}}}, {"warnings", {"a"}}, {"skipped", {"b", "c"}}},
         "Imported 3 tasks, 1 note (3 warnings)"},
        {"nothing", std::nullopt, "Data imported"},
        {"an empty object", Json::object(), "Data imported"},
        {"one project", Json{{"imported_counts", {{"projects", 1}}}}, "Imported 1 project"},
        {"zero notes unmentioned", Json{{"imported_counts", {{"tasks", 2}, {"notes", 0}, {"projects", 1}}}},
         "Imported 2 tasks, 1 project"},
        {"other kinds unmentioned", Json{{"imported_counts", {{"goals", 4}}}, {"skipped", {"x"}}},
         "Data imported (1 warning)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(importSummaryText(c.answer), QString::fromLatin1(c.text));
    }
}

TEST(ExportFileName, CarriesTheLocalDate)
{
    EXPECT_EQ(exportFileName(QDate(2025, 3, 7)), QStringLiteral("quellory-export-2025-03-07.zip"));
}

TEST(LooksLikeZip, OnlyTheSignatureCounts)
{
    QTemporaryDir directory;
    const auto write = [&](const char *name, const QByteArray &bytes) {
        const QString path = directory.filePath(QString::fromLatin1(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    };
    EXPECT_TRUE(looksLikeZip(write("export.json", QByteArray("PK\x03\x04rest", 8))));
    EXPECT_FALSE(looksLikeZip(write("export.zip", QByteArray("{\"tasks\": []}"))));
    EXPECT_FALSE(looksLikeZip(write("short.zip", QByteArray("PK\x03", 3))));
    EXPECT_FALSE(looksLikeZip(directory.filePath(QStringLiteral("missing.zip"))));
}

} // namespace
