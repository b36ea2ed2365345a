/*
 * Defines two state providers that start with a usable value, and two repository providers whose
 * default builder throws until an override replaces it. The drag session starts as none and the
 * lifecycle as resumed. Both are kept alive, so a value set while nobody watches them stays. Each
 * repository provider is paired with a registration object at the end.
 */
#include "core/items/lookups/item_lookup_seams.h"
#include "platform/providers/seams.h"

#include "platform/providers/provider_errors.h"

namespace quellory {

namespace {

// The return type exists only so that a builder can write `return unprovided<T>(...)` and have the
// provider's type deduced from it; control never comes back.
template <typename T> [[noreturn]] T unprovided(const char *name)
{
    throw ProviderError(QString::fromLatin1(name) + QStringLiteral(" was not provided"));
}

} // namespace

const StateProvider<std::optional<DragSession>> dragSessionProvider(QStringLiteral("dragSessionProvider"),
                                                                    [](Ref &) {
                                                                        return std::optional<DragSession>();
                                                                    },
                                                                    KeepAlive::yes);

const StateProvider<AppLifecycleState> appLifecycleStateProvider(
    QStringLiteral("appLifecycleStateProvider"), [](Ref &) { return AppLifecycleState::resumed; },
    KeepAlive::yes);

const Provider<std::shared_ptr<LinkRepository>>
    linkRepositoryProvider(QStringLiteral("linkRepositoryProvider"), [](Ref &) {
        return unprovided<std::shared_ptr<LinkRepository>>("linkRepositoryProvider");
    });

const Provider<std::shared_ptr<GamificationRepository>>
    gamificationRepositoryProvider(QStringLiteral("gamificationRepositoryProvider"), [](Ref &) {
        return unprovided<std::shared_ptr<GamificationRepository>>("gamificationRepositoryProvider");
    });

// Seams the running window is to bind; until then their defaults do nothing.
const SeamRegistration linkRepositorySeam(linkRepositoryProvider, "s30");
// Stands after the provider it takes, because objects of one source file are constructed in the
// order of their definitions.
const SeamRegistration gamificationRepositorySeam(gamificationRepositoryProvider, "s36");

} // namespace quellory
