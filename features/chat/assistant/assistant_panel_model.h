#pragma once

// The assistant panel as the window shows it: the header, the body (the greeting, a conversation
// or the history list), the live reply, the notice above the composer and the composer's actions.
// The rules live here; AssistantPanel.qml lays them out.

#include "features/chat/assistant/chat_stream_notifier.h"
#include "core/items/tokens/mention_title_controller.h"
#include "platform/async/scheduler.h"

#include <QObject>
#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>

namespace quellory {

class KeyedListModel;
class ProviderContainer;
class ApprovalPromptModel;
class InlineTriggerController;
class SkeletonLoader;

// "Good morning" before noon, "Good evening" from 17:00, "Good afternoon" between.
QString greetingForHour(int hour);
// The part of the display name before its first space; "there" without a signed-in user.
QString greetingName(const std::optional<QString> &displayName);
// The overdue suggestion (when any) and the pair for where the user is, at most three.
QStringList starterSuggestions(int overdueCount, const QString &location);
// "Paused after 1 tool step", "Paused after 12 tool steps".
QString toolLimitText(qint64 roundsUsed);
// When a conversation was last updated, as its history row says it: "Just now", "12m ago", "3h ago"
// today, else the day ("Yesterday", "Tuesday", "Mar 5").
QString relativeUpdateLabel(const DateTime &moment, const DateTime &now);
// The steps under a reply and its calls' cards: {"steps", "canOpen", "calls"} (see AssistantPanel.qml).
// A live reply emphasises its last step; failed calls of a saved reply offer a retry.
QVariantMap toolStepsView(const std::vector<ToolCallState> &calls, bool live, const DateTime &now);
// The history list shows the newest conversations only.
inline constexpr int kHistoryRows = 10;

// What the panel needs from its window.
// The composer's unsent text and the items mentioned in it; one for the window, kept while the panel
// is closed and across conversations.
struct ChatInputDraft {
    QString text;
    std::vector<TitleTokenSpan> mentions; // sorted by start
    bool operator==(const ChatInputDraft &) const = default;
};
// The mentions that still read as themselves in the text, as the message carries them.
std::vector<ChatMention> chatMentionsOf(const ChatInputDraft &draft);

struct AssistantPanelSeams {
    std::function<void()> close;
    // Goes to "/settings"; the panel closes first in a compact window.
    std::function<void()> openSettings;
    std::function<QString()> location;
    std::function<int()> overdueCount;
    std::function<int()> localHour;
    std::function<void(const QString &plainText)> copyText;
    // Opens an item a tool returned ("task", "note", "calendar", ...) on its own screen.
    std::function<void(const QString &kind, const QString &id)> openResult;
    // Opens the "Report this reply" sheet for a saved reply.
    std::function<void(const QString &messageId)> openReport;
    // Closes the panel and pushes a route ("/settings/knowledge").
    std::function<void(const QString &location)> leaveFor;
};
// "I learned 1 thing", "I learned 3 things"; empty for none.
QString learnedThingsText(qint64 pending);

class AssistantPanelModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool showHistory READ showHistory NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString historyTooltip READ historyTooltip NOTIFY changed)
    Q_PROPERTY(QString sessionId READ sessionId NOTIFY changed)
    // "history", "greeting", "loading", "failed" or "messages".
    Q_PROPERTY(QString body READ body NOTIFY changed)
    Q_PROPERTY(QString salutation READ salutation NOTIFY changed)
    Q_PROPERTY(QVariantList quickActions READ quickActions CONSTANT)
    Q_PROPERTY(QStringList suggestions READ suggestions NOTIFY changed)
    Q_PROPERTY(QObject *messages READ messages CONSTANT)
    Q_PROPERTY(QObject *sessions READ sessions CONSTANT)
    // The history list: "loading", "failed", "empty" or "list"; the placeholder while it loads.
    Q_PROPERTY(QString historyState READ historyState NOTIFY changed)
    Q_PROPERTY(QObject *historyLoader READ historyLoader NOTIFY changed)
    // The card asking to allow what the reply wants to change (an ApprovalPromptModel).
    Q_PROPERTY(QObject *approval READ approval CONSTANT)
    // The strip over the composer while a reply elsewhere waits for an answer: its title ("Waiting in
    // another chat", or "Quellory needs your answer" over the history list); empty while none.
    Q_PROPERTY(QString approvalStripTitle READ approvalStripTitle NOTIFY changed)
    // "I learned 3 things" while knowledge changes wait for review; empty otherwise.
    Q_PROPERTY(QString learnedText READ learnedText NOTIFY changed)
    Q_PROPERTY(bool showLive READ showLive NOTIFY changed)
    Q_PROPERTY(bool liveStreaming READ liveStreaming NOTIFY changed)
    Q_PROPERTY(QString liveText READ liveText NOTIFY changed)
    // The live reply's steps, as toolStepsView gives them.
    Q_PROPERTY(QVariantMap liveTools READ liveTools NOTIFY changed)
    Q_PROPERTY(QString stoppedCaption READ stoppedCaption NOTIFY changed)
    Q_PROPERTY(bool showProgress READ showProgress NOTIFY changed)
    Q_PROPERTY(bool showEcoNotice READ showEcoNotice NOTIFY changed)
    Q_PROPERTY(QString toolLimit READ toolLimit NOTIFY changed)
    Q_PROPERTY(bool isStreaming READ isStreaming NOTIFY changed)
    Q_PROPERTY(bool canStop READ canStop NOTIFY changed)
    Q_PROPERTY(QString noticeText READ noticeText NOTIFY changed)
    Q_PROPERTY(bool noticeOffersSettings READ noticeOffersSettings NOTIFY changed)
    // The composer's text; notified only when it changes other than by typing (sent, a mention
    // written in, a message given back), as the field holds the typed text already.
    Q_PROPERTY(QString draft READ draft NOTIFY draftChanged)
    // The composer's "@" search (an InlineTriggerController with only "@" on).
    Q_PROPERTY(QObject *mentionTriggers READ mentionTriggers CONSTANT)
    // The draft's mentions, [{"start", "end", "name"}], for the field to mark them.
    Q_PROPERTY(QVariantList draftMentions READ draftMentions NOTIFY changed)
    // The replies reported during this run: their entry reads "Reported" and is disabled.
    Q_PROPERTY(QStringList reportedIds READ reportedIds NOTIFY changed)
    // The replies whose steps are open to their call rows ("live" for the reply being written); kept
    // here so a row that is rebuilt stays open.
    Q_PROPERTY(QStringList openSteps READ openSteps NOTIFY changed)

