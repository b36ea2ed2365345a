// The assistant panel in a real main window over the stand-in service: Ctrl+J opens it beside the
// page with the greeting and its tiles, a message streams its reply in after the typing dots, a reply
// is copied, a reply is stopped midway, and Escape closes the panel.
#include "tests/app/wiring/focus_audit.h"
#include "tests/app/wiring/stand_in_window.h"

#include "core/sync/service/sync_service.h"
#include "core/sync/service/sync_service_providers.h"
#include "tests/app/wiring/window_shots.h"

#include "app/host/window_shell.h"
#include "app/shell/panel_layout_state.h"
#include "app/shell/shell_frame_model.h"
#include "features/chat/assistant/chat_conversations.h"
#include "features/chat/assistant/chat_stream_notifier.h"
#include "features/preferences/public/bool_preference.h"
#include "tools/stand-in-service/chat_routes.h"
#include "tools/stand-in-service/fault_injection.h"
#include "ui/links/external_link.h"
#include "ui/toast/toast_controller.h"

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QJSValue>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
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
    // A hidden item ends the walk here, so nothing beneath it is counted. The starting item counts
    // too if it has the name.
    if (!item->isVisible())
        return 0;
    int count = item->objectName() == name ? 1 : 0;
    for (QQuickItem *child : item->childItems())
        count += shownCount(child, name);
    return count;
}

// The window's opener of links, remembering what it was handed.
class LinkRecorder final : public UrlLauncher {
public:
    // Reports success without opening anything, so the app goes on as if the link had been opened
    // and the test can compare the recorded addresses.
    bool launch(const QUrl &url) override
    {
        opened << url.toString();
        return true;
    }
    QStringList opened;
};

// Boots a signed-in window with the assistant on. A test scripts the service's next reply, sends a
// message from the composer, and then checks three sides: the items shown, the stream state from
// reply(), and what the service recorded. Replies arrive over time, so nearly every step is a
// wait, and the helpers below exist to make those waits dependable.
class AssistantWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Handed over before boot so that the window is built with the recorder as its opener of
        // links.
        window.shellServices.urlLauncher = links;
        ASSERT_TRUE(window.boot());
        window.context->window()->resize(1280, 800);
        ASSERT_TRUE(window.signIn());
        // Waited for, so no test begins while the change is still under way.
        QCoro::waitFor(window.context->providers().notifier(aiEnabledProvider).set(true));
        // The gap between the pieces of a reply. It is long enough for a polling test to catch the
        // typing dots and a half-written answer, which an instant reply would skip.
        window.service.chat().script().interval = 150ms;
    }

    QQuickItem *shown(const QString &name) { return window.shownItem(name); }
    PanelLayoutState &panels()
    {
        return *qobject_cast<PanelLayoutState *>(window.context->shell()->panels());
    }
    // Returns a copy of the state at the time of the call, so a wait has to call it again on each
    // poll to see the reply move on.
    ChatState reply() { return window.context->providers().read(chatStreamProvider); }

    // Opens the panel with its shortcut and waits for the greeting.
    void openPanel()
    {
        window.press(Qt::Key_J, Qt::ControlModifier);
        ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("assistantGreeting")) != nullptr; }));
    }

    // Waits for the focus before typing and for the complete text before Return, so that no keys
    // go elsewhere and no partial message is sent. The comparison is with the whole text of the
    // field, so the field must be empty when this is called.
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

    // Gives an empty string both when the bubble is missing and when it has no text yet, so a wait
    // for "not empty" covers both stages.
    QString replyTextShown(const char *bubble)
    {
        QQuickItem *item = shown(QString::fromLatin1(bubble));
        return item ? item->property("content").toString() : QString();
    }

    // Waits for a shown item of that name whose text is `text`.
    bool showsText(const QString &name, const QString &text, std::chrono::milliseconds timeout = 10s)
    {
        // Looks through every shown item of that name, because a conversation can hold several
        // step labels or titles, and shown() would give just one of them.
        return waitUntil(
            [&] { return textsShown(window.context->window()->contentItem(), name).contains(text); },
            timeout);
    }
    static QStringList textsShown(QQuickItem *item, const QString &name)
    {
        QStringList texts;
        if (!item->isVisible())
            return texts;
        if (item->objectName() == name)
            texts << item->property("text").toString();
        for (QQuickItem *child : item->childItems())
            texts << textsShown(child, name);
        return texts;
    }
    // Opens the steps of the last saved reply.
    void openLastSteps()
    {
        // While the reply is live, its items are about to be replaced by those of the saved
        // message, so the toggle is looked for only after the live reply has gone.
        ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("liveReply")) == nullptr; }))
            << "the reply is saved";
        QQuickItem *toggle = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            // A conversation can hold several replies with steps, and the last toggle in the item
            // tree is taken as the newest. It must also be enabled before it is clicked.
            toggle = lastShown(window.context->window()->contentItem(), QStringLiteral("toolStepsToggle"));
            return toggle && toggle->isEnabled();
        }));
        StandInWindow::bringIntoView(toggle);
        window.click(toggle);
        ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("toolCallRow")) != nullptr; }));
    }
    // Walks the tree depth first and lets each later find replace the earlier one. With one match
    // in the first child and another in the third, the third child's is returned. Hidden branches
    // are skipped.
    static QQuickItem *lastShown(QQuickItem *item, const QString &name)
    {
        if (!item->isVisible())
            return nullptr;
        QQuickItem *found = item->objectName() == name ? item : nullptr;
        for (QQuickItem *child : item->childItems()) {
            if (QQuickItem *inner = lastShown(child, name))
                found = inner;
        }
        return found;
    }
    // Replaces the script's steps with a single tool call. The seconds say how long the question
    // for approval stays open; without a value the call runs unasked.
    void scriptTool(const char *tool, std::optional<int> approvalSeconds, const QString &title = {})
    {
        window.service.chat().script().steps = {
            {QString::fromLatin1(tool), {{"title", title.toStdString()}}, title, approvalSeconds}};
    }

    QQuickItem *focused() { return window.context->window()->activeFocusItem(); }
    // Until the panel has slid open and stands still, so that what is drawn is what it shows.
    void waitForPanelAtRest()
    {
        // The panel counts as resting when two readings 50 ms apart agree and its right edge lies
        // within the window. The second condition rules out a panel that stands still outside
        // before it slides in.
        QRectF last;
        ASSERT_TRUE(waitUntil([&] {
            QQuickItem *panel = shown(QStringLiteral("assistantPanel"));
            if (!panel)
                return false;
            const QRectF now = panel->mapRectToScene(QRectF(0, 0, panel->width(), panel->height()));
            QTest::qWait(50);
            const bool still = now == last && now.right() <= window.context->window()->width();
            last = now;
            return still;
        }));
    }
    bool isWithinPanel(QQuickItem *panel) { return quellory::testing::isWithin(focused(), panel); }

    std::shared_ptr<LinkRecorder> links = std::make_shared<LinkRecorder>();
    StandInWindow window;
};

