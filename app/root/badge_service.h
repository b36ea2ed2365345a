#pragma once

// The dock badge, set through the native side's badge channel. One per main window: it remembers
// what the shell last showed, so an unchanged count is not sent again.

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>

namespace quellory {

class MethodChannelRegistry;

inline const QString badgeChannelName = QStringLiteral("app.getquellory/badge");

class BadgeService {
public:
    static constexpr int maxCount = 9999;

    explicit BadgeService(MethodChannelRegistry &registry);

    // Sends "setBadge" {"count": count clamped to 0…9999} unless the dock shows that count already
    // or a call with it is under way. A failure is logged and the next call with the same count
    // tries again; never throws.
    QCoro::Task<> setBadge(int count);

    // The same, without waiting for the shell.
    void postBadge(int count);

private:
    struct State {
        int lastSent = -1; // the count the shell last accepted
        int pending = -1;  // the count of the call under way
    };

    // The state is shared with the call: the call may finish after the service went.
    static QCoro::Task<> send(MethodChannelRegistry *registry, std::shared_ptr<State> state, int count);

    MethodChannelRegistry *m_registry;
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

} // namespace quellory
