// The TickTick import in a real main window over the stand-in: Settings → "Import from TickTick",
// "Choose file…" answered by the system's file picker, the preview of the export, the run and the
// items on the service; the same file again creates nothing, and a CSV that is no export says why.

#include "tests/app/wiring/import_page_driver.h"
#include "tests/app/wiring/stand_in_window.h"

#include "tools/stand-in-service/entity_store.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

const QString kShots = QStringLiteral(QUELLORY_BINARY_DIR "/test-output/screenshots");

// An export as TickTick writes it: a preamble, the header, then one record per task, checklist and
// note (a checklist's items on lines of their own inside its quoted content).
const QByteArray kExport = "\xEF\xBB\xBF\"Date: 2024-05-01+0000\"\n"
                           "\"Version: 7.1\"\n"
                           "\"Status: \n0 Normal\n1 Completed\n2 Archived\"\n"
                           "\"Folder Name\",\"List Name\",\"Title\",\"Kind\",\"Tags\",\"Content\",\"Is Check list\","
                           "\"Start Date\",\"Due Date\",\"Reminder\",\"Repeat\",\"Priority\",\"Status\",\"Created Time\","
                           "\"Completed Time\",\"Order\",\"Timezone\",\"Is All Day\",\"Is Floating\",\"Column Name\","
                           "\"Column Order\",\"View Mode\",\"taskId\",\"parentId\"\n"
                           "\"Work\",\"Plans\",\"Write the report\",\"TEXT\",\"writing\",\"Two pages\",\"N\","
                           "\"2024-05-02T09:00:00+0000\",\"2024-05-02T10:30:00+0000\",\"PT10M\",\"\",\"3\",\"0\","
                           "\"2024-04-01T08:00:00+0000\",\"\",\"1\",\"Europe/Berlin\",\"false\",\"false\",\"\",\"\","
                           "\"list\",\"1\",\"\"\n"
                           "\"Work\",\"Plans\",\"Pack\",\"CHECKLIST\",\"\",\"For the trip\r\n\xE2\x96\xAAPassport\r\n"
                           "\xE2\x96\xAA""Charger\",\"Y\",\"\",\"\",\"\",\"\",\"0\",\"0\",\"2024-04-02T08:00:00+0000\","
                           "\"\",\"2\",\"Europe/Berlin\",\"false\",\"false\",\"\",\"\",\"list\",\"2\",\"\"\n"
                           "\"Work\",\"Plans\",\"Water plants\",\"TEXT\",\"\",\"\",\"N\",\"\",\"2024-05-04T00:00:00+0000\","
                           "\"\",\"FREQ=WEEKLY;BYDAY=SA\",\"0\",\"0\",\"2024-04-03T08:00:00+0000\",\"\",\"3\","
                           "\"Europe/Berlin\",\"true\",\"false\",\"\",\"\",\"list\",\"3\",\"\"\n"
                           "\"Work\",\"Plans\",\"Water plants\",\"TEXT\",\"\",\"\",\"N\",\"\",\"2024-04-27T00:00:00+0000\","
                           "\"\",\"FREQ=WEEKLY;BYDAY=SA\",\"0\",\"2\",\"2024-04-03T08:00:00+0000\","
                           "\"2024-04-27T10:00:00+0000\",\"4\",\"Europe/Berlin\",\"true\",\"false\",\"\",\"\",\"list\","
                           "\"4\",\"\"\n"
                           "\"\",\"Inbox\",\"Call mum\",\"TEXT\",\"\",\"\",\"N\",\"\",\"\",\"\",\"\",\"2\",\"0\","
                           "\"2024-04-04T08:00:00+0000\",\"\",\"5\",\"\",\"false\",\"false\",\"\",\"\",\"list\",\"5\",\"\"\n"
                           "\"Work\",\"Plans\",\"Ideas\",\"NOTE\",\"\",\"A shelf\r\nfor plants\",\"N\",\"\",\"\",\"\",\"\","
                           "\"0\",\"0\",\"2024-04-05T08:00:00+0000\",\"\",\"6\",\"\",\"false\",\"false\",\"\",\"\",\"list\","
                           "\"6\",\"\"\n"
                           "\"Home\",\"Garden\",\"Mow the lawn\",\"TEXT\",\"\",\"\",\"N\",\"\",\"\",\"\",\"FREQ=HOURLY\","
                           "\"1\",\"0\",\"2024-04-06T08:00:00+0000\",\"\",\"7\",\"\",\"false\",\"false\",\"\",\"\",\"list\","
                           "\"7\",\"\"\n";

// SetUp boots and signs in before each test body, so whatever a test seeds reaches the service
// while the app is already running. A file is chosen in two steps: the path is stored in picked,
// and the replaced file picker returns it when the page asks.
class TickTickImportWindowTest : public ::testing::Test {
protected:
    // A failed ASSERT here makes GoogleTest skip the test body, so the tests can rely on a
    // signed-in window and a usable temporary folder.
    void SetUp() override
    {
        ASSERT_TRUE(files.isValid());
        // Set before boot, so no system dialog can open. The lambda reads picked when it is
        // called, not now, which lets one setting serve several choices in a test.
        window.shellServices.pickFile = [this] { return answerFile(picked); };
        ASSERT_TRUE(window.boot());
        ASSERT_TRUE(window.signIn());
    }