TEST_F(AssistantWindowTest, AMessageStreamsItsReplyWhichCanBeCopiedAndThePanelClosesWithEscape)
{
    // An ASSERT inside a helper leaves only the helper. This wrapper ends the test as well, so
    // later lines do not run against a panel that never opened.
    ASSERT_NO_FATAL_FAILURE(openPanel());
    EXPECT_GT(panels().aiSlotWidth(), 0) << "docked beside the page";
    const QString title = shown(QStringLiteral("assistantTitle"))->property("text").toString();
    EXPECT_EQ(title, QStringLiteral("Ask Quellory"));
    const QString salutation = shown(QStringLiteral("assistantSalutation"))->property("text").toString();
    // Only the ending with the name is checked; the words of the greeting before it are left open.
    EXPECT_TRUE(salutation.endsWith(QStringLiteral(", Ada"))) << salutation.toStdString();
    EXPECT_EQ(shownCount(window.context->window()->contentItem(), QStringLiteral("quickActionTile")), 4);
    EXPECT_NE(shown(QStringLiteral("starterSuggestionRow")), nullptr);
    saveThemeShots(window, QStringLiteral("assistant_greeting"), 1280);
    // The pictures are taken at a size of their own, so the size from SetUp is put back before the
    // test goes on clicking. The same is done after the pictures in the tests below.
    window.context->window()->resize(1280, 800);

    ASSERT_NO_FATAL_FAILURE(typeAndSend(QStringLiteral("What is on today?")));
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("replyProgress")) != nullptr; }))
        << "the typing dots";
    // The waits follow the reply through its stages: dots, then the caret with the first text,
    // then the end. The dots must be gone once text shows, so that the two never stand together.
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("streamingCaret")) != nullptr; }));
    EXPECT_FALSE(replyTextShown("liveBubble").isEmpty());
    EXPECT_EQ(shown(QStringLiteral("replyProgress")), nullptr) << "the dots give way to the text";
    // The end of the stream and the replacement of the live bubble by the saved message are
    // separate moments, so both are waited for before the saved reply's Copy button is used.
    ASSERT_TRUE(waitUntil([&] { return !reply().isStreaming; }));
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("liveBubble")) == nullptr; }));
    EXPECT_FALSE(reply().error);

    QQuickItem *copy = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (copy = shown(QStringLiteral("copyReplyButton"))) != nullptr; }));
    window.click(copy);
    // This test scripts no text of its own, so the copied words are the service's default reply.
    // The clipboard and the label are read right after the click, without a wait.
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
    // Five pieces 300 ms apart take about a second and a half, so Stop is pressed while several
    // are still to come.
    window.service.chat().script().deltas = {QStringLiteral("One"), QStringLiteral(" two"),
                                             QStringLiteral(" three"), QStringLiteral(" four"),
                                             QStringLiteral(" five")};
    window.service.chat().script().interval = 300ms;
    ASSERT_NO_FATAL_FAILURE(openPanel());
    ASSERT_NO_FATAL_FAILURE(typeAndSend(QStringLiteral("Count")));
    ASSERT_TRUE(waitUntil([&] { return !replyTextShown("liveBubble").isEmpty(); }));
    // The same button sends a message and, while a reply streams, stops it.
    QQuickItem *button = shown(QStringLiteral("composerButton"));
    ASSERT_TRUE(button);
    window.click(button);
    // Read directly after the click: stopping takes effect in the app at once and does not wait
    // for the service to answer.
    EXPECT_TRUE(reply().wasStopped);
    EXPECT_FALSE(reply().isStreaming);
    // The caption may already have given way to the saved reply before a poll sees it, so a
    // cleared flag counts as well.
    ASSERT_TRUE(
        waitUntil([&] { return shown(QStringLiteral("stoppedCaption")) != nullptr || !reply().wasStopped; }));
    // The flag clears once the part written so far has come back as a saved message, and the
    // caption goes with it.
    ASSERT_TRUE(waitUntil([&] { return !reply().wasStopped; }, 4s)) << "the service kept the part written";
    ASSERT_TRUE(waitUntil([&] { return window.service.chat().stoppedReplies() == 1; }));
    EXPECT_EQ(shown(QStringLiteral("stoppedCaption")), nullptr);
    EXPECT_NE(shown(QStringLiteral("copyReplyButton")), nullptr) << "the kept reply is a saved message now";
}

