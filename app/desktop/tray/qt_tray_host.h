#pragma once

// The tray host over QSystemTrayIcon. Its menu is a QMenu, so it needs a QApplication.

#include "app/desktop/tray/tray_host.h"

#include <QPointer>

#include <memory>

class QMenu;
class QSystemTrayIcon;

namespace quellory {

// The file an icon asset path names: the compiled-in copy first, then the path as given. Empty when
// neither exists.
QString trayIconFile(const QString &assetPath);

class QtTrayHost final : public TrayHost {
public:
    QtTrayHost();
    ~QtTrayHost() override;

    bool isAvailable() const override;
    void setEventListener(TrayEventListener listener) override;
    void setIcon(const QString &assetPath) override;
    void setToolTip(const QString &text) override;
    std::vector<TrayMenuEntry> setContextMenu(const std::vector<TrayMenuItem> &items) override;
    void popUpContextMenu() override;
    void destroy() override;

private:
    QSystemTrayIcon &icon();

    std::unique_ptr<QSystemTrayIcon> m_icon;
    std::unique_ptr<QMenu> m_menu;
    std::shared_ptr<TrayEventListener> m_listener;
};

} // namespace quellory
