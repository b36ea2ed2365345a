/*
 * Drives the assistant panel: which body it shows, the message and history lists, the running
 * reply, and the composer with its mentions. The selected conversation lives in
 * aiPanelSessionIdProvider; methods that switch conversations write there, and the constructor's
 * listener answers by calling followSession, which subscribes to that conversation's messages.
 * Sending goes through sendInto, which first creates a conversation if none is selected and then
 * hands the text to the chat stream. The draft is mirrored into a provider, so it outlives the
 * panel. Navigation and other outside actions go through optional callbacks in m_seams.
 */
#include "features/chat/assistant/assistant_panel_model.h"

#include "features/chat/assistant/approval_prompt_model.h"
#include "features/chat/assistant/chat_reports.h"

#include "core/api/api_error.h"
#include "core/session/auth/auth_state_notifier.h"
#include "core/time/calendar_dates.h"
#include "core/time/date_labels.h"
#include "core/time/timezone_service.h"
#include "features/chat/assistant_pieces.h"
#include "features/chat/chat_mention_input.h"
#include "features/chat/tools/tool_result_cards.h"
#include "features/chat/tools/tool_steps.h"
#include "features/knowledge/public/knowledge_providers.h"
#include "features/preferences/public/server_preferences.h"
#include "features/tasks/public/inline_trigger_controller.h"
#include "platform/async/detach.h"
#include "platform/ui/keyed_list_model.h"
#include "ui/links/external_link.h"
#include "ui/theme/material_icons.h"
#include "ui/toast/toast_controller.h"
#include "ui/widgets/skeleton_loader.h"

#include <QPointer>
#include <QSet>

#include <ranges>

namespace quellory {

namespace {

// Both enums begin after KeyedListModel::KeyRole so that their roles don't collide with the
// model's own key role.
enum MessageRole { roleRole = KeyedListModel::KeyRole + 1, contentRole, messageIdRole, toolsRole };
enum SessionRole { titleRole = KeyedListModel::KeyRole + 1, selectedRole, timeRole };

// Kept alive without listeners, so a draft left in a closed panel is there when the next panel's
// constructor reads it.
const StateProvider<ChatInputDraft> chatInputDraftProvider(
    QStringLiteral("chatInputDraftProvider"), [](Ref &) { return ChatInputDraft{}; }, KeepAlive::yes);

struct QuickAction {
    const char *label;
    const char *prompt;
    int glyph;
};

constexpr QuickAction kQuickActions[] = {
    {"New task", "Create a new task", 0xE159},
    {"New note", "Create a new note", 0xF230},
    {"My day", "What's on my schedule today?", 0xE6D9},
    {"Priorities", "What should I focus on today?", 0xE28E},
};

// Rethrows the stored exception to learn its type. Anything but an ApiError with status 404 counts
// as a different failure, including exceptions of other types.
bool isNotFound(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const ApiError &error) {
        return error.statusCode == 404;
    } catch (...) {
        return false;
    }
}

} // namespace

// Hours 12 to 16 are the afternoon: 11 gives "Good morning", 16 "Good afternoon" and 17 "Good
// evening".
QString greetingForHour(int hour)
{
    if (hour < 12)
        return QStringLiteral("Good morning");
    if (hour > 16)
        return QStringLiteral("Good evening");
    return QStringLiteral("Good afternoon");
}

QString greetingName(const std::optional<QString> &displayName)
{
    if (!displayName)
        return QStringLiteral("there");
    // Takes the text before the first space: "Mary Ann" becomes "Mary". An empty display name
    // stays empty, unlike a missing one, which becomes "there".
    return displayName->section(QLatin1Char(' '), 0, 0);
}

QStringList starterSuggestions(int overdueCount, const QString &location)
{
    QStringList list;
    if (overdueCount == 1)
        list << QStringLiteral("Reschedule the task I missed");
    else if (overdueCount > 1)
        list << QStringLiteral("Reschedule my %1 overdue tasks").arg(overdueCount);
    // The first match decides, so a location containing both "notes" and "calendar" gets the note
    // suggestions. Any other location, the empty one included, gets the general pair.
    if (location.contains(QLatin1String("notes")))
        list << QStringLiteral("Summarise my recent notes") << QStringLiteral("What did I write about last week?");
    else if (location.contains(QLatin1String("calendar")))
        list << QStringLiteral("Find a free slot tomorrow") << QStringLiteral("Block two hours for deep work");
    else if (location.contains(QLatin1String("people")))
        list << QStringLiteral("Who should I follow up with?") << QStringLiteral("Show tasks linked to a person");
    else
        list << QStringLiteral("What should I do first today?") << QStringLiteral("Plan the rest of my week");
    // One overdue line plus a pair makes three at most, so the cut takes effect only if further
    // lines are added above.
    return list.mid(0, 3);
}