public:
    AssistantPanelModel(ProviderContainer &providers, AssistantPanelSeams seams, QObject *parent = nullptr);
    ~AssistantPanelModel() override;

    bool showHistory() const { return m_showHistory; }
    QString title() const;
    QString historyTooltip() const;
    QString sessionId() const { return m_sessionId.value_or(QString()); }
    QString body() const;
    QString salutation() const;
    QVariantList quickActions() const;
    QStringList suggestions() const;
    QObject *messages() const;
    QObject *sessions() const;
    QString historyState() const { return m_historyState; }
    QObject *historyLoader() const;
    QObject *approval() const;
    bool showLive() const;
    bool liveStreaming() const { return replyHere() && m_state.isStreaming; }
    QString liveText() const { return replyHere() ? m_state.streamingContent : QString(); }
    QVariantMap liveTools() const;
    QString approvalStripTitle() const;
    QString learnedText() const;
    QString stoppedCaption() const;
    bool showProgress() const;
    bool showEcoNotice() const { return showLive() && m_state.fairUseThrottled; }
    QString toolLimit() const;
    bool isStreaming() const { return m_state.isStreaming; }
    bool canStop() const { return m_state.isStreaming && m_sessionId.has_value(); }
    QString noticeText() const { return m_state.error.value_or(QString()); }
    bool noticeOffersSettings() const { return m_state.aiDisabled; }
    QString draft() const { return m_draft.text(); }
    QObject *mentionTriggers() const;
    QVariantList draftMentions() const;
    QStringList reportedIds() const;
    QStringList openSteps() const { return m_openSteps; }

    // Sends the trimmed text as the user's message, creating the conversation first when none is
    // open; nothing while a reply streams or for blank text.
    Q_INVOKABLE void send(const QString &text);
    Q_INVOKABLE void stop();
    Q_INVOKABLE void continueReply();
    Q_INVOKABLE void newConversation();
    Q_INVOKABLE void selectSession(const QString &id);
    Q_INVOKABLE void deleteSession(const QString &id);
    Q_INVOKABLE void toggleHistory();
    Q_INVOKABLE void close();
    // Escape: back from the history list, else closes the panel.
    Q_INVOKABLE void escape();
    Q_INVOKABLE void dismissNotice();
    Q_INVOKABLE void openSettings();
    Q_INVOKABLE void retryMessages();
    // "Ask AI to retry" under a failed call: the assistant is asked to try again.
    Q_INVOKABLE bool stepsOpen(const QString &key) const { return m_openSteps.contains(key); }
    Q_INVOKABLE void toggleSteps(const QString &key);
    Q_INVOKABLE bool isReported(const QString &messageId) const { return reportedIds().contains(messageId); }
    // A reply's "Report reply".
    Q_INVOKABLE void reportReply(const QString &messageId);
    // The strip's "Go to chat": the conversation whose reply waits.
    Q_INVOKABLE void goToWaitingChat();
    // The banner's "Review": the panel closes and the knowledge page opens.
    Q_INVOKABLE void reviewLearned();
    Q_INVOKABLE void retryToolCall(const QString &toolName, const QString &error);
    // A result card's open action.
    Q_INVOKABLE void openResult(const QString &kind, const QString &id);
    // A link of a reply: a web, mail or phone address goes to the window's opener of links.
    Q_INVOKABLE void openLink(const QString &address);
    // The composer's text and caret as the field holds them: the mentions move with the edit (one
    // edited into goes) and the "@" search follows the caret; -1: no caret.
    Q_INVOKABLE void setDraft(const QString &text, int caret = -1);
    // A key-down the composer's field sees first: "search" when the open "@" search took it (Up,
    // Down, Enter and Tab choose, Escape closes it), "send" for Enter without Shift, else "".
    Q_INVOKABLE QString composerKey(int key, int modifiers);
    // The field lost the focus: the "@" search closes.
    Q_INVOKABLE void composerBlurred();
    // The icon font's glyph of that name ("close", "history"), as text.
    Q_INVOKABLE QString glyph(const QString &name) const;
    // The copy action of one reply bubble: "copied" for 2 s after each copy.
    Q_INVOKABLE QObject *createCopyState(QObject *bubble);

