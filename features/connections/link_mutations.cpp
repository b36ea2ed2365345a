/*
 * Creates and removes links and sends verdicts on them, then has the lists of both ends reload. A
 * new link appears in the source's loaded list before the service answers, under a temporary
 * identifier; success replaces it through the reload, failure takes it out again, and a request
 * queued offline leaves it standing. Removal and feedback change nothing on screen until the
 * service has accepted them.
 */
#include "features/connections/public/link_mutations.h"

#include "core/api/api_error.h"
#include "features/connections/public/link_providers.h"

#include <QDateTime>

#include <exception>

namespace quellory {

namespace {

const QString kOptimisticPrefix = QStringLiteral("optimistic-");

// Milliseconds scaled to microseconds: a clock at 1700000000123 ms gives
// "optimistic-1700000000123000".
QString optimisticId()
{
    const qint64 micros = QDateTime::currentMSecsSinceEpoch() * 1000;
    return kOptimisticPrefix + QString::number(micros);
}

// Filled in as an established manual link, so it can be listed like the row the service will
// return.
LinkedEntity optimisticLink(const QString &id, const CreateLinkRequest &request, const QString &title)
{
    LinkedEntity link;
    link.id = id;
    link.entityType = request.targetType;
    link.entityId = request.targetId;
    link.stackCount = 1;
    link.title = title;
    link.linkType = QStringLiteral("related");
    link.sourceKind = QStringLiteral("manual");
    link.relationType = request.relationType;
    link.weight = 0;
    link.relationshipState = QStringLiteral("established");
    return link;
}

// Matches by identifier, so a list that does not hold the row keeps all its links.
void dropOptimistic(ProviderContainer &providers, const EntityReference &end, const QString &id)
{
    changeLoadedValue(providers, entityLinksProvider(end), [&id](LinksPage page) {
        page.links.removeIf([&id](const LinkedEntity &link) { return link.id == id; });
        return page;
    });
}

} // namespace

bool isOptimisticLinkId(const QString &id)
{
    return id.startsWith(kOptimisticPrefix);
}

QCoro::Task<std::optional<EntityLink>> LinkMutations::create(CreateLinkRequest request, QString title)
{
    // Held in a local so that nothing after the await goes through `this`.
    ProviderContainer *providers = &m_providers;
    const QString id = optimisticId();
    const EntityReference source{request.sourceType, request.sourceId};
    const EntityReference target{request.targetType, request.targetId};
    const LinkedEntity shown = optimisticLink(id, request, title);
    changeLoadedValue(*providers, entityLinksProvider(source), [&shown](LinksPage page) {
        page.links.prepend(shown);
        return page;
    });
    std::exception_ptr failure;
    std::optional<EntityLink> created;
    try {
        const auto repository = providers->read(linkRepositoryProvider);
        created = co_await repository->createLink(request);
    } catch (...) {
        failure = std::current_exception();
    }
    // The request will be sent later, so the temporary row stays; reloading now would fetch a list
    // that lacks the link.
    if (failure && ApiError::isOfflineQueued(failure))
        co_return std::nullopt;
    if (failure) {
        dropOptimistic(*providers, source, id);
        dropOptimistic(*providers, target, id);
        std::rethrow_exception(failure);
    }
    // No explicit removal is needed here: the reloaded source list carries the real link instead
    // of the temporary row.
    invalidateLinkPair(*providers, source, target);
    co_return created;
}

QCoro::Task<> LinkMutations::unlink(QString linkId, EntityReference source, EntityReference target)
{
    ProviderContainer *providers = &m_providers;
    const auto repository = providers->read(linkRepositoryProvider);
    // If this throws, the invalidation is skipped and both ends keep their lists.
    co_await repository->deleteLink(linkId);
    invalidateLinkPair(*providers, source, target);
}

QCoro::Task<> LinkMutations::sendFeedback(RelationshipFeedbackTarget target, QString verdict,
                                          std::optional<QString> reason)
{
    ProviderContainer *providers = &m_providers;
    const auto repository = providers->read(linkRepositoryProvider);
    co_await repository->sendFeedback(target.relationshipId, verdict, reason);
    invalidateLinkPair(*providers, target.source, target.target);
}

} // namespace quellory
