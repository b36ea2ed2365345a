#pragma once

// The connections map's state: the loaded workspace graph, what the current view derives from it,
// and the view settings and exploration state the screen and its panels change.

#include "core/model/screen_state.h"
#include "core/store/collections/refresh_groups.h"
#include "features/map/graph_data.h"
#include "features/map/graph_exploration.h"
#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace quellory {

using OptionalKey = std::optional<QString>;

extern const StateProvider<GraphViewMode> graphViewModeProvider;
extern const StateProvider<GraphDensity> graphDensityProvider;
extern const StateProvider<QSet<QString>> graphFiltersProvider;
extern const StateProvider<bool> graphShowWeakProvider;
extern const StateProvider<bool> graphShowOnlyConnectedProvider;
extern const StateProvider<OptionalKey> graphSelectedNodeProvider;
extern const StateProvider<OptionalKey> graphFocusEntityProvider;
extern const StateProvider<OptionalKey> graphContextEntityProvider;
extern const StateProvider<QString> graphSearchQueryProvider;
extern const StateProvider<QSet<QString>> graphHighlightedPathProvider;
extern const StateProvider<GraphWalk> graphWalkProvider;
// Back to kDefaultGraphNeighbourLimit whenever the context item or the density changes.
extern const StateProvider<int> graphNeighbourLimitProvider;

// What to ask the service for: the context item (type and id) when the map is focused on one.
extern const Provider<GraphContext> graphContextProvider;
GraphContext graphContextFor(const OptionalKey &focus, const OptionalKey &context, GraphDensity density);
// graphDataProvider (map_start_lists.h) is the loaded graph; reloadGraphData asks the service again.
void reloadGraphData(ProviderContainer &container);
// Sync and a changed link reload the loaded graph through the window's registry, by its name.
void registerGraphReload(RefreshRegistry &registry);
// One item's connections come in pages: the next one joins the graph (its nextCursor says there is
// one). Nothing happens for the whole workspace, without a further page or while one is loading; a
// graph built again meanwhile keeps its own. A failure is passed on, the graph left as it was.
QCoro::Task<> loadNextGraphPage(ProviderContainer &container);
// True while loadNextGraphPage waits for its page.
extern const Provider<bool> graphLoadingMoreProvider;

extern const Provider<GraphData> graphExplorationDataProvider;
extern const Provider<GraphData> filteredGraphDataProvider;
// The keys of the loaded graph's nodes whose plain title holds the map's search text, in node order.
extern const Provider<QStringList> graphSearchResultsProvider;
extern const Provider<QSet<QString>> graphSearchMatchesProvider;
extern const ProviderFamily<QSet<QString>, QString> graphConnectedKeysProvider;

// The exploration data in the item view at density direct or nearby, else the loaded graph (empty
// while it loads or failed).
GraphData currentGraphData(ProviderContainer &container);

// Opens the map on an item: the focus request, the item view and density nearby.
void focusEntityInGraph(ProviderContainer &container, const QString &key);

void selectAllGraphKinds(ProviderContainer &container);
void toggleGraphKind(ProviderContainer &container, const QString &kind);
void restoreGraphFilters(ProviderContainer &container);
// Direct and Nearby need an item to reach around: the context item, never the overview's group of
// unfiled items.
bool graphViewChoiceEnabled(const OptionalKey &context, GraphDensity density);
// The item map at that density with a fresh walk; nothing for a choice that is not enabled.
void applyGraphViewChoice(ProviderContainer &container, GraphDensity density);
// What each density shows, under the chooser.
QString graphDensityDescription(GraphDensity density);

} // namespace quellory
