#pragma once

#include <QString>

class QObject;

#include <functional>

namespace quellory {

class Router;

// Where page models and window pieces send the user: the window's router as it stands at each
// call, so a move asked for after the window or its router went away does nothing. Copies are cheap
// and share the lookup.
class Navigator {
public:
    using RouterLookup = std::function<Router *()>;

    Navigator() = default;
    explicit Navigator(RouterLookup router) : m_router(std::move(router)) {}

    // Replaces the history with `location`.
    void go(const QString &location) const;
    // Adds `location` over the current page.
    void push(const QString &location) const;
    // Takes the top page off; `fallback` is gone to when nothing is under it.
    void back(const QString &fallback) const;
    // The page of an item ("task", "note", "person", …; see entityRoutePath), pushed; the root for
    // an unknown kind or an empty identifier.
    void openItem(const QString &kind, const QString &identifier) const;

    // Asks `guard` before the page at `location` is left, for as long as `owner` lives (see
    // Router::guardLeaving).
    void guardLeaving(const QString &location, QObject *owner,
                      std::function<void(std::function<void()> leave)> guard) const;

    // The same moves as seams for the page models.
    std::function<void(const QString &location)> goer() const;
    std::function<void(const QString &location)> pusher() const;
    std::function<void()> backer(const QString &fallback) const;
    // Goes to one fixed location.
    std::function<void()> goerTo(const QString &location) const;
    // openItem for a kind that has a page, answering true; false, and nothing done, for another.
    std::function<bool(const QString &kind, const QString &identifier)> itemOpener() const;

    // The router now; null when there is none.
    Router *router() const { return m_router ? m_router() : nullptr; }

private:
    RouterLookup m_router;
};

} // namespace quellory