QString toolLimitText(qint64 roundsUsed)
{
    return QStringLiteral("Paused after ") + QString::number(roundsUsed) + QStringLiteral(" tool ") +
           (roundsUsed == 1 ? QStringLiteral("step") : QStringLiteral("steps"));
}

QString relativeUpdateLabel(const DateTime &moment, const DateTime &now)
{
    // UTC values are moved into the user's zone so that the day comparison follows the user's
    // calendar. The minutes further down come from the original instants, which no zone affects.
    const DateTime local = moment.isUtc() ? inUserZone(moment) : moment;
    const DateTime today = now.isUtc() ? inUserZone(now) : now;
    // The calendar day is tested before the elapsed time: at 00:10, something from 23:50 gets a
    // day label although 20 minutes have passed.
    if (daysBetween(today, local) != 0)
        return relativeDayLabel(local);
    // The cast cuts off fractions: 59 seconds give 0 and read "Just now", and 150 minutes read "2h
    // ago". A moment later on the same day gives zero or less and also reads "Just now".
    const auto minutes =
        std::chrono::duration_cast<std::chrono::minutes>(now.toTimePoint() - moment.toTimePoint());
    if (minutes.count() < 1)
        return QStringLiteral("Just now");
    if (minutes.count() > 59)
        return QString::number(minutes.count() / 60) + QStringLiteral("h ago");
    return QString::number(minutes.count()) + QStringLiteral("m ago");
}

// Builds two views of the same calls: "steps" is the folded summary, where repeats share a row
// such as "label x3", and "calls" has one row per call with its details. With live set, the last
// folded step is emphasised and no call offers a retry.
QVariantMap toolStepsView(const std::vector<ToolCallState> &calls, bool live, const DateTime &now)
{
    QVariantList steps;
    const std::vector<ToolStep> folded = foldToolSteps(calls);
    for (std::size_t index = 0; index < folded.size(); ++index) {
        const ToolStep &step = folded[index];
        steps << QVariantMap{
            {QStringLiteral("label"),
             step.count >= 2 ? step.label + QStringLiteral(" x") + QString::number(step.count) : step.label},
            {QStringLiteral("status"), toolCallStatusName(step.status)},
            {QStringLiteral("detail"), step.detail.value_or(QString())},
            {QStringLiteral("detailsDiffer"), step.detailsDiffer},
            {QStringLiteral("emphasised"), live && index + 1 == folded.size()}};
    }
    QVariantList rows;
    for (const ToolCallState &call : calls) {
        const ToolCallRowView row = toolCallRowView(call);
        // Calls that failed or have not finished start expanded; a successful one starts closed. A
        // missing error is written as an empty string, which retryToolCall turns back into none.
        QVariantMap map{{QStringLiteral("callId"), call.id},
                        {QStringLiteral("toolName"), call.name},
                        {QStringLiteral("status"), toolCallStatusName(row.status)},
                        {QStringLiteral("title"), row.title},
                        {QStringLiteral("subtitle"), row.subtitle},
                        {QStringLiteral("hasDetails"), row.hasDetails},
                        {QStringLiteral("startsExpanded"), !(call.isComplete && toolCallSucceeded(call))},
                        {QStringLiteral("errorPanel"), row.showsErrorPanel},
                        {QStringLiteral("errorText"), row.errorText},
                        {QStringLiteral("canRetry"), !live && row.showsErrorPanel},
                        {QStringLiteral("error"), toolCallError(call).value_or(QString())}};
        // Both branches insert the same keys, so a reader of the map finds "cards" and "footnote"
        // whether or not there are details.
        if (row.hasDetails) {
            const ToolResultContent content = toolResultContent(call.result, now);
            map.insert(QStringLiteral("cards"), content.cards);
            map.insert(QStringLiteral("footnote"), content.footnote);
        } else {
            map.insert(QStringLiteral("cards"), QVariantList());
            map.insert(QStringLiteral("footnote"), QString());
        }
        rows << map;
    }
    return {{QStringLiteral("steps"), steps},
            {QStringLiteral("canOpen"), toolStepsCanOpen(calls)},
            {QStringLiteral("calls"), rows}};
}

