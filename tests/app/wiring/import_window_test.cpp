// The Markdown import in a real main window over the stand-in: Settings → "Import Markdown notes",
// a folder picked through a fake folder dialog, the preview, the run and its result, the notes on
// the service and in the local store; a second run of the same folder creates nothing.

#include "tests/app/wiring/import_page_driver.h"
#include "tests/app/wiring/stand_in_window.h"

#include "core/store/collections/collection_providers.h"
#include "tools/stand-in-service/entity_store.h"
#include "tools/stand-in-service/fault_injection.h"
#include "ui/toast/toast_controller.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quellory {
namespace {

using namespace testing;

// Writes a small vault of Markdown files to a temporary folder, hands that folder to the app
// through the shell's folder picker, and clicks through the import page with the page driver.
// Results are checked in three places: the texts on the page, the notes held by the service and
// the notes provider of the app. The fixture fills the vault and signs in before a test body
// starts; each test then opens the page, chooses the folder and waits for each view before it
// clicks on.
const QString kShots = QStringLiteral(QUELLORY_BINARY_DIR "/test-output/screenshots");

class ImportWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here or in a helper called from here makes gtest skip the test body, so
        // no test runs on a half-written vault.
        ASSERT_TRUE(vault.isValid());
        // Four files go in and two notes are expected: the two Rome files have the same bytes and
        // count once, and the one under .obsidian is not counted at all.
        write(QStringLiteral("Weekly review.md"), "# Weekly review\n\nLook back at the week. #planning\n");
        write(QStringLiteral("trips/Rome.md"), "---\ntags: [travel]\n---\nPack light.\n");
        write(QStringLiteral("archive/Rome.md"), "---\ntags: [travel]\n---\nPack light.\n");
        write(QStringLiteral(".obsidian/app.md"), "settings, not a note\n");
        window.shellServices.pickFolder = [this] { return answerFolder(vault.path()); };
        ASSERT_TRUE(window.boot());
        window.context->window()->resize(1280, 900);
        ASSERT_TRUE(window.signIn());
    }

    void write(const QString &relative, const QByteArray &bytes)
    {
        const QString path = vault.path() + u'/' + relative;
        // QFile does not create folders, so the parent must exist before the file is opened. For a
        // file at the top of the vault this is the vault itself, and mkpath succeeds on a folder
        // that is already there.
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // The path is taken by value, so the coroutine keeps its own copy however late it is awaited.
    static QCoro::Task<std::optional<QString>> answerFolder(QString path) { co_return path; }

    void openMarkdownImport() { page.open("importMarkdownRow", QStringLiteral("/settings/import/markdown")); }

    std::vector<nlohmann::ordered_json> serviceNotes()
    {
        return window.service.entities().all(QStringLiteral("notes"), window.adaId);
    }

    // Members are destroyed in reverse order: the driver, which holds a reference to the window,
    // goes first, and the folder is removed last, after the window that may read from it.
    QTemporaryDir vault;
    StandInWindow window;
    ImportPageDriver page{window};
};

TEST_F(ImportWindowTest, APickedFolderIsPreviewedImportedAndFoundInTheLocalStore)
{
    QDir().mkpath(kShots);
    openMarkdownImport();
    EXPECT_EQ(page.text("importTitle"), QStringLiteral("Import Markdown notes"));
    window.photograph(kShots, QStringLiteral("import_markdown_idle"));

    page.click("importChoose");
    ASSERT_TRUE(waitUntil([&] { return page.item("importPreview") != nullptr; }));
    EXPECT_EQ(page.text("importSummary"), QStringLiteral("2 notes."));
    EXPECT_EQ(page.text("importNoticeHeadline"), QStringLiteral("1 file repeat another file word for word and will be skipped."));
    EXPECT_EQ(page.item("importRun")->property("text").toString(), QStringLiteral("Import 2 items"));
    window.photograph(kShots, QStringLiteral("import_markdown_preview"));

    page.click("importRun");
    ASSERT_TRUE(waitUntil([&] { return page.item("importDone") != nullptr; }, std::chrono::seconds(20)));
    EXPECT_EQ(page.text("importResultHeadline"), QStringLiteral("All done, 2 items imported."));
    window.photograph(kShots, QStringLiteral("import_markdown_done"));

    QStringList titles;
    for (const auto &note : serviceNotes())
        titles << QString::fromStdString(note.value("title", std::string()));
    // Sorted because the order in which the service lists its notes is not what is checked.
    // Exactly one Rome shows that the repeated file was not uploaded as a second note.
    titles.sort();
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Rome"), QStringLiteral("Weekly review")}));

    // Reads the provider afresh at each poll. It may have no value yet, so hasValue() is asked
    // before value().
    const auto storedTitled = [&](const QString &title) {
        const auto &notes = window.context->providers().read(notesProvider);
        return notes.hasValue() && std::ranges::any_of(notes.value(), [&](const auto &note) {
                   return note && note->title == title;
               });
    };
    EXPECT_TRUE(waitUntil([&] { return storedTitled(QStringLiteral("Weekly review")) && storedTitled(QStringLiteral("Rome")); },
                          std::chrono::seconds(20)))
        << "the refresh after the import brings the notes into the local store";

    // "Done" leaves the page; the next visit starts afresh and the same folder creates nothing twice.
    page.click("importFinish");
    // The old page must be gone first, or the next opening could take its items for those of the
    // new page.
    ASSERT_TRUE(waitUntil([&] { return page.item("importPage") == nullptr; }));
    openMarkdownImport();
    page.click("importChoose");
    ASSERT_TRUE(waitUntil([&] { return page.item("importPreview") != nullptr; }));
    page.click("importRun");
    ASSERT_TRUE(waitUntil([&] { return page.item("importDone") != nullptr; }, std::chrono::seconds(20)));
    EXPECT_EQ(page.text("importResultHeadline"),
              QStringLiteral("Nothing new, everything in this export was already in Quellory."));
    // The count on the service backs up the headline: still the two notes of the first run.
    EXPECT_EQ(serviceNotes().size(), 2u);
}

// While the upload runs, "Back" keeps the page and says why.
TEST_F(ImportWindowTest, BackIsRefusedWhileTheImportRuns)
{
    // Armed before the run starts: the delay of 1.5 s on the batch upload keeps the running view
    // up long enough to click Back in it.
    window.service.faults().arm(FaultRule{FaultKind::Delay, 1, QStringLiteral("POST"), QStringLiteral("/imports/batch"),
                                          std::nullopt, std::chrono::milliseconds(1500)});
    openMarkdownImport();
    page.click("importChoose");
    ASSERT_TRUE(waitUntil([&] { return page.item("importPreview") != nullptr; }));
    page.click("importRun");
    ASSERT_TRUE(waitUntil([&] { return page.item("importRunning") != nullptr; }));
    page.click("importBack");
    EXPECT_TRUE(waitUntil([&] {
        const auto toast = window.context->providers().notifier(toastControllerProvider).current();
        return toast && toast->message == QStringLiteral("The import is still running, hang on and this screen will "
                                                         "show you what came across.");
    }));
    EXPECT_EQ(window.location(), QStringLiteral("/settings/import/markdown"));
    // The refused Back has not stopped the run: it still reaches its result.
    EXPECT_TRUE(waitUntil([&] { return page.item("importDone") != nullptr; }, std::chrono::seconds(20)));
}

} // namespace
} // namespace quellory
