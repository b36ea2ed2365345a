#pragma once

// The "Go to…" palette as QML sees it: its rows with icons and the current mark, the keyboard
// selection, and the choice handed to the window.

#include "app/palette/go_to_view_palette.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqml.h>

#include <functional>

namespace quellory {

class GoToViewPaletteModel : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(GoToViewModel)
    QML_UNCREATABLE("Made by the window with the router's location")
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString closeTooltip READ closeTooltip CONSTANT)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    // The footer's hints as maps of key and action: "↑↓" navigate, "↵" select, "Esc" close.
    Q_PROPERTY(QVariantList keyHints READ keyHints CONSTANT)
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY changed)
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY changed)
    Q_PROPERTY(double textScale READ textScale WRITE setTextScale NOTIFY changed)
    Q_PROPERTY(double rowHeight READ rowHeight NOTIFY changed)

public:
    GoToViewPaletteModel(QString currentLocation, std::span<const NavDestinationId> viewOrder,
                         QObject *parent = nullptr);

    QString title() const { return GoToViewPalette::title; }
    QString closeTooltip() const { return GoToViewPalette::closeTooltip; }
    static QVariantList keyHints();
    // {label, description, route, icon, current} per row.
    QVariantList rows() const;
    int selectedIndex() const { return m_palette.selectedIndex(); }
    // -1 when no row is the current view.
    int currentIndex() const { return m_palette.currentIndex().value_or(-1); }
    double textScale() const { return m_textScale; }
    void setTextScale(double scale);
    double rowHeight() const { return goToViewRowHeight(m_textScale); }

    void setViewOrder(std::span<const NavDestinationId> viewOrder);

    // Down, Up, Return/Enter or Escape; answers whether the key was handled.
    Q_INVOKABLE bool pressKey(int key);
    Q_INVOKABLE void chooseRow(int row);
    Q_INVOKABLE void close();
    Q_INVOKABLE double centredOffset(int row, double viewportHeight, double maxScrollOffset) const;

    // The palette closes first, then the window goes to the route.
    std::function<void()> closePalette;
    std::function<void(const QString &route)> go;

signals:
    void changed();

private:
    GoToViewPalette m_palette;
    double m_textScale = 1.0;
};

} // namespace quellory