QString learnedThingsText(qint64 pending)
{
    if (pending <= 0)
        return {};
    return QStringLiteral("I learned ") + QString::number(pending) +
           (pending == 1 ? QStringLiteral(" thing") : QStringLiteral(" things"));
}

struct AssistantPanelModel::Subscriptions {
    std::optional<ProviderSubscription<QSet<QString>>> reports;
    std::optional<ProviderSubscription<AsyncValue<PatchStatsResponse>>> learned;
    std::optional<ProviderSubscription<ChatState>> state;
    std::optional<ProviderSubscription<std::optional<QString>>> session;
    std::optional<ProviderSubscription<AsyncValue<ChatMessageList>>> messages;
    std::optional<ProviderSubscription<ChatSessionsNotifier::State>> sessions;
    QSet<QString> recovered; // conversations already replaced after a 404
};

AssistantPanelModel::AssistantPanelModel(ProviderContainer &providers, AssistantPanelSeams seams,
                                         QObject *parent)
    : QObject(parent), m_providers(providers), m_seams(std::move(seams)), m_scheduler(providers.scheduler()),
      m_messages(std::make_unique<KeyedListModel>(QHash<int, QByteArray>{
          {roleRole, "role"}, {contentRole, "content"}, {messageIdRole, "messageId"}, {toolsRole, "tools"}})),
      m_sessions(std::make_unique<KeyedListModel>(
          QHash<int, QByteArray>{{titleRole, "title"}, {selectedRole, "selected"}, {timeRole, "time"}})),
      m_subscriptions(std::make_unique<Subscriptions>())
{
    // The listeners capture this guarded pointer instead of the bare this, so a callback arriving
    // after the panel's destruction does nothing.
    const QPointer<AssistantPanelModel> self(this);
    m_approval = makeReplyApprovalPrompt(providers);
    {
        // Brings back the stored draft: the text goes in with its mentions first, then the plain
        // text is set with the caret at its end.
        const ChatInputDraft kept = providers.read(chatInputDraftProvider);
        m_draft.setTextWithMentions(replaceInlineTokens(kept.text, kept.mentions));
        m_draft.setValue({kept.text, kept.text.size(), kept.text.size()});
    }
    // Only "@" opens a search here: the other triggers are off by default.
    m_mentionTriggers = new InlineTriggerController(providers, this);
    // With "@" typed and nothing listed, Enter neither sends nor breaks the line.
    m_mentionTriggers->setKeepsKeysWithoutChoice(true);
    connect(m_mentionTriggers, &InlineTriggerController::mentionChosen, this,
            &AssistantPanelModel::insertMention);
    // Placed ahead of the session listener, and after m_approval is created. It fires at once, so
    // m_state is filled before followSession emits changed() and the getters compare the reply's
    // conversation with the selected one.
    m_subscriptions->state.emplace(providers.listen(
        chatStreamProvider,
        [self](const auto &, const ChatState &next) {
            if (!self)
                return;
            // Only the step from idle to streaming closes the live steps, so a new reply starts
            // folded while steps opened during a reply stay open through its later updates.
            if (next.isStreaming && !self->m_state.isStreaming)
                self->m_openSteps.removeOne(QStringLiteral("live"));
            self->m_state = next;
            self->m_approval->setApproval(next.pendingApproval);
            emit self->changed();
        },
        {.fireImmediately = true}));
    m_subscriptions->reports.emplace(
        providers.listen(chatReportsProvider, [self](const auto &, const auto &) {
            if (self)
                emit self->changed();
        }));
    // Watched while the panel lives, so the banner's count is fetched when it opens.
    m_subscriptions->learned.emplace(
        providers.listen(patchStatsProvider,
                         [self](const auto &, const AsyncValue<PatchStatsResponse> &) {
                             if (self)
                                 emit self->changed();
                         },
                         {.fireImmediately = false}));
    m_subscriptions->session.emplace(providers.listen(
        aiPanelSessionIdProvider,
        [self](const auto &, const std::optional<QString> &next) {
            if (!self)
                return;
            // Every switch of conversation ends up here, including those made outside this class,
            // because the provider holds the selection and m_sessionId just copies it.
            self->m_sessionId = next;
            self->followSession();
        },
        {.fireImmediately = true}));
    m_subscriptions->sessions.emplace(providers.listen(
        chatSessionsProvider, [self](const auto &, const auto &) {
            if (self)
                self->refreshSessions();
        },
        {.fireImmediately = true}));
}

