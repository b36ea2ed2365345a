/*
 * Keeps in plain fields what would otherwise appear in the desktop's status area. Except in
 * destroy, a failure switch is checked before anything is recorded, so the lists hold just the
 * calls that succeeded. The service hands over its listener, through which a test fires clicks and
 * icon events, using ids that idOf looks up in the last menu set.
 */
#pragma once

// A tray host that records what the tray service asks of it and fails where a test tells it to.

#include "app/desktop/tray/tray_host.h"

#include <QStringList>

#include <set>
#include <stdexcept>
#include <vector>

namespace quellory::testing {

class FakeTrayHost final : public TrayHost {
public:
    bool available = true;
    std::set<QString> failingIconPaths;
    bool failToolTip = false;
    bool failMenu = false;
    bool failDestroy = false;

    QStringList iconsSet;
    QStringList toolTips;
    int popUps = 0;
    int destroys = 0;
    bool iconShown = false;
    std::vector<TrayMenuEntry> menu;
    TrayEventListener listener;

    bool isAvailable() const override { return available; }
    void setEventListener(TrayEventListener l) override { listener = std::move(l); }
    void setIcon(const QString &path) override
    {
        if (failingIconPaths.contains(path))
            throw std::runtime_error("missing " + path.toStdString());
        iconsSet << path;
        iconShown = true;
    }
    void setToolTip(const QString &text) override
    {
        if (failToolTip)
            throw std::runtime_error("tooltip refused");
        toolTips << text;
    }
    std::vector<TrayMenuEntry> setContextMenu(const std::vector<TrayMenuItem> &items) override
    {
        if (failMenu)
            throw std::runtime_error("menu refused");
        menu.clear();
        // Separators take a number too: with six items the ids run from 100 to 105, and the third
        // entry has 102.
        int id = 100;
        for (const TrayMenuItem &item : items)
            menu.push_back({id++, item});
        return menu;
    }
    void popUpContextMenu() override { ++popUps; }
    void destroy() override
    {
        // Counted before the possible throw; after a failure iconShown keeps its value.
        ++destroys;
        if (failDestroy)
            throw std::runtime_error("destroy refused");
        iconShown = false;
    }

    bool isEnabled(const QString &key) const
    {
        for (const TrayMenuEntry &entry : menu)
            if (entry.item.key == key)
                return entry.item.enabled();
        return false;
    }

    int idOf(const QString &key) const
    {
        for (const TrayMenuEntry &entry : menu)
            if (entry.item.key == key)
                return entry.id;
        // Can't clash with a real entry, since ids start at 100.
        return -1;
    }
};

} // namespace quellory::testing