TEST_F(AssistantWindowTest, ARefusedReplyShowsTheNoticeWithOpenSettings)
{
    // The service refuses with 403, which the panel has to explain as the assistant being off,
    // with a way to the settings.
    window.service.chat().script().refusalStatus = 403;
    ASSERT_NO_FATAL_FAILURE(openPanel());
    ASSERT_NO_FATAL_FAILURE(typeAndSend(QStringLiteral("Hello")));
    QQuickItem *notice = nullptr;
    ASSERT_TRUE(
        waitUntil([&] { return (notice = shown(QStringLiteral("assistantNoticeText"))) != nullptr; }));
    EXPECT_EQ(notice->property("text").toString(), QStringLiteral("The AI assistant is off."));
    ASSERT_NE(shown(QStringLiteral("noticeSettingsButton")), nullptr);
    // Counts the reads of preferences logged so far. Comparing the counts from before and after
    // the notice is dismissed shows a new fetch without assuming how many were made at startup.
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
    // A scripted step holds the tool's name, its arguments, the title for the question and the
    // seconds to answer. On the card, the title fills the question and the remaining argument
    // becomes the line "Priority: 2".
    window.service.chat().script().steps = {{QStringLiteral("create_task"),
                                             {{"title", "Buy milk"}, {"priority", 2}},
                                             QStringLiteral("Buy milk"),
                                             120}};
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
    // 120 seconds reads "2:00 left". A second may pass before the text is read, so "1:59 left" is
    // accepted too.
    EXPECT_TRUE(countdown == QStringLiteral("2:00 left") || countdown == QStringLiteral("1:59 left"))
        << countdown.toStdString();
    EXPECT_TRUE(reply().isStreaming) << "the reply holds for the answer";
    saveThemeShots(window, QStringLiteral("assistant_approval"), 1280);
    window.context->window()->resize(1280, 800);

    ASSERT_TRUE(window.clickAtRest(QStringLiteral("approvalAllow")));
    ASSERT_TRUE(waitUntil([&] { return !window.service.chat().approvalAnswers().empty(); }));
    // The fallback is the opposite of what is expected, so an answer without the field fails here
    // instead of passing by default. The refusal below uses `true` for the same reason.
    EXPECT_EQ(window.service.chat().approvalAnswers().back().value("approved", false), true);
    // Plain "Allow" is an answer for this one call, so nothing about remembering may be sent.
    EXPECT_FALSE(window.service.chat().approvalAnswers().back().contains("remember"));
    ASSERT_TRUE(waitUntil([&] { return !reply().isStreaming; }, 10s));
    EXPECT_FALSE(reply().error);
    EXPECT_EQ(shown(QStringLiteral("approvalPrompt")), nullptr);

    // The next one is refused for good, by the keyboard.
    ASSERT_NO_FATAL_FAILURE(typeAndSend(QStringLiteral("add Buy bread")));
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("approvalNeverAllow")) != nullptr; }, 10s));
    // Focused as if reached with Tab and pressed with Space, which covers the keyboard path; the
    // first answer was given by a click.
    shown(QStringLiteral("approvalNeverAllow"))->forceActiveFocus(Qt::TabFocusReason);
    window.press(Qt::Key_Space);
    // The first answer is still in the list, so the size must reach two before back() is the new
    // one.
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
    // The fault is placed on the request that creates the conversation, which has to succeed
    // before a message can be posted to it. It is armed after the panel has opened, so opening is
    // not affected.
    window.service.faults().arm(FaultRule{.kind = FaultKind::Unavailable,
                                          .method = QStringLiteral("POST"),
                                          .path = QStringLiteral("/chat/sessions")});
    ASSERT_NO_FATAL_FAILURE(typeAndSend(QStringLiteral("Plan my week")));
    // Reads the toast anew on each poll and gives an empty text when there is none, so it serves
    // both the wait and its failure message.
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
    // Sending clears the field, so the text has to be put back for the user. It is waited for
    // because the failure arrives later than the key press.
    EXPECT_TRUE(
        waitUntil([&] { return field->property("text").toString() == QStringLiteral("Plan my week"); }));
    EXPECT_NE(shown(QStringLiteral("assistantGreeting")), nullptr) << "still a new conversation";

    // Sent again, it starts the conversation and is answered.
    window.press(Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return field->property("text").toString().isEmpty(); }));
    // "Not streaming and no error" would also be true before the message had left, so the session
    // id is required too: it shows that the conversation was really created.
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

    // Twelve chats are made through the app's own mutations, each finished before the next starts.
    // That is two more than the list may show, so the limit of ten is put to the test.
    const auto mutations = window.context->providers().read(chatMutationsProvider);
    for (int made = 0; made < 12; ++made)
        QCoro::waitFor(mutations->createSession());
    QQuickItem *list = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (list = shown(QStringLiteral("assistantHistory"))) != nullptr; }));
    // Counted inside the list and polled, since the rows may still be arriving as the chats are
    // loaded.
    EXPECT_TRUE(waitUntil([&] { return shownCount(list, QStringLiteral("chatSessionRow")) == 10; }))
        << shownCount(list, QStringLiteral("chatSessionRow"));
    EXPECT_EQ(shown(QStringLiteral("chatSessionTime"))->property("text").toString(),
              QStringLiteral("Just now"));
    EXPECT_EQ(shown(QStringLiteral("assistantHistoryTitle")), nullptr);
    saveThemeShots(window, QStringLiteral("assistant_history"), 1280);

    // A row opens by keyboard.
    QQuickItem *first = shown(QStringLiteral("chatSessionRow"));
    // Focus is given as by Tab and Return opens the row, the same thing a click would do.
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
    // Found by name as a plain QObject, since its `position` property is all that is read: 0 when
    // closed, 1 when fully open.
    auto *drawer = window.context->window()->findChild<QObject *>(QStringLiteral("drawer"));
    ASSERT_TRUE(drawer);
    const auto openDrawer = [&] {
        // The frame turns compact a moment after the resize.
        return waitUntil([&] {
            // Asked for again on each poll, because a request made before the frame has turned
            // compact may not open the drawer.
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
    // The drawer has to be fully closed before it is opened again, so that the last check looks at
    // a freshly opened one with the assistant switched off.
    ASSERT_TRUE(waitUntil([&] { return drawer->property("position").toDouble() == 0.0; }));
    QCoro::waitFor(window.context->providers().notifier(aiEnabledProvider).set(false));
    ASSERT_TRUE(openDrawer());
    EXPECT_TRUE(waitUntil([&] { return shown(QStringLiteral("navRow_aiChat")) == nullptr; }));
}

// An allowed "create_task" shows its step under the saved reply; the step opens to the call's row,
// the row to the task's card, and the card opens the task, which the Inbox beside the panel lists.
TEST_F(AssistantWindowTest, AnAllowedToolShowsItsStepAndItsResultCardOpensTheTask)
{
    // The Inbox is opened first so that a list stands beside the panel, ready to show the task
    // when the tool creates it.
    window.context->router()->go(QStringLiteral("/tasks/inbox"));
    scriptTool("create_task", 120, QStringLiteral("Buy milk"));
    window.service.chat().script().deltas = {}; // a reply of the tool call alone
    ASSERT_NO_FATAL_FAILURE(openPanel());
    ASSERT_NO_FATAL_FAILURE(typeAndSend(QStringLiteral("add Buy milk")));
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("approvalAllow")) != nullptr; }, 10s));
    ASSERT_TRUE(window.clickAtRest(QStringLiteral("approvalAllow")));
    ASSERT_TRUE(waitUntil([&] { return !reply().isStreaming; }, 10s));
    EXPECT_TRUE(showsText(QStringLiteral("toolStepLabel"), QStringLiteral("Task created")));

    ASSERT_NO_FATAL_FAILURE(openLastSteps());
    EXPECT_TRUE(showsText(QStringLiteral("toolCallTitle"), QStringLiteral("Created the task")));
    EXPECT_TRUE(showsText(QStringLiteral("toolCallSubtitle"), QStringLiteral("Task created")));
    ASSERT_TRUE(window.clickAtRest(QStringLiteral("toolCallHeader")));
    ASSERT_TRUE(showsText(QStringLiteral("resultCardTitle"), QStringLiteral("Buy milk")));
    // The tool made the task on the service, so its id is not known to the test beforehand. It is
    // read from the store to name the row and the page expected below.
    const auto stored =
        window.service.entities().list(QStringLiteral("tasks"), window.adaId, std::nullopt, 50, false);
    ASSERT_EQ(stored.items.size(), 1u) << "the tool wrote the task";
    const QString taskId = QString::fromStdString(stored.items.at(0).at("id").get<std::string>());
    EXPECT_TRUE(waitUntil([&] { return shown(QStringLiteral("taskRow_") + taskId) != nullptr; }))
        << "the Inbox beside the panel lists it at once";
    saveThemeShots(window, QStringLiteral("assistant_result_card"), 1280);
    window.context->window()->resize(1280, 800);

    // The timeline, the call's header and the card are keyboard stops, in that order, all named.
    QQuickItem *panel = shown(QStringLiteral("assistantPanel"));
    EXPECT_EQ(quellory::testing::unnamedControls(panel), QStringList());
    // The walk starts from the toggle of the newest reply and covers six presses of Tab, enough to
    // reach the call's header and then the card.
    QQuickItem *toggle = lastShown(panel, QStringLiteral("toolStepsToggle"));
    toggle->forceActiveFocus(Qt::TabFocusReason);
    const QStringList visited =
        quellory::testing::visitedNames(quellory::testing::walkTabs(window, panel, 6));
    // indexOf gives -1 for a control that was not visited. If the card is missing, the "less than"
    // check fails; a missing header would pass it, which is why the header is also checked for 0
    // or more.
    const auto at = [&](const char *name) { return visited.indexOf(QString::fromLatin1(name)); };
    EXPECT_LT(at("toolCallHeader"), at("resultCardTap")) << visited.join(QStringLiteral(", ")).toStdString();
    EXPECT_GE(at("toolCallHeader"), 0) << visited.join(QStringLiteral(", ")).toStdString();

    QQuickItem *card = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (card = shown(QStringLiteral("resultCardTap"))) != nullptr; }));
    StandInWindow::bringIntoView(card);
    window.click(card);
    EXPECT_TRUE(waitUntil([&] {
        // The task may open in the detail column beside the page or as a page of its own,
        // depending on the layout, and either counts as opened.
        return panels().detailContent().id == taskId ||
               window.location() == QStringLiteral("/tasks/") + taskId;
    })) << window.location().toStdString();
}