AssistantPanelModel::~AssistantPanelModel() = default;

// Moves the message subscription to the selected conversation. Runs during construction and after
// each change of aiPanelSessionIdProvider.
void AssistantPanelModel::followSession()
{
    // The old subscription goes first, so a late update of the previous conversation cannot
    // overwrite m_messageState for the new one.
    m_subscriptions->messages.reset();
    // An empty loaded list rather than a loading state: with no conversation selected there is
    // nothing to wait for.
    m_messageState = AsyncValue<ChatMessageList>::data({});
    if (m_sessionId) {
        const QPointer<AssistantPanelModel> self(this);
        m_subscriptions->messages.emplace(m_providers.listen(
            chatMessagesProvider(*m_sessionId),
            [self](const auto &, const AsyncValue<ChatMessageList> &next) {
                if (!self)
                    return;
                self->m_messageState = next;
                self->refreshMessages();
            },
            {.fireImmediately = true}));
    }
    // The listener above may have refreshed the messages already, but with no conversation
    // selected this call is what clears the old rows. The sessions are refreshed because their
    // "selected" role depends on m_sessionId.
    refreshMessages();
    refreshSessions();
}

void AssistantPanelModel::refreshMessages()
{
    std::vector<KeyedItem> rows;
    if (const ChatMessageList *list = m_messageState.valueOrNull()) {
        const DateTime now = DateTime::now(m_scheduler.clock());
        for (const ChatMessage &message : *list) {
            const std::vector<ToolCallState> calls = toolCallsOfMessage(message);
            // A reply of tool calls only shows its steps.
            if (message.content.isEmpty() && calls.empty())
                continue;
            rows.push_back({message.id,
                            {{roleRole, enumName(message.role)},
                             {contentRole, message.content},
                             {messageIdRole, message.id},
                             {toolsRole, toolStepsView(calls, false, now)}}});
        }
    }
    // Runs for failed and loading states too; without a value the rows are empty and the list is
    // cleared.
    m_messages->setItems(std::move(rows));
    // A conversation the service no longer has gives way to a new one, once.
    if (m_sessionId && m_messageState.hasError() && isNotFound(m_messageState.error()) &&
        !m_subscriptions->recovered.contains(*m_sessionId)) {
        // Recorded before the work is scheduled, so a second error for the same conversation
        // cannot start a second replacement. The set lives as long as this panel model.
        m_subscriptions->recovered.insert(*m_sessionId);
        const QString gone = *m_sessionId;
        ProviderContainer *providers = &m_providers;
        const QPointer<AssistantPanelModel> self(this);
        // Deferred so that the selection is not switched from inside the message listener's own
        // callback. By the time it runs the user may have picked another conversation, so the id
        // is compared once more and a mismatch ends the recovery.
        m_scheduler.microtask([self, providers, gone] {
            if (!self || providers->read(aiPanelSessionIdProvider) != gone)
                return;
            // The empty draft makes sendInto create and select a conversation without sending a
            // message.
            detach(sendInto(self, providers, ChatInputDraft{}), QStringLiteral("AssistantPanel.recover"));
        });
    }
    emit changed();
}

void AssistantPanelModel::refreshSessions()
{
    std::vector<KeyedItem> rows;
    const auto state = m_providers.read(chatSessionsProvider);
    const DateTime now = DateTime::now(m_scheduler.clock());
    if (const auto *list = state.valueOrNull()) {
        // Takes the first kHistoryRows sessions in the order the provider gives them; a shorter
        // list is shown whole.
        for (const auto &session : *list | std::views::take(kHistoryRows))
            rows.push_back({session->id,
                            {{titleRole, session->title.value_or(QStringLiteral("New Chat"))},
                             {selectedRole, m_sessionId == session->id},
                             {timeRole, relativeUpdateLabel(session->updatedAt, now)}}});
    }
    // A value outranks an error, so a list that is still held stays visible when a later refresh
    // fails. Has to come before setItems below, which moves the rows away and would make the
    // emptiness test meaningless.
    m_historyState = state.valueOrNull() ? (rows.empty() ? QStringLiteral("empty") : QStringLiteral("list"))
                     : state.hasError()  ? QStringLiteral("failed")
                                         : QStringLiteral("loading");
    // The loader exists just while the state is "loading". One that is already there is kept, so
    // repeated refreshes during a load don't restart it.
    if (m_historyState != u"loading")
        m_historyLoader.reset();
    else if (!m_historyLoader)
        m_historyLoader =
            std::make_unique<SkeletonLoader>(m_scheduler, QStringLiteral("this conversation"), false, this);
    m_sessions->setItems(std::move(rows));
    emit changed();
}

