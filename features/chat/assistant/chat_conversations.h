#pragma once

// The assistant's conversations: the cached list, the messages of each (always from the service),
// the conversation open in the panel, and creating and deleting conversations.

#include "features/chat/assistant/chat_repository.h"
#include "platform/async/shared_future.h"

#include <optional>
#include <vector>

namespace quellory {

class ChatSessionsNotifier final : public CacheBackedNotifier<ChatSession> {
public:
    ChatSessionsNotifier();

    List current() const;
    void prepend(ChatSession session);
    void remove(const QString &id);
    // Fetches the list again; offline or failing, the shown list stays.
    QCoro::Task<> refresh();
};
extern const NotifierProvider<ChatSessionsNotifier> chatSessionsProvider;

using ChatMessageList = std::vector<ChatMessage>;

// One conversation's messages; messages added here go last.
class ChatMessagesNotifier final : public Notifier<AsyncValue<ChatMessageList>> {
public:
    explicit ChatMessagesNotifier(QString sessionId) : m_sessionId(std::move(sessionId)) {}
    State build(Ref &ref) override;

    // Waits for the load that runs now (none: at once); throws its failure.
    QCoro::Task<> loaded();
    ChatMessageList current() const;
    void append(ChatMessage message);
    // Every message with this identifier replaced in place.
    void replace(const QString &id, const ChatMessage &message);
    // Fetches again without a loading state; a failure is logged and the list kept.
    QCoro::Task<> silentRefresh();
    // Shows the loading state and fetches again (the Retry of the message list).
    void reload();

private:
    static QCoro::Task<> load(ChatMessagesNotifier *self, ProviderAliveToken alive, std::shared_ptr<ChatRepository> repository,
                              QString sessionId, bool quiet);
    void start(bool quiet);

    QString m_sessionId;
    SharedFuture<> m_load;
};
extern const NotifierProviderFamily<ChatMessagesNotifier, QString> chatMessagesProvider;

// The conversation open in the panel; none for a new conversation not created yet.
extern const StateProvider<std::optional<QString>> aiPanelSessionIdProvider;

// Creating and deleting conversations.
class ChatMutations {
public:
    explicit ChatMutations(ProviderContainer *container) : m_container(container) {}

    // Created and put first in the list; not opened. A failure is logged and passed on.
    QCoro::Task<ChatSession> createSession() const;
    // Gone from the list at once; a failure refreshes the list and is passed on. Deleting the open
    // conversation closes it.
    QCoro::Task<> deleteSession(QString id) const;

private:
    ProviderContainer *m_container;
};
extern const Provider<std::shared_ptr<ChatMutations>> chatMutationsProvider;

} // namespace quellory
