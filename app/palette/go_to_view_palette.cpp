/*
 * Keeps the rows of the go-to-view list and the index of the selected one. The view order is
 * turned into rows, leaving out views without a route and putting settings last; the selection
 * then moves over those rows, and routeAt gives the location to open. Since settings is appended
 * on every build, the list is never empty, which the wrap-around arithmetic relies on.
 */
#include "app/palette/go_to_view_palette.h"

#include "app/palette/nav_destinations.h"

#include <algorithm>

namespace quellory {

QString goToViewDescription(NavDestinationId view)
{
    using enum NavDestinationId;
    // There is no default case, so a compiler can warn when a new destination has no description.
    switch (view) {
    case inbox:
        return QStringLiteral("Unorganized tasks");
    case today:
        return QStringLiteral("Tasks due today");
    case tomorrow:
        return QStringLiteral("Tasks due tomorrow");
    case next7Days:
        return QStringLiteral("Tasks due in the next 7 days");
    case calendar:
        return QStringLiteral("Calendar view");
    case goals:
        return QStringLiteral("Track your goals");
    case habits:
        return QStringLiteral("Build daily habits");
    case someday:
        return QStringLiteral("Tasks without due dates");
    case completed:
        return QStringLiteral("Completed tasks");
    case notes:
        return QStringLiteral("Notes & documents");
    case journal:
        return QStringLiteral("Every daily note, newest first");
    case meetingNotes:
        return QStringLiteral("Notes written for a meeting");
    case people:
        return QStringLiteral("Contacts & mentions");
    case organizations:
        return QStringLiteral("Companies & groups");
    case graph:
        return QStringLiteral("Relationship visualization");
    case memories:
        return QStringLiteral("Notes & moments from this day in past years");
    case statistics:
        return QStringLiteral("Analytics, growth & achievements");
    case settings:
        return QStringLiteral("App preferences");
    case scratchPad:
        return QStringLiteral("Quick notes to file later");
    case aiChat:
        return QStringLiteral("AI assistant");
    }
    return {};
}

namespace {

std::vector<GoToViewRow> buildRows(std::span<const NavDestinationId> viewOrder)
{
    std::vector<GoToViewRow> rows;
    for (const auto view : viewOrder) {
        // Skipped wherever the order names it, since it is appended once after the loop.
        if (view == NavDestinationId::settings)
            continue;
        if (auto row = goToViewRow(view))
            rows.push_back(std::move(*row));
    }
    // Dereferenced without a test: settings must keep a route.
    rows.push_back(*goToViewRow(NavDestinationId::settings));
    return rows;
}

} // namespace

std::optional<GoToViewRow> goToViewRow(NavDestinationId view)
{
    const auto route = destinationRoute(view);
    if (!route)
        return std::nullopt;
    return GoToViewRow{view, destinationLabel(view), goToViewDescription(view), *route};
}

double goToViewRowHeight(double textScale)
{
    // Only the first part grows with the text: scale 1.0 gives 64, scale 1.5 gives 82.
    return textScale * 36.0 + 28.0;
}

double goToViewCentredOffset(int row, double rowHeight, double viewportHeight, double maxScrollOffset)
{
    // Row 10 at height 64 in a viewport of 400 gives 640 + 32 - 200 = 472, cut to 300 if that is
    // the maximum; row 0 gives -168, so 0.
    const double centred = row * rowHeight + rowHeight / 2.0 - viewportHeight / 2.0;
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow.
    return std::clamp(centred, 0.0, std::max(0.0, maxScrollOffset));
}

GoToViewPalette::GoToViewPalette(QString currentLocation, std::span<const NavDestinationId> viewOrder)
    : m_location(std::move(currentLocation)), m_rows(buildRows(viewOrder))
{
    // Starts on the view the window is showing, or on the first row when no row matches the
    // location.
    m_selected = currentIndex().value_or(0);
}

std::optional<int> GoToViewPalette::currentIndex() const
{
    const auto found = std::find_if(m_rows.begin(), m_rows.end(), [&](const GoToViewRow &row) {
        return isDestinationActive(row.view, m_location);
    });
    if (found == m_rows.end())
        return std::nullopt;
    return int(found - m_rows.begin());
}

void GoToViewPalette::setViewOrder(std::span<const NavDestinationId> viewOrder)
{
    m_rows = buildRows(viewOrder);
    // Keeps the index, not the view: row 7 becomes row 4 when five rows are left, and a kept index
    // may now stand for another view.
    m_selected = std::min(m_selected, int(m_rows.size()) - 1);
}

void GoToViewPalette::selectNext()
{
    m_selected = (m_selected + 1) % int(m_rows.size());
}

void GoToViewPalette::selectPrevious()
{
    // The size is added first because % keeps a negative sign in C++: from row 0 of 5, (0 - 1 + 5)
    // % 5 is 4, where -1 % 5 would be -1.
    m_selected = (m_selected - 1 + int(m_rows.size())) % int(m_rows.size());
}

std::optional<QString> GoToViewPalette::routeAt(int row) const
{
    // Tested while still signed, since -1 cast to size_t would become a huge index.
    if (row < 0 || row >= int(m_rows.size()))
        return std::nullopt;
    return m_rows.at(std::size_t(row)).route;
}

} // namespace quellory