    // Uses EXPECT because ASSERT can't be used in a function that returns a value. The file is
    // closed when the QFile goes out of scope, so its bytes are written out before a caller gets
    // the path.
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = files.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // "Choose file…", then `path` chosen in the system's file picker.
    void chooseFile(const QString &path)
    {
        // The path has to be in place before the click, because the click is what makes the page
        // ask for a file.
        picked = path;
        page.click("importChoose");
    }

    // The coroutine takes the path by value, so the copy lives in its own frame. It depends
    // neither on the lambda that started it nor on later changes to picked.
    static QCoro::Task<std::optional<QString>> answerFile(QString path) { co_return path; }

    std::vector<nlohmann::ordered_json> serviceTasks()
    {
        return window.service.entities().all(QStringLiteral("tasks"), window.adaId);
    }

    // Returns a copy of the first task with this title, or nullopt if there is none. "Water
    // plants" exists twice after an import, so this isn't the way to look for one of those.
    std::optional<nlohmann::ordered_json> serviceTask(const char *title)
    {
        for (const auto &task : serviceTasks())
            if (task.value("title", std::string()) == title)
                return task;
        return std::nullopt;
    }

    // Members are destroyed in reverse order: the page driver goes before the window it was built
    // on, and the temporary folder goes last, after everything that may read from it.
    QTemporaryDir files;
    QString picked;
    StandInWindow window;
    ImportPageDriver page{window};
};

TEST_F(TickTickImportWindowTest, AChosenExportIsPreviewedImportedAndNotImportedTwice)
{
    QDir().mkpath(kShots);
    const QString path = write(QStringLiteral("TickTick-backup.csv"), kExport);
    page.open("importTickTickRow", QStringLiteral("/settings/import/ticktick"));
    EXPECT_EQ(page.text("importTitle"), QStringLiteral("Import from TickTick"));
    EXPECT_EQ(page.text("importChoose"), QStringLiteral("Choose file…"));

    chooseFile(path);
    ASSERT_TRUE(waitUntil([&] { return page.item("importPreview") != nullptr; }));
    // The file has six records of kind TEXT or CHECKLIST and one NOTE. It names three lists,
    // Plans, Inbox and Garden, but the Inbox isn't counted as a project, which leaves two.
    EXPECT_EQ(page.text("importSummary"), QStringLiteral("6 tasks, 2 projects, 1 note, and 4 more items."));
    // The one rule meant is FREQ=HOURLY on "Mow the lawn". The weekly rule on "Water plants" can
    // be kept and isn't reported.
    EXPECT_EQ(page.text("importNoticeHeadline"),
              QStringLiteral("1 recurring rule can't be represented and will import without repetition."));
    // The button adds up the summary: 6 + 2 + 1 + 4 = 13.
    EXPECT_EQ(page.item("importRun")->property("text").toString(), QStringLiteral("Import 13 items"));
    window.photograph(kShots, QStringLiteral("import_ticktick_preview"));

    page.click("importRun");
    // The run writes the items to the service, so it gets a limit of its own of twenty seconds.
    ASSERT_TRUE(waitUntil([&] { return page.item("importDone") != nullptr; }, std::chrono::seconds(20)));
    EXPECT_EQ(page.text("importResultHeadline"), QStringLiteral("All done, 13 items imported."));
    window.photograph(kShots, QStringLiteral("import_ticktick_done"));

    QStringList titles;
    for (const auto &task : serviceTasks())
        titles << QString::fromStdString(task.value("title", std::string()));
    // Sorted because this check is about which tasks exist, not about the order in which the
    // service lists them.
    titles.sort();
    // Eight tasks come from six records, because the two checklist lines of "Pack" become tasks
    // too. "Water plants" is there twice, once from the open record and once from the completed
    // one. The note "Ideas" is not among them.
    EXPECT_EQ(titles, (QStringList{"Call mum", "Charger", "Mow the lawn", "Pack", "Passport", "Water plants",
                                   "Water plants", "Write the report"}));
    const auto pack = serviceTask("Pack");
    const auto passport = serviceTask("Passport");
    ASSERT_TRUE(pack && passport);
    // A checklist line turns into a subtask, so Passport must point to the id the service holds
    // for Pack.
    EXPECT_EQ(passport->value("parent_id", std::string()), pack->value("id", std::string()));
    const auto call = serviceTask("Call mum");
    ASSERT_TRUE(call);
    // An absent project and a null one both mean the Inbox. The contains check comes first because
    // at throws for a missing key.
    EXPECT_TRUE(!call->contains("project_id") || call->at("project_id").is_null()) << "Inbox rows stay in the Inbox";
    const auto notes = window.service.entities().all(QStringLiteral("notes"), window.adaId);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].value("title", std::string()), "Ideas");

    // The same file again: every id is known, nothing is created twice.
    page.click("importFinish");
    // The first page must be gone before the import is opened again, or the checks below could
    // find items of the finished run.
    ASSERT_TRUE(waitUntil([&] { return page.item("importPage") == nullptr; }));
    page.open("importTickTickRow", QStringLiteral("/settings/import/ticktick"));
    chooseFile(path);
    ASSERT_TRUE(waitUntil([&] { return page.item("importPreview") != nullptr; }));
    page.click("importRun");
    ASSERT_TRUE(waitUntil([&] { return page.item("importDone") != nullptr; }, std::chrono::seconds(20)));
    EXPECT_EQ(page.text("importResultHeadline"),
              QStringLiteral("Nothing new, everything in this export was already in Quellory."));
    // Still eight: the two checklist items have no taskId of their own in the file, and they too
    // are not made a second time.
    EXPECT_EQ(serviceTasks().size(), 8u);
}

