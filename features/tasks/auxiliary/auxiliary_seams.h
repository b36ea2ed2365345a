#pragma once

// What the auxiliary task providers read from neighbouring subsystems that have not landed yet. Each
// is a small overridable provider; the owning subsystem overrides or replaces it.

#include "core/model/organisation.h"
#include "core/model/statistics_account.h"
#include "core/store/collections/collection_descriptor.h"
#include "platform/async/cancel_token.h"
#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace quellory {

class HttpClient;

// What is being dragged: a task, a note or an editor block.
enum class DragPayloadKind { task, note, block };

struct DragSession {
    DragPayloadKind payload = DragPayloadKind::task;
    QString itemId;

    friend bool operator==(const DragSession &, const DragSession &) = default;
};

// The current drag session, or none. The task lists and editors set it while a drag runs.
extern const StateProvider<std::optional<DragSession>> dragSessionProvider;

enum class AppLifecycleState { resumed, inactive, hidden, paused };
// The application's lifecycle state as the root view last reported it; resumed until then.
extern const StateProvider<AppLifecycleState> appLifecycleStateProvider;

using AreaWithProjectsList = DecodedList<AreaWithProjects>;
using SectionList = DecodedList<Section>;
using PinnedFilterList = DecodedList<PinnedFilter>;

// The areas with their project trees (organisation data); an empty list until that subsystem
// provides its notifier.
extern const Provider<AsyncValue<AreaWithProjectsList>> areasWithProjectsProvider;
// A project's sections (organisation data); an empty list until that subsystem provides them.
extern const ProviderFamily<AsyncValue<SectionList>, QString> projectSectionsProvider;

// The link repository's suggestion count of one item (people and links subsystem).
class LinkRepository {
public:
    virtual ~LinkRepository() = default;
    virtual QCoro::Task<int> suggestionCount(QString entityType, QString entityId, CancelToken cancel) = 0;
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

// The saved filters: their cached collection and the service's default set.
class FilterRepository {
public:
    static constexpr auto defaultsPath = "/filters/defaults";

    virtual ~FilterRepository() = default;
    // "FilterRepository.filters" (kind "filter", fetched from "/filters").
    virtual std::shared_ptr<const CollectionDescriptor<PinnedFilter>> filters() const = 0;
    // POST "/filters/defaults": the default saved filters, created on the service when missing.
    // Failures are ApiError.
    virtual QCoro::Task<PinnedFilterList> createDefaults() = 0;
};
// Over the signed-in user's cache (collectionReadContextProvider) and apiClientProvider.
extern const Provider<std::shared_ptr<FilterRepository>> filterRepositoryProvider;
std::shared_ptr<FilterRepository> makeServiceFilterRepository(std::shared_ptr<HttpClient> client,
                                                              CollectionReadContext context);

} // namespace quellory
