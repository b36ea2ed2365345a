/*
 * Stands in for a real window in tests: the overrides that change something first append a text
 * line to calls and only then touch the plain fields that the getters return. A test steers it by
 * writing those fields directly, which leaves no line, and plays the window system by passing an
 * event to fire, which hands it to whatever listener is attached.
 */
#pragma once

#include "app/desktop/window/main_window_manager.h"

#include <QString>
#include <QStringList>

#include <set>
#include <stdexcept>

namespace quellory::testing {

// A window manager that records every operation as one line and can be told to fail some.
class FakeMainWindow final : public MainWindowManager {
public:
    QStringList calls;
    // Holds bare operation names without arguments: "setSize" refuses each setSize, whatever its
    // numbers.
    std::set<QString> failing;
    QRectF geometry{0, 0, 800, 600};
    // The work area's room; empty: the screen is not known.
    QSizeF room;
    bool maximized = false;
    bool minimized = false;
    bool visible = false;
    bool preventClose = false;
    Listener listener;

    void ensureInitialized() override { record(QStringLiteral("ensureInitialized")); }
    void applyOptions(const MainWindowOptions &) override { record(QStringLiteral("applyOptions")); }
    void setWindowButtons(bool, bool, bool) override { record(QStringLiteral("setWindowButtons")); }
    void setPreventClose(bool prevent) override
    {
        record(QStringLiteral("setPreventClose"));
        preventClose = prevent;
    }
    QSizeF size() const override { return geometry.size(); }
    void setSize(const QSizeF &size) override
    {
        record(QStringLiteral("setSize %1x%2").arg(size.width()).arg(size.height()));
        geometry.setSize(size);
    }
    void setPosition(const QPointF &topLeft) override
    {
        record(QStringLiteral("setPosition %1,%2").arg(topLeft.x()).arg(topLeft.y()));
        geometry.moveTopLeft(topLeft);
    }
    // Leaves geometry as it was, so bounds still gives the old position after centring.
    void center() override { record(QStringLiteral("center")); }
    QRectF bounds() const override { return geometry; }
    QSizeF roomOnScreen() const override { return room; }
    bool isMaximized() const override { return maximized; }
    bool isMinimized() const override { return minimized; }
    void maximize() override
    {
        record(QStringLiteral("maximize"));
        maximized = true;
    }
    void unmaximize() override
    {
        record(QStringLiteral("unmaximize"));
        maximized = false;
    }
    void hide() override
    {
        record(QStringLiteral("hide"));
        visible = false;
    }
    void showAndFocus() override
    {
        record(QStringLiteral("showAndFocus"));
        visible = true;
    }
    void setListener(Listener newListener) override
    {
        // An empty function detaches the listener and gets its own line. The check has to come
        // before the move below, which may empty newListener.
        record(newListener ? QStringLiteral("setListener") : QStringLiteral("clearListener"));
        listener = std::move(newListener);
    }

    void fire(MainWindowEvent event)
    {
        if (listener)
            listener(event);
    }

    void record(const QString &call)
    {
        // Appended before the check, so a refused call is listed too. As the overrides record
        // first, the throw leaves their state unchanged.
        calls.append(call);
        // Looks up the first word only: "setSize 400x300" is sought as "setSize".
        if (failing.count(call.section(QLatin1Char(' '), 0, 0)))
            throw std::runtime_error((call + QStringLiteral(" refused")).toStdString());
    }
};

} // namespace quellory::testing
