#pragma once

// The frame around every signed-in page: compact (drawer and bottom bar) below 600 logical pixels,
// wide (collapsible sidebar beside the page) from 600; the title strip's sidebar controls, the
// page's minimum width, the bottom inset for toasts and where the scratch pad goes.

#include <QString>

#include <chrono>

namespace quellory {

inline constexpr double kTitleStripHeight = 32;
// The gap before the title strip's expand button while the sidebar is hidden.
inline constexpr double kTitleStripExpandGap = 70;
// Narrower content areas keep the page at this width and clip it on the right.
inline constexpr double kMinPageWidth = 339;
inline constexpr double kBottomBarHeight = 56;
inline constexpr auto kSidebarCollapseDuration = std::chrono::milliseconds(200);
inline constexpr auto kSurfaceColorDuration = std::chrono::milliseconds(200);
inline constexpr auto kScratchPadRoute = "/scratch";

enum class ShellKind { compact, wide };

struct ShellFrameInputs {
    double windowWidth = 0;
    bool sidebarCollapsed = false;
    bool focusMode = false;
    // The docked assistant panel's width at the right edge (0 when not docked).
    double dockedAiWidth = 0;
};

struct ShellFrame {
    ShellKind kind = ShellKind::compact;
    // Wide only: the sidebar is shown (not collapsed, not in focus mode).
    bool sidebarShown = false;
    // The width the sidebar's collapsing box animates to: 260 shown, 0 hidden.
    double sidebarBoxWidth = 0;
    // The title strip is given the collapse toggle (never in focus mode, never compact).
    bool offersSidebarToggle = false;
    // The title strip shows the expand button after its gap.
    bool showsExpandButton = false;
    // Left for the page beside the sidebar, its divider and the docked assistant.
    double contentAreaWidth = 0;
    // The page's laid-out width: the content area, but never below 339.
    double pageWidth = 0;
    bool pageClipped = false;
    // Toasts float this much higher (the compact bottom bar).
    double bottomInset = 0;

    bool operator==(const ShellFrame &) const = default;
};

ShellFrame computeShellFrame(const ShellFrameInputs &inputs);

// What to do while the scratch pad is asked for: float it above every layer in a wide window; in a
// compact one switch the request off and open the scratch page instead (unless already there).
struct ScratchPadPlacement {
    bool showFloating = false;
    bool clearRequest = false;
    bool openScratchPage = false;

    bool operator==(const ScratchPadPlacement &) const = default;
};

ScratchPadPlacement placeScratchPad(ShellKind kind, bool requested, const QString &location);

} // namespace quellory
