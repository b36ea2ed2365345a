#pragma once

// The dock badge, set through the native side's badge channel.

#include <QString>

namespace quellory {

class MethodChannelRegistry;

inline const QString badgeChannelName = QStringLiteral("app.getquellory/badge");

class BadgeService {
public:
    explicit BadgeService(MethodChannelRegistry &registry) : m_registry(&registry) {}

    // Calls "setBadge" with the count without waiting; a failure is logged, never raised.
    void setBadge(int count) const;

private:
    MethodChannelRegistry *m_registry;
};

} // namespace quellory
