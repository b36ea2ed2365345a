#pragma once

#include "platform/async/scheduler.h"
#include "platform/router/router.h"
#include "platform/ui/keyed_list_model.h"

#include <QPointer>

#include <functional>
#include <optional>

namespace quellory {

// The router's history as a list model for a QML page stack: one row per page, keyed by the page
// key, so a push inserts one row, a pop removes one and a go replaces the rows without a reset.
// Each row carries its transition as data: instant pages change without animation, the others
// enter and leave over the durations of their kind.
//
// A page taken off the top by a pop stays a row, marked leaving, while its exit plays (once exit
// motion is set and reduced motion is off); the page below is current meanwhile. Any other change
// of the history ends the exit at once, so a leaving page never lingers under a new one.
class PageStack : public KeyedListModel {
    Q_OBJECT
    Q_PROPERTY(QString currentKey READ currentKey NOTIFY currentChanged)
    Q_PROPERTY(bool canPop READ canPop NOTIFY currentChanged)
public:
    enum Role {
        NameRole = KeyRole + 1,
        ScreenRole,
        ArgumentsRole,
        LocationRole,
        AnimatedRole,
        EnterDurationRole,
        ExitDurationRole,
        ShellIndexRole,
        TransitionRole, // "instant", "riseIn" or "standard" (the style's own transition)
        LeavingRole,
    };

    explicit PageStack(Router *router, QObject *parent = nullptr);

    // How popped pages leave: timed on `scheduler`, at once while `reducedMotion` answers true; a
    // standard page (the style's own transition) leaves over `standardExitMs`.
    void setExitMotion(Scheduler *scheduler, std::function<bool()> reducedMotion, int standardExitMs);

    // The topmost page that is not leaving.
    QString currentKey() const;
    bool canPop() const { return m_router && m_router->canPop(); }
    // The page playing its exit; empty when none is.
    QString leavingKey() const { return m_leaving ? m_leaving->key : QString(); }
    // Back from the view: pops the router; false when only one page is left.
    Q_INVOKABLE bool pop();

    // A page entering by `transition` (a row's transition name) at progress t in [0, 1]: its
    // downward offset as a fraction of its own height, and its opacity. A rise-in slides up from
    // 0.12 along its spring and fades in over the first 60 % on the ease-out cubic; a standard page
    // fades in evenly; an instant page is in place at once.
    Q_INVOKABLE double enterOffsetAt(const QString &transition, double t) const;
    Q_INVOKABLE double enterOpacityAt(const QString &transition, double t) const;

signals:
    void currentChanged();

private:
    void sync();
    // How long `item`'s exit runs; 0 when it leaves at once.
    int exitDurationOf(const KeyedItem &item) const;

    QPointer<Router> m_router;
    Scheduler *m_scheduler = nullptr;
    std::function<bool()> m_reducedMotion;
    int m_standardExitMs = 0;
    std::optional<KeyedItem> m_leaving;
    Timer m_leavingTimer;
};

// The row values of one router entry.
KeyedItem pageStackItem(const RouterEntry &entry);

} // namespace quellory
