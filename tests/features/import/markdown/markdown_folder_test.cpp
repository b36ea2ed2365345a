#include "features/import/markdown/markdown_folder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quellory {
namespace {

class MarkdownFolderTest : public ::testing::Test {
protected:
    void write(const QString &relative, const QByteArray &bytes)
    {
        const QString path = dir.path() + u'/' + relative;
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QTemporaryDir dir;
};

TEST_F(MarkdownFolderTest, MarkdownFilesAreCollectedInPathOrderSkippingHiddenAndOtherFiles)
{
    for (const char *name : {"b.md", "a/z.md", "B.md", "Notes/Plan.MD", "a.markdown", "b.mdx", ".hidden.md",
                             ".obsidian/workspace.md", "notes.txt"})
        write(QString::fromLatin1(name), "text");
    write(QStringLiteral("broken.md"), QByteArray("ok \xC3\x28 not", 9));
    QFile::link(dir.path() + QStringLiteral("/b.md"), dir.path() + QStringLiteral("/link.md"));

    const MarkdownGathering gathering = gatherMarkdownFolder(dir.path() + u'/');
    QStringList paths;
    for (const MarkdownFile &file : gathering.files)
        paths << file.relativePath;
    EXPECT_EQ(paths, (QStringList{"B.md", "Notes/Plan.MD", "a.markdown", "a/z.md", "b.md"}));
    ASSERT_EQ(gathering.skipped.size(), 1u);
    EXPECT_EQ(gathering.skipped[0], (MarkdownSkip{QStringLiteral("broken.md"), MarkdownSkipReason::notText}));
    EXPECT_EQ(gathering.name, QDir(dir.path()).dirName());
}

TEST_F(MarkdownFolderTest, AFolderWithoutNotesGathersNothingAndAMissingOneIsRefused)
{
    write(QStringLiteral(".obsidian/app.json"), "{}");
    write(QStringLiteral("notes.txt"), "text");
    const MarkdownGathering gathering = gatherMarkdownFolder(dir.path());
    EXPECT_TRUE(gathering.files.empty());
    EXPECT_TRUE(gathering.skipped.empty());
    EXPECT_THROW(gatherMarkdownFolder(dir.path() + QStringLiteral("/gone")), ImportFileSystemError);
    EXPECT_EQ(relativePathOf(dir.path(), dir.path() + QStringLiteral("/x//y.md")), QStringLiteral("x/y.md"));
}

} // namespace
} // namespace quellory
