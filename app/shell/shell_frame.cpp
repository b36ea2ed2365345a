/*
 * Works out the shell's geometry and scratch pad placement from arguments alone, keeping no state.
 * computeShellFrame() builds the frame, titleStripRegionAt() classifies a point against such a
 * frame, and placeScratchPad() needs just the layout kind from it.
 */
#include "app/shell/shell_frame.h"

#include "app/shell/panel_layout.h"
#include "ui/theme/layout_tokens.h"

#include <algorithm>

namespace quellory {

ShellFrame computeShellFrame(const ShellFrameInputs &in)
{
    ShellFrame frame;
    const bool wide = isWideLayout(in.windowWidth);
    frame.kind = wide ? ShellKind::wide : ShellKind::compact;
    double sidebarTaken = 0;
    if (wide) {
        frame.sidebarShown = !in.sidebarCollapsed && !in.focusMode;
        frame.sidebarBoxWidth = frame.sidebarShown ? kSidebarWidth : 0;
        frame.offersSidebarToggle = !in.focusMode;
        // Focus mode hides the sidebar too, but then offers no toggle and so no expand button.
        frame.showsExpandButton = !frame.sidebarShown && frame.offersSidebarToggle;
        sidebarTaken = frame.sidebarShown ? kSidebarAllowance : 0;
    } else {
        frame.bottomInset = kBottomBarHeight;
    }
    frame.contentAreaWidth = std::max(0.0, in.windowWidth - in.dockedAiWidth - sidebarTaken);
    // The minimum page width belongs to the wide layout's content area.
    frame.pageClipped = wide && frame.contentAreaWidth < kMinPageWidth;
    // With the sidebar hidden, a 700-wide window and 400 docked leave 300: the page is laid out at
    // 339 and clipped.
    frame.pageWidth = frame.pageClipped ? kMinPageWidth : frame.contentAreaWidth;
    frame.aiOverlayShown = in.aiOpenUndocked;
    frame.aiOverlayWidth = in.aiOpenUndocked ? std::min(kDefaultAiWidth, std::max(0.0, in.windowWidth)) : 0;
    return frame;
}

double aiOverlayBackdropOpacity(double motion)
{
    return 0.4 * std::clamp(motion, 0.0, 1.0);
}

TitleStripRegion titleStripRegionAt(const ShellFrame &frame, double x)
{
    if (frame.sidebarShown && x >= kSidebarWidth && x < kSidebarAllowance)
        return TitleStripRegion::divider;
    if (frame.showsExpandButton && x < kTitleStripExpandGap)
        return TitleStripRegion::windowControls;
    // The ranges are half-open: 70 up to but excluding 100 is the button, and 100 itself drags the
    // window.
    if (frame.showsExpandButton && x < kTitleStripExpandGap + kTitleStripExpandButtonWidth)
        return TitleStripRegion::expandButton;
    return TitleStripRegion::windowDrag;
}

ScratchPadPlacement placeScratchPad(ShellKind kind, bool requested, const QString &location)
{
    if (!requested)
        return {};
    if (kind == ShellKind::wide)
        return {.showFloating = true};
    // Already on the scratch route, the request is cleared and no page is opened.
    return {.clearRequest = true, .openScratchPage = location != QLatin1String(kScratchPadRoute)};
}

} // namespace quellory
