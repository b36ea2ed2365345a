/*
 * Reads the connected displays as rectangles and decides whether a window rectangle is visible
 * enough on one of them. A failed read becomes an empty list, which fitsSomeDisplay accepts, so
 * missing display information does not rule out a position.
 */
#include "app/desktop/window/display_info.h"

#include "app/desktop/window/desktop_log.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <stdexcept>

namespace quellory {

namespace {
// The smallest part of a window, in logical pixels, that must lie on a display for its position to
// count as reachable.
constexpr double minimumOverlapWidth = 120;
constexpr double minimumOverlapHeight = 40;
} // namespace

std::vector<DisplayReport> ScreenDisplayInfo::displays() const
{
    std::vector<DisplayReport> reports;
    const auto screens = QGuiApplication::screens();
    for (const QScreen *screen : screens) {
        const QRect visible = screen->availableGeometry();
        reports.push_back({QPointF(visible.topLeft()), QSizeF(visible.size()), QSizeF(screen->size())});
    }
    return reports;
}

std::vector<DisplayReport> FixedDisplayInfo::displays() const
{
    if (failing)
        throw std::runtime_error("display information unavailable");
    return reports;
}

std::vector<DisplayRect> connectedDisplayRects(const DisplayInfo &info)
{
    std::vector<DisplayRect> rects;
    try {
        for (const DisplayReport &report : info.displays()) {
            const QPointF position = report.visiblePosition.value_or(QPointF(0, 0));
            const QSizeF size = report.visibleSize.value_or(report.size);
            // Turns position and size into edges: (1920, 0) with 1920 × 1040 becomes left 1920,
            // top 0, right 3840, bottom 1040.
            rects.push_back({position.x(), position.y(), position.x() + size.width(), position.y() + size.height()});
        }
    } catch (...) {
        logDesktop(QStringLiteral("Failed to read connected displays: ") + currentErrorText());
        return {};
    }
    return rects;
}

bool fitsSomeDisplay(const DisplayRect &window, const std::vector<DisplayRect> &displays)
{
    if (displays.empty())
        return true;
    return std::any_of(displays.begin(), displays.end(), [&](const DisplayRect &display) {
        // With a display from 0 to 1920, a wider window starting at 1800 overlaps by 120 and
        // passes; at 1801 it fails. A window wholly outside gives a negative value. Displays are
        // judged one by one, so overlaps on two of them are not added up.
        const double width = std::min(window.right, display.right) - std::max(window.left, display.left);
        const double height = std::min(window.bottom, display.bottom) - std::max(window.top, display.top);
        return width >= minimumOverlapWidth && height >= minimumOverlapHeight;
    });
}

} // namespace quellory
