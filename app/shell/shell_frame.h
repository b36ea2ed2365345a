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
// The expand button in the title strip: an 18-pixel glyph with 6 pixels of padding around it.
inline constexpr double kTitleStripExpandButtonWidth = 30;
// Narrower content areas keep the page at this width and clip it on the right.
inline constexpr double kMinPageWidth = 339;
inline constexpr double kBottomBarHeight = 56;
inline constexpr auto kSidebarCollapseDuration = std::chrono::milliseconds(200);
inline constexpr auto kScratchPadRoute = "/scratch";

enum class ShellKind { compact, wide };

struct ShellFrameInputs {
    double windowWidth = 0;
    bool sidebarCollapsed = false;
    bool focusMode = false;
    // The docked assistant panel's width at the right edge (0 when not docked).
    double dockedAiWidth = 0;
    // The assistant panel is open (and the assistant available) but the window cannot dock it.
    bool aiOpenUndocked = false;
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
    // The open assistant panel that cannot dock floats over a dimmed backdrop at the right edge,
    // at its default width but never wider than the window.
    bool aiOverlayShown = false;
    double aiOverlayWidth = 0;

    bool operator==(const ShellFrame &) const = default;
};

ShellFrame computeShellFrame(const ShellFrameInputs &inputs);

// The floating assistant panel's open and close motion: it runs forward over 300 ms as the panel
// opens and back as it closes, the panel is built while the motion is above 0, and the backdrop
// darkens with it.
inline constexpr auto kAiOverlayMotion = std::chrono::milliseconds(300);
// Black at 0.4 x the motion's value (0..1, clamped).
double aiOverlayBackdropOpacity(double motion);

// What to do while the scratch pad is asked for: float it above every layer in a wide window; in a
// compact one switch the request off and open the scratch page instead (unless already there).
struct ScratchPadPlacement {
    bool showFloating = false;
    bool clearRequest = false;
    bool openScratchPage = false;

    bool operator==(const ScratchPadPlacement &) const = default;
};

// What a point of the title strip is, from its left edge: the wide strip keeps a 260-pixel drag
// area above a shown sidebar, or, while the sidebar is hidden and can be expanded, leaves the window's
// own buttons their 70-pixel gap before the expand button; the rest of the strip moves the window.
enum class TitleStripRegion { windowDrag, windowControls, expandButton, divider };

TitleStripRegion titleStripRegionAt(const ShellFrame &frame, double x);

ScratchPadPlacement placeScratchPad(ShellKind kind, bool requested, const QString &location);

} // namespace quellory