// A refusal and an unanswered request each end as a declined step with its reason; the task stays.
TEST_F(AssistantWindowTest, ARefusedOrUnansweredToolIsADeclinedStep)
{
    // Each row is one message to send. With the name of a button, that button is clicked; with a
    // null answer, nothing is pressed and the two seconds run out.
    const struct {
        const char *message;
        std::optional<int> seconds;
        const char *answer; // none: left to run out
        const char *reason;
    } cases[] = {
        {"done Buy milk", 120, "approvalDecline", "You said no, so nothing was done"},
        {"slow", 2, nullptr, "No answer in time, so nothing was done"},
    };
    ASSERT_NO_FATAL_FAILURE(openPanel());
    for (const auto &c : cases) {
        // The panel and the conversation stay the same for both cases. The two reasons differ in
        // wording, so the label found at the end belongs to the current case.
        scriptTool("complete_task", c.seconds, QStringLiteral("Buy milk"));
        ASSERT_NO_FATAL_FAILURE(typeAndSend(QString::fromLatin1(c.message)));
        ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("approvalPrompt")) != nullptr; }, 10s));
        if (c.answer) {
            ASSERT_TRUE(window.clickAtRest(QString::fromLatin1(c.answer)));
        } else {
            // Five seconds are allowed for a question that stays open for two.
            ASSERT_TRUE(showsText(QStringLiteral("approvalCountdown"), QStringLiteral("Out of time"), 5s));
            QQuickItem *allow = shown(QStringLiteral("approvalAllow"));
            ASSERT_TRUE(allow);
            // Once the time is over the answer must no longer be given, so the button stays
            // visible but disabled.
            EXPECT_FALSE(allow->isEnabled());
        }
        ASSERT_TRUE(waitUntil([&] { return !reply().isStreaming; }, 10s)) << c.message;
        EXPECT_FALSE(reply().error) << c.message;
        EXPECT_TRUE(showsText(QStringLiteral("toolStepLabel"), QString::fromLatin1(c.reason))) << c.message;
    }
    // No task was seeded in this test, so an empty store shows that neither call wrote anything.
    EXPECT_TRUE(window.service.entities()
                    .list(QStringLiteral("tasks"), window.adaId, std::nullopt, 50, false)
                    .items.empty());
}

// A failed call shows what went wrong and "Ask AI to retry", which asks the assistant again; the
// retried call succeeds.
TEST_F(AssistantWindowTest, AFailedToolOffersARetryThatAsksTheAssistantAgain)
{
    // Without seconds there is no question, so the call runs straight away and reaches the
    // scripted failure.
    scriptTool("update_task", std::nullopt, QStringLiteral("Buy milk"));
    window.service.chat().script().toolFailure = QStringLiteral("The task no longer exists.");
    ASSERT_NO_FATAL_FAILURE(openPanel());
    ASSERT_NO_FATAL_FAILURE(typeAndSend(QStringLiteral("fail")));
    ASSERT_TRUE(waitUntil([&] { return !reply().isStreaming; }, 10s));
    // A failed tool is reported in its step; the reply around it still ends normally and carries
    // no error.
    EXPECT_FALSE(reply().error) << reply().error.value_or(QString()).toStdString();
    EXPECT_TRUE(showsText(QStringLiteral("toolStepLabel"),
                          QStringLiteral("Updated the task, but it did not go through")));
    ASSERT_NO_FATAL_FAILURE(openLastSteps());
    EXPECT_TRUE(showsText(QStringLiteral("toolCallErrorText"), QStringLiteral("The task no longer exists.")));
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("askAiToRetry")) != nullptr; }));
    saveThemeShots(window, QStringLiteral("assistant_failed_step"), 1280);
    window.context->window()->resize(1280, 800);

    QQuickItem *retry = shown(QStringLiteral("askAiToRetry"));
    ASSERT_TRUE(retry);
    StandInWindow::bringIntoView(retry);
    retry->forceActiveFocus(Qt::TabFocusReason);
    window.press(Qt::Key_Space);
    const QString asked =
        retryToolCallText(QStringLiteral("update_task"), QStringLiteral("The task no longer exists."));
    EXPECT_TRUE(waitUntil([&] {
        // The retry is an ordinary message to the assistant, so it is found in the log as a POST
        // to a path ending in "/messages". The phrase tells it apart from the first message,
        // "fail".
        return std::ranges::any_of(window.service.requestLog(), [&](const LoggedRequest &request) {
            return request.method == u"POST" && request.path.endsWith(QLatin1String("/messages")) &&
                   QString::fromUtf8(request.body).contains(QStringLiteral("just failed with"));
        });
    })) << asked.toStdString();
    // Both conditions are needed: the stream has ended and its live calls have been handed over to
    // the saved message, where the step label is then looked for.
    ASSERT_TRUE(waitUntil([&] { return !reply().isStreaming && reply().toolCalls.empty(); }, 10s));
    EXPECT_TRUE(showsText(QStringLiteral("toolStepLabel"), QStringLiteral("Task updated")));
    saveThemeShots(window, QStringLiteral("assistant_steps_narrow"), 480);
}

