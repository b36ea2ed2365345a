// Text typed into a note reaches the service however the note page is left at once after it: by the
// sidebar, a shortcut, one of the note's connections, the palette, or closing the window; and while
// the page stays open with another window holding the keys, short note or long.

#include "tests/app/wiring/shown_items.h"
#include "tests/app/wiring/stand_in_window.h"
#include "tests/app/wiring/stored_links.h"

#include "platform/router/router.h"
#include "tools/stand-in-service/entity_store.h"
#include "tools/stand-in-service/fault_injection.h"
#include "tools/stand-in-service/sample_document.h"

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

    std::string storedBody(const QString &id = QStringLiteral("n1"))
    {
        const auto row = service.entities().current(QStringLiteral("notes"), adaId, id);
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

    bool openNote(const QString &id = QStringLiteral("n1"))
    {
        context->router()->go(QStringLiteral("/notes/") + id);
        return waitUntil([&] { return location() == QStringLiteral("/notes/") + id; }) &&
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

// The page stays open while another window has the keys: what was typed is saved all the same, in a
// note of one block as in a log of thousands (whose stored text is still one a save may send).
TEST(NoteLeaveWindowTest, TypingReachesTheServiceWhileAnotherWindowHasTheKeys)
{
    const struct {
        const char *name;
        const char *id;
    } notes[] = {{"a short note", "n1"}, {"a log of 2,000 blocks", "log"}};
    LeaveWindow window;
    window.service.entities().create(
        QStringLiteral("notes"), window.adaId,
        {{"id", "log"}, {"title", "Meeting log"}, {"content_delta", sampleLogDocument(2'000).dump()}});
    ASSERT_TRUE(window.boot() && window.signIn());
    QQuickWindow other;
    other.resize(400, 300);
    for (const auto &note : notes) {
        SCOPED_TRACE(note.name);
        const QString id = QString::fromLatin1(note.id);
        ASSERT_TRUE(window.openNote(id));
        const auto blocks = shownItemsTopDown(window, QStringLiteral("blockText"));
        ASSERT_FALSE(blocks.empty());
        window.context->window()->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.context->window()));
        window.click(blocks.front());
        window.press(Qt::Key_End);
        const QString typed = QStringLiteral(" quillwort");
        window.type(typed);
        ASSERT_TRUE(blocks.front()->property("text").toString().endsWith(typed));
        other.show();
        other.requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        EXPECT_TRUE(waitUntil(
            [&] { return window.storedBody(id).find(typed.toStdString()) != std::string::npos; }, 10s))
            << "nothing of the note was saved";
        EXPECT_EQ(window.location(), QStringLiteral("/notes/") + id) << "the page stayed open";
        other.hide();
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
