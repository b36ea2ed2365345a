#include "core/session/private_file_area.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quellory {
namespace {

constexpr auto permissionBits = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther |
                                QFile::ExeOther;

QFile::Permissions modeOf(const QString &path)
{
    return QFile::permissions(path) & permissionBits;
}

TEST(PrivateFileArea, directoryIsOwnerOnlyEvenWhenItExistedOpen)
{
    QTemporaryDir root;
    const QString existing = root.path() + "/open";
    ASSERT_TRUE(QDir().mkpath(existing));
    QFile::setPermissions(existing, QFile::Permissions(0x7755)); // rwxr-xr-x
    for (const QString &directory : {existing, root.path() + "/new/nested"}) {
        SCOPED_TRACE(directory.toStdString());
        PrivateFileArea area(directory);
        const QString path = area.writeFile("avatar.png", "image bytes");
        EXPECT_EQ(modeOf(directory), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        EXPECT_EQ(modeOf(path), QFile::ReadOwner | QFile::WriteOwner);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), "image bytes");

        auto temporary = area.createTemporaryFile("upload");
        EXPECT_TRUE(temporary->fileName().startsWith(directory + "/upload."));
        EXPECT_EQ(modeOf(temporary->fileName()), QFile::ReadOwner | QFile::WriteOwner);
    }
}

TEST(PrivateFileArea, refusesNamesThatLeaveTheDirectoryAndLinkedDirectories)
{
    QTemporaryDir root;
    PrivateFileArea area(root.path() + "/area");
    for (const QString &name : {QString("../escape"), QString("a/b"), QString(".."), QString()})
        EXPECT_THROW(area.writeFile(name, "x"), PrivateFileError) << name.toStdString();

    ASSERT_TRUE(QFile::link(root.path(), root.path() + "/link"));
    EXPECT_THROW(PrivateFileArea(root.path() + "/link").ensureDirectory(), PrivateFileError);
}

TEST(PrivateFileArea, defaultAreaIsPerUserNotTheSharedTempDirectory)
{
    QStandardPaths::setTestModeEnabled(true);
    const auto area = PrivateFileArea::forCurrentUser();
    QStandardPaths::setTestModeEnabled(false);
    EXPECT_FALSE(area.directory().startsWith(QDir::tempPath()));
    EXPECT_FALSE(area.directory().startsWith("/tmp"));
}

} // namespace
} // namespace quellory