// A reply in chat A waits for an answer while chat B is open: the strip over B's composer says so,
// answers it there, and "Go to chat" goes back to A.
TEST_F(AssistantWindowTest, AnApprovalWaitingInAnotherChatIsAnsweredFromItsStrip)
{
    scriptTool("create_task", 120, QStringLiteral("Buy milk"));
    ASSERT_NO_FATAL_FAILURE(openPanel());
    ASSERT_NO_FATAL_FAILURE(typeAndSend(QStringLiteral("add Buy milk")));
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("approvalPrompt")) != nullptr; }, 10s));
    // The reply is waiting in a conversation that exists by now, so the id is present. It is kept
    // to recognise the chat after the panel has moved away from it.
    const QString chatA = *reply().sessionId;
    EXPECT_EQ(shown(QStringLiteral("approvalStrip")), nullptr) << "not in the waiting chat itself";

    // Starting a new conversation moves the panel alone; the reply in the first chat goes on
    // waiting, which is what the strip has to report.
    ASSERT_TRUE(window.clickAtRest(QStringLiteral("newConversationButton")));
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("assistantGreeting")) != nullptr; }));
    ASSERT_TRUE(showsText(QStringLiteral("approvalStripTitle"), QStringLiteral("Waiting in another chat")));
    EXPECT_NE(shown(QStringLiteral("approvalStripPrompt")), nullptr);
    saveThemeShots(window, QStringLiteral("assistant_approval_strip"), 1280);
    window.context->window()->resize(1280, 800);

    ASSERT_TRUE(window.clickAtRest(QStringLiteral("approvalStripGoToChat")));
    // The panel's session id decides which chat is open. Back in the waiting chat the prompt
    // itself is shown again, so the strip must go.
    EXPECT_TRUE(
        waitUntil([&] { return window.context->providers().read(aiPanelSessionIdProvider) == chatA; }));
    EXPECT_TRUE(waitUntil([&] { return shown(QStringLiteral("approvalStrip")) == nullptr; }));

    // The history covers the chat and its prompt, so the strip returns although the panel still
    // belongs to that chat. It uses the default title, since the question is not in another chat.
    ASSERT_TRUE(window.clickAtRest(QStringLiteral("historyButton")));
    ASSERT_TRUE(showsText(QStringLiteral("approvalStripTitle"), QStringLiteral("Quellory needs your answer")))
        << "behind the history list, the default title";
    QQuickItem *strip = shown(QStringLiteral("approvalStrip"));
    // Searched inside the strip, because the prompt in the chat uses the same name for its button.
    QQuickItem *allow = StandInWindow::shownItem(strip, QStringLiteral("approvalAllow"));
    ASSERT_TRUE(allow);
    window.click(allow);
    ASSERT_TRUE(waitUntil([&] { return !window.service.chat().approvalAnswers().empty(); }));
    EXPECT_EQ(window.service.chat().approvalAnswers().back().value("approved", false), true);
    ASSERT_TRUE(waitUntil([&] { return !reply().isStreaming; }, 10s));
}

// With the panel closed, a waiting reply shows the floating notice: it can be answered there, and
// "Open chat" opens the waiting conversation. The floating button opens and closes the panel and
// names the reviews waiting, which the panel's banner counts too.
TEST_F(AssistantWindowTest, TheFloatingNoticeAndButtonWorkWhileThePanelIsClosed)
{
    // Three pending entries give the "3" in both texts below. They are added after sign-in, so the
    // app learns of them when it next asks for the count.
    for (const char *id : {"p1", "p2", "p3"})
        window.service.entities().create(
            QStringLiteral("knowledge_patches"), window.adaId,
            {{"id", id},
             {"user_id", window.adaId.toStdString()},
             {"entity_id", nullptr},
             {"operation", "create"},
             {"proposed_content", {{"category", "people"}, {"subject", id}, {"content", "x"}}},
             {"description", "Noticed."},
             {"confidence", 0.7},
             {"status", "pending"}});
    QQuickItem *button = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (button = shown(QStringLiteral("aiAssistantButton"))) != nullptr; }));
    window.click(button);
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("assistantGreeting")) != nullptr; }));
    EXPECT_TRUE(showsText(QStringLiteral("learnedText"), QStringLiteral("I learned 3 things")))
        << "opening asks for the count again";
    // The same button opens and closes the panel and is relabelled to match. With the panel open
    // it neither pulses nor names the reviews; once closed it does both.
    EXPECT_EQ(button->property("label").toString(), QStringLiteral("Close AI assistant"));
    EXPECT_FALSE(button->property("pulsing").toBool());
    window.click(button);
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("assistantPanel")) == nullptr; }));
    EXPECT_EQ(button->property("label").toString(), QStringLiteral("Open AI assistant, 3 pending reviews"));
    EXPECT_NE(shown(QStringLiteral("aiAssistantBadge")), nullptr);
    EXPECT_TRUE(button->property("pulsing").toBool());
    window.click(button);
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("assistantGreeting")) != nullptr; }));

    scriptTool("create_task", 120, QStringLiteral("Buy milk"));
    ASSERT_NO_FATAL_FAILURE(typeAndSend(QStringLiteral("add Buy milk")));
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("approvalPrompt")) != nullptr; }, 10s));
    EXPECT_EQ(shown(QStringLiteral("pendingApprovalNotice")), nullptr) << "the panel shows the prompt itself";
    // Kept because the panel's own session is cleared further down and is then compared with this
    // id.
    const QString waiting = *reply().sessionId;
    window.click(button);
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("assistantPanel")) == nullptr; }));
    // The notice takes over the question once the panel, which was showing it, has closed.
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("pendingApprovalNotice")) != nullptr; }));
    saveThemeShots(window, QStringLiteral("assistant_floating_notice"), 1280);
    saveThemeShots(window, QStringLiteral("assistant_floating_notice_narrow"), 480);
    window.context->window()->resize(1280, 800);

    // Clears the panel's session so that "Open chat" has to choose the waiting one itself;
    // otherwise the panel would still be on it and the check would prove nothing.
    window.context->providers().notifier(aiPanelSessionIdProvider).set(std::nullopt);
    ASSERT_TRUE(window.clickAtRest(QStringLiteral("pendingApprovalOpenChat")));
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("assistantPanel")) != nullptr; }));
    EXPECT_EQ(window.context->providers().read(aiPanelSessionIdProvider), waiting);
    EXPECT_TRUE(waitUntil([&] { return shown(QStringLiteral("pendingApprovalNotice")) == nullptr; }));

    // Answered in the notice, without opening the panel.
    window.click(button);
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("pendingApprovalNotice")) != nullptr; }));
    // Looked up inside the notice so that the click answers there, not in a prompt of the panel.
    QQuickItem *allow = StandInWindow::shownItem(shown(QStringLiteral("pendingApprovalNotice")),
                                                 QStringLiteral("approvalAllow"));
    ASSERT_TRUE(allow);
    window.click(allow);
    ASSERT_TRUE(waitUntil([&] { return !window.service.chat().approvalAnswers().empty(); }));
    // The notice goes once the question is answered, and the panel must still be closed, as
    // answering here does not open the chat.
    EXPECT_TRUE(waitUntil([&] { return shown(QStringLiteral("pendingApprovalNotice")) == nullptr; }, 10s));
    EXPECT_EQ(shown(QStringLiteral("assistantPanel")), nullptr);
}

