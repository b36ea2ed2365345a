#pragma once

// The connected displays, as the main window's saved position is checked against them.

#include <QPointF>
#include <QSizeF>

#include <optional>
#include <vector>

namespace quellory {

// What the platform reports of one display; the visible area leaves out panels and docks.
struct DisplayReport {
    std::optional<QPointF> visiblePosition;
    std::optional<QSizeF> visibleSize;
    QSizeF size;
};

// A rectangle in logical pixels, screen coordinates.
struct DisplayRect {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;

    friend bool operator==(const DisplayRect &, const DisplayRect &) = default;
};

class DisplayInfo {
public:
    virtual ~DisplayInfo() = default;
    // Every connected display; may throw.
    virtual std::vector<DisplayReport> displays() const = 0;
};

// The screens of the running QGuiApplication.
class ScreenDisplayInfo final : public DisplayInfo {
public:
    std::vector<DisplayReport> displays() const override;
};

// Displays given by hand, for tests and headless runs; `failing` makes every read throw.
class FixedDisplayInfo final : public DisplayInfo {
public:
    std::vector<DisplayReport> reports;
    bool failing = false;

    std::vector<DisplayReport> displays() const override;
};

// One rectangle per display: its visible position ((0, 0) when none is reported) and its visible
// size (the full size when none is reported). A failed read is logged and gives no rectangles.
std::vector<DisplayRect> connectedDisplayRects(const DisplayInfo &info);

// True when there are no displays, or the window overlaps one of them by at least 120 × 40.
bool fitsSomeDisplay(const DisplayRect &window, const std::vector<DisplayRect> &displays);

} // namespace quellory
