// Application links in the main window over the stand-in service: the launch link and links
// handed over while running reach the root view's link service after its first frame, and open
// their target only in a signed-in window.
#include "tests/app/wiring/new_note_fixture.h"
#include "tests/app/wiring/stand_in_window.h"

#include "features/account/public/deep_link_service.h"
#include "platform/log/log.h"
#include "ui/toast/toast_presenter.h"

#include <QDate>

#include <gtest/gtest.h>

namespace quellory {
namespace {

using namespace quellory::testing;

QCoro::Task<std::optional<QString>> launchedWith(QString link)
{
    co_return link;
}

TEST(DeepLinksWindowTest, LinksOpenTheirTaskOnlyOnceSignedInAndTheLogKeepsNoLink)
{
    const QString launchTask = QStringLiteral("7c9e6679-7425-40de-944b-e07fc1f90ae7");
    const QString taskId = QStringLiteral("0F8FAD5B-D9CB-469F-A165-70867728950E");
    LogCapture log;
    StandInWindow window;
    auto hub = std::make_shared<DeepLinkHub>(
        [launchTask] { return launchedWith(QStringLiteral("quellory://tasks/") + launchTask); });
    window.shellServices.deepLinks = hub;
    ASSERT_TRUE(window.boot());
    // The launch link is taken after the first frame; signed out, it opens nothing.
    ASSERT_TRUE(waitUntil([&] { return hub->launchLinkTaken(); }));
    ASSERT_TRUE(window.signIn());
    EXPECT_EQ(window.location(), QStringLiteral("/tasks/today"));

    window.context->openLink(QUrl(QStringLiteral("quellory://tasks/123?code=s3cr3t")));
    window.context->openLink(QUrl(QStringLiteral("quellory:///tasks/") + taskId));
    // No connection was started here: the callback completes nothing.
    window.context->openLink(
        QUrl(QStringLiteral("quellory://calendar/google/callback?code=s3cr3t&state=s3cr3t")));
    window.context->openLink(QUrl(QStringLiteral("quellory://tasks/") + taskId));
    ASSERT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/tasks/") + taskId; }));
    window.settleRequests();

    // No Todoist import waits in this window: the callback says so.
    window.context->openLink(
        QUrl(QStringLiteral("quellory://import/todoist/callback?state=s3cr3t&code=s3cr3t")));
    ASSERT_TRUE(waitUntil([&] {
        return window.context->toasts()->property("message").toString() ==
               QStringLiteral(
                   "That Todoist connection is no longer waiting. Start the import again from Settings.");
    }));
    EXPECT_EQ(window.context->toasts()->property("tone").toString(), QStringLiteral("info"));

    EXPECT_EQ(log.lines().filter(QStringLiteral("DeepLinkService")),
              QStringList(2, QStringLiteral("DeepLinkService: ignoring unhandled link")));
    for (const QString &line : log.lines()) {
        EXPECT_FALSE(line.contains(QStringLiteral("s3cr3t"))) << line.toStdString();
    }
}

// "notes/today" opens today's daily note: the day's journal draft while the service has no note for
// the day (opening makes none there), the same draft on the next visit.
TEST(DeepLinksWindowTest, TheTodayNoteLinkOpensTodaysDailyNote)
{
    StandInWindow window;
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    const auto dailyNotes = [&] {
        int count = 0;
        for (const auto &row : window.service.entities().all(QStringLiteral("notes"), window.adaId))
            count += row.value("is_daily_note", false);
        return count;
    };
    QString opened;
    for (int visit = 0; visit < 2; ++visit) {
        window.context->openLink(QUrl(QStringLiteral("quellory://notes/today")));
        ASSERT_TRUE(waitUntil([&] {
            return window.location().startsWith(QStringLiteral("/notes/")) && window.shownItem(QStringLiteral("noteBody"));
        })) << visit << " " << window.location().toStdString();
        if (visit == 0)
            opened = window.location();
        EXPECT_EQ(window.location(), opened) << "the same day, the same note";
        EXPECT_EQ(dailyNotes(), 0) << "nothing made on the service by opening the day";
        window.context->openLink(QUrl(QStringLiteral("quellory://tasks/7c9e6679-7425-40de-944b-e07fc1f90ae7")));
        ASSERT_TRUE(waitUntil([&] { return window.location().startsWith(QStringLiteral("/tasks/7c9e")); }));
    }
}

// "notes/new" makes a note filed in the project page shown and opens it, as Ctrl+Shift+N does.
TEST(DeepLinksWindowTest, TheNewNoteLinkMakesANoteOfThePageAndOpensIt)
{
    StandInWindow window;
    ASSERT_NO_FATAL_FAILURE(openGardenProjectPage(window));
    window.context->openLink(QUrl(QStringLiteral("quellory://notes/new")));
    ASSERT_TRUE(waitUntil([&] { return storedNoteProjects(window).size() == 1; }));
    const auto [noteId, project] = *storedNoteProjects(window).begin();
    EXPECT_EQ(project, QStringLiteral("garden"));
    ASSERT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/notes/") + noteId; }))
        << window.location().toStdString();
    QQuickItem *title = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (title = window.shownItem(QStringLiteral("noteTitleField"))) != nullptr; }));
    EXPECT_TRUE(waitUntil([&] { return title->hasActiveFocus(); }));
    window.settleRequests();
    EXPECT_EQ(storedNoteProjects(window).size(), 1u);
}

} // namespace
} // namespace quellory