// "Report reply" opens the sheet: a reason and a note go to the service, the entry then reads
// "Reported" and is disabled; a service that cannot take reports says so in the sheet.
TEST_F(AssistantWindowTest, AReplyIsReportedFromItsSheet)
{
    ASSERT_NO_FATAL_FAILURE(openPanel());
    ASSERT_NO_FATAL_FAILURE(typeAndSend(QStringLiteral("What is on today?")));
    ASSERT_TRUE(waitUntil([&] { return !reply().isStreaming; }, 10s));
    QQuickItem *entry = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (entry = shown(QStringLiteral("reportReplyButton"))) != nullptr; }));
    EXPECT_EQ(entry->property("label").toString(), QStringLiteral("Report reply"));

    // 404 plays a service that knows no reports, which the sheet has to put into words while it
    // stays open.
    window.service.chat().script().reportStatus = 404;
    window.click(entry);
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("reportReplySheet")) != nullptr; }));
    EXPECT_FALSE(shown(QStringLiteral("reportSend"))->isEnabled()) << "a reason first";
    ASSERT_TRUE(window.clickAtRest(QStringLiteral("reportReason_2")));
    QQuickItem *note = shown(QStringLiteral("reportNote"));
    ASSERT_TRUE(note);
    note->forceActiveFocus();
    window.type(QStringLiteral("Wrong date"));
    ASSERT_TRUE(window.clickAtRest(QStringLiteral("reportSend")));
    ASSERT_TRUE(showsText(QStringLiteral("reportError"),
                          QStringLiteral("Reporting isn't available yet. Try again later.")));
    saveThemeShots(window, QStringLiteral("assistant_report_sheet"), 1280);
    saveThemeShots(window, QStringLiteral("assistant_report_sheet_narrow"), 480);
    window.context->window()->resize(1280, 800);

    // The service takes reports again, and the same sheet is sent a second time without refilling
    // it, so the reason and the note must have survived the first attempt.
    window.service.chat().script().reportStatus.reset();
    ASSERT_TRUE(window.clickAtRest(QStringLiteral("reportSend")));
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("reportReplySheet")) == nullptr; }));
    // Exactly one report: the refused attempt was not recorded. Its body shows that the third
    // reason in the list, index 2, is sent as "inaccurate".
    ASSERT_EQ(window.service.chat().reports().size(), 1u);
    EXPECT_EQ(window.service.chat().reports()[0].at("body"),
              nlohmann::ordered_json({{"reason", "inaccurate"}, {"note", "Wrong date"}}));
    EXPECT_TRUE(waitUntil([&] {
        // Taken again on every poll, since the reply's actions may be rebuilt after the report and
        // the pointer from before the sheet could be stale.
        entry = shown(QStringLiteral("reportReplyButton"));
        return entry && entry->property("label").toString() == QStringLiteral("Reported");
    }));
    EXPECT_FALSE(entry && entry->isEnabled());
}

// "@" in the composer lists the user's items over the field while the field keeps the focus; Down
// and Enter write the second one in as "@" and its name, Escape closes only the list, a mention
// edited into is dropped, and the sent message carries the mentions left standing.
TEST_F(AssistantWindowTest, AtMentionsAreChosenByKeyboardAndTravelWithTheMessage)
{
    // The names are chosen for the searches below: "an" matches Ann and Anika but not Ben, and
    // "be" finds Ben.
    auto &entities = window.service.entities();
    entities.create(QStringLiteral("people"), window.adaId, {{"id", "person-ann"}, {"name", "Ann Lee"}});
    entities.create(QStringLiteral("people"), window.adaId, {{"id", "person-anika"}, {"name", "Anika Ross"}});
    entities.create(QStringLiteral("people"), window.adaId, {{"id", "person-ben"}, {"name", "Ben"}});
    ASSERT_NO_FATAL_FAILURE(openPanel());
    QQuickItem *field = shown(QStringLiteral("composerField"));
    ASSERT_TRUE(field);
    field->forceActiveFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitUntil([&] { return field->hasActiveFocus(); }));

    // Escape with the list open closes the list, not the panel.
    window.type(QStringLiteral("@be"));
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("searchResult_0")) != nullptr; }));
    window.press(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("mentionPopup")) == nullptr; }));
    EXPECT_TRUE(panels().aiOpen()) << "the panel stays open";
    EXPECT_TRUE(field->hasActiveFocus());
    // Escape closed the list but left the text, so the three characters "@be" are removed one by
    // one before the next search.
    for (int i = 0; i < 3; ++i)
        window.press(Qt::Key_Backspace);
    ASSERT_TRUE(waitUntil([&] { return field->property("text").toString().isEmpty(); }));

    window.type(QStringLiteral("Ask @an"));
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("searchResult_1")) != nullptr; }));
    EXPECT_FALSE(shown(QStringLiteral("searchResult_2"))) << "Ben does not match";
    EXPECT_TRUE(field->hasActiveFocus()) << "the field keeps the focus";
    // A value that comes from QML script can arrive wrapped in a QJSValue. Unwrapping it first
    // lets toMap() find the name; wrapped, the map could come out empty.
    QVariant row = shown(QStringLiteral("searchResult_1"))->property("result");
    if (row.canConvert<QJSValue>())
        row = row.value<QJSValue>().toVariant();
    // The order of the two matches is not assumed. Whichever name stands second is read from its
    // row, and its id follows from it: "Anika Ross" gives "person-anika" and the text "Ask @Anika
    // Ross".
    const QString second = row.toMap().value(QStringLiteral("name")).toString();
    ASSERT_FALSE(second.isEmpty());
    const QString secondId =
        second == QStringLiteral("Ann Lee") ? QStringLiteral("person-ann") : QStringLiteral("person-anika");
    saveThemeShots(window, QStringLiteral("assistant_mention_list"), 1280);
    // The first result is already marked when the list opens, so one press of Down reaches the
    // second.
    window.press(Qt::Key_Down);
    window.press(Qt::Key_Return);
    const QString picked = QStringLiteral("Ask @") + second;
    ASSERT_TRUE(waitUntil([&] { return field->property("text").toString() == picked; }))
        << field->property("text").toString().toStdString();
    EXPECT_FALSE(shown(QStringLiteral("mentionPopup")));
    // For "Ask @Ann Lee" the caret must stand at 12, the end of the inserted name, so that typing
    // goes on after it.
    EXPECT_EQ(field->property("cursorPosition").toInt(), picked.size()) << "the caret follows the label";
    EXPECT_TRUE(panels().aiOpen()) << "Enter chose, it did not send";
    EXPECT_TRUE(waitUntil([&] { return shown(QStringLiteral("composerMentionMark")) != nullptr; }))
        << "the mention is marked in the field";

    // A second mention, then a character deleted inside it: only the first one is left.
    window.type(QStringLiteral(" and @be"));
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("searchResult_0")) != nullptr; }));
    // Tab chooses the marked result just as Enter does, instead of moving the focus away from the
    // field.
    window.press(Qt::Key_Tab);
    ASSERT_TRUE(waitUntil(
        [&] { return field->property("text").toString() == picked + QStringLiteral(" and @Ben"); }));
    // Deleting the last letter of "@Ben" and typing it again leaves the text looking the same, but
    // the edit inside the name has undone the mention.
    window.press(Qt::Key_Backspace);
    window.type(QStringLiteral("n about lunch "));
    const QString message = picked + QStringLiteral(" and @Ben about lunch");
    ASSERT_TRUE(waitUntil([&] { return field->property("text").toString() == message + u' '; }));
    window.press(Qt::Key_Return);

    QJsonObject body;
    ASSERT_TRUE(waitUntil([&] {
        // Goes through the whole log and keeps the last matching body; a single message is sent in
        // this test, so that is the one.
        for (const LoggedRequest &request : window.service.requestLog()) {
            if (request.method == u"POST" && request.path.endsWith(QLatin1String("/messages")))
                body = QJsonDocument::fromJson(request.body).object();
        }
        return !body.isEmpty();
    }));
    EXPECT_EQ(body.value(QStringLiteral("content")).toString(), message) << "the text is sent trimmed";
    const QJsonArray mentions = body.value(QStringLiteral("mentions")).toArray();
    // The text still contains two names with "@", but one mention may be sent, the one that was
    // never edited. Its type, id and name must be those of the person chosen.
    ASSERT_EQ(mentions.size(), 1) << QJsonDocument(body).toJson().toStdString();
    const QJsonObject mention = mentions.first().toObject();
    EXPECT_EQ(mention.value(QStringLiteral("entity_type")).toString(), QStringLiteral("person"));
    EXPECT_EQ(mention.value(QStringLiteral("entity_id")).toString(), secondId);
    EXPECT_EQ(mention.value(QStringLiteral("display_name")).toString(), second);
    EXPECT_TRUE(waitUntil([&] { return field->property("text").toString().isEmpty(); }));
}

