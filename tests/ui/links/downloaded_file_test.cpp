// A downloaded attachment reaches the desktop as a file: opened when it is a document, shown in its
// folder when opening would run it, and never when it lies outside the download folder.
#include "ui/links/downloaded_file.h"

#include "platform/async/scheduler.h"
#include "ui/links/external_link.h"
#include "ui/toast/toast_controller.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quellory {
namespace {

// Records each address and reports success, so a false result from `openDownloadedFile` below
// comes from its own refusal and not from a failed launch.
class FileLauncher final : public UrlLauncher {
public:
    bool launch(const QUrl &url) override
    {
        launched << url;
        return true;
    }
    QList<QUrl> launched;
};

QString writeFile(const QString &path, QFileDevice::Permissions permissions = {})
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
    file.close();
    // Adds the given bits to those the file already has, so the owner can still read and write it.
    // With the default argument the permissions stay as created.
    if (permissions)
        file.setPermissions(file.permissions() | permissions);
    return path;
}

TEST(DownloadedFile, DocumentsOpenProgramsAreOnlyShownAndOutsidersAreRefused)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    // The download folder is one level below the temporary root, which leaves room beside it for a
    // file that exists but lies outside.
    const QString downloads = root.filePath(QStringLiteral("downloads"));
    ASSERT_TRUE(QDir().mkpath(downloads));
    const QString pdf = writeFile(downloads + QStringLiteral("/plan.pdf"));
    const QString entry = writeFile(downloads + QStringLiteral("/evil.desktop"));
    // The upper-case suffix checks that endings are compared without regard to case.
    const QString script = writeFile(downloads + QStringLiteral("/setup.SH"));
    // There is no suffix to judge by here; the execute bit alone must lead to `reveal`.
    const QString program = writeFile(downloads + QStringLiteral("/tool"), QFileDevice::ExeUser);
    const QString outside = writeFile(root.filePath(QStringLiteral("secret.pdf")));
    // The link's own path is inside the folder and only its target is outside, so a check on the
    // path as written would let it through.
    ASSERT_TRUE(QFile::link(outside, downloads + QStringLiteral("/link.pdf")));
    const struct {
        QString path;
        DownloadedFileHandling expected;
    } cases[] = {
        {pdf, DownloadedFileHandling::open},
        {entry, DownloadedFileHandling::reveal},
        {script, DownloadedFileHandling::reveal},
        {program, DownloadedFileHandling::reveal},
        {outside, DownloadedFileHandling::refuse},
        {downloads + QStringLiteral("/link.pdf"), DownloadedFileHandling::refuse},
        {downloads + QStringLiteral("/../secret.pdf"), DownloadedFileHandling::refuse},
        {downloads + QStringLiteral("/missing.pdf"), DownloadedFileHandling::refuse},
        {downloads, DownloadedFileHandling::refuse},
    };
    // The `..` path also begins with the folder's name but resolves to the file beside it. The
    // missing file and the folder itself are refused too, as neither is a file to hand over.
    for (const auto &c : cases)
        EXPECT_EQ(downloadedFileHandling(c.path, downloads), c.expected) << c.path.toStdString();

    VirtualScheduler scheduler;
    ProviderContainer container(scheduler);
    ToastController &toasts = container.notifier(toastControllerProvider);
    FileLauncher launcher;
    EXPECT_TRUE(openDownloadedFile(launcher, toasts, pdf, downloads, QStringLiteral("plan.pdf")));
    EXPECT_TRUE(openDownloadedFile(launcher, toasts, entry, downloads, QStringLiteral("evil.desktop")));
    ASSERT_EQ(launcher.launched.size(), 2);
    // Compared by canonical path, because the temporary folder may itself be reached through a
    // link on some systems.
    EXPECT_EQ(launcher.launched[0], QUrl::fromLocalFile(QFileInfo(pdf).canonicalFilePath()));
    EXPECT_EQ(launcher.launched[1], QUrl::fromLocalFile(QFileInfo(downloads).canonicalFilePath()))
        << "a desktop entry is shown in its folder, never run";
    // A refusal returns false, launches nothing, so the count stays at 2, and tells the user
    // through a toast that carries the display name passed in, not the path.
    EXPECT_FALSE(openDownloadedFile(launcher, toasts, outside, downloads, QStringLiteral("secret.pdf")));
    EXPECT_EQ(launcher.launched.size(), 2);
    ASSERT_TRUE(toasts.current().has_value());
    EXPECT_EQ(toasts.current()->message, QStringLiteral("Could not open secret.pdf."));
}

} // namespace
} // namespace quellory
