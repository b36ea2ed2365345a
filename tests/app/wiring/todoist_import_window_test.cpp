// The Todoist import in a real main window over the stand-in: Settings → "Import from Todoist" →
// "Connect Todoist" opens Todoist's page in the browser and waits (with Cancel); the browser's
// callback link, handed over as the desktop hands application links, completes the connection;
// the account is read from the stand-in for Todoist, previewed and imported.

#include "tests/app/wiring/import_page_driver.h"
#include "tests/app/wiring/stand_in_window.h"

#include "tests/support/recording_url_launcher.h"
#include "tools/stand-in-service/entity_store.h"
#include "tools/stand-in-service/todoist_routes.h"
#include "ui/toast/toast_controller.h"

#include <QDir>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace quellory {
namespace {

using namespace quellory::testing;

const QString kShots = QStringLiteral(QUELLORY_BINARY_DIR "/test-output/screenshots");

// GoogleTest builds a fresh fixture for each test, so the tests share neither a window nor the
// list of opened addresses. What outlasts a test is the environment variable, which belongs to the
// process and is therefore cleared in TearDown.
class TodoistImportWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The window's Todoist address is the stand-in's.
        qputenv("QUELLORY_IMPORT_SOURCE_BASE_URL", window.serviceUrl.toString().toUtf8());
        // The preview's wording follows from this account. Two items give "2 tasks"; of the two
        // projects one is flagged as the inbox, and the summary names "1 project". The note_count
        // of 2 on t2 still makes a single task with comments, so the notice speaks of 1. Changing
        // the account means changing those expected texts.
        window.service.todoist().setAccount(nlohmann::ordered_json::parse(R"({
            "user": {"id": "td1", "inbox_project_id": "inbox", "tz_info": {"timezone": "UTC"},
                     "joined_at": "2024-05-01T00:00:00Z"},
            "projects": [{"id": "inbox", "name": "Inbox", "inbox_project": true},
                         {"id": "home", "name": "Home"}],
            "sections": [{"id": "errands", "project_id": "home", "name": "Errands"}],
            "items": [{"id": "t1", "content": "Buy milk", "project_id": "home", "section_id": "errands",
                       "priority": 4, "labels": ["shopping"]},
                      {"id": "t2", "content": "Call the bank", "project_id": "inbox", "note_count": 2}],
            "labels": [{"name": "shopping"}]
        })"));
        // The launcher is put in place before boot, and the fixture keeps its own share of it, so
        // a test can read what the window opened.
        window.shellServices.urlLauncher = opener;
        // A fatal failure here makes GoogleTest skip the test body, but TearDown still runs and
        // clears the variable.
        ASSERT_TRUE(window.boot());
        window.context->window()->resize(1280, 900);
        ASSERT_TRUE(window.signIn());
    }
    void TearDown() override { qunsetenv("QUELLORY_IMPORT_SOURCE_BASE_URL"); }

    // Gives an empty string when no toast is showing, so an empty result is how a test sees that
    // nothing was said.
    QString toast()
    {
        const auto current = window.context->providers().notifier(toastControllerProvider).current();
        return current ? current->message : QString();
    }

    void openTodoistImport()
    {
        page.open("importTodoistRow", QStringLiteral("/settings/import/todoist"));
        EXPECT_EQ(page.text("importChoose"), QStringLiteral("Connect Todoist"));
    }

    // Connects and waits for the browser: the page the browser was given, and the state it carries.
    QString connectAndWait()
    {
        // One test may connect several times, and the launcher keeps the earlier addresses.
        // Counting first ties the wait to this attempt: a second connection starts at 1 and waits
        // for exactly 2.
        const qsizetype before = opener->opened.size();
        window.click(page.item("importChoose"));
        // A timeout gives an empty state instead of a failure of its own, so callers assert that
        // the result is not empty before they build a callback from it.
        if (!waitUntil(
                [&] { return opener->opened.size() == before + 1 && page.item("importStatus") != nullptr; }))
            return {};
        // From here on this local name hides the fixture's page driver and means the address the
        // browser was given.
        const QUrl page(opener->opened.back());
        EXPECT_EQ(page.path(), QStringLiteral("/oauth/authorize"));
        return QUrlQuery(page).queryItemValue(QStringLiteral("state"));
    }

    // The query is joined on as it stands, so the caller supplies the complete "state=…&code=…" or
    // "state=…&error=…" text.
    void callBack(const QString &query)
    {
        window.context->openLink(QUrl(QStringLiteral("quellory://import/todoist/callback?") + query));
    }

    // Reads the service's own store rather than the window, so a task found here has really
    // reached the service.
    std::vector<nlohmann::ordered_json> serviceTasks()
    {
        return window.service.entities().all(QStringLiteral("tasks"), window.adaId);
    }

    std::shared_ptr<RecordingUrlLauncher> opener = std::make_shared<RecordingUrlLauncher>();
    StandInWindow window;
    // Members are built in the order they are declared, and the driver is built from the window,
    // so it has to stay below it.
    ImportPageDriver page{window};
};