// What the assistant remembers shows on the knowledge page open beside the panel, without a sync.
TEST_F(AssistantWindowTest, AMemoryTheAssistantSavesAppearsOnTheOpenKnowledgePage)
{
    window.context->router()->go(QStringLiteral("/settings/knowledge"));
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("knowledgeTitle")) != nullptr; }));
    // The page must be empty beforehand, so that an item shown later can only have come from the
    // assistant.
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("knowledgeEmpty")) != nullptr; }));
    ASSERT_NO_FATAL_FAILURE(openPanel());
    // Lets the service choose its tool from the words of the message, here "remember", instead of
    // from scripted steps.
    window.service.chat().script().pickByMessage = true;
    ASSERT_NO_FATAL_FAILURE(typeAndSend(QStringLiteral("remember I like oat milk")));
    const auto saved = [&] { return window.service.entities().all(QStringLiteral("knowledge_entities"), window.adaId); };
    ASSERT_TRUE(waitUntil([&] { return saved().size() == 1; }, 10s)) << "the tool saved it";
    const auto known = saved();
    // The service gives the saved entry its id, and the row on the page is named after it.
    const QString id = QString::fromStdString(known.front().at("id").get<std::string>());
    EXPECT_TRUE(waitUntil([&] { return shown(QStringLiteral("knowledgeItem_") + id) != nullptr; }))
        << "the open page lists it";
    EXPECT_EQ(shown(QStringLiteral("knowledgeEmpty")), nullptr);
}

// The panel opens with the keys in its message field, and Escape gives them back to the control that
// had them before.
TEST_F(AssistantWindowTest, ThePanelTakesTheKeysInItsFieldAndEscapeGivesThemBack)
{
    QQuickItem *entry = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (entry = shown(QStringLiteral("navRow_tomorrow"))) != nullptr; }));
    // Gives the focus a known starting place, a row of the sidebar, so that there is a definite
    // control for Escape to return it to.
    entry->forceActiveFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitUntil([&] { return entry->hasActiveFocus(); }));

    ASSERT_NO_FATAL_FAILURE(openPanel());
    QQuickItem *field = shown(QStringLiteral("composerField"));
    ASSERT_TRUE(field);
    EXPECT_TRUE(waitUntil([&] { return field->hasActiveFocus(); }))
        << "focus on " << quellory::testing::auditName(focused()).toStdString();

    window.press(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("assistantPanel")) == nullptr; }));
    EXPECT_TRUE(waitUntil([&] { return entry->hasActiveFocus(); }))
        << "focus on " << quellory::testing::auditName(focused()).toStdString();
}

// Tab leaves the message field (typing no tab into it) for Send; Shift+Tab walks back over the
// starters and the quick actions to the header, each a named stop.
TEST_F(AssistantWindowTest, TabAndShiftTabWalkEveryControlOfThePanel)
{
    ASSERT_NO_FATAL_FAILURE(openPanel());
    QQuickItem *panel = shown(QStringLiteral("assistantPanel"));
    QQuickItem *field = shown(QStringLiteral("composerField"));
    ASSERT_TRUE(waitUntil([&] { return field->hasActiveFocus(); }));
    // A Tab that went into the text would show up as a change from "Hi", which is what the check
    // after the key press looks for.
    window.type(QStringLiteral("Hi"));
    ASSERT_TRUE(waitUntil([&] { return field->property("text").toString() == QStringLiteral("Hi"); }));

    window.press(Qt::Key_Tab);
    EXPECT_EQ(field->property("text").toString(), QStringLiteral("Hi")) << "no tab typed";
    QQuickItem *send = shown(QStringLiteral("composerButton"));
    ASSERT_TRUE(send);
    EXPECT_TRUE(waitUntil([&] { return send->hasActiveFocus(); }))
        << "focus on " << quellory::testing::auditName(focused()).toStdString();
    // The focus mark is judged from what is drawn, so the panel must have stopped sliding first.
    ASSERT_NO_FATAL_FAILURE(waitForPanelAtRest());
    EXPECT_TRUE(quellory::testing::focusMarkShows(window, send));

    field->forceActiveFocus(Qt::TabFocusReason);
    QStringList back;
    // The walk ends at the history button, when the focus leaves the panel, or after twelve
    // presses, so a wrong tab order fails the checks below instead of looping.
    for (int step = 0; step < 12 && isWithinPanel(panel); ++step) {
        window.press(Qt::Key_Backtab);
        back << quellory::testing::auditName(focused());
        if (focused() == shown(QStringLiteral("historyButton")))
            break;
    }
    const QString order = back.join(QStringLiteral(", "));
    EXPECT_EQ(back.count(QStringLiteral("quickActionTile")), 4) << order.toStdString();
    EXPECT_GE(back.count(QStringLiteral("starterSuggestionRow")), 1) << order.toStdString();
    // The names are collected while walking backwards, from the bottom up. The last starter must
    // therefore come before the first tile, as in starter, starter, tile, tile, tile, tile, and
    // then the header.
    EXPECT_LT(back.lastIndexOf(QStringLiteral("starterSuggestionRow")), back.indexOf(QStringLiteral("quickActionTile")))
        << "the starters sit below the tiles: " << order.toStdString();
    EXPECT_EQ(back.last(), QStringLiteral("historyButton")) << order.toStdString();
    EXPECT_EQ(quellory::testing::unnamedControls(panel), QStringList());

    // A tile is pressed with Enter, as with a click.
    QQuickItem *tile = shown(QStringLiteral("quickActionTile"));
    tile->forceActiveFocus(Qt::TabFocusReason);
    EXPECT_TRUE(quellory::testing::focusMarkShows(window, tile));
    window.press(Qt::Key_Return);
    // Either sign shows that the tile sent something: the reply is running, or a conversation has
    // already been created.
    EXPECT_TRUE(waitUntil([&] { return reply().isStreaming || reply().sessionId.has_value(); }));
    // While the reply streams, Stop is a stop too.
    ASSERT_TRUE(waitUntil([&] { return send->property("activeFocusOnTab").toBool(); }));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(send)->text(QAccessible::Name), QStringLiteral("Stop the reply"));
}

