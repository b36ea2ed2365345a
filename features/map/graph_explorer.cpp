/*
 * Turns taps, panel and finder choices and back presses into changes of the map's shared state,
 * which lives in the container's providers. Walking computes a new trail with pushGraphWalk,
 * stores it, and passes the step it ends on to applyStep, which writes selection, density and view
 * mode. The selected item is read back through a callback, so a path has to be highlighted before
 * the walk moves the selection. Closing the map resets the providers first and then tells the
 * host.
 */
#include "features/map/graph_explorer.h"

#include "features/map/connections_page_stack.h"

namespace quellory {

// Keeps a reference to the container, which therefore has to outlive the explorer.
GraphExplorer::GraphExplorer(ProviderContainer &container, GraphExplorerCallbacks callbacks)
    : m_container(container), m_callbacks(std::move(callbacks))
{
}

GraphWalkStep GraphExplorer::currentState() const
{
    return {m_callbacks.selectedKey(), m_container.read(graphDensityProvider), m_container.read(graphViewModeProvider)};
}

// Brings screen and providers to one position without touching the stored walk; callers that
// change the trail store it themselves.
void GraphExplorer::applyStep(const GraphWalkStep &step)
{
    m_container.notifier(graphViewModeProvider).set(step.view);
    m_callbacks.setSelected(step.focusedItem);
    m_container.notifier(graphSelectedNodeProvider).set(step.focusedItem);
    m_container.notifier(graphContextEntityProvider).set(step.focusedItem);
    if (m_container.read(graphDensityProvider) != step.scope)
        m_container.notifier(graphDensityProvider).set(step.scope);
    // A highlighted path survives a step to another item and is dropped once nothing is selected.
    // This lets highlightPathTo run before walkTo.
    if (!step.focusedItem)
        m_container.notifier(graphHighlightedPathProvider).set({});
}

// Selects without adding to the walk. Clearing the selection also widens the density to the whole
// map, as a narrowed one needs a focus.
void GraphExplorer::selectItem(const OptionalKey &key)
{
    const GraphDensity density = key ? m_container.read(graphDensityProvider) : GraphDensity::all;
    applyStep({key, density, m_container.read(graphViewModeProvider)});
    if (key && !m_callbacks.isWide())
        m_callbacks.openItemSheet(*key);
}

void GraphExplorer::walkTo(const QString &key)
{
    // Such a key isn't walked to: the walk is reset, and the filter for connected items is
    // switched off so that items without links show.
    if (key.startsWith(QLatin1String("unfiled:"))) {
        backToStart(GraphViewMode::items);
        m_container.notifier(graphShowOnlyConnectedProvider).set(false);
        return;
    }
    // Taken before the view mode changes, because this state may become the base of a new walk,
    // and stepping back has to restore the view the user came from.
    const GraphWalkStep current = currentState();
    m_container.notifier(graphViewModeProvider).set(GraphViewMode::items);
    // Walking from the whole map narrows to direct neighbours; a density that is already narrower
    // is kept.
    const GraphDensity density = current.scope == GraphDensity::all ? GraphDensity::direct : current.scope;
    const GraphWalk walk = pushGraphWalk(m_container.read(graphWalkProvider), {key, density, GraphViewMode::items},
                                         current);
    m_container.notifier(graphWalkProvider).set(walk);
    // Applies where the walk ended up, not the step requested: if pushGraphWalk went back, the
    // density and view mode recorded for that earlier position return.
    applyStep(walk.currentStep());
    if (!m_callbacks.isWide())
        m_callbacks.openItemSheet(key);
}

// Needs the selection to be still at the starting item. When there is no start or no path, it
// returns early and leaves the earlier highlight as it is.
void GraphExplorer::highlightPathTo(const QString &key, bool reportClick)
{
    const OptionalKey from = m_callbacks.selectedKey();
    if (!from || *from == key)
        return;
    const GraphData data = m_container.read(graphExplorationDataProvider);
    const QStringList path = findGraphPath(data, *from, key);
    if (path.size() < 2)
        return;
    // Two keys mean the items are linked directly. A click is reported just for a non-structural
    // link with an id, and longer paths report nothing.
    if (reportClick && path.size() == 2) {
        const GraphEdge *edge = findGraphEdgeBetween(data, *from, key);
        if (edge && edge->id && edge->kind != EdgeSourceKind::structural && m_callbacks.reportLinkClick)
            m_callbacks.reportLinkClick(*edge->id);
    }
    // The path is stored as its successive pairs: A, B, C becomes A-B and B-C.
    QSet<QString> pairs;
    for (qsizetype i = 0; i + 1 < path.size(); ++i)
        pairs.insert(linkPairKey(path[i], path[i + 1]));
    m_container.notifier(graphHighlightedPathProvider).set(pairs);
}

// Highlights first, since walkTo replaces the selection that the path starts from.
void GraphExplorer::openFromPanel(const QString &key)
{
    highlightPathTo(key, true);
    walkTo(key);
}

void GraphExplorer::openFromFinder(const QString &key)
{
    highlightPathTo(key, false);
    walkTo(key);
}

// A tap on empty space clears the highlight while there is something to step back from, otherwise
// it returns to the constellation view. The first item tapped on the whole map is selected and
// centred without starting a walk; later taps walk.
void GraphExplorer::tapItem(const OptionalKey &key)
{
    if (!key) {
        if (canStepBack())
            m_container.notifier(graphHighlightedPathProvider).set({});
        else
            applyStep({std::nullopt, GraphDensity::all, GraphViewMode::constellation});
        return;
    }
    if (!m_container.read(graphWalkProvider).walking() && m_container.read(graphDensityProvider) == GraphDensity::all) {
        selectItem(key);
        m_callbacks.centreOnItem(*key);
        return;
    }
    walkTo(*key);
}

// With history [A, B] this applies A and leaves [A]; the next call applies the base and leaves the
// history empty.
void GraphExplorer::stepBack()
{
    const GraphWalk walk = m_container.read(graphWalkProvider);
    if (!walk.walking())
        return;
    const GraphWalkStep previous = walk.previousStep();
    GraphWalk shorter = walk;
    shorter.history.pop_back();
    m_container.notifier(graphWalkProvider).set(shorter);
    applyStep(previous);
}

void GraphExplorer::back()
{
    if (m_container.read(graphWalkProvider).walking())
        stepBack();
    else
        closeMap();
}

// A fresh walk also discards the old base, so stepping back can't return to the state before the
// reset.
void GraphExplorer::backToStart(GraphViewMode viewMode)
{
    m_container.notifier(graphWalkProvider).set(GraphWalk());
    applyStep({std::nullopt, GraphDensity::all, viewMode});
}

bool GraphExplorer::canStepBack() const
{
    if (m_container.read(graphWalkProvider).walking())
        return true;
    if (!m_callbacks.selectedKey())
        return false;
    return m_container.read(graphDensityProvider) != GraphDensity::all;
}

// A walk goes back one step. Without a walk, a selected item on the whole map is merely
// deselected; with a narrowed density, or with nothing selected, the map closes.
void GraphExplorer::onBack()
{
    if (canStepBack())
        back();
    else if (!m_callbacks.selectedKey())
        closeMap();
    else
        selectItem(std::nullopt);
}

void releaseGraphState(ProviderContainer &container)
{
    if (container.isDisposed())
        return;
    // A missing page stack doesn't prevent the reset; one that exists and is disposed does.
    const auto stack = container.read(connectionsPageStackProvider);
    if (stack && stack->disposed())
        return;
    container.notifier(graphSelectedNodeProvider).set(std::nullopt);
    container.notifier(graphContextEntityProvider).set(std::nullopt);
    container.notifier(graphFocusEntityProvider).set(std::nullopt);
    container.notifier(graphDensityProvider).set(GraphDensity::all);
    container.notifier(graphHighlightedPathProvider).set({});
    container.notifier(graphSearchQueryProvider).set(QString());
    container.notifier(graphWalkProvider).set(GraphWalk());
    container.notifier(graphViewModeProvider).set(GraphViewMode::constellation);
}

// The state is reset before the host is told, and nothing of this object is used after the
// callback, which may be unset.
void GraphExplorer::closeMap()
{
    releaseGraphState(m_container);
    if (m_callbacks.leaveMap)
        m_callbacks.leaveMap();
}

void GraphExplorer::showEverythingOnMap()
{
    restoreGraphFilters(m_container);
    backToStart(GraphViewMode::items);
    // Written after restoreGraphFilters, so items without links show whatever that call set.
    m_container.notifier(graphShowOnlyConnectedProvider).set(false);
}

} // namespace quellory
