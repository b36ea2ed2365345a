#pragma once

#include <QObject>

#include <functional>

namespace quellory {

// What a feature's page may ask of the shell around it: whether the sidebar is folded away (a
// page's header then shows the menu button), quick find, and the narrow window's drawer. One per
// window; the window keeps `sidebarCollapsed` current.
class PageShell : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool sidebarCollapsed READ sidebarCollapsed NOTIFY sidebarCollapsedChanged)

public:
    struct Actions {
        std::function<void()> showQuickFind;
        std::function<void()> openDrawer;
    };

    explicit PageShell(Actions actions, QObject *parent = nullptr);

    bool sidebarCollapsed() const { return m_sidebarCollapsed; }
    void setSidebarCollapsed(bool collapsed);

    Q_INVOKABLE void showQuickFind() const;
    Q_INVOKABLE void openDrawer() const;

signals:
    void sidebarCollapsedChanged();

private:
    Actions m_actions;
    bool m_sidebarCollapsed = false;
};

} // namespace quellory