signals:
    void changed();
    // After a send: the message list goes to its end.
    void scrollToEndRequested();
    // A mention was written into the draft: the field puts its caret here.
    void composerCaretRequested(int caret);
    void draftChanged();

private:
    bool replyHere() const;
    void followSession();
    void refreshMessages();
    void refreshSessions();
    static QCoro::Task<> sendInto(QPointer<AssistantPanelModel> self, ProviderContainer *providers,
                                  ChatInputDraft message);
    // A first message whose conversation could not be created: back into the composer, with a toast.
    void restoreUnsent(const ChatInputDraft &message);
    // Keeps the draft for the window; `typed`: the field has it already.
    void storeDraft(bool typed = false);
    void insertMention(int start, int end, const QString &id, const QString &kind, const QString &label);

    ProviderContainer &m_providers;
    AssistantPanelSeams m_seams;
    Scheduler &m_scheduler;
    bool m_showHistory = false;
    std::optional<QString> m_sessionId;
    ChatState m_state;
    AsyncValue<ChatMessageList> m_messageState;
    MentionTitleController m_draft;
    InlineTriggerController *m_mentionTriggers = nullptr;
    QStringList m_openSteps;
    std::unique_ptr<KeyedListModel> m_messages;
    std::unique_ptr<KeyedListModel> m_sessions;
    QString m_historyState = QStringLiteral("loading");
    std::unique_ptr<SkeletonLoader> m_historyLoader;
    std::unique_ptr<ApprovalPromptModel> m_approval;
    struct Subscriptions;
    std::unique_ptr<Subscriptions> m_subscriptions;
};

} // namespace quellory
