#pragma once

// Where the detail panel and the docked assistant panel fit beside the page: one record computed
// from the window width, the sidebar state, the panels' wanted states and their stored widths.

#include "core/model/screen_state.h"

namespace quellory {

inline constexpr double kSidebarWidth = 260;
// The shown sidebar with its 1-pixel divider: what the page loses to it.
inline constexpr double kSidebarAllowance = kSidebarWidth + 1;
// The page keeps at least this much beside a docked assistant panel.
inline constexpr double kMinPageBesideAi = 340;
// Page and detail panel together need this much before the detail panel docks.
inline constexpr double kMinContentForDetail = 1100;

inline constexpr double kMinAiWidth = 360;
inline constexpr double kMaxAiWidth = 720;
inline constexpr double kDefaultAiWidth = 420;
inline constexpr double kMinDetailWidth = 280;
inline constexpr double kMaxDetailWidth = 900;
inline constexpr double kDefaultDetailWidth = 320;

struct PanelLayoutInputs {
    double windowWidth = 0;
    bool sidebarCollapsed = false;
    bool aiPanelOpen = false;  // the user's wanted state
    bool aiAvailable = false;  // the assistant is switched on
    bool detailVisible = true; // the user's wanted state
    double aiWidth = kDefaultAiWidth;
    double detailWidth = kDefaultDetailWidth;
};

// The computed layout is the shared record `PanelLayout` of core/model/screen_state.h.

// 0 when the sidebar is collapsed, else the sidebar with its divider.
double sidebarAllowance(bool sidebarCollapsed);
// The window leaves at least 340 for the page beside a 360-wide assistant panel.
bool canShowAiPanel(double windowWidth, bool sidebarCollapsed);

PanelLayout computePanelLayout(const PanelLayoutInputs &inputs);

// Closing the docked assistant would leave room for page and detail panel.
bool closingAiWouldMakeRoom(const PanelLayout &layout);
// The assistant at its width and the page with the detail panel fit side by side.
bool roomForBoth(const PanelLayout &layout);
// An evicted assistant panel may come back without pushing out a wanted detail panel.
bool canRestoreAiPanel(const PanelLayout &layout);

// Stored widths read back into their allowed ranges.
double clampStoredDetailWidth(double stored);
double clampStoredAiWidth(double stored);

} // namespace quellory
