// Text typed into a note reaches the service however the note page is left at once after it: by the
// sidebar, a shortcut, one of the note's connections, the palette, or closing the window.

#include "tests/app/wiring/stand_in_window.h"
#include "tests/app/wiring/stored_links.h"

#include "platform/router/router.h"
#include "tools/stand-in-service/entity_store.h"
#include "tools/stand-in-service/fault_injection.h"

#include <QQuickWindow>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

using namespace std::chrono_literals;

constexpr auto kBody =
    R"({"document":{"type":"page","children":[{"type":"paragraph","data":{"delta":[{"insert":"Notes:"}]}}]}})";

struct LeaveWindow : StandInWindow {
    QString linkId;

    LeaveWindow()
    {
        service.entities().create(QStringLiteral("tasks"), adaId, {{"id", "t1"}, {"title", "Book flights"}});
        service.entities().create(
            QStringLiteral("notes"), adaId,
            {{"id", "n1"}, {"title", "Trip plan"}, {"content", "Notes:"}, {"content_delta", kBody}});
        linkId = storeLink(*this, "note", "n1", "task", "t1");
    }

    std::string storedBody()
    {
        const auto row = service.entities().current(QStringLiteral("notes"), adaId, QStringLiteral("n1"));
        return row ? row->value("content_delta", "") : std::string();
    }

    QString shownText()
    {
        QQuickItem *block = shownItem(QStringLiteral("blockText"));
        return block ? block->property("text").toString() : QString();
    }

    bool leaveForTheInbox()
    {
        context->router()->go(QStringLiteral("/tasks/inbox"));
        return waitUntil([&] { return location() == QStringLiteral("/tasks/inbox"); });
    }

    bool openNote()
    {
        context->router()->go(QStringLiteral("/notes/n1"));
        return waitUntil([&] { return location() == QStringLiteral("/notes/n1"); }) &&
               waitUntil([&] { return shownItem(QStringLiteral("blockText")) != nullptr; });
    }
};

TEST(NoteLeaveWindowTest, TextTypedJustBeforeLeavingReachesTheServiceWhicheverWayThePageIsLeft)
{
    struct Leave {
        const char *way;
        std::function<bool(LeaveWindow &)> leave;
    };
    const Leave ways[] = {
        {"palette",
         [](LeaveWindow &window) {
             // Opened from the sidebar's search entry (Ctrl+K in the body links the selected text);
             // Enter opens the first thing found.
             window.click(window.shownItem(QStringLiteral("searchEntry")));
             if (!waitUntil([&] { return window.shownItem(QStringLiteral("quickFindField")) != nullptr; }))
                 return false;
             window.type(QStringLiteral("Book flights"));
             if (!waitUntil([&] { return window.shownItem(QStringLiteral("quickFindRow0")) != nullptr; }))
                 return false;
             window.press(Qt::Key_Return);
             return waitUntil([&] { return window.location() != QStringLiteral("/notes/n1"); });
         }},
        {"sidebar",
         [](LeaveWindow &window) {
             QQuickItem *row = window.shownItem(QStringLiteral("navRow_inbox"));
             if (!row)
                 return false;
             window.click(row);
             return waitUntil([&] { return window.location() == QStringLiteral("/tasks/inbox"); });
         }},
        {"shortcut",
         [](LeaveWindow &window) {
             window.press(Qt::Key_2, Qt::ControlModifier);
             return waitUntil([&] { return window.location() == QStringLiteral("/tasks/inbox"); });
         }},
        {"connection",
         [](LeaveWindow &window) {
             QQuickItem *row = nullptr;
             if (!waitUntil([&] {
                     return (row = window.shownItem(QStringLiteral("linkRow:link:") + window.linkId)) !=
                            nullptr;
                 }))
                 return false;
             window.click(row);
             return waitUntil([&] { return window.location() == QStringLiteral("/tasks/t1"); });
         }},
        {"closing the window",
         [](LeaveWindow &window) {
             window.context->window()->close();
             return true;
         }},
    };
    LeaveWindow window;
    ASSERT_TRUE(window.boot() && window.signIn());
    for (const Leave &way : ways) {
        SCOPED_TRACE(way.way);
        ASSERT_TRUE(window.openNote());
        const QString typed = QStringLiteral(" Lisbon trip, day two by ") + QString::fromLatin1(way.way);
        window.click(window.shownItem(QStringLiteral("blockText")));
        window.press(Qt::Key_End);
        window.type(typed);
        ASSERT_TRUE(way.leave(window));
        EXPECT_TRUE(
            waitUntil([&] { return window.storedBody().find(typed.toStdString()) != std::string::npos; }, 5s))
            << window.storedBody();
    }
}

// Each visit's closing save is still on its way when the note opens again: the page shows the text
// of the visit before, not an older one that is still being saved.
TEST(NoteLeaveWindowTest, OpeningTheNoteAgainWhileEarlierVisitsStillSaveShowsTheLatestText)
{
    LeaveWindow window;
    ASSERT_TRUE(window.boot() && window.signIn());
    window.service.faults().arm(FaultRule{.kind = FaultKind::Delay,
                                          .count = 0,
                                          .method = QStringLiteral("PUT"),
                                          .path = QStringLiteral("/notes/n1"),
                                          .delay = 3s});
    QString expected = QStringLiteral("Notes:");
    for (const QString &words :
         {QStringLiteral(" first"), QStringLiteral(" second"), QStringLiteral(" third")}) {
        SCOPED_TRACE(words.toStdString());
        ASSERT_TRUE(window.openNote());
        EXPECT_EQ(window.shownText().toStdString(), expected.toStdString());
        window.click(window.shownItem(QStringLiteral("blockText")));
        window.press(Qt::Key_End);
        window.type(words);
        expected += words;
        ASSERT_EQ(window.shownText().toStdString(), expected.toStdString());
        ASSERT_TRUE(window.leaveForTheInbox());
    }
    ASSERT_TRUE(window.openNote());
    EXPECT_EQ(window.shownText().toStdString(), expected.toStdString());
    window.service.faults().clear();
    EXPECT_TRUE(
        waitUntil([&] { return window.storedBody().find(expected.toStdString()) != std::string::npos; }, 20s))
        << window.storedBody();
}

} // namespace
} // namespace quellory::testing
