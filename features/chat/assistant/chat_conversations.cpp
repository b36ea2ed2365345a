/*
 * Keeps the chat's conversation list, the messages of each conversation and the id of the open
 * one, and creates and deletes conversations through the repository. Changes made here go into the
 * list at once, while a load replaces a conversation's messages as a whole. Every load ends in the
 * same coroutine, whose quiet form leaves the state alone on failure. Code that resumes after a
 * repository call checks that its notifier or container still exists before touching it.
 */
#include "features/chat/assistant/chat_conversations.h"

#include "core/store/collections/collection_descriptor.h"
#include "platform/async/detach.h"
#include "platform/log/log.h"

namespace quellory {

ChatSessionsNotifier::ChatSessionsNotifier()
    : CacheBackedNotifier<ChatSession>({QStringLiteral("ChatSessionsNotifier"), chatSessionsCollection,
                                        std::chrono::seconds(300), false})
{
}

// Gives an empty list while the state holds no value, so the edits below need no separate case for
// loading or failure.
ChatSessionsNotifier::List ChatSessionsNotifier::current() const
{
    const State &now = state();
    return now.hasValue() ? now.value() : List{};
}

// New conversations go to the front. The copied list shares its sessions through const pointers,
// so the list the state held before is not altered.
void ChatSessionsNotifier::prepend(ChatSession session)
{
    List sessions = current();
    sessions.insert(sessions.begin(), std::make_shared<const ChatSession>(std::move(session)));
    applyLocalChange(std::move(sessions));
}

// An unknown id leaves the entries as they were.
void ChatSessionsNotifier::remove(const QString &id)
{
    List sessions = current();
    std::erase_if(sessions, [&](const auto &session) { return session->id == id; });
    applyLocalChange(std::move(sessions));
}

QCoro::Task<> ChatSessionsNotifier::refresh()
{
    co_await silentRefresh();
}

const NotifierProvider<ChatSessionsNotifier> chatSessionsProvider(QStringLiteral("chatSessionsProvider"),
                                                                  KeepAlive::yes);

// ---- messages

ChatMessagesNotifier::State ChatMessagesNotifier::build(Ref &ref)
{
    ref.watch(chatRepositoryProvider);
    // The load waits for a microtask so that it cannot set a state before this method has returned
    // the loading one. By then the notifier may be gone, or loaded() may have started the load
    // already; both are checked.
    ref.scheduler().microtask([this, alive = aliveToken()] {
        if (alive.isAlive() && !m_load.isValid())
            start(false);
    });
    return State::loading();
}

void ChatMessagesNotifier::start(bool quiet)
{
    m_load = SharedFuture<>(load(this, aliveToken(), ref().read(chatRepositoryProvider), m_sessionId, quiet));
}

// Static, with its inputs taken by value, so that nothing it needs across the wait lives in the
// notifier. `self` may be used only after the alive check.
QCoro::Task<> ChatMessagesNotifier::load(ChatMessagesNotifier *self, ProviderAliveToken alive,
                                         std::shared_ptr<ChatRepository> repository, QString sessionId, bool quiet)
{
    std::exception_ptr failure;
    ChatMessageList messages;
    try {
        messages = co_await repository->getMessages(sessionId);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive.isAlive())
        co_return;
    if (!failure) {
        self->setState(State::data(std::move(messages)));
        co_return;
    }
    // A quiet load keeps the messages on show and ends normally, so its awaiters don't learn of
    // the failure. A loud one sets the error state and also throws to them.
    if (quiet) {
        logLine(QStringLiteral("[ChatMessages] Silent refresh failed: ") + failureText(failure));
        co_return;
    }
    self->setState(State::fromError(failure));
    std::rethrow_exception(failure);
}

// Starts the first load if the microtask hasn't yet, else joins the latest one. After a failed
// loud load it throws that same failure again and does not retry; reload() does that.
QCoro::Task<> ChatMessagesNotifier::loaded()
{
    if (!m_load.isValid() && state().isLoading())
        start(false);
    // A copy, since a refresh or reload may replace m_load during the wait.
    const SharedFuture<> load = m_load;
    if (load.isValid())
        co_await load;
}

ChatMessageList ChatMessagesNotifier::current() const
{
    const State &now = state();
    return now.hasValue() ? now.value() : ChatMessageList{};
}

// With no value yet, the state becomes a list of just this message.
void ChatMessagesNotifier::append(ChatMessage message)
{
    ChatMessageList messages = current();
    messages.push_back(std::move(message));
    setState(State::data(std::move(messages)));
}

// The new message may carry another id than the one it replaces. When no entry matches, the same
// messages are set again.
void ChatMessagesNotifier::replace(const QString &id, const ChatMessage &message)
{
    ChatMessageList messages = current();
    for (ChatMessage &entry : messages) {
        if (entry.id == id)
            entry = message;
    }
    setState(State::data(std::move(messages)));
}

QCoro::Task<> ChatMessagesNotifier::silentRefresh()
{
    start(true);
    const SharedFuture<> load = m_load;
    co_await load;
}

// Drops the shown messages for the loading state first, unlike silentRefresh().
void ChatMessagesNotifier::reload()
{
    setState(State::loading());
    start(false);
}

// One notifier for each conversation id. KeepAlive::yes is not passed here, unlike for the other
// providers below and above.
const NotifierProviderFamily<ChatMessagesNotifier, QString>
    chatMessagesProvider(QStringLiteral("chatMessagesProvider"),
                         [](const QString &id) { return std::make_unique<ChatMessagesNotifier>(id); });

// Empty while no conversation is open.
const StateProvider<std::optional<QString>> aiPanelSessionIdProvider(
    QStringLiteral("aiPanelSessionIdProvider"), [](Ref &) { return std::optional<QString>(); }, KeepAlive::yes);

// ---- mutations

namespace {

QCoro::Task<ChatSession> createAndList(ProviderContainer *container)
{
    const auto repository = container->read(chatRepositoryProvider);
    std::optional<ChatSession> session;
    std::exception_ptr failure;
    try {
        session = co_await repository->createSession();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        logLine(QStringLiteral("[ChatMutations] Failed to create session: ") + failureText(failure));
        std::rethrow_exception(failure);
    }
    // The conversation is listed only once the repository has created it. With the container
    // disposed, the caller still gets the session.
    if (!container->isDisposed())
        container->notifier(chatSessionsProvider).prepend(*session);
    co_return *session;
}

QCoro::Task<> deleteAndForget(ProviderContainer *container, QString id)
{
    // With no conversation open this is false for every id.
    const bool wasOpen = container->read(aiPanelSessionIdProvider) == id;
    // The row goes before the repository answers; if the deletion fails, the refresh below reloads
    // the list.
    container->notifier(chatSessionsProvider).remove(id);
    const auto repository = container->read(chatRepositoryProvider);
    std::exception_ptr failure;
    try {
        co_await repository->deleteSession(id);
    } catch (...) {
        // Kept for later because a catch block cannot contain co_await, and the refresh has to run
        // before the rethrow.
        failure = std::current_exception();
    }
    if (container->isDisposed())
        co_return;
    if (failure) {
        co_await container->notifier(chatSessionsProvider).refresh();
        std::rethrow_exception(failure);
    }
    if (wasOpen)
        container->notifier(aiPanelSessionIdProvider).set(std::nullopt);
}

} // namespace

QCoro::Task<ChatSession> ChatMutations::createSession() const
{
    // The coroutine gets the container and not `this`, so it doesn't depend on this object while
    // it runs.
    return createAndList(m_container);
}

QCoro::Task<> ChatMutations::deleteSession(QString id) const
{
    return deleteAndForget(m_container, std::move(id));
}

const Provider<std::shared_ptr<ChatMutations>> chatMutationsProvider(
    QStringLiteral("chatMutationsProvider"),
    [](Ref &ref) { return std::make_shared<ChatMutations>(&ref.container()); }, KeepAlive::yes);

} // namespace quellory
