// An open note takes in what another device saved: the note page and the side panel's daily note,
// shown over the stand-in service, show the other device's text once the next sync brings it in.
// A note just made and left blank does not stay behind.

#include "tests/app/wiring/new_note_fixture.h"
#include "tests/app/wiring/shown_items.h"
#include "tests/app/wiring/stand_in_window.h"
#include "tests/app/wiring/window_shots.h"

#include "app/root/root_app.h"
#include "app/shell/panel_layout_state.h"
#include "core/sync/service/sync_service.h"
#include "core/sync/service/sync_service_providers.h"
#include "platform/router/router.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QTest>

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

using namespace std::chrono_literals;

std::string storedBody(const std::string &text)
{
    return R"({"document":{"type":"page","children":[{"type":"paragraph","data":{"delta":[{"insert":")" +
           text + R"("}]}}]}})";
}

class NoteNewerCopyWindowTest : public ::testing::Test {
protected:
    // Signed in, with the note "n1" open on its page.
    void openNotePage()
    {
        window.service.entities().create(QStringLiteral("notes"), window.adaId,
                                         {{"id", "n1"},
                                          {"title", "Trip plan"},
                                          {"content", "Pack bags"},
                                          {"content_delta", storedBody("Pack bags")}});
        ASSERT_TRUE(window.boot() && window.signIn());
        window.context->router()->push(QStringLiteral("/notes/n1"));
        ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("blockText")) != nullptr; }));
        syncOnce();
    }
    QString bodyText() const { return textOf(window.shownItem(QStringLiteral("blockText"))); }

    // The first catch-up after signing in is over, so the next sync reads the change feed.
    void syncOnce()
    {
        QCoro::waitFor(window.context->providers().read(syncServiceProvider)->syncNowForced());
    }

    QString textOf(QQuickItem *item) const { return item ? item->property("text").toString() : QString(); }

    // Another device saves the note: the service's row takes the text and a higher version.
    void saveElsewhere(const QString &noteId, const std::string &text)
    {
        window.service.entities().update(QStringLiteral("notes"), window.adaId, noteId,
                                         {{"content", text}, {"content_delta", storedBody(text)}});
        syncOnce();
    }

    StandInWindow window;
};

TEST_F(NoteNewerCopyWindowTest, TheOpenNotePageShowsTextSavedOnAnotherDevice)
{
    ASSERT_NO_FATAL_FAILURE(openNotePage());
    EXPECT_EQ(bodyText(), QStringLiteral("Pack bags"));

    saveElsewhere(QStringLiteral("n1"), "Pack bags and passports");
    EXPECT_TRUE(waitUntil([&] { return bodyText() == QStringLiteral("Pack bags and passports"); }))
        << bodyText().toStdString();
    QTest::qWait(2000);
    int puts = 0;
    for (const LoggedRequest &request : window.service.requestLog())
        puts += request.method == QLatin1String("PUT") && request.path == QLatin1String("/notes/n1");
    EXPECT_EQ(puts, 0) << "the text taken in is not saved back";
    saveThemeShots(window, QStringLiteral("note-page-newer-copy"), 1280);
}

// A copy saved on another device while the caret rests in the second block: the first block and
// the page width change, the caret stays where it was, and what is typed next goes there and is
// saved with the other device's width.
TEST_F(NoteNewerCopyWindowTest, ACopyFromAnotherDeviceLeavesTheCaretWhereItWasAndKeepsItsPageWidth)
{
    const auto body = [](const std::string &first, bool wide) {
        return std::string(R"({"document":{"type":"page",)") + (wide ? R"("data":{"pageWidth":"wide"},)" : "") +
               R"("children":[{"type":"paragraph","data":{"delta":[{"insert":")" + first +
               R"("}]}},{"type":"paragraph","data":{"delta":[{"insert":"Book train"}]}}]}})";
    };
    window.service.entities().create(
        QStringLiteral("notes"), window.adaId,
        {{"id", "n1"}, {"title", "Trip plan"}, {"content", "Pack bags"}, {"content_delta", body("Pack bags", false)}});
    ASSERT_TRUE(window.boot() && window.signIn());
    window.context->router()->push(QStringLiteral("/notes/n1"));
    const auto block = [&](const QString &text) -> QQuickItem * {
        for (QQuickItem *edit : shownItemsTopDown(window, QStringLiteral("blockText")))
            if (textOf(edit).startsWith(text))
                return edit;
        return nullptr;
    };
    ASSERT_TRUE(waitUntil([&] { return block(QStringLiteral("Book train")) != nullptr; }));
    syncOnce();
    window.click(block(QStringLiteral("Book train")));
    window.press(Qt::Key_End);

    window.service.entities().update(QStringLiteral("notes"), window.adaId, QStringLiteral("n1"),
                                     {{"content", "Pack all bags"}, {"content_delta", body("Pack all bags", true)}});
    syncOnce();
    ASSERT_TRUE(waitUntil([&] { return block(QStringLiteral("Pack all bags")) != nullptr; }));
    window.type(QStringLiteral(" now"));
    EXPECT_TRUE(waitUntil([&] { return block(QStringLiteral("Book train now")) != nullptr; }))
        << "typing goes on at the caret";
    EXPECT_TRUE(waitUntil(
        [&] {
            const auto row = window.service.entities().current(QStringLiteral("notes"), window.adaId,
                                                               QStringLiteral("n1"));
            const std::string saved = row ? row->value("content_delta", "") : std::string();
            return saved.find("Book train now") != std::string::npos &&
                   saved.find(R"("pageWidth":"wide")") != std::string::npos;
        },
        6s))
        << "saved with the other device's page width";
}

