/*
 * Computes the panel layout from plain values, with no stored state or side effects.
 * computePanelLayout settles the assistant first, then gives the page what is left, and judges the
 * detail panel against that remainder. The predicates after it answer "what if" questions from a
 * finished record.
 */
#include "app/shell/panel_layout.h"

#include <algorithm>

namespace quellory {

namespace {

// std::clamp is undefined when hi < lo; the upper bound wins here, as the layout never draws a
// panel wider than the room it has.
double clampTo(double value, double lo, double hi)
{
    return std::min(std::max(value, lo), hi);
}

} // namespace

double sidebarAllowance(bool sidebarCollapsed)
{
    return sidebarCollapsed ? 0 : kSidebarAllowance;
}

bool canShowAiPanel(double windowWidth, bool sidebarCollapsed)
{
    // The smallest window that passes is 340 + 360 = 700 with the sidebar collapsed, or 961 with
    // it shown.
    return windowWidth - sidebarAllowance(sidebarCollapsed) - kMinAiWidth >= kMinPageBesideAi;
}

PanelLayout computePanelLayout(const PanelLayoutInputs &in)
{
    const double w = in.windowWidth;
    const double room = w - sidebarAllowance(in.sidebarCollapsed);

    PanelLayout layout;
    layout.windowWidth = w;
    layout.sidebarCollapsed = in.sidebarCollapsed;
    layout.canShowAi = canShowAiPanel(w, in.sidebarCollapsed);
    if (layout.canShowAi) {
        // For a 1000 window with the sidebar shown, room is 739: half the window is 500 but the
        // page's share leaves 399, so a wanted 420 becomes 399. The canShowAi test keeps this
        // maximum at 360 or more.
        layout.maxAiWidth = std::min(clampTo(w / 2, kMinAiWidth, kMaxAiWidth), room - kMinPageBesideAi);
        layout.aiWidth = clampTo(in.aiWidth, kMinAiWidth, layout.maxAiWidth);
    }
    layout.aiOpen = in.aiPanelOpen && in.aiAvailable;
    layout.aiDocked = layout.aiOpen && layout.canShowAi;
    layout.contentWidth = std::max(0.0, room - (layout.aiDocked ? layout.aiWidth : 0));
    layout.canDockDetail = layout.contentWidth >= kMinContentForDetail;
    // Half the content, so 1100 allows up to 550; the lower bound keeps the range valid when the
    // content is very narrow.
    layout.maxDetailWidth = clampTo(layout.contentWidth / 2, kMinDetailWidth, kMaxDetailWidth);
    layout.detailWidth = clampTo(in.detailWidth, kMinDetailWidth, layout.maxDetailWidth);
    layout.detailVisible = in.detailVisible;
    layout.detailDocked = in.detailVisible && layout.canDockDetail;
    return layout;
}

bool closingAiWouldMakeRoom(const PanelLayout &layout)
{
    return layout.aiDocked &&
           layout.windowWidth - sidebarAllowance(layout.sidebarCollapsed) >= kMinContentForDetail;
}

bool roomForBoth(const PanelLayout &layout)
{
    // Uses the assistant's width even while it is closed, so it can tell whether reopening would
    // fit.
    return layout.canShowAi &&
           layout.windowWidth - sidebarAllowance(layout.sidebarCollapsed) - layout.aiWidth >=
               kMinContentForDetail;
}

bool canRestoreAiPanel(const PanelLayout &layout)
{
    return layout.canShowAi && (roomForBoth(layout) || !layout.detailVisible);
}

double clampStoredDetailWidth(double stored)
{
    return clampTo(stored, kMinDetailWidth, kMaxDetailWidth);
}

double clampStoredAiWidth(double stored)
{
    return clampTo(stored, kMinAiWidth, kMaxAiWidth);
}

} // namespace quellory
