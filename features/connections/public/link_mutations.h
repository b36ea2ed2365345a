#pragma once

// The writes of links: linking two items by hand (shown at once, rolled back when the service
// refuses), removing a link, and the user's verdict on a relationship the service found. Each
// refreshes both ends' link lists afterwards.

#include "core/model/people_links.h"
#include "core/items/lookups/item_lookups.h"
#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace quellory {

// What a verdict is about: the relationship and its two ends, and how to name it.
struct RelationshipFeedbackTarget {
    QString relationshipId;
    EntityReference source;
    EntityReference target;
    QString title; // may hold mention markup
    bool isPerson = false;
};

class LinkMutations {
public:
    explicit LinkMutations(ProviderContainer &providers) : m_providers(providers) {}

    // The created link, or none when the request waits in the outbox (its optimistic row then
    // stays in the source's links until they next reload). A refusal removes the optimistic row
    // from both ends and passes the failure on.
    QCoro::Task<std::optional<EntityLink>> create(CreateLinkRequest request, QString title);
    // Deletes the link, then both ends reload; nothing changes locally before the service agrees.
    QCoro::Task<> unlink(QString linkId, EntityReference source, EntityReference target);
    // Sends the verdict ("confirmed", "rejected", "neutral"), then both ends reload.
    QCoro::Task<> sendFeedback(RelationshipFeedbackTarget target, QString verdict, std::optional<QString> reason);

private:
    ProviderContainer &m_providers;
};

// The identifier of a link shown before the service has it: "optimistic-" and the time in
// microseconds. Such a row can be neither opened nor removed.
bool isOptimisticLinkId(const QString &id);

} // namespace quellory