QObject *AssistantPanelModel::approval() const
{
    return m_approval.get();
}

QObject *AssistantPanelModel::historyLoader() const
{
    return m_historyLoader.get();
}

QString AssistantPanelModel::title() const
{
    return m_showHistory ? QStringLiteral("Chat History") : QStringLiteral("Ask Quellory");
}

QString AssistantPanelModel::historyTooltip() const
{
    return m_showHistory ? QStringLiteral("Back to chat") : QStringLiteral("Chat history");
}

// Picks the panel's body by the first test that fits: history covers everything, then comes the
// missing conversation, then failure, loading and an empty conversation.
QString AssistantPanelModel::body() const
{
    if (m_showHistory)
        return QStringLiteral("history");
    if (!m_sessionId)
        return QStringLiteral("greeting");
    // A 404 reads as loading because refreshMessages is about to replace that conversation with a
    // new one; other failures are shown as such.
    if (m_messageState.hasError())
        return isNotFound(m_messageState.error()) ? QStringLiteral("loading") : QStringLiteral("failed");
    if (!m_messageState.hasValue())
        return QStringLiteral("loading");
    // An empty conversation keeps the greeting until a reply runs or was stopped in it; from then
    // on the message view is needed to show that reply.
    if (m_messageState.value().empty() && !replyHere())
        return QStringLiteral("greeting");
    return QStringLiteral("messages");
}

QString AssistantPanelModel::salutation() const
{
    std::optional<QString> name;
    // The exists check keeps the greeting from creating the auth state just to learn a name;
    // without it the user is greeted as "there".
    if (m_providers.exists(authStateProvider)) {
        const AuthState auth = m_providers.read(authStateProvider);
        if (auth.user)
            name = auth.user->displayName;
    }
    // Without the callback the hour is taken as 9, which gives "Good morning".
    const int hour = m_seams.localHour ? m_seams.localHour() : 9;
    return greetingForHour(hour) + QStringLiteral(", ") + greetingName(name);
}

QVariantList AssistantPanelModel::quickActions() const
{
    QVariantList list;
    for (const QuickAction &action : kQuickActions)
        list.append(QVariantMap{{QStringLiteral("label"), QString::fromUtf8(action.label)},
                                {QStringLiteral("prompt"), QString::fromUtf8(action.prompt)},
                                {QStringLiteral("glyph"), action.glyph}});
    return list;
}

QStringList AssistantPanelModel::suggestions() const
{
    // Missing callbacks stand for no overdue tasks and an empty location, which leaves the two
    // general suggestions.
    return starterSuggestions(m_seams.overdueCount ? m_seams.overdueCount() : 0,
                              m_seams.location ? m_seams.location() : QString());
}

QObject *AssistantPanelModel::messages() const
{
    return m_messages.get();
}

QObject *AssistantPanelModel::sessions() const
{
    return m_sessions.get();
}

// The stream serves one conversation at a time, so its state counts here only if its session id
// equals the selected one.
bool AssistantPanelModel::replyHere() const
{
    return m_sessionId && m_state.sessionId == m_sessionId && (m_state.isStreaming || m_state.wasStopped);
}

// Wider than replyHere(): the throttling and tool limit notices keep the live area open after the
// reply itself has ended.
bool AssistantPanelModel::showLive() const
{
    return m_sessionId && m_state.sessionId == m_sessionId &&
           (m_state.isStreaming || m_state.wasStopped || m_state.fairUseThrottled || m_state.toolLimitRounds);
}

QVariantMap AssistantPanelModel::liveTools() const
{
    // Passing no calls gives a map with the same keys and empty lists, so a reply running in
    // another conversation doesn't show its steps here.
    if (!replyHere())
        return toolStepsView({}, true, DateTime::now(m_scheduler.clock()));
    return toolStepsView(m_state.toolCalls, m_state.isStreaming, DateTime::now(m_scheduler.clock()));
}

QString AssistantPanelModel::approvalStripTitle() const
{
    if (!m_state.pendingApproval || !m_state.sessionId)
        return {};
    // An unset m_sessionId compares unequal as well, so the strip also appears on the greeting of
    // a new chat.
    if (*m_state.sessionId != m_sessionId)
        return QStringLiteral("Waiting in another chat");
    // In the reply's own conversation the strip is needed just while history is open; with the
    // chat in view the title is empty.
    return m_showHistory ? QStringLiteral("Quellory needs your answer") : QString();
}

