#pragma once

#include "platform/router/router.h"
#include "platform/ui/keyed_list_model.h"

#include <QPointer>

namespace quellory {

// The router's history as a list model for a QML page stack: one row per page, keyed by the page
// key, so a push inserts one row, a pop removes one and a go replaces the rows without a reset.
// Each row carries its transition as data: instant pages change without animation, the others
// enter and leave over the durations of their kind.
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
    };

    explicit PageStack(Router *router, QObject *parent = nullptr);

    QString currentKey() const { return keyAt(count() - 1); }
    bool canPop() const { return count() > 1; }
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

    QPointer<Router> m_router;
};

// The row values of one router entry.
KeyedItem pageStackItem(const RouterEntry &entry);

} // namespace quellory
