#pragma once

// The one way the map screen, its pointer handling and its side panel change the exploration state:
// selecting, walking from item to item, stepping back and closing the map.

#include "features/map/public/graph_state.h"

#include <functional>

namespace quellory {

struct GraphExplorerCallbacks {
    std::function<OptionalKey()> selectedKey;
    std::function<void(const OptionalKey &key)> setSelected; // and rebuild the screen
    std::function<bool()> isWide;                             // wider than 900 logical pixels
    std::function<void(const QString &key)> openItemSheet;    // narrow screens only
    std::function<void(const QString &key)> centreOnItem;
    std::function<void(const QString &linkId)> reportLinkClick;
    std::function<void()> leaveMap;                           // the host shows its start page again
};

// The map as a new visit finds it: nothing selected, no context or focus item, the whole map in the
// overview, no path, search or walk. A no-op once the container let go of the map's pages.
void releaseGraphState(ProviderContainer &container);

class GraphExplorer {
public:
    GraphExplorer(ProviderContainer &container, GraphExplorerCallbacks callbacks);

    void applyStep(const GraphWalkStep &step);
    void selectItem(const OptionalKey &key);
    void walkTo(const QString &key);
    void openFromPanel(const QString &key);
    void openFromFinder(const QString &key);
    void tapItem(const OptionalKey &key);
    void stepBack();
    void back();
    void backToStart(GraphViewMode viewMode);
    bool canStepBack() const;
    void onBack();
    // Releases the map's state (releaseGraphState), then leaves the map for its start.
    void closeMap();
    // Every kind shown, items without links shown, weak links hidden, the whole map.
    void showEverythingOnMap();

private:
    void highlightPathTo(const QString &key, bool reportClick);
    GraphWalkStep currentState() const;

    ProviderContainer &m_container;
    GraphExplorerCallbacks m_callbacks;
};

} // namespace quellory
