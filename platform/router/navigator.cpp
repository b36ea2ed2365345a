/*
 * Forwards moves to whichever router the lookup returns at that moment, and drops them when it
 * returns null. The functions it hands out carry a copy of the navigator, so they repeat the
 * lookup at each call and can outlive the object that made them.
 */
#include "platform/router/navigator.h"

#include "platform/router/entity_routes.h"
#include "platform/router/router.h"

namespace quellory {

void Navigator::go(const QString &location) const
{
    if (Router *current = router())
        current->go(location);
}

void Navigator::push(const QString &location) const
{
    if (Router *current = router())
        current->push(location);
}

void Navigator::back(const QString &fallback) const
{
    // pop() also answers true when a leave guard has taken over the move, so the fallback is not
    // gone to while the guard decides.
    if (Router *current = router(); current && !current->pop())
        current->go(fallback);
}

void Navigator::guardLeaving(const QString &location, QObject *owner,
                             std::function<void(std::function<void()> leave)> guard) const
{
    if (Router *current = router())
        current->guardLeaving(location, owner, std::move(guard));
}

void Navigator::openItem(const QString &kind, const QString &identifier) const
{
    push(entityRoutePathOrRoot(kind, identifier));
}

std::function<void(const QString &)> Navigator::goer() const
{
    return [navigator = *this](const QString &location) { navigator.go(location); };
}

std::function<void(const QString &)> Navigator::pusher() const
{
    return [navigator = *this](const QString &location) { navigator.push(location); };
}

std::function<void()> Navigator::backer(const QString &fallback) const
{
    return [navigator = *this, fallback] { navigator.back(fallback); };
}

std::function<void()> Navigator::goerTo(const QString &location) const
{
    return [navigator = *this, location] { navigator.go(location); };
}

std::function<bool(const QString &kind, const QString &identifier)> Navigator::itemOpener() const
{
    return [self = *this](const QString &kind, const QString &identifier) {
        // Asked first because openItem would push "/" for a kind without a page.
        if (!entityRoutePath(kind, identifier))
            return false;
        self.openItem(kind, identifier);
        return true;
    };
}

} // namespace quellory