// Into an account that has a "Work" area already: the export's folder "Work" fills that area rather
// than making a second one, and a row's tags are the imported task's tags.
TEST_F(TickTickImportWindowTest, AnExportJoinsTheAreaOfTheSameNameAndKeepsItsTags)
{
    // The name equals the export's folder name, while the id is one the import could not have made
    // up. The id is what later proves that this very area was used.
    window.service.entities().create(QStringLiteral("areas"), window.adaId,
                                     {{"id", "a-work"}, {"name", "Work"}});
    page.open("importTickTickRow", QStringLiteral("/settings/import/ticktick"));
    chooseFile(write(QStringLiteral("TickTick-backup.csv"), kExport));
    ASSERT_TRUE(waitUntil([&] { return page.item("importPreview") != nullptr; }));
    page.click("importRun");
    ASSERT_TRUE(waitUntil([&] { return page.item("importDone") != nullptr; }, std::chrono::seconds(20)));
    // The folder's area was not made again; the other twelve items were.
    EXPECT_EQ(page.text("importResultHeadline"), QStringLiteral("All done, 12 items imported."));

    QStringList areas;
    for (const auto &area : window.service.entities().all(QStringLiteral("areas"), window.adaId))
        areas << QString::fromStdString(area.value("name", std::string()));
    // Compared in the order the service returns them: the seeded Work first, then Home from the
    // import. A second Work would show up here as a third entry.
    EXPECT_EQ(areas, (QStringList{"Work", "Home"}));
    for (const auto &project : window.service.entities().all(QStringLiteral("projects"), window.adaId))
        if (project.value("name", std::string()) == "Plans")
            EXPECT_EQ(project.value("area_id", std::string()), "a-work");

    const auto report = serviceTask("Write the report");
    ASSERT_TRUE(report);
    const auto tags = window.service.entities().all(QStringLiteral("tags"), window.adaId);
    // Only "Write the report" has a value in its Tags column, so there is exactly one tag and,
    // below, exactly one link. Both sizes are asserted because the first element is read next.
    ASSERT_EQ(tags.size(), 1u);
    EXPECT_EQ(tags[0].value("name", std::string()), "writing");
    const auto links = window.service.entities().all(QStringLiteral("entity_tag_associations"), window.adaId);
    ASSERT_EQ(links.size(), 1u);
    // The link is a row of its own that joins the two ids; the tag isn't looked for on the task
    // itself.
    EXPECT_EQ(links[0].value("entity_id", std::string()), report->value("id", std::string()));
    EXPECT_EQ(links[0].value("tag_id", std::string()), tags[0].value("id", std::string()));
}

// The file is well-formed CSV with the wrong columns, so it is the missing header record that must
// be noticed. Staying idle means the user can choose another file at once.
TEST_F(TickTickImportWindowTest, ACsvThatIsNoExportSaysWhyAndStaysIdle)
{
    const QString path = write(QStringLiteral("contacts.csv"), "Name,Phone\nAda,123\n");
    page.open("importTickTickRow", QStringLiteral("/settings/import/ticktick"));
    chooseFile(path);
    ASSERT_TRUE(waitUntil([&] { return page.item("importError") != nullptr; }));
    EXPECT_TRUE(page.item("importIdle"));
    // Two parts in one text: the general sentence, and after it the reader's reason, which names
    // the column it looked for.
    const QString expected = QStringLiteral("That file couldn't be read as a TickTick export. No TickTick CSV header "
                                            "record found (expected a record whose first column is \"Folder Name\", is "
                                            "this a TickTick export?)");
    QQuickItem *error = page.item("importError");
    bool shown = false;
    // The message is the text of some child of the error item, and its position isn't fixed here,
    // so the direct children are searched. A child without a text property gives an empty string
    // and can't match.
    for (QQuickItem *child : error->childItems())
        shown = shown || child->property("text").toString() == expected;
    EXPECT_TRUE(shown);
    window.photograph(kShots, QStringLiteral("import_ticktick_not_an_export"));
}

} // namespace
} // namespace quellory::testing
