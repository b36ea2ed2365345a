#pragma once

// The platform's status-area icon as the tray service sees it. Every operation may throw; the
// service logs the failure and carries on.

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace quellory {

enum class TrayMenuItemType { normal, separator };

struct TrayMenuItem {
    std::optional<QString> key; // none for separators
    TrayMenuItemType type = TrayMenuItemType::normal;
    QString label;
    // False while the window has nothing to run for the item: it shows, greyed out.
    bool available = true;

    bool enabled() const { return type == TrayMenuItemType::normal && available; }
};

// A menu item with the identifier the host gave it when the menu was set.
struct TrayMenuEntry {
    int id = 0;
    TrayMenuItem item;
};

// What happened on the icon itself.
enum class TrayIconEvent { leftMouseUp, rightMouseDown, other };

struct TrayEventListener {
    std::function<void(TrayIconEvent)> onIconEvent;
    std::function<void(int id)> onMenuItemClicked;
};

class TrayHost {
public:
    virtual ~TrayHost() = default;

    // False when the desktop has no status area: no icon can be shown at all.
    virtual bool isAvailable() const = 0;

    // One listener at a time; an empty listener removes it.
    virtual void setEventListener(TrayEventListener listener) = 0;
    // Creates the icon on first use.
    virtual void setIcon(const QString &assetPath) = 0;
    virtual void setToolTip(const QString &text) = 0;
    // Builds the menu and answers each item with the identifier a click will report.
    virtual std::vector<TrayMenuEntry> setContextMenu(const std::vector<TrayMenuItem> &items) = 0;
    // Shows the menu at the pointer without raising the application.
    virtual void popUpContextMenu() = 0;
    virtual void destroy() = 0;
};

} // namespace quellory