// The window going to the background saves what was just typed, without waiting for the pause.
TEST_F(NoteNewerCopyWindowTest, GoingToTheBackgroundSavesWhatWasJustTyped)
{
    ASSERT_NO_FATAL_FAILURE(openNotePage());
    window.click(window.shownItem(QStringLiteral("blockText")));
    window.press(Qt::Key_End);
    window.type(QStringLiteral(" now"));
    window.context->rootApp()->didChangeAppLifecycleState(RootLifecycleState::inactive);
    EXPECT_TRUE(waitUntil(
        [&] {
            const auto row = window.service.entities().current(QStringLiteral("notes"), window.adaId,
                                                               QStringLiteral("n1"));
            return row && row->value("content_delta", "").find("Pack bags now") != std::string::npos;
        },
        1s))
        << "saved before the save timer's 1.5 s";
    window.context->rootApp()->didChangeAppLifecycleState(RootLifecycleState::resumed);
}

TEST_F(NoteNewerCopyWindowTest, TheSidePanelsDailyNoteShowsTextSavedOnAnotherDevice)
{
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    window.service.entities().create(QStringLiteral("notes"), window.adaId,
                                     {{"id", "n-day"},
                                      {"title", "Today"},
                                      {"content", "Slept well"},
                                      {"content_delta", storedBody("Slept well")},
                                      {"is_daily_note", true},
                                      {"daily_note_date", today.toStdString()}});
    window.seedTask(QStringLiteral("water"), QStringLiteral("Water the plants"));
    ASSERT_TRUE(window.boot() && window.signIn());
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("taskRow_water")) != nullptr; }));
    window.context->window()->resize(1280, 800);
    PanelLayoutState &panels = *window.context->shell()->panels();
    panels.toggleSidebarCollapsed();
    ASSERT_TRUE(waitUntil([&] { return panels.windowWidth() == 1280 && panels.detailDocked(); }));
    const auto panelBlock = [&] {
        QQuickItem *panel = window.shownItem(QStringLiteral("detailPanelFrame"));
        return textOf(panel ? StandInWindow::shownItem(panel, QStringLiteral("blockText")) : nullptr);
    };
    ASSERT_TRUE(waitUntil([&] { return panelBlock() == QStringLiteral("Slept well"); }))
        << panelBlock().toStdString();
    syncOnce();

    saveElsewhere(QStringLiteral("n-day"), "Slept well, ran at seven");
    EXPECT_TRUE(waitUntil([&] { return panelBlock() == QStringLiteral("Slept well, ran at seven"); }))
        << panelBlock().toStdString();
}

// A note made with Ctrl+Shift+N and left without a title or text goes when its page is left, out of
// the trash too; one that was given a title stays.
TEST(NoteDiscardWindowTest, ANewNoteLeftBlankIsDiscardedAndOneWithATitleStays)
{
    for (const QString &typed : {QString(), QStringLiteral("Seeds")}) {
        SCOPED_TRACE(typed.toStdString());
        StandInWindow window;
        ASSERT_NO_FATAL_FAILURE(openGardenProjectPage(window));
        window.press(Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
        ASSERT_TRUE(waitUntil([&] { return storedNoteProjects(window).size() == 1; }));
        const QString noteId = storedNoteProjects(window).begin()->first;
        QQuickItem *title = nullptr;
        ASSERT_TRUE(waitUntil(
            [&] { return (title = window.shownItem(QStringLiteral("noteTitleField"))) != nullptr; }));
        ASSERT_TRUE(waitUntil([&] { return title->hasActiveFocus(); }));
        window.type(typed);
        // Clicked once it stands still: the page's header settles as the typed title is saved.
        ASSERT_TRUE(window.clickAtRest(QStringLiteral("notePageBack")));
        ASSERT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/projects/garden"); }));

        const auto deleted = [&](const QString &path) {
            for (const LoggedRequest &request : window.service.requestLog())
                if (request.method == QLatin1String("DELETE") && request.path == path)
                    return true;
            return false;
        };
        if (typed.isEmpty()) {
            EXPECT_TRUE(waitUntil([&] { return deleted(QStringLiteral("/trash/note/") + noteId); }));
            EXPECT_TRUE(deleted(QStringLiteral("/notes/") + noteId));
            EXPECT_TRUE(storedNoteProjects(window).empty());
        } else {
            QTest::qWait(1000);
            EXPECT_FALSE(deleted(QStringLiteral("/notes/") + noteId));
            EXPECT_EQ(storedNoteProjects(window).size(), 1u);
        }
    }
}

} // namespace
} // namespace quellory::testing