QString AssistantPanelModel::learnedText() const
{
    if (m_showHistory)
        return {};
    const AsyncValue<PatchStatsResponse> stats = m_providers.read(patchStatsProvider);
    const PatchStatsResponse *value = stats.valueOrNull();
    return value ? learnedThingsText(value->pendingCount) : QString();
}

void AssistantPanelModel::toggleSteps(const QString &key)
{
    // removeOne returns false when the key was not in the list, and that is when the key is added:
    // one call opens the steps, the next closes them.
    if (!m_openSteps.removeOne(key))
        m_openSteps.append(key);
    emit changed();
}

QStringList AssistantPanelModel::reportedIds() const
{
    const QSet<QString> reported = m_providers.read(chatReportsProvider);
    return QStringList(reported.begin(), reported.end());
}

void AssistantPanelModel::reportReply(const QString &messageId)
{
    // A reply that is already in the reports is not reported a second time.
    if (m_seams.openReport && !m_providers.read(chatReportsProvider).contains(messageId))
        m_seams.openReport(messageId);
}

void AssistantPanelModel::goToWaitingChat()
{
    if (m_state.pendingApproval && m_state.sessionId)
        selectSession(*m_state.sessionId);
}

void AssistantPanelModel::reviewLearned()
{
    if (m_seams.leaveFor)
        m_seams.leaveFor(QStringLiteral("/settings/knowledge"));
}

QString AssistantPanelModel::stoppedCaption() const
{
    if (!replyHere() || !m_state.wasStopped)
        return {};
    // The longer caption promises saved text, so it is used just when some text had arrived before
    // the stop.
    return m_state.streamingContent.isEmpty() ? QStringLiteral("Stopped.") : QStringLiteral("Stopped. Saved up to here.");
}

bool AssistantPanelModel::showProgress() const
{
    // Shown in the gap before the reply has anything to display: the first text, tool call or
    // approval request ends it.
    return liveStreaming() && m_state.streamingContent.isEmpty() && m_state.toolCalls.empty() && !m_state.pendingApproval;
}

QString AssistantPanelModel::toolLimit() const
{
    // Waits until the reply is neither streaming nor stopped, so this text and the "Stopped."
    // caption don't appear together.
    if (!showLive() || replyHere() || !m_state.toolLimitRounds)
        return {};
    return toolLimitText(*m_state.toolLimitRounds);
}

std::vector<ChatMention> chatMentionsOf(const ChatInputDraft &draft)
{
    std::vector<ChatMention> mentions;
    for (const TitleTokenSpan &token : draft.mentions) {
        // Editing can leave a token whose label no longer stands in the text; such a token is left
        // out, so the message names just the mentions the user can still read.
        if (token.trigger == TokenTrigger::at && tokenStandsAtPlace(token, draft.text))
            mentions.push_back({token.entityKind, token.entityId, token.label});
    }
    return mentions;
}

void AssistantPanelModel::send(const QString &text)
{
    // Blank text and a send during a running reply are ignored, and the draft stays as it is.
    if (text.trimmed().isEmpty() || m_state.isStreaming)
        return;
    // The field's text is the draft's; the mentions are those of the draft as it stands.
    ChatInputDraft message{text, text == m_draft.text() ? m_draft.tokens() : std::vector<TitleTokenSpan>{}};
    // The message has its copy of the text and tokens by now, so the draft can be cleared.
    // storeDraft also overwrites the kept draft; otherwise a reopened panel would bring the sent
    // text back. If no conversation can be created, restoreUnsent puts the text back.
    m_draft = MentionTitleController();
    m_mentionTriggers->dismiss();
    storeDraft();
    emit scrollToEndRequested();
    detach(sendInto(this, &m_providers, std::move(message)), QStringLiteral("AssistantPanel.send"));
}

