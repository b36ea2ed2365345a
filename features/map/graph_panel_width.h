#pragma once

// The width of the side panel beside the connections map: kept for the application's life, saved
// as "graph_panel_width" once a drag has rested for 300 ms.

#include "platform/async/alive_flag.h"
#include "platform/async/scheduler.h"
#include "platform/providers/providers.h"

#include <chrono>
#include <memory>

namespace quellory {

class LocalPreferences;

inline constexpr double kGraphPanelMinWidth = 320;
inline constexpr double kGraphPanelMaxWidth = 560;
inline constexpr double kGraphPanelStartWidth = 360;
inline constexpr auto kGraphPanelWidthKey = "graph_panel_width";

// Half the window, between 320 and 560.
double graphPanelMaxWidth(double windowWidth);
// The stored width as a window of that width shows it.
double graphPanelShownWidth(double stored, double windowWidth);
// The width the map keeps free at its right for the detail panel, so a selected item is centred
// in what the panel leaves visible: the shown width on a window wider than 900 px while the
// selection is on the map, else 0 (narrower windows give the panel a box of its own).
double graphPanelInset(bool selectionShown, double windowWidth, double stored);

class GraphPanelWidth final : public Notifier<double> {
public:
    static constexpr std::chrono::milliseconds kSaveDelay{300};

    double build(Ref &ref) override;
    // A drag of the handle: limited to 320 .. maxWidth; a new width is saved once dragging rests.
    void setWidth(double width, double maxWidth);

private:
    static QCoro::Task<> readStored(GraphPanelWidth *self, AliveToken alive, std::shared_ptr<LocalPreferences> preferences);

    Timer m_save;
    AliveFlag m_alive;
};

extern const NotifierProvider<GraphPanelWidth> graphPanelWidthProvider;

} // namespace quellory