// The greeting is read out, and Copy and Report show while the keys are on them.
TEST_F(AssistantWindowTest, TheGreetingIsReadAndReplyActionsShowUnderTheKeys)
{
    ASSERT_NO_FATAL_FAILURE(openPanel());
    QQuickItem *salutation = shown(QStringLiteral("assistantSalutation"));
    // Asks Qt's accessibility layer for the name, which is what a screen reader is given, instead
    // of the item's own text.
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(salutation);
    ASSERT_TRUE(face);
    EXPECT_TRUE(face->text(QAccessible::Name).endsWith(QStringLiteral(", Ada")));

    ASSERT_NO_FATAL_FAILURE(typeAndSend(QStringLiteral("What is on today?")));
    ASSERT_TRUE(waitUntil([&] { return !reply().isStreaming; }));
    QQuickItem *copy = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (copy = shown(QStringLiteral("copyReplyButton"))) != nullptr; }));
    QQuickItem *actions = shown(QStringLiteral("replyActions"));
    ASSERT_TRUE(actions);
    // The actions are hidden through their opacity and remain in the item tree, so Copy can still
    // take the focus and bring them back.
    EXPECT_TRUE(waitUntil([&] { return actions->opacity() == 0.0; })) << "hidden away from the pointer";
    copy->forceActiveFocus(Qt::TabFocusReason);
    EXPECT_TRUE(waitUntil([&] { return actions->opacity() == 1.0; })) << "shown while Copy has the keys";
}

// A link in a reply opens through the window's opener; the reply's text can be selected.
TEST_F(AssistantWindowTest, AReplysLinkOpensAndItsTextIsSelectable)
{
    window.service.chat().script().deltas = {QStringLiteral("See [the guide](https://example.com/guide) now.")};
    ASSERT_NO_FATAL_FAILURE(openPanel());
    ASSERT_NO_FATAL_FAILURE(typeAndSend(QStringLiteral("Help")));
    ASSERT_TRUE(waitUntil([&] { return !reply().isStreaming; }));
    QQuickItem *text = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (text = shown(QStringLiteral("replyText"))) != nullptr; }));
    EXPECT_TRUE(text->property("selectByMouse").toBool());
    // The click below is aimed at a point in the window, so the text must be in the visible part
    // first.
    StandInWindow::bringIntoView(text);
    // The link's place in the text: the first point along its first line that reads as the link.
    std::optional<QPointF> onLink;
    // Steps along the line two pixels at a time, 8 pixels below the top, until linkAt reports a
    // link. The click goes 6 pixels further in, clear of the link's edge: found at 31, clicked at
    // 37.
    for (qreal x = 1; x < text->width() && !onLink; x += 2) {
        QString link;
        QMetaObject::invokeMethod(text, "linkAt", Q_RETURN_ARG(QString, link), Q_ARG(qreal, x), Q_ARG(qreal, 8));
        if (!link.isEmpty())
            onLink = QPointF(x + 6, 8);
    }
    ASSERT_TRUE(onLink) << "the reply shows the link";
    // The point is in the text item's coordinates, while the click needs the window's, so it is
    // mapped to the scene first.
    QTest::mouseClick(window.context->window(), Qt::LeftButton, Qt::NoModifier,
                      text->mapToScene(*onLink).toPoint());
    EXPECT_TRUE(waitUntil([&] { return links->opened == QStringList{QStringLiteral("https://example.com/guide")}; }))
        << links->opened.join(QStringLiteral(", ")).toStdString();
}

// A task the assistant completes earns its XP on the statistics page open beside the panel.
TEST_F(AssistantWindowTest, ATaskTheAssistantCompletesRaisesTheXpShown)
{
    window.seedTask(QStringLiteral("milk"), QStringLiteral("Buy milk"));
    // One task done already, so the page shows its figures rather than its empty state.
    window.seedTask(QStringLiteral("water"), QStringLiteral("Water the plants"));
    // Uses the service's own clock for the completion, in UTC with milliseconds, so the task
    // counts as done by the time that the service goes by.
    window.service.entities().update(
        QStringLiteral("tasks"), window.adaId, QStringLiteral("water"),
        {{"completed_at", window.service.accounts().tokens().now().toUTC().toString(Qt::ISODateWithMs).toStdString()}});
    window.context->router()->go(QStringLiteral("/statistics"));
    QQuickItem *caption = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (caption = shown(QStringLiteral("levelCaption"))) != nullptr; }, 10s));
    // The test asks only that the caption changes, so the amount of XP does not have to be known
    // here.
    const QString before = caption->property("text").toString();
    ASSERT_NO_FATAL_FAILURE(openPanel());
    // With no scripted steps, "done" makes the service pick the tool that completes a task, and
    // the user has to allow it first.
    window.service.chat().script().pickByMessage = true;
    ASSERT_NO_FATAL_FAILURE(typeAndSend(QStringLiteral("done Buy milk")));
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("approvalAllow")) != nullptr; }, 10s));
    ASSERT_TRUE(window.clickAtRest(QStringLiteral("approvalAllow")));
    ASSERT_TRUE(waitUntil([&] { return !reply().isStreaming; }, 10s));
    // The caption is looked up again each time, since the page may rebuild it when the new figures
    // arrive.
    EXPECT_TRUE(waitUntil([&] {
        QQuickItem *now = shown(QStringLiteral("levelCaption"));
        return now && now->property("text").toString() != before;
    })) << "still " << before.toStdString();
}

// A call that names its task by id is asked about by the title of the task the window has loaded.
TEST_F(AssistantWindowTest, AnApprovalNamesTheLoadedTaskItChanges)
{
    window.seedTask(QStringLiteral("milk"), QStringLiteral("Buy oat milk"));
    // Brought in by the sync this window runs, as a change made on another device is.
    QCoro::waitFor(window.context->providers().read(syncServiceProvider)->syncNowForced());
    window.context->router()->go(QStringLiteral("/tasks/today"));
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("taskRow_milk")) != nullptr; }));
    // The arguments carry just the task's id, and the scripted title is the vague "the task".
    // Reading "Buy oat milk" in the question therefore proves that the name came from the tasks
    // loaded in the window.
    window.service.chat().script().steps = {
        {QStringLiteral("update_task"), {{"task_id", "milk"}, {"priority", 2}}, QStringLiteral("the task"), 120}};
    ASSERT_NO_FATAL_FAILURE(openPanel());
    ASSERT_NO_FATAL_FAILURE(typeAndSend(QStringLiteral("make it urgent")));
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("approvalTitle")) != nullptr; }, 10s));
    EXPECT_EQ(shown(QStringLiteral("approvalTitle"))->property("text").toString(),
              QStringLiteral("Update \"Buy oat milk\"?"));
    // Answers the question so that the reply can end before the window is torn down; nothing is
    // checked about the refusal here.
    ASSERT_TRUE(window.clickAtRest(QStringLiteral("approvalDecline")));
    ASSERT_TRUE(waitUntil([&] { return !reply().isStreaming; }, 10s));
}

} // namespace
} // namespace quellory