// An empty text only creates and opens a conversation (the recovery after a 404).
QCoro::Task<> AssistantPanelModel::sendInto(QPointer<AssistantPanelModel> self, ProviderContainer *providers,
                                            ChatInputDraft message)
{
    const QString text = message.text.trimmed();
    // Read from the provider instead of the panel's member, as the selection may have changed
    // since this call was scheduled.
    std::optional<QString> sessionId = providers->read(aiPanelSessionIdProvider);
    // Empty text enters here even with a conversation selected, which is how the recovery replaces
    // one that is gone.
    if (!sessionId || text.isEmpty()) {
        const auto mutations = providers->read(chatMutationsProvider);
        std::optional<ChatSession> session;
        try {
            session = co_await mutations->createSession();
        } catch (...) {
            // Logged where it failed; the message is not lost.
        }
        // The panel or the container may have ended during the wait. self is tested first: if the
        // panel is gone, the raw providers pointer is not touched at all.
        if (!self || providers->isDisposed())
            co_return;
        if (!session) {
            self->restoreUnsent(message);
            co_return;
        }
        sessionId = session->id;
        // Selected before the message is sent, so the panel already follows the new conversation
        // when its reply starts.
        providers->notifier(aiPanelSessionIdProvider).set(sessionId);
    }
    if (!text.isEmpty())
        providers->notifier(chatStreamProvider).sendMessage(*sessionId, text, chatMentionsOf(message));
}

void AssistantPanelModel::restoreUnsent(const ChatInputDraft &message)
{
    // What the user typed since stays: the message comes back only into an empty composer.
    if (!message.text.trimmed().isEmpty() && m_draft.text().trimmed().isEmpty()) {
        // Stored again as well, so the returned text survives closing the panel. After a failed
        // recovery the message is empty: this part is skipped and just the toast appears.
        m_draft.setTextWithMentions(replaceInlineTokens(message.text, message.mentions));
        m_draft.setValue({message.text, message.text.size(), message.text.size()});
        storeDraft();
    }
    showErrorToast(m_providers.notifier(toastControllerProvider),
                   QStringLiteral("Couldn't start the conversation. Check your connection and try again."));
}

void AssistantPanelModel::stop()
{
    if (m_sessionId)
        m_providers.notifier(chatStreamProvider).stop(*m_sessionId);
}

void AssistantPanelModel::continueReply()
{
    if (m_sessionId)
        m_providers.notifier(chatStreamProvider).continueReply(*m_sessionId);
}

void AssistantPanelModel::newConversation()
{
    m_showHistory = false;
    // The session listener does the rest: it clears m_sessionId and calls followSession, which
    // empties the messages.
    m_providers.notifier(aiPanelSessionIdProvider).set(std::nullopt);
    emit changed();
}

void AssistantPanelModel::selectSession(const QString &id)
{
    m_showHistory = false;
    m_providers.notifier(aiPanelSessionIdProvider).set(id);
    emit changed();
}

void AssistantPanelModel::deleteSession(const QString &id)
{
    detach(m_providers.read(chatMutationsProvider)->deleteSession(id), QStringLiteral("AssistantPanel.deleteSession"));
}

void AssistantPanelModel::toggleHistory()
{
    m_showHistory = !m_showHistory;
    // Only opening asks for fresh sessions; rows already held stay in view until the answer
    // arrives.
    if (m_showHistory)
        detach(m_providers.notifier(chatSessionsProvider).refresh(), QStringLiteral("AssistantPanel.history"));
    emit changed();
}

void AssistantPanelModel::close()
{
    // Reset before closing, so the panel comes back on the chat and not on the history.
    m_showHistory = false;
    emit changed();
    if (m_seams.close)
        m_seams.close();
}

void AssistantPanelModel::escape()
{
    // Works in two steps: with history open the first press returns to the chat, and the next one
    // closes the panel.
    if (m_showHistory)
        toggleHistory();
    else
        close();
}

// The preferences are fetched again only if dismissError returns true and their provider already
// exists.
void AssistantPanelModel::dismissNotice()
{
    // The switch may have been turned on elsewhere meanwhile: the service's preferences say.
    if (m_providers.notifier(chatStreamProvider).dismissError() && m_providers.exists(serverPreferencesProvider))
        detach(m_providers.notifier(serverPreferencesProvider).refetch(), QStringLiteral("AssistantPanel.refetch"));
}

void AssistantPanelModel::openSettings()
{
    if (m_seams.openSettings)
        m_seams.openSettings();
    // The notice goes away even when no callback is there to open the settings.
    dismissNotice();
}

void AssistantPanelModel::retryMessages()
{
    if (m_sessionId)
        m_providers.notifier(chatMessagesProvider(*m_sessionId)).reload();
}

