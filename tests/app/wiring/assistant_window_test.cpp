// The assistant panel in a real main window over the stand-in service: Ctrl+J opens it beside the
// page with the greeting and its tiles, a message streams its reply in after the typing dots, a reply
// is copied, a reply is stopped midway, and Escape closes the panel.
#include "tests/app/wiring/stand_in_window.h"
#include "tests/app/wiring/window_shots.h"

#include "app/host/window_shell.h"
#include "app/shell/panel_layout_state.h"
#include "app/shell/shell_frame_model.h"
#include "features/chat/assistant/chat_conversations.h"
#include "features/chat/assistant/chat_stream_notifier.h"
#include "features/preferences/bool_preference.h"
#include "tools/stand-in-service/chat_routes.h"
#include "tools/stand-in-service/fault_injection.h"
#include "ui/toast/toast_controller.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

namespace quellory {
namespace {

using namespace testing;
using namespace std::chrono_literals;

// How many shown items under `item` have this name.
int shownCount(QQuickItem *item, const QString &name)
{
    if (!item->isVisible())
        return 0;
    int count = item->objectName() == name ? 1 : 0;
    for (QQuickItem *child : item->childItems())
        count += shownCount(child, name);
    return count;
}

class AssistantWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(window.boot());
        window.context->window()->resize(1280, 800);
        ASSERT_TRUE(window.signIn());
        QCoro::waitFor(window.context->providers().notifier(aiEnabledProvider).set(true));
        window.service.chat().script().interval = 150ms;
    }

    QQuickItem *shown(const QString &name) { return window.shownItem(name); }
    PanelLayoutState &panels()
    {
        return *qobject_cast<PanelLayoutState *>(window.context->shell()->panels());
    }
    ChatState reply() { return window.context->providers().read(chatStreamProvider); }

    // Opens the panel with its shortcut and waits for the greeting.
    void openPanel()
    {
        window.press(Qt::Key_J, Qt::ControlModifier);
        ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("assistantGreeting")) != nullptr; }));
    }

    void typeAndSend(const QString &text)
    {
        QQuickItem *field = shown(QStringLiteral("composerField"));
        ASSERT_TRUE(field);
        field->forceActiveFocus();
        ASSERT_TRUE(waitUntil([&] { return field->hasActiveFocus(); }));
        window.type(text);
        ASSERT_TRUE(waitUntil([&] { return field->property("text").toString() == text; }));
        window.press(Qt::Key_Return);
    }

    QString replyTextShown(const char *bubble)
    {
        QQuickItem *item = shown(QString::fromLatin1(bubble));
        return item ? item->property("content").toString() : QString();
    }

    StandInWindow window;
};

TEST_F(AssistantWindowTest, AMessageStreamsItsReplyWhichCanBeCopiedAndThePanelClosesWithEscape)
{
    ASSERT_NO_FATAL_FAILURE(openPanel());
    EXPECT_GT(panels().aiSlotWidth(), 0) << "docked beside the page";
    const QString title = shown(QStringLiteral("assistantTitle"))->property("text").toString();
    EXPECT_EQ(title, QStringLiteral("Ask Quellory"));
    const QString salutation = shown(QStringLiteral("assistantSalutation"))->property("text").toString();
    EXPECT_TRUE(salutation.endsWith(QStringLiteral(", Ada"))) << salutation.toStdString();
    EXPECT_EQ(shownCount(window.context->window()->contentItem(), QStringLiteral("quickActionTile")), 4);
    EXPECT_NE(shown(QStringLiteral("starterSuggestionRow")), nullptr);
    saveThemeShots(window, QStringLiteral("assistant_greeting"), 1280);
    window.context->window()->resize(1280, 800);

    ASSERT_NO_FATAL_FAILURE(typeAndSend(QStringLiteral("What is on today?")));
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("replyProgress")) != nullptr; }))
        << "the typing dots";
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("streamingCaret")) != nullptr; }));
    EXPECT_FALSE(replyTextShown("liveBubble").isEmpty());
    EXPECT_EQ(shown(QStringLiteral("replyProgress")), nullptr) << "the dots give way to the text";
    ASSERT_TRUE(waitUntil([&] { return !reply().isStreaming; }));
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("liveBubble")) == nullptr; }));
    EXPECT_FALSE(reply().error);

    QQuickItem *copy = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (copy = shown(QStringLiteral("copyReplyButton"))) != nullptr; }));
    window.click(copy);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Here is a short answer."));
    EXPECT_EQ(copy->property("label").toString(), QStringLiteral("Copied"));
    EXPECT_TRUE(waitUntil([&] { return copy->property("label").toString() == QStringLiteral("Copy"); }, 4s))
        << "cleared about 2 s later";
    saveThemeShots(window, QStringLiteral("assistant_conversation"), 1280);

    window.press(Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return shown(QStringLiteral("assistantPanel")) == nullptr; }));
    EXPECT_EQ(panels().aiSlotWidth(), 0);
}