TEST_F(TodoistImportWindowTest, ConnectInTheBrowserPreviewAndImportTheAccount)
{
    // The folder must exist before the first picture is taken; mkpath also succeeds when it is
    // already there.
    QDir().mkpath(kShots);
    openTodoistImport();
    const QString state = connectAndWait();
    ASSERT_FALSE(state.isEmpty());
    EXPECT_EQ(page.text("importStatusText"),
              QStringLiteral("Finish connecting in your browser, then come back here."));
    EXPECT_EQ(page.text("importCancel"), QStringLiteral("Cancel"));
    window.photograph(kShots, QStringLiteral("import_todoist_waiting"));

    // A link of another attempt leaves the wait as it is, and says nothing.
    callBack(QStringLiteral("state=forged&code=stolen"));
    // That nothing happens cannot be waited for as a condition, so a fixed pause gives the forged
    // link time to do harm before the page and the toast are checked.
    QTest::qWait(200);
    EXPECT_TRUE(page.item("importStatus"));
    EXPECT_TRUE(toast().isEmpty()) << toast().toStdString();

    // Only the state read from the browser's address differs in kind from the forged link above:
    // the matching one ends the wait and leads on to the preview.
    callBack(QStringLiteral("state=") + state + QStringLiteral("&code=granted"));
    ASSERT_TRUE(waitUntil([&] { return page.item("importPreview") != nullptr; }, std::chrono::seconds(20)));
    EXPECT_EQ(page.text("importSummary"), QStringLiteral("2 tasks, 1 project, 1 section, and 1 more item."));
    EXPECT_EQ(
        page.text("importNoticeHeadline"),
        QStringLiteral("1 task or project has comments. Quellory has no comments, so they stay in Todoist."));
    window.photograph(kShots, QStringLiteral("import_todoist_preview"));

    // The same link again finds nothing waiting.
    callBack(QStringLiteral("state=") + state + QStringLiteral("&code=granted"));
    // The first use of the state ended the wait. Unlike the forged link, which came during a wait
    // and stayed silent, a link that arrives with no wait open is answered with a toast.
    EXPECT_TRUE(waitUntil([&] {
        return toast() ==
               QStringLiteral(
                   "That Todoist connection is no longer waiting. Start the import again from Settings.");
    }));

    page.click("importRun");
    ASSERT_TRUE(waitUntil([&] { return page.item("importDone") != nullptr; }, std::chrono::seconds(20)));
    window.photograph(kShots, QStringLiteral("import_todoist_done"));
    QStringList titles;
    // The titles are looked up one by one rather than compared as a whole list, so other tasks of
    // the user and their order do not matter. A task without a title adds an empty string.
    for (const auto &task : serviceTasks())
        titles << QString::fromStdString(task.value("title", std::string()));
    EXPECT_TRUE(titles.contains(QStringLiteral("Buy milk"))) << titles.join(", ").toStdString();
    EXPECT_TRUE(titles.contains(QStringLiteral("Call the bank"))) << titles.join(", ").toStdString();
}

TEST_F(TodoistImportWindowTest, CancelAndDeclineGoBackToTheStartAndABadCallbackSaysSo)
{
    openTodoistImport();
    ASSERT_FALSE(connectAndWait().isEmpty());
    page.click("importCancel");
    ASSERT_TRUE(waitUntil([&] { return page.item("importIdle") != nullptr; }));

    const QString declined = connectAndWait();
    ASSERT_FALSE(declined.isEmpty());
    callBack(QStringLiteral("state=") + declined + QStringLiteral("&error=access_denied"));
    ASSERT_TRUE(waitUntil([&] { return page.item("importIdle") != nullptr; }));
    // Checked only once the idle view is back, so that it describes the outcome of declining and
    // not the wait before it.
    EXPECT_EQ(page.item("importError"), nullptr) << "declining is no failure";

    const QString failing = connectAndWait();
    ASSERT_FALSE(failing.isEmpty());
    callBack(QStringLiteral("state=") + failing + QStringLiteral("&error=server_error"));
    ASSERT_TRUE(waitUntil([&] { return page.item("importError") != nullptr; }));
    ASSERT_TRUE(waitUntil([&] { return page.item("importIdle") != nullptr; }));
    // The error must still be visible after the idle view has returned: the message stands beside
    // the start button, not in place of it.
    EXPECT_TRUE(window.shownItem(QStringLiteral("importError")));
}

} // namespace
} // namespace quellory
