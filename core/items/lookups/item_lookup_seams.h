#pragma once

// What the auxiliary task providers read from neighbouring subsystems that have not landed yet. Each
// is a small overridable provider; the owning subsystem overrides or replaces it. The organisation
// data and the saved filters live with their owners (core/items/organisation/organisation_data.h,
// features/filters/public/filter_repository.h).

#include "core/model/statistics_account.h"
#include "platform/async/cancel_token.h"
#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>
#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quellory {

// What is being dragged: a task, a note, an editor block, a project section or a calendar event.
enum class DragPayloadKind { task, note, block, section, event };

struct DragPayload; // features/tasks/public/drag_drop.h

struct DragSession {
    DragPayloadKind payload = DragPayloadKind::task;
    QString itemId;
    // The whole payload and the dragged item's size (for the feedback); a session compares equal
    // only to the same payload object.
    std::shared_ptr<const DragPayload> detail;
    QSizeF size;

    friend bool operator==(const DragSession &, const DragSession &) = default;
};

// The current drag session, or none. The task lists and editors set it while a drag runs.
extern const StateProvider<std::optional<DragSession>> dragSessionProvider;

enum class AppLifecycleState { resumed, inactive, hidden, paused };
// The application's lifecycle state as the root view last reported it; resumed until then.
extern const StateProvider<AppLifecycleState> appLifecycleStateProvider;

struct LinksPage;
struct LinkedEntity;
struct Backlink;
struct EntityLink;
struct CreateLinkRequest;
template <typename T> struct CursorPage;

// The service's links of one item (links subsystem, features/connections/public/link_repository.h).
class LinkRepository {
public:
    virtual ~LinkRepository() = default;
    virtual QCoro::Task<int> suggestionCount(QString entityType, QString entityId, CancelToken cancel) = 0;
    virtual QCoro::Task<LinksPage> entityLinks(QString entityType, QString entityId, CancelToken cancel) = 0;
    // One page of the item's incoming links from `offset`; the next cursor is the next offset.
    virtual QCoro::Task<CursorPage<Backlink>> backlinks(QString entityType, QString entityId,
                                                        CancelToken cancel, int offset) = 0;
    virtual QCoro::Task<std::vector<LinkedEntity>> suggestions(QString entityType, QString entityId,
                                                               CancelToken cancel) = 0;
    virtual QCoro::Task<> deleteLink(QString linkId) = 0;
    // POST "/links": the created link.
    virtual QCoro::Task<EntityLink> createLink(CreateLinkRequest request) = 0;
    // One page of all the item's possible matches after `cursor`; the next cursor is "weight:id".
    virtual QCoro::Task<CursorPage<LinkedEntity>> possibleMatches(QString entityType, QString entityId,
                                                                  CancelToken cancel,
                                                                  std::optional<QString> cursor) = 0;
    // The user's verdict ("confirmed", "rejected" or "neutral") on a relationship the service found;
    // a reason ("wrong_person") only with "rejected".
    virtual QCoro::Task<> sendFeedback(QString relationshipId, QString verdict,
                                       std::optional<QString> reason) = 0;
};
// Reading it before the links subsystem provides it fails with a ProviderError naming it.
extern const Provider<std::shared_ptr<LinkRepository>> linkRepositoryProvider;

// The gamification repository's progress: level, XP and achievements (statistics subsystem).
class GamificationRepository {
public:
    virtual ~GamificationRepository() = default;
    virtual QCoro::Task<GamificationProgress> progress() = 0;
};
// Reading it before the statistics subsystem provides it fails with a ProviderError naming it.
extern const Provider<std::shared_ptr<GamificationRepository>> gamificationRepositoryProvider;

} // namespace quellory