TEST_F(AssistantWindowTest, TheStopButtonEndsAReplyMidwayAndTheKeptPartShows)
{
    window.service.chat().script().deltas = {QStringLiteral("One"), QStringLiteral(" two"),
                                             QStringLiteral(" three"), QStringLiteral(" four"),
                                             QStringLiteral(" five")};
    window.service.chat().script().interval = 300ms;
    ASSERT_NO_FATAL_FAILURE(openPanel());
    ASSERT_NO_FATAL_FAILURE(typeAndSend(QStringLiteral("Count")));
    ASSERT_TRUE(waitUntil([&] { return !replyTextShown("liveBubble").isEmpty(); }));
    QQuickItem *button = shown(QStringLiteral("composerButton"));
    ASSERT_TRUE(button);
    window.click(button);
    EXPECT_TRUE(reply().wasStopped);
    EXPECT_FALSE(reply().isStreaming);
    ASSERT_TRUE(
        waitUntil([&] { return shown(QStringLiteral("stoppedCaption")) != nullptr || !reply().wasStopped; }));
    ASSERT_TRUE(waitUntil([&] { return !reply().wasStopped; }, 4s)) << "the service kept the part written";
    ASSERT_TRUE(waitUntil([&] { return window.service.chat().stoppedReplies() == 1; }));
    EXPECT_EQ(shown(QStringLiteral("stoppedCaption")), nullptr);
    EXPECT_NE(shown(QStringLiteral("copyReplyButton")), nullptr) << "the kept reply is a saved message now";
}

TEST_F(AssistantWindowTest, ARefusedReplyShowsTheNoticeWithOpenSettings)
{
    window.service.chat().script().refusalStatus = 403;
    ASSERT_NO_FATAL_FAILURE(openPanel());
    ASSERT_NO_FATAL_FAILURE(typeAndSend(QStringLiteral("Hello")));
    QQuickItem *notice = nullptr;
    ASSERT_TRUE(
        waitUntil([&] { return (notice = shown(QStringLiteral("assistantNoticeText"))) != nullptr; }));
    EXPECT_EQ(notice->property("text").toString(), QStringLiteral("The AI assistant is off."));
    ASSERT_NE(shown(QStringLiteral("noticeSettingsButton")), nullptr);
    const auto preferenceReads = [&] {
        const QList<LoggedRequest> log = window.service.requestLog();
        return std::ranges::count_if(log, [](const LoggedRequest &request) {
            return request.method == QStringLiteral("GET") &&
                   request.path.contains(QStringLiteral("preferences"));
        });
    };
    const auto before = preferenceReads();
    ASSERT_TRUE(window.clickAtRest(QStringLiteral("dismissNoticeButton")));
    EXPECT_TRUE(waitUntil([&] { return shown(QStringLiteral("assistantNotice")) == nullptr; }));
    EXPECT_TRUE(waitUntil([&] { return preferenceReads() > before; })) << "the preferences are fetched again";
}

