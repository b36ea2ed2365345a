// Where the file dialogs open: the last picked folder of the run, else Documents, else home, never
// the folder the program was started in.
#include "features/tasks/quick_add/file_pick_dialog.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quellory {
namespace {

// Gives each test its own home, start and pick folders. The environment and the current folder
// belong to the whole process, so whatever SetUp changes TearDown has to put back.
class FileDialogFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid() && started.isValid() && picked.isValid());
        savedHome = qgetenv("HOME");
        savedConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("HOME", home.path().toUtf8());
        // On Linux, Qt reads the user's folder settings from here. Pointing it into the empty home
        // keeps the machine's own Documents setting out, so Documents resolves to the one below
        // that home.
        qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral(".config")).toUtf8());
        savedCurrent = QDir::currentPath();
        QDir::setCurrent(started.path());
    }
    void TearDown() override
    {
        // Leaves the temporary folder before the members are destroyed, since their destructors
        // delete the folders.
        QDir::setCurrent(savedCurrent);
        qputenv("HOME", savedHome);
        // An empty saved value is treated as a variable that was not set, so it is removed and not
        // put back as an empty one.
        if (savedConfig.isEmpty())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", savedConfig);
    }

    QTemporaryDir home;
    QTemporaryDir started;
    QTemporaryDir picked;
    QByteArray savedHome;
    QByteArray savedConfig;
    QString savedCurrent;
};

TEST_F(FileDialogFolderTest, OpensWhereTheLastPickWasElseDocumentsElseHome)
{
    const QString documents = home.filePath(QStringLiteral("Documents"));
    ASSERT_TRUE(QDir().mkpath(documents));
    struct Case {
        const char *name;
        QString lastUsed;
        QString opens;
    };
    // The "gone" folder is never created, so that case covers a remembered path that no longer
    // exists.
    const Case cases[] = {
        {"the last picked folder", picked.path(), picked.path()},
        {"nothing picked yet: Documents", QString(), documents},
        {"the last folder is gone: Documents", picked.filePath(QStringLiteral("gone")), documents},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fileDialogStartFolder(c.lastUsed), c.opens);
        EXPECT_NE(fileDialogStartFolder(c.lastUsed), QDir::currentPath());
    }
    // This comes last because the cases above need the Documents folder to exist.
    ASSERT_TRUE(QDir(documents).removeRecursively());
    EXPECT_EQ(fileDialogStartFolder(QString()), QDir::homePath()) << "no Documents folder: home";
}

TEST_F(FileDialogFolderTest, APickedFileLeavesItsFolderAndAPickedFolderItself)
{
    const QString file = picked.filePath(QStringLiteral("report.pdf"));
    // The file is really created, so the path names an existing file when its folder is asked for.
    QFile made(file);
    ASSERT_TRUE(made.open(QIODevice::WriteOnly));
    made.close();
    EXPECT_EQ(folderOfPicked(file), picked.path());
    EXPECT_EQ(folderOfPicked(picked.path()), picked.path());
}

} // namespace
} // namespace quellory