void AssistantPanelModel::retryToolCall(const QString &toolName, const QString &error)
{
    // Refused while a reply is running, matching "canRetry" in toolStepsView, which is off for
    // live calls.
    if (!m_sessionId || m_state.isStreaming)
        return;
    emit scrollToEndRequested();
    m_providers.notifier(chatStreamProvider)
        .retryFailedToolCall(*m_sessionId, toolName,
                             error.isEmpty() ? std::nullopt : std::optional<QString>(error));
}

void AssistantPanelModel::openResult(const QString &kind, const QString &id)
{
    if (m_seams.openResult)
        m_seams.openResult(kind, id);
}

void AssistantPanelModel::openLink(const QString &address)
{
    openExternalLink(m_providers, address);
}

QObject *AssistantPanelModel::mentionTriggers() const
{
    return m_mentionTriggers;
}

QVariantList AssistantPanelModel::draftMentions() const
{
    QVariantList list;
    for (const TitleTokenSpan &token : m_draft.tokens()) {
        // The same test as in chatMentionsOf, so the mentions marked in the field are those that
        // would be sent.
        if (tokenStandsAtPlace(token, m_draft.text()))
            list.append(QVariantMap{{QStringLiteral("start"), int(token.start)},
                                    {QStringLiteral("end"), int(token.end)},
                                    {QStringLiteral("name"), token.label}});
    }
    return list;
}

// Saves the draft for the next panel and announces it. For typed text draftChanged is held back
// because the field already shows it; changes made by this class, such as a sent or restored
// message, do emit it.
void AssistantPanelModel::storeDraft(bool typed)
{
    m_providers.notifier(chatInputDraftProvider).set(ChatInputDraft{m_draft.text(), m_draft.tokens()});
    if (!typed)
        emit draftChanged();
    emit changed();
}

void AssistantPanelModel::setDraft(const QString &text, int caret)
{
    if (m_draft.setValue({text, caret, caret}))
        storeDraft(true);
    // A negative caret means no position is known: the text has been taken over above, but no
    // search is looked up.
    if (caret < 0)
        return;
    m_mentionTriggers->update(text, caret);
    // An "@" that begins a mention already made opens no search.
    const std::optional<ActiveTrigger> typed = triggerAtCaret(text, caret, EnabledTriggers{});
    // Runs after update, which may just have opened a search for this "@"; the loop below closes
    // it again if a finished mention starts at the same place.
    if (!typed)
        return;
    for (const TitleTokenSpan &token : m_draft.tokens()) {
        if (token.start == typed->start && tokenStandsAtPlace(token, text)) {
            m_mentionTriggers->dismiss();
            return;
        }
    }
}

void AssistantPanelModel::insertMention(int start, int end, const QString &id, const QString &kind,
                                        const QString &label)
{
    // Replaces the range from start to end with the mention and returns the new text, tokens and
    // caret. The label is reduced to plain text first, so no markup ends up in the message.
    const MentionInsertion next =
        insertMentionToken(m_draft.text(), m_draft.tokens(), start, end,
                           {id, kind, plainTextFromMentionMarkup(label), 0, 0, TokenTrigger::at});
    m_draft.setTextWithMentions(replaceInlineTokens(next.text, next.tokens));
    m_draft.setValue({next.text, next.caret, next.caret});
    storeDraft();
    // Asked for after storeDraft has announced the new text, since the caret position refers to
    // that text and not to the old one.
    emit composerCaretRequested(int(next.caret));
}

QString AssistantPanelModel::composerKey(int key, int modifiers)
{
    // The open search gets the key first, so Enter can choose a mention instead of sending the
    // message.
    if (m_mentionTriggers->handleKey(key))
        return QStringLiteral("search");
    // An empty search is passed because mention keys were dealt with above; what remains is
    // whether this key sends. The empty result covers every other key.
    const ChatKeyOutcome outcome =
        handleChatInputKey(ChatMentionSearch{}, key, Qt::KeyboardModifiers(modifiers));
    return outcome.handled && outcome.action == ChatKeyOutcome::Action::send ? QStringLiteral("send")
                                                                             : QString();
}

void AssistantPanelModel::composerBlurred()
{
    // Leaving the field closes the search, and the typed "@" text stays in the draft.
    m_mentionTriggers->dismiss();
}

QString AssistantPanelModel::glyph(const QString &name) const
{
    return materialIconTextNamed(name);
}

QObject *AssistantPanelModel::createCopyState(QObject *bubble)
{
    return new ReplyCopyState(m_scheduler, m_seams.copyText, bubble);
}

} // namespace quellory