// A reply that asks to be allowed to create a task shows the card with its countdown; "Allow" posts
// the answer, and the reply goes on to its end. "Never allow" refuses and remembers it.
TEST_F(AssistantWindowTest, AnApprovalIsAskedInThePanelAndItsAnswerReachesTheService)
{
    ChatReplyScript &script = window.service.chat().script();
    script.toolName = QStringLiteral("create_task");
    script.approvalSeconds = 120;
    script.toolTitle = QStringLiteral("Buy milk");
    script.toolArguments = {{"title", "Buy milk"}, {"priority", 2}};
    ASSERT_NO_FATAL_FAILURE(openPanel());
    ASSERT_NO_FATAL_FAILURE(typeAndSend(QStringLiteral("add Buy milk")));
    QQuickItem *card = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (card = shown(QStringLiteral("approvalPrompt"))) != nullptr; }, 10s));
    EXPECT_EQ(shown(QStringLiteral("approvalTitle"))->property("text").toString(),
              QStringLiteral("Create \"Buy milk\"?"));
    EXPECT_EQ(shown(QStringLiteral("approvalSubtitle"))->property("text").toString(),
              QStringLiteral("Create task"));
    EXPECT_EQ(shown(QStringLiteral("approvalDigest"))->property("text").toString(),
              QStringLiteral("Priority: 2"));
    const QString countdown = shown(QStringLiteral("approvalCountdown"))->property("text").toString();
    EXPECT_TRUE(countdown == QStringLiteral("2:00 left") || countdown == QStringLiteral("1:59 left"))
        << countdown.toStdString();
    EXPECT_TRUE(reply().isStreaming) << "the reply holds for the answer";
    saveThemeShots(window, QStringLiteral("assistant_approval"), 1280);
    window.context->window()->resize(1280, 800);

    ASSERT_TRUE(window.clickAtRest(QStringLiteral("approvalAllow")));
    ASSERT_TRUE(waitUntil([&] { return !window.service.chat().approvalAnswers().empty(); }));
    EXPECT_EQ(window.service.chat().approvalAnswers().back().value("approved", false), true);
    EXPECT_FALSE(window.service.chat().approvalAnswers().back().contains("remember"));
    ASSERT_TRUE(waitUntil([&] { return !reply().isStreaming; }, 10s));
    EXPECT_FALSE(reply().error);
    EXPECT_EQ(shown(QStringLiteral("approvalPrompt")), nullptr);

    // The next one is refused for good, by the keyboard.
    ASSERT_NO_FATAL_FAILURE(typeAndSend(QStringLiteral("add Buy bread")));
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("approvalNeverAllow")) != nullptr; }, 10s));
    shown(QStringLiteral("approvalNeverAllow"))->forceActiveFocus(Qt::TabFocusReason);
    window.press(Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return window.service.chat().approvalAnswers().size() == 2; }));
    EXPECT_EQ(window.service.chat().approvalAnswers().back().value("approved", true), false);
    EXPECT_EQ(window.service.chat().approvalAnswers().back().value("remember", ""), "always_deny");
    ASSERT_TRUE(waitUntil([&] { return !reply().isStreaming; }, 10s));
}

// A first message whose conversation cannot be created comes back into the composer with a toast,
// and goes once the service answers again.
TEST_F(AssistantWindowTest, AFirstMessageWhoseConversationCannotStartComesBack)
{
    ASSERT_NO_FATAL_FAILURE(openPanel());
    window.service.faults().arm(FaultRule{.kind = FaultKind::Unavailable,
                                          .method = QStringLiteral("POST"),
                                          .path = QStringLiteral("/chat/sessions")});
    ASSERT_NO_FATAL_FAILURE(typeAndSend(QStringLiteral("Plan my week")));
    const auto toastText = [&] {
        const auto toast = window.context->providers().read(toastControllerProvider);
        return toast ? toast->message : QString();
    };
    EXPECT_TRUE(waitUntil([&] {
        return toastText() ==
               QStringLiteral("Couldn't start the conversation. Check your connection and try again.");
    })) << toastText().toStdString();
    QQuickItem *field = shown(QStringLiteral("composerField"));
    ASSERT_TRUE(field);
    EXPECT_TRUE(
        waitUntil([&] { return field->property("text").toString() == QStringLiteral("Plan my week"); }));
    EXPECT_NE(shown(QStringLiteral("assistantGreeting")), nullptr) << "still a new conversation";

    // Sent again, it starts the conversation and is answered.
    window.press(Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return field->property("text").toString().isEmpty(); }));
    ASSERT_TRUE(waitUntil(
        [&] { return reply().sessionId.has_value() && !reply().isStreaming && !reply().error; }, 10s));
}

