#pragma once

// The "Go to…" palette without a screen: the list of views, which one is current, the keyboard
// selection and where choosing a row goes.

#include "core/types/enums.h"

#include <QString>

#include <optional>
#include <span>
#include <vector>

namespace quellory {

// The one-line description a destination row shows under its label ("Tasks due today").
QString goToViewDescription(NavDestinationId view);

struct GoToViewRow {
    NavDestinationId view;
    QString label;
    QString description;
    QString route;
};

// The row of one view (label, one-line description, route). Views without a route (scratch pad,
// assistant) have none.
std::optional<GoToViewRow> goToViewRow(NavDestinationId view);

// The height of every row: the text scale applied to 36 pixels, plus 28.
double goToViewRowHeight(double textScale);
// The scroll offset that centres `row`, clamped to the list's range.
double goToViewCentredOffset(int row, double rowHeight, double viewportHeight, double maxScrollOffset);

class GoToViewPalette {
public:
    inline static const QString title = QStringLiteral("Go to…");
    inline static const QString closeTooltip = QStringLiteral("Close");

    // `viewOrder`: the visible views in their order; settings is appended.
    GoToViewPalette(QString currentLocation, std::span<const NavDestinationId> viewOrder);

    const std::vector<GoToViewRow> &rows() const { return m_rows; }
    int selectedIndex() const { return m_selected; }
    // The row of the current view, none when the location belongs to no listed view.
    std::optional<int> currentIndex() const;

    // A redraw with the provider's latest order; a selection past the end moves to the last row.
    void setViewOrder(std::span<const NavDestinationId> viewOrder);

    void selectNext();
    void selectPrevious();
    // The route Return goes to (after the palette closes).
    std::optional<QString> choose() const { return routeAt(m_selected); }
    std::optional<QString> routeAt(int row) const;

private:
    QString m_location;
    std::vector<GoToViewRow> m_rows;
    int m_selected = 0;
};

} // namespace quellory
