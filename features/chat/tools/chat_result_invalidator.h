#pragma once

// When the assistant changes the user's data through a tool, the lists that show that data catch up
// without waiting for the next sync: each successful tool result refreshes the groups its result
// type touches, one result after another.

#include "core/store/invalidation_groups.h"
#include "platform/async/serial_queue.h"
#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>
#include <vector>

namespace quellory {

// The groups a tool result of this type changed; none for a type that only reads, for an unknown
// type and for none.
std::vector<InvalidationGroup> toolResultRefreshSet(const std::optional<QString> &resultType);

class ChatResultInvalidator {
public:
    // `alive` tells when the container went: later refreshes do nothing.
    ChatResultInvalidator(ProviderContainer *container, ProviderAliveToken alive);

    // Refetches the groups of `resultType` once every earlier refresh has run, then invalidates their
    // lists; completes at once when the type changes nothing. A failure is logged, never thrown.
    QCoro::Task<> refresh(std::optional<QString> resultType);

private:
    static QCoro::Task<> run(ProviderContainer *container, ProviderAliveToken alive, QString resultType,
                             std::vector<InvalidationGroup> groups);

    ProviderContainer *m_container;
    ProviderAliveToken m_alive;
    SerialQueue m_queue;
};

// One per window's container.
extern const Provider<std::shared_ptr<ChatResultInvalidator>> chatResultInvalidatorProvider;

} // namespace quellory