// The history list: "No conversations yet" before the first chat, then the newest ten chats with
// when each was last updated.
TEST_F(AssistantWindowTest, TheHistoryListsTheNewestTenChatsWithTheirTimes)
{
    ASSERT_NO_FATAL_FAILURE(openPanel());
    ASSERT_TRUE(window.clickAtRest(QStringLiteral("historyButton")));
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("assistantHistoryTitle")) != nullptr; }));
    EXPECT_EQ(shown(QStringLiteral("assistantHistoryTitle"))->property("text").toString(),
              QStringLiteral("No conversations yet"));

    const auto mutations = window.context->providers().read(chatMutationsProvider);
    for (int made = 0; made < 12; ++made)
        QCoro::waitFor(mutations->createSession());
    QQuickItem *list = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (list = shown(QStringLiteral("assistantHistory"))) != nullptr; }));
    EXPECT_TRUE(waitUntil([&] { return shownCount(list, QStringLiteral("chatSessionRow")) == 10; }))
        << shownCount(list, QStringLiteral("chatSessionRow"));
    EXPECT_EQ(shown(QStringLiteral("chatSessionTime"))->property("text").toString(),
              QStringLiteral("Just now"));
    EXPECT_EQ(shown(QStringLiteral("assistantHistoryTitle")), nullptr);
    saveThemeShots(window, QStringLiteral("assistant_history"), 1280);

    // A row opens by keyboard.
    QQuickItem *first = shown(QStringLiteral("chatSessionRow"));
    first->forceActiveFocus(Qt::TabFocusReason);
    window.press(Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return shown(QStringLiteral("assistantHistory")) == nullptr; }))
        << "the chat opens and the history closes";
}

// On a narrow window the drawer offers "AI Chat" while the assistant is on, and it opens the panel;
// switched off, the entry goes.
TEST_F(AssistantWindowTest, TheNarrowDrawerOffersAiChatOnlyWhileTheAssistantIsOn)
{
    window.context->window()->resize(480, 800);
    auto *drawer = window.context->window()->findChild<QObject *>(QStringLiteral("drawer"));
    ASSERT_TRUE(drawer);
    const auto openDrawer = [&] {
        // The frame turns compact a moment after the resize.
        return waitUntil([&] {
            window.context->shell()->shellFrame()->openDrawer();
            return drawer->property("position").toDouble() == 1.0;
        });
    };
    ASSERT_TRUE(openDrawer());
    QQuickItem *entry = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (entry = shown(QStringLiteral("navRow_aiChat"))) != nullptr; }));
    StandInWindow::bringIntoView(entry);
    ASSERT_TRUE(window.clickAtRest(QStringLiteral("navRow_aiChat")));
    EXPECT_TRUE(waitUntil([&] { return shown(QStringLiteral("assistantGreeting")) != nullptr; }))
        << "the tap opens the assistant";

    window.press(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("assistantGreeting")) == nullptr; }));
    ASSERT_TRUE(waitUntil([&] { return drawer->property("position").toDouble() == 0.0; }));
    QCoro::waitFor(window.context->providers().notifier(aiEnabledProvider).set(false));
    ASSERT_TRUE(openDrawer());
    EXPECT_TRUE(waitUntil([&] { return shown(QStringLiteral("navRow_aiChat")) == nullptr; }));
}

} // namespace
} // namespace quellory
