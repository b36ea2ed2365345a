/*
 * Runs the connections map's screen: it turns provider state into what the view shows, and the
 * view's input into changes of the camera, the selection and the providers. After activate, a
 * change in a watched provider runs rebuild, which picks the screen's state and schedules a layout
 * check; the layout runner's snapshots then feed the hit test, the camera and painting. Selection
 * goes through setSelected, which also refreshes the dimming and the detail. Work that can outlive
 * the model checks an alive token or a guarded pointer before touching it again.
 */
#include "features/map/screen/connections_graph_screen_model.h"

#include "core/api/error_presentation.h"
#include "core/types/count_format.h"
#include "core/types/entity_kind.h"
#include "features/connections/public/link_mutations.h"
#include "features/connections/public/link_repository.h"
#include "features/connections/public/link_rows.h"
#include "features/map/connections_page_stack.h"
#include "features/map/discoveries_state.h"
#include "features/map/public/graph_state.h"
#include "features/map/map_start_lists.h"
#include "features/map/screen/connections_settings.h"
#include "features/map/screen/graph_painter.h"
#include "features/tasks/public/floating_add_task.h"
#include "core/items/tokens/title_tokens.h"
#include "platform/async/detach.h"
#include "platform/log/log.h"
#include "platform/providers/held_subscription.h"
#include "platform/router/entity_routes.h"

#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <stdexcept>

namespace quellory {

namespace {

// The entrance takes 550 ms in frames of 16 ms, about 34 repaints. The camera counts as moving
// until 150 ms have passed without another move.
constexpr auto kEntrance = std::chrono::milliseconds(550);
constexpr auto kFrame = std::chrono::milliseconds(16);
constexpr auto kMotionSettle = std::chrono::milliseconds(150);
// Possible matches the detail lists before "Show all N".
constexpr int kDetailPossibleShown = 5;
// Each open map registers under a name of its own.
QString nextGraphPageName()
{
    // The counter only goes up, so two maps opened in one run of the program never share a name on
    // the page stack.
    static int opened = 0;
    return QStringLiteral("ConnectionsGraphScreen:") + QString::number(++opened);
}

// A neighbour's verdict menu is offered on a link the service found by name or meaning.
bool offersFeedback(const GraphEdge &edge)
{
    return edge.id && edge.kind == EdgeSourceKind::system &&
           (edge.relationType == u"references" || edge.relationType == u"similar_to");
}

std::optional<QString> verdictWord(const GraphEdge &edge)
{
    return edge.verdict ? std::optional(enumJsonWord(*edge.verdict)) : std::nullopt;
}

QVariantMap neighbourRow(const DetailNeighbour &neighbour)
{
    const GraphNode &node = neighbour.node;
    const GraphEdge &edge = neighbour.edge;
    const LinkKindDescriptor kind = linkKindFor(
        edge.linkType, edge.relationType.isEmpty() ? std::nullopt : std::optional(edge.relationType));
    const QString title = plainTextFromMentionMarkup(node.title);
    const QString reason =
        linkReasonText(kind, edge.explanation, enumJsonWord(edge.kind), node.stackCount, verdictWord(edge));
    // Comparing an empty optional with a value gives false, so a link without a verdict counts as
    // not confirmed.
    const bool confirmed = edge.verdict == RelationshipVerdict::confirmed;
    QString feedbackLabel;
    if (offersFeedback(edge))
        feedbackLabel = confirmed ? QStringLiteral("You confirmed this connection")
                                  : QStringLiteral("Connection feedback");
    QVariantMap row = kindBadge(node.type, node.isCompleted);
    // The row's own entries are inserted over those of the badge; where both use the same name,
    // the row's value wins.
    row.insert({{QStringLiteral("type"), QStringLiteral("item")},
                {QStringLiteral("key"), node.key()},
                {QStringLiteral("title"), title},
                {QStringLiteral("kind"), entityKindLabelOrFallback(node.type)},
                {QStringLiteral("kindLabel"), kind.label},
                {QStringLiteral("reason"), reason},
                {QStringLiteral("snippet"), QString()},
                {QStringLiteral("accessibleLabel"), linkRowAccessibleLabel(title, reason, kind, QString())},
                {QStringLiteral("removable"), false},
                {QStringLiteral("feedbackLabel"), feedbackLabel},
                {QStringLiteral("confirmed"), confirmed}});
    return row;
}

// What a verdict on a neighbour's link is about: its ends as the link names them, and the
// neighbour by its title.
RelationshipFeedbackTarget neighbourFeedbackTarget(const DetailNeighbour &neighbour)
{
    const GraphEdge &edge = neighbour.edge;
    // The id is dereferenced unchecked, so callers must have passed the link through
    // offersFeedback, which requires one.
    return {*edge.id,
            {edge.sourceType, edge.sourceEntityId.value_or(edge.sourceId)},
            {edge.targetType, edge.targetEntityId.value_or(edge.targetId)},
            neighbour.node.title,
            neighbour.node.type == u"person"};
}

// The verdict on a possible match as the panel showed it; one no longer shown fails.
QCoro::Task<> sendDetailFeedback(ProviderContainer *providers, DetailMatch shown, LinkedEntity match,
                                 QString verdict, std::optional<QString> reason)
{
    // The caller looks the match up with value(), which returns a default DetailMatch for an
    // unknown key; the missing id turns that into a failure instead of a verdict on nothing.
    if (!shown.edge.id)
        throw std::runtime_error(("Relationship " + match.id + " is no longer shown").toStdString());
    const GraphEdge &edge = shown.edge;
    RelationshipFeedbackTarget target{*edge.id,
                                      {edge.sourceType, edge.sourceId},
                                      {edge.targetType, edge.targetId},
                                      shown.other.title,
                                      shown.other.type == u"person"};
    co_await LinkMutations(*providers).sendFeedback(std::move(target), std::move(verdict), std::move(reason));
}

// What the map says when a later load fails: the sentence of a missing route, else the failure as
// the user reads it.
QString refreshFailureText(const std::exception_ptr &failure)
{
    // Rethrowing is the way to sort a stored exception by type. The missing route has to be caught
    // before the catch-all, which would give it the general message.
    try {
        std::rethrow_exception(failure);
    } catch (const ConnectionsUnavailableError &) {
        return QString::fromLatin1(ConnectionsUnavailableError::text);
    } catch (...) {
        return toUserFacingError(std::current_exception()).message;
    }
}

} // namespace

QString graphDataNotice(const GraphData &data)
{
    QStringList sentences;
    if (data.scopeLimited)
        sentences << QStringLiteral("Nearby view is limited to the strongest context.");
    if (data.truncated)
        sentences << QStringLiteral("Some relationships are not loaded (") + formatThousands(data.total)
                         + QStringLiteral(" in the requested scope).");
    if (data.nodesTruncated)
        sentences << QStringLiteral("Some items with no connections are not loaded.");
    return sentences.join(QLatin1Char(' '));
}

// Collects the kinds present in the shown graph and whether it has completed items, inferred links
// or nodes with a size weight. One weighted node is enough to make the legend speak of groups.
GraphLegend graphLegendFor(const GraphData &shown)
{
    static const QStringList kFirst{
        QStringLiteral("task"),    QStringLiteral("note"),         QStringLiteral("person"),
        QStringLiteral("project"), QStringLiteral("area"),         QStringLiteral("goal"),
        QStringLiteral("habit"),   QStringLiteral("organization"), QStringLiteral("date")};
    GraphLegend legend;
    QSet<QString> present;
    for (const GraphNode &node : shown.nodes) {
        present.insert(node.type);
        legend.completed = legend.completed || node.isCompleted;
        legend.overview = legend.overview || node.sizeWeight.has_value();
    }
    for (const GraphEdge &edge : shown.links)
        legend.links = legend.links || edge.inferred();
    QStringList kinds;
    for (const QString &kind : kFirst) {
        // remove answers true only for a kind that was present, so after the loop the set holds
        // just the kinds missing from the fixed list. These are sorted because a QSet has no
        // dependable order.
        if (present.remove(kind))
            kinds << kind;
    }
    QStringList others(present.cbegin(), present.cend());
    others.sort();
    kinds << others;
    for (const QString &kind : kinds) {
        QVariantMap row = kindBadge(kind, false);
        row.insert(QStringLiteral("kind"), kind);
        row.insert(QStringLiteral("label"), entityKindLabelOrFallback(kind));
        legend.kinds.append(row);
    }
    return legend;
}

QString GraphLegend::kindsHeading() const
{
    return overview ? QStringLiteral("Groups") : QStringLiteral("Item types");
}

QString GraphLegend::sizeText() const
{
    return overview ? QStringLiteral("Larger = holds more") : QStringLiteral("Larger = more connections");
}

QString graphHiddenNeighboursNotice(const GraphData &shown)
{
    if (shown.hiddenNeighbourCount <= 0)
        return {};
    // One is taken off for the item in the middle: 13 nodes with 5 hidden read as 12 neighbours
    // shown and 5 more loaded. The lower bound keeps an empty graph from giving -1.
    return QString::number(std::max<qsizetype>(qsizetype(shown.nodes.size()) - 1, 0)) +
           QStringLiteral(" neighbours shown, ") + QString::number(shown.hiddenNeighbourCount) +
           QStringLiteral(" more loaded");
}

bool graphViewChooserDropDown(double probeHeight)
{
    return probeHeight > 18;
}

double graphSheetFraction(double requested)
{
    return std::clamp(requested, kGraphSheetMin, kGraphSheetMax);
}

QString graphCardSummary(const GraphData &shown, bool overview, bool isolatedLeftOut)
{
    if (overview) {
        // In the overview a node is a group and its degree is added up as its number of items:
        // groups of 12 and 30 give 42 items across 2 groups.
        qint64 items = 0;
        for (const GraphNode &node : shown.nodes)
            items += node.degree;
        QString text = formatCountNoun(items, u"item") + QStringLiteral(" across ") +
                       formatCountNoun(qint64(shown.nodes.size()), u"group");
        if (shown.truncated || shown.nodesTruncated)
            text += QStringLiteral(" (partial workspace)");
        return text;
    }
    qint64 established = 0;
    qint64 possible = 0;
    // The conditional yields one of the two counters itself, not a copy, so the increment lands in
    // whichever was picked.
    for (const GraphEdge &edge : shown.links)
        ++(edge.inferred() ? possible : established);
    QString text =
        formatCountNoun(qint64(shown.nodes.size()), isolatedLeftOut ? u"connected item" : u"item") +
        QStringLiteral(" • ") + formatCountNoun(established, u"relationship");
    if (possible > 0)
        text += QStringLiteral(" · ") + formatThousands(possible) + QStringLiteral(" possible");
    return text;
}

GraphCardNotes graphCardNotes(const GraphData &shown, const GraphCardState &state)
{
    GraphCardNotes notes;
    const bool walking = state.walk && state.walk->walking();
    if (state.overview) {
        notes.groupedCaption = QStringLiteral("Grouped by project and area");
    } else {
        if (state.density == GraphDensity::direct)
            notes.densityCaption = QStringLiteral("Direct relationships");
        else if (state.density == GraphDensity::nearby)
            notes.densityCaption = QStringLiteral("Nearby relationships");
        notes.filtersActive = state.filtersActive;
    }
    // The item the walk stands on takes precedence. The selection steps in only at the direct and
    // nearby densities; with the whole workspace shown and no walk, the card names no item.
    OptionalKey focus = state.walk ? state.walk->currentKey() : std::nullopt;
    if (!focus && state.density != GraphDensity::all)
        focus = state.selected;
    if (focus) {
        // A focused item that the filters hide, or whose title is blank once its markup is
        // removed, still gets a caption, with "this item" in place of the title.
        const GraphNode *node = graphNodeForKey(shown, *focus);
        const QString title = node ? plainTextFromMentionMarkup(node->title).trimmed() : QString();
        notes.focusTitle = title.isEmpty() ? QStringLiteral("this item") : title;
    }
    if (state.onlyConnected && shown.hiddenIsolatedCount > 0 && !walking)
        notes.isolatedNotice =
            formatCountNoun(shown.hiddenIsolatedCount, u"item") + QStringLiteral(" with no connections");
    return notes;
}

ConnectionsGraphScreenModel::ConnectionsGraphScreenModel(ProviderContainer &container, Scheduler &scheduler,
                                                         GraphScreenSeams seams, QObject *parent)
    : QObject(parent), m_container(container), m_scheduler(scheduler), m_seams(std::move(seams))
{
    m_watches.push_back(holdSubscription(
        m_container.listen(graphPanelWidthProvider, [this](const auto &, const auto &) { emit changed(); })));
    // Asked anew on each call rather than stored, so a changed setting is seen the next time.
    // Without the seam, motion counts as allowed.
    const auto reduced = [this] { return m_seams.reducedMotion && m_seams.reducedMotion(); };
    m_runner = std::make_unique<GraphLayoutRunner>(scheduler);
    m_camera = std::make_unique<GraphCamera>(scheduler,
                                             GraphCamera::Callbacks{[this] { return cameraViewport(); },
                                                                    [this] { return panelInset(); }, reduced,
                                                                    [this] {
                                                                        if (m_camera->animating())
                                                                            cameraMoving();
                                                                        emit repaint();
                                                                    }});
    // The callbacks reach members that are built further down: a tap goes to m_explorer, and the
    // state callback to m_dim through updateDim. Nothing may call them before the constructor has
    // finished.
    m_pointer = std::make_unique<GraphPointerController>(
        *m_camera, GraphPointerController::Callbacks{
                       [this](const QString &key, double x, double y) { m_runner->pin(key, x, y); },
                       [this](const QString &key) { m_runner->unpin(key); }, [this] { m_runner->reheat(); },
                       [this](const std::optional<QString> &key) { m_explorer->tapItem(key); },
                       [this] {
                           updateDim();
                           emit changed();
                           emit repaint();
                       },
                       [this] { return m_selected.has_value(); }});
    m_dim = std::make_unique<GraphDimAnimation>(scheduler, reduced, [this] { emit repaint(); });
    m_explorer = std::make_unique<GraphExplorer>(
        container,
        GraphExplorerCallbacks{
            [this] { return m_selected; }, [this](const OptionalKey &key) { setSelected(key); },
            [this] { return isWide(); },
            // Narrow screens show the selected item's detail in a sheet.
            [this](const QString &key) {
                // Only another item puts the sheet back at its starting height; showing the same
                // one again keeps the height the user dragged it to.
                if (m_sheetKey != key)
                    m_sheetFraction = kGraphSheetStart;
                m_sheetKey = key;
                emit changed();
            },
            [this](const QString &key) { m_camera->centreOnItem(key, m_runner->snapshot().positions); },
            m_seams.reportLinkClick,
            [this] {
                // The map is left for its start: nothing stays selected.
                setSelected(std::nullopt);
                if (m_seams.leave)
                    m_seams.leave();
            }});
    // The map page joins the register of open connections pages while it is shown.
    m_watches.push_back(holdSubscription(m_container.listen(connectionsPageStackProvider, [](const auto &, const auto &) {})));
    m_pageStack = m_container.read(connectionsPageStackProvider);
    m_pageName = nextGraphPageName();
    // A page the window took down to make this one (the history replaced) closed before it: what
    // its map showed goes with it, before this page reads where to start.
    if (m_pageStack->dropClosed())
        releaseGraphState(m_container);
    m_pageStack->push(m_pageName, [this] {
        // Covered, the map stops; on top again, its page decides when it is back. After this turn:
        // the page that covered it may be going.
        QMetaObject::invokeMethod(
            this,
            [this] {
                emit changed();
                emit coverChanged();
            },
            Qt::QueuedConnection);
    }, m_seams.open);
    connect(m_runner.get(), &GraphLayoutRunner::snapshotChanged, this, &ConnectionsGraphScreenModel::onSnapshot);
    // The sender captures the container and the match table but not the model, so a verdict can
    // still be looked up and sent without it. The constructor's m_matches must therefore stay the
    // same table that rebuildDetail fills.
    m_matchRunner = std::make_unique<SuggestionActionRunner>(
        container, [providers = &container, matches = m_matches](LinkedEntity match, QString verdict,
                                                                 std::optional<QString> reason) {
            // The prefix has to be the one rebuildDetail stores matches under; with any other the
            // lookup finds nothing and the verdict fails.
            return sendDetailFeedback(providers, matches->value(QStringLiteral("graph-possible:") + match.id),
                                      std::move(match), std::move(verdict), std::move(reason));
        });
    // Tied to changed(), so any path that opens or closes the sheet updates the floating add
    // button as long as it emits that signal.
    connect(this, &ConnectionsGraphScreenModel::changed, this,
            &ConnectionsGraphScreenModel::followSheetForFloatingAdd);
}

void ConnectionsGraphScreenModel::activate()
{
    // A second call would subscribe to everything again and run rebuild twice for each change.
    if (m_active)
        return;
    m_active = true;
    // The listeners ignore the values they are given. rebuild reads all providers afresh, so it
    // does not matter which of them changed first.
    const auto changedAny = [this](const auto &, const auto &) { rebuild(); };
    m_watches.push_back(holdSubscription(m_container.listen(graphDataProvider, changedAny)));
    m_watches.push_back(holdSubscription(m_container.listen(filteredGraphDataProvider, changedAny)));
    m_watches.push_back(holdSubscription(m_container.listen(graphContextEntityProvider, changedAny)));
    m_watches.push_back(holdSubscription(m_container.listen(graphFocusEntityProvider, changedAny)));
    m_watches.push_back(holdSubscription(m_container.listen(graphSearchMatchesProvider, changedAny)));
    m_watches.push_back(holdSubscription(m_container.listen(graphHighlightedPathProvider, changedAny)));
    m_watches.push_back(holdSubscription(m_container.listen(graphShowWeakProvider, changedAny)));
    m_watches.push_back(holdSubscription(m_container.listen(graphFiltersProvider, changedAny)));
    m_watches.push_back(holdSubscription(m_container.listen(graphViewModeProvider, changedAny)));
    m_watches.push_back(holdSubscription(m_container.listen(graphWalkProvider, changedAny)));
    m_watches.push_back(holdSubscription(m_container.listen(graphDensityProvider, changedAny)));
    m_watches.push_back(holdSubscription(m_container.listen(graphShowOnlyConnectedProvider, changedAny)));
    // Fills the screen from what the providers hold now, without waiting for one of them to
    // change.
    rebuild();
}

ConnectionsGraphScreenModel::~ConnectionsGraphScreenModel()
{
    // Gives back the blocking surface that an open sheet still counts for; otherwise the count
    // would stay one too high after the map is gone.
    if (m_sheetHidesFloatingAdd)
        countBlockingSurfaces(m_container, -1);
    m_camera->dispose();
    m_runner->dispose();
    // The map's state goes with its last page, or with the page on top.
    const bool onTop = !m_pageStack->pages().isEmpty() && m_pageStack->pages().constLast() == m_pageName;
    // onTop has to be read before this, since after the removal the last entry on the stack is a
    // different page.
    m_pageStack->remove(m_pageName);
    // A stack the container let go of: the window, its scheduler with it, may be gone already.
    if (!m_pageStack->disposed() && (onTop || m_pageStack->pages().isEmpty())) {
        // By the time the microtask runs the model is gone, so it captures the container and a
        // weak reference to the stack instead. A stack that is still there and not disposed is the
        // sign that the container may be used.
        m_scheduler.microtask([container = &m_container, stack = std::weak_ptr(m_pageStack)] {
            if (const auto held = stack.lock(); held && !held->disposed())
                releaseGraphState(*container);
        });
    }
}

bool ConnectionsGraphScreenModel::covered() const
{
    return m_pageStack->isCovered(m_pageName);
}

bool ConnectionsGraphScreenModel::onTop() const
{
    return m_pageStack->isTop(m_pageName);
}

bool ConnectionsGraphScreenModel::uncover()
{
    if (!m_pageStack->uncover(m_pageName))
        return false;
    emit changed();
    return true;
}

void ConnectionsGraphScreenModel::startAfresh()
{
    m_sheetKey.reset();
    m_sheetFraction = kGraphSheetStart;
    m_detailKey.reset();
    m_pendingCentre.reset();
    m_handedOff.reset();
    m_legendExpanded = false;
    // With the signature forgotten, the next layoutCheck starts a new layout even if the graph is
    // the same as before.
    m_lastSignature.reset();
    setSelected(std::nullopt);
    if (m_active)
        rebuild();
}

void ConnectionsGraphScreenModel::followSheetForFloatingAdd()
{
    // changed() fires often, but the shared count may move only when the sheet really opens or
    // closes. Each +1 is thus matched by one -1, here or in the destructor.
    if (sheetOpen() == m_sheetHidesFloatingAdd)
        return;
    m_sheetHidesFloatingAdd = sheetOpen();
    countBlockingSurfaces(m_container, m_sheetHidesFloatingAdd ? 1 : -1);
}

QString ConnectionsGraphScreenModel::accessibleHint()
{
    return QStringLiteral("Drag to move around, pinch or scroll to zoom, and select an item for details. Use Find an "
                          "item or Control F for an accessible list.");
}

const GraphNode *ConnectionsGraphScreenModel::selectedNode() const
{
    // Looked up in the shown graph, so a selected item that the filters have taken out gives null
    // although m_selected is still set. The pointer refers into m_shown and is good only until the
    // next rebuild replaces it.
    return m_selected ? graphNodeForKey(m_shown, *m_selected) : nullptr;
}

const GraphNode *ConnectionsGraphScreenModel::detailNode() const
{
    // m_detailKey outlasts the selection: it keeps the last selected item that was on the map, so
    // the detail texts stay filled after a deselect.
    return m_detailKey ? graphNodeForKey(m_shown, *m_detailKey) : nullptr;
}

double ConnectionsGraphScreenModel::shownPanelWidth() const
{
    return graphPanelShownWidth(m_container.read(graphPanelWidthProvider), screenWidth());
}

// The camera's box is the whole screen; on wide screens the panel covers its right edge.
double ConnectionsGraphScreenModel::panelInset() const
{
    // Asks for the selected node, not the detail node, because the latter remains after the
    // selection is cleared.
    return graphPanelInset(selectedNode() != nullptr, screenWidth(),
                           m_container.read(graphPanelWidthProvider));
}

// The narrow screen's detail sheet covers the bottom of the map, and the map card sits on the
// sheet's top edge: the camera frames what is above the card, or at least the top third of what
// the sheet leaves.
std::optional<QSizeF> ConnectionsGraphScreenModel::cameraViewport() const
{
    if (!m_viewport || !sheetOpen())
        return m_viewport;
    // With a height of 800 and the sheet at half, 400 are left above it. A card of 120 leaves 280
    // for the camera; a card of 300 would leave 100, so a third of the 400, about 133, is used
    // instead.
    const double above = m_viewport->height() * (1 - m_sheetFraction);
    return QSizeF(m_viewport->width(), std::max(above - m_cardHeight, above / 3));
}

void ConnectionsGraphScreenModel::setCardHeight(double height)
{
    m_cardHeight = std::max(0.0, height);
}

void ConnectionsGraphScreenModel::setScreenWidth(double width)
{
    if (width == m_screenWidth)
        return;
    // Read before the new width is stored, since isWide() answers for the current width and the
    // crossing is found by comparing the two.
    const bool wasWide = isWide();
    m_screenWidth = width;
    // Narrowed with an item selected: its detail moves from the side panel into the sheet.
    if (wasWide && !isWide() && m_selected && m_sheetKey != m_selected) {
        m_sheetKey = m_selected;
        m_sheetFraction = kGraphSheetStart;
    }
    emit changed();
    if (wasWide != isWide())
        emit wideChanged();
}

void ConnectionsGraphScreenModel::resizePanel(double width)
{
    m_container.notifier(graphPanelWidthProvider).setWidth(width, graphPanelMaxWidth(screenWidth()));
}

void ConnectionsGraphScreenModel::togglePossible()
{
    m_possibleExpanded = !m_possibleExpanded;
    emit changed();
}

void ConnectionsGraphScreenModel::closeDetail()
{
    // Cleared before the selection, so that listeners hearing of the deselection no longer find a
    // sheet key.
    m_sheetKey.reset();
    m_explorer->selectItem(std::nullopt);
}

void ConnectionsGraphScreenModel::dragSheet(double fraction)
{
    // Clamped before comparing, so dragging on beyond either limit changes nothing and emits
    // nothing.
    const double next = graphSheetFraction(fraction);
    if (next == m_sheetFraction)
        return;
    m_sheetFraction = next;
    emit changed();
}

void ConnectionsGraphScreenModel::releaseSheet(double fraction)
{
    // The test uses the raw fraction: letting go at or below the lowest height closes the detail,
    // while dragSheet on its own would only stop at that height.
    if (fraction <= kGraphSheetMin)
        closeDetail();
    else
        dragSheet(fraction);
}

bool ConnectionsGraphScreenModel::overview() const
{
    return m_container.read(graphViewModeProvider) == GraphViewMode::constellation;
}

QString ConnectionsGraphScreenModel::summary() const
{
    // The same conditions under which the card shows its notice about items with no connections,
    // so the count says "connected item" just when others were left out.
    const bool isolatedLeftOut = m_container.read(graphShowOnlyConnectedProvider) &&
                                 m_shown.hiddenIsolatedCount > 0 &&
                                 !m_container.read(graphWalkProvider).walking();
    return graphCardSummary(m_shown, overview(), isolatedLeftOut);
}

QString ConnectionsGraphScreenModel::allItemsLabel() const
{
    return !overview() && m_container.read(graphDensityProvider) == GraphDensity::all
               ? QStringLiteral("All items (active)")
               : QStringLiteral("All items");
}

bool ConnectionsGraphScreenModel::minimapShown() const
{
    return m_state == u"map" && m_shown.nodes.size() >= kMinimapNodes &&
           !m_runner->snapshot().positions.isEmpty();
}

void ConnectionsGraphScreenModel::minimapTap(double x, double y)
{
    // The bounds and the size have to be those the minimap is drawn with; otherwise a tap would
    // centre the camera somewhere else. Without a usable transform the tap does nothing.
    const MinimapTransform transform =
        minimapTransform(mapContentBounds(m_runner->snapshot().positions), kMinimapSize);
    if (transform.valid())
        m_camera->centreOnPosition(transform.toWorld(QPointF(x, y)));
}

void ConnectionsGraphScreenModel::paintMinimap(QPainter &painter, QSizeF size, const QColor &ink) const
{
    const GraphPositions &positions = m_runner->snapshot().positions;
    const QSizeF viewport = m_viewport.value_or(QSizeF());
    paintGraphMinimap(painter, size, m_shown, positions, m_camera->visibleWorldRect(viewport),
                      mapContentBounds(positions), ink);
}

namespace {

// The value is the word the view sends back to chooseView, the label is what it displays. They can
// differ: GraphDensity::all travels as "all" and reads "Workspace".
struct DensityChoice {
    GraphDensity density;
    const char *value;
    const char *label;
};
constexpr DensityChoice kDensityChoices[] = {{GraphDensity::direct, "direct", "Direct"},
                                             {GraphDensity::nearby, "nearby", "Nearby"},
                                             {GraphDensity::all, "all", "Workspace"}};

} // namespace

QVariantList ConnectionsGraphScreenModel::viewChoices() const
{
    const OptionalKey context = m_container.read(graphContextEntityProvider);
    QVariantList choices;
    for (const DensityChoice &choice : kDensityChoices)
        choices.append(
            QVariantMap{{QStringLiteral("value"), QString::fromLatin1(choice.value)},
                        {QStringLiteral("label"), QString::fromLatin1(choice.label)},
                        {QStringLiteral("enabled"), graphViewChoiceEnabled(context, choice.density)}});
    return choices;
}

QString ConnectionsGraphScreenModel::viewChoice() const
{
    const GraphDensity density = m_container.read(graphDensityProvider);
    for (const DensityChoice &choice : kDensityChoices) {
        if (choice.density == density)
            return QString::fromLatin1(choice.value);
    }
    return {};
}

QString ConnectionsGraphScreenModel::viewDescription() const
{
    return graphDensityDescription(m_container.read(graphDensityProvider));
}

void ConnectionsGraphScreenModel::chooseView(const QString &density)
{
    // A word that matches no choice leaves the view as it is.
    for (const DensityChoice &choice : kDensityChoices) {
        if (density == QLatin1String(choice.value))
            applyGraphViewChoice(m_container, choice.density);
    }
}

bool ConnectionsGraphScreenModel::settingsMarked() const
{
    return graphSettingsMarked(m_container);
}

void ConnectionsGraphScreenModel::openSettings()
{
    if (m_seams.openSettings)
        m_seams.openSettings();
}

GraphCardNotes ConnectionsGraphScreenModel::cardNotes() const
{
    // state.walk points at this local copy, which has to live until graphCardNotes has returned.
    const GraphWalk walk = m_container.read(graphWalkProvider);
    GraphCardState state;
    state.overview = overview();
    state.density = m_container.read(graphDensityProvider);
    state.onlyConnected = m_container.read(graphShowOnlyConnectedProvider);
    state.filtersActive = graphFiltersActive(m_container);
    state.walk = &walk;
    state.selected = m_selected;
    return graphCardNotes(m_shown, state);
}

void ConnectionsGraphScreenModel::showIsolated()
{
    m_container.notifier(graphShowOnlyConnectedProvider).set(false);
}

void ConnectionsGraphScreenModel::resetFilters()
{
    restoreGraphFilters(m_container);
}

void ConnectionsGraphScreenModel::toggleLegend()
{
    m_legendExpanded = !m_legendExpanded;
    emit changed();
}

void ConnectionsGraphScreenModel::showOverview()
{
    m_explorer->backToStart(GraphViewMode::constellation);
}

void ConnectionsGraphScreenModel::showAllItems()
{
    m_explorer->backToStart(GraphViewMode::items);
}

void ConnectionsGraphScreenModel::openFinder()
{
    // m_finding lets one finder run at a time; it is set when runFinder starts and cleared once
    // the user has chosen or given up.
    if (!canFind() || m_finding || m_state != u"map")
        return;
    runFinder();
}

QCoro::Task<> ConnectionsGraphScreenModel::runFinder()
{
    // The token is taken before the wait. The screen may be closed while the finder is open, and
    // after the wait no member may be touched until the token has been checked.
    const auto alive = m_alive.token();
    m_finding = true;
    const std::optional<QString> chosen =
        co_await m_seams.findItem(currentGraphData(m_container).nodes, m_selected);
    if (!alive)
        co_return;
    m_finding = false;
    // The state is tested again because the graph may have been reloaded or emptied while the
    // finder was open.
    if (chosen && m_state == u"map")
        m_explorer->openFromFinder(*chosen);
}

void ConnectionsGraphScreenModel::setSelected(const OptionalKey &key)
{
    // Judged matches, the match table and the expanded list belong to one selected item and go
    // when another is chosen. Selecting the same item again keeps them, though the detail is still
    // rebuilt.
    if (key != m_selected) {
        m_dismissed.clear();
        m_matches->clear();
        m_possibleExpanded = false;
    }
    m_selected = key;
    updateDim();
    rebuildDetail();
    emit changed();
    emit repaint();
}

void ConnectionsGraphScreenModel::updateDim()
{
    // Hovering dims the rest of the map just as selecting does; the dimming lifts only when
    // neither applies.
    m_dim->setFocused(m_pointer->hoverKey().has_value() || m_selected.has_value());
}

void ConnectionsGraphScreenModel::rebuild()
{
    const AsyncValue<GraphData> loaded = m_container.read(graphDataProvider);
    m_loaded = loaded.hasValue() ? loaded.value() : GraphData{};
    // The loading and error states are only for a graph that has never arrived. With an earlier
    // value at hand both fall through to the last branch, so a reload does not blank the map. In
    // the first two cases m_shown stays as it was.
    if (loaded.isLoading() && !loaded.hasValue()) {
        m_state = QStringLiteral("loading");
    } else if (loaded.hasError() && !loaded.hasValue()) {
        m_state = QStringLiteral("error");
        m_errorText = loaded.errorMessage();
    } else {
        // A later load failed: the map keeps what it had and says why (an item's connections the
        // service cannot give, a connection lost).
        m_refreshError = loaded.hasError() ? refreshFailureText(loaded.error()) : QString();
        m_shown = m_container.read(filteredGraphDataProvider);
        m_legend = graphLegendFor(m_shown);
        // Waits until the load has settled, because an older graph still on show may lack the item
        // asked for.
        if (!loaded.isLoading())
            handOffFocus(m_loaded);
        const bool noFilters = m_container.read(graphFiltersProvider).size() == 8
                               && !m_container.read(graphShowWeakProvider);
        // Only the filter case below sets an action again. runEmptyAction relies on an empty
        // string meaning that there is none.
        m_emptyAction.clear();
        if (!m_shown.nodes.empty()) {
            m_state = QStringLiteral("map");
            // Several providers often change in the same turn, each causing a rebuild. The pending
            // timer gathers them into one layout check, which then sees the last m_shown.
            if (!m_layoutTimer.isActive())
                m_layoutTimer = m_scheduler.singleShot(Duration(0), [this] { layoutCheck(); });
        } else if (m_container.read(graphContextEntityProvider)
                   && m_container.read(graphDensityProvider) != GraphDensity::all) {
            m_state = QStringLiteral("unavailable");
            m_emptyTitle = QStringLiteral("This item is unavailable");
            m_emptyText = QStringLiteral("It may have been deleted or you may no longer have access.");
        } else {
            m_state = QStringLiteral("empty");
            // The order matters: loaded items without a single link and without filters get the
            // advice on linking, loaded items otherwise must have been filtered out, and only a
            // graph without items gets the last text.
            if (!m_loaded.nodes.empty() && m_loaded.links.empty() && noFilters) {
                m_emptyTitle = QStringLiteral("Nothing is connected yet");
                m_emptyText = QStringLiteral("Link a task to a project, or mention a note in another, and it will show up here.");
            } else if (!m_loaded.nodes.empty()) {
                m_emptyTitle = QStringLiteral("No items match these filters");
                m_emptyText = QStringLiteral("Adjust connection settings or restore every item type.");
                m_emptyAction = QStringLiteral("Show everything");
            } else {
                m_emptyTitle = QStringLiteral("No connections yet");
                m_emptyText = QStringLiteral("Create tasks, notes, or contacts to see how they connect");
            }
        }
    }
    rebuildDetail();
    emit changed();
    emit repaint();
}

void ConnectionsGraphScreenModel::rebuildDetail()
{
    // The key moves only to an item the map shows. When the selection is cleared or filtered out,
    // the previous detail is kept.
    if (m_selected && graphNodeForKey(m_shown, *m_selected))
        m_detailKey = m_selected;
    // Built from the loaded graph, not the filtered one, so the panel also lists neighbours that
    // the map's filters hide.
    m_detail =
        m_detailKey ? buildConnectionsDetail(m_loaded, *m_detailKey, m_dismissed) : ConnectionsDetail{};
    // A match just judged stays known to the runner, which sends its verdict after hiding it.
    for (const DetailMatch &match : m_detail.possibleMatches)
        m_matches->insert(QStringLiteral("graph-possible:") + *match.edge.id, match);
}

void ConnectionsGraphScreenModel::handOffFocus(const GraphData &loaded)
{
    const OptionalKey focus = m_container.read(graphFocusEntityProvider);
    // Nothing to do without a request, when something is already selected, or while the same
    // request is waiting for its timer below.
    if (!focus || m_selected || focus == m_handedOff)
        return;
    const OptionalKey resolved = resolveGraphNodeKey(loaded, *focus);
    m_handedOff = focus;
    // This runs inside rebuild, and the providers set below would trigger rebuild again. Putting
    // the work off by a timer lets the current one finish first.
    m_handOffTimer = m_scheduler.singleShot(Duration(0), [this, focus, resolved] {
        m_handedOff.reset();
        // A different request may have come in, or this one been withdrawn, since the timer was
        // set; a later rebuild handles the new one.
        if (m_container.read(graphFocusEntityProvider) != focus)
            return;
        // An item that the loaded graph lacks becomes the context, which decides what the service
        // is asked for. Clearing the request keeps it from being tried over and over.
        if (!resolved) {
            m_container.notifier(graphContextEntityProvider).set(focus);
            m_container.notifier(graphFocusEntityProvider).set(std::nullopt);
            return;
        }
        // The kind is the part before the first colon: "task:42" gives "task". If that kind is
        // filtered out it is switched on, as the item would otherwise be selected but not on the
        // map.
        const QString kind = focus->section(QLatin1Char(':'), 0, 0);
        if (!m_container.read(graphFiltersProvider).contains(kind))
            toggleGraphKind(m_container, kind);
        m_container.notifier(graphContextEntityProvider).set(focus);
        m_container.notifier(graphFocusEntityProvider).set(std::nullopt);
        // The item may have no position yet, so the centring waits for the first snapshot that
        // contains it; see onSnapshot.
        m_pendingCentre = resolved;
        if (!isWide()) {
            m_sheetKey = resolved;
            m_sheetFraction = kGraphSheetStart;
        }
        setSelected(resolved);
        m_container.notifier(graphSelectedNodeProvider).set(resolved);
    });
}

void ConnectionsGraphScreenModel::layoutCheck()
{
    const std::size_t signature = graphLayoutSignature(m_shown);
    // rebuild also runs for changes such as a new search or highlight. An equal signature means
    // the running layout still fits, so the items keep their places.
    if (m_lastSignature == signature)
        return;
    m_lastSignature = signature;
    m_camera->resetFits();
    // Positions from the previous layout are offered as a starting point, and have to be read
    // before the runner starts on the new graph.
    const auto seed = reusableLayoutSeed(m_shown, m_runner->snapshot().positions);
    const bool reduced = m_seams.reducedMotion && m_seams.reducedMotion();
    m_runner->start(m_shown, !reduced, seed);
    if (reduced) {
        m_entrance = 1;
        return;
    }
    m_entrance = 0;
    m_entranceStart = m_scheduler.now();
    m_entranceTimer = m_scheduler.periodic(kFrame, [this] {
        // 275 ms after the start the progress is 0.5. The cap at 1 matters because a late frame
        // would overshoot, and reaching 1 is what ends the timer.
        m_entrance = std::min(1.0, double((m_scheduler.now() - m_entranceStart).count())
                                       / double(Duration(kEntrance).count()));
        if (m_entrance >= 1)
            m_entranceTimer = Timer();
        emit repaint();
    });
}

void ConnectionsGraphScreenModel::onSnapshot()
{
    const GraphLayoutSnapshot &snapshot = m_runner->snapshot();
    QHash<QString, GraphPointerController::NodeSize> sizes;
    for (const GraphNode &node : m_shown.nodes)
        sizes.insert(node.key(), {node.degree, node.sizeWeight});
    // The hit test is rebuilt with each snapshot, so that pointing and clicking follow the items
    // while the layout is still moving.
    m_pointer->rebuildIndex(snapshot.positions, std::move(sizes));
    m_camera->autoFit(snapshot.positions, snapshot.converged);
    // Comes after autoFit, which could otherwise move the camera away from the item again. The
    // exchange clears the request, so the centring happens once.
    if (m_pendingCentre && snapshot.positions.contains(*m_pendingCentre)) {
        const QString key = *std::exchange(m_pendingCentre, std::nullopt);
        m_camera->centreOnItem(key, snapshot.positions);
    }
    // Snapshots arrive throughout a layout, so the view is told only when the minimap appears or
    // disappears.
    if (minimapShown() != m_minimapShown) {
        m_minimapShown = !m_minimapShown;
        emit changed();
    }
    emit repaint();
}

QString ConnectionsGraphScreenModel::selectedTitle() const
{
    const GraphNode *node = detailNode();
    return node ? plainTextFromMentionMarkup(node->title) : QString();
}

QString ConnectionsGraphScreenModel::selectedKind() const
{
    const GraphNode *node = detailNode();
    return node ? entityKindLabelOrFallback(node->type) : QString();
}

QString ConnectionsGraphScreenModel::selectedSubtitle() const
{
    const GraphNode *node = detailNode();
    if (!node)
        return {};
    const QString kind = entityKindLabelOrFallback(node->type);
    // A stack of one is an ordinary item and shows just its kind. A stack of 12 adds "Recurring
    // series" and "12 occurrences" to it.
    if (node->stackCount < 2)
        return kind;
    return kind + QStringLiteral(" · Recurring series · ") + QString::number(node->stackCount) +
           QStringLiteral(" occurrences");
}

int ConnectionsGraphScreenModel::selectedIcon() const
{
    const GraphNode *node = detailNode();
    return node ? kindBadge(node->type, node->isCompleted).value(QStringLiteral("icon")).toInt() : 0;
}

QColor ConnectionsGraphScreenModel::selectedColor() const
{
    const GraphNode *node = detailNode();
    return node ? QColor(kindBadge(node->type, node->isCompleted).value(QStringLiteral("color")).toString())
                : QColor();
}

bool ConnectionsGraphScreenModel::canOpenSelected() const
{
    const GraphNode *node = detailNode();
    return node && graphNodeRoute(*node).has_value();
}

QString ConnectionsGraphScreenModel::backLabel() const
{
    return m_container.read(graphWalkProvider).walking() ? QStringLiteral("Previous item")
                                                         : QStringLiteral("Back to start");
}

QString ConnectionsGraphScreenModel::panelTitle() const
{
    return m_container.read(graphViewModeProvider) == GraphViewMode::constellation
               ? QStringLiteral("Linked groups")
               : QStringLiteral("Direct connections");
}

QString ConnectionsGraphScreenModel::panelExplanation() const
{
    return m_container.read(graphViewModeProvider) == GraphViewMode::constellation
               ? QStringLiteral("Lines summarise links between groups and their items. Open a group to explore "
                                "its connections.")
               : QString();
}

QString ConnectionsGraphScreenModel::panelCount() const
{
    // Empty when there is no detail, which differs from "0" for an item without neighbours.
    return m_detailKey ? QString::number(m_detail.neighbourCount) : QString();
}

QString ConnectionsGraphScreenModel::panelEmptyText() const
{
    return m_detailKey ? m_detail.emptyText : QString();
}

QVariantList ConnectionsGraphScreenModel::panelMatches() const
{
    QVariantList rows;
    for (const DetailMatch &match : m_detail.possibleMatches) {
        // Of eight matches the first five are listed until the user expands the list; the heading
        // and the toggle still work with the full count.
        if (!m_possibleExpanded && rows.size() >= kDetailPossibleShown)
            break;
        // The id can be dereferenced because possibleRelationshipRows drops links without one.
        rows << possibleMatchRow(QStringLiteral("graph-possible:") + *match.edge.id, match.relationship);
    }
    return rows;
}

QString ConnectionsGraphScreenModel::possibleHeadingLabel() const
{
    return possiblyRelatedHeadingLabel(possibleCount());
}

QString ConnectionsGraphScreenModel::possibleToggleText() const
{
    return possiblyRelatedToggleText(possibleCount(), kDetailPossibleShown, m_possibleExpanded);
}

QString ConnectionsGraphScreenModel::possibleToggleLabel() const
{
    return possiblyRelatedToggleLabel(possibleCount(), kDetailPossibleShown, m_possibleExpanded);
}

void ConnectionsGraphScreenModel::openMatch(const QString &key)
{
    const auto found = m_matches->constFind(key);
    if (found == m_matches->cend())
        return;
    // A click on a structural link is not reported, but its item opens all the same.
    if (found->edge.kind != EdgeSourceKind::structural && m_seams.reportLinkClick)
        m_seams.reportLinkClick(*found->edge.id);
    openItem(found->other.key());
}

void ConnectionsGraphScreenModel::openNeighbourFeedback(const QString &key, double x, double y, double width,
                                                        double height)
{
    if (!m_seams.menu)
        return;
    for (const DetailGroup &group : m_detail.groups) {
        for (const DetailNeighbour &neighbour : group.neighbours) {
            // The key comes from a row built earlier, so the neighbour is searched for in the
            // current detail and its link checked again. If it has gone or no longer takes
            // feedback, nothing opens.
            if (neighbour.node.key() != key || !offersFeedback(neighbour.edge))
                continue;
            const GraphEdge &edge = neighbour.edge;
            // Whether the link may point to the wrong person is a question only for references
            // with a person at one end.
            const bool wrongPerson = edge.relationType == u"references" &&
                                     (edge.sourceType == u"person" || edge.targetType == u"person");
            // The menu outlasts this call, so the flow gets a check on the alive token instead of
            // relying on the model still being there.
            detach(chooseConnectionFeedback(m_container, m_seams.menu, QRectF(x, y, width, height),
                                            neighbourFeedbackTarget(neighbour),
                                            edge.verdict == RelationshipVerdict::confirmed, wrongPerson,
                                            [alive = m_alive.token()] { return bool(alive); }),
                   QStringLiteral("GraphNeighbourFeedback"));
            return;
        }
    }
}

void ConnectionsGraphScreenModel::actOnMatch(const QString &key, bool confirming)
{
    const auto found = m_matches->constFind(key);
    if (found == m_matches->cend() || !m_selected)
        return;
    const QString id = *found->edge.id;
    // The steps may run after the screen has closed. The list of discoveries is updated through
    // the container in either case; the model's own part is skipped once the guarded pointer is
    // null.
    const QPointer<ConnectionsGraphScreenModel> self(this);
    ProviderContainer *providers = &m_container;
    // The page's Found list follows the verdict as the panel does.
    const auto dismiss = [self, providers, id](bool hidden) {
        if (hidden)
            hideDiscovery(*providers, id);
        else
            restoreDiscovery(*providers, id);
        if (!self)
            return;
        // Hiding records the link's id so that the next buildConnectionsDetail leaves the match
        // out; restoring removes it and the row comes back.
        if (hidden)
            self->m_dismissed.insert(id);
        else
            self->m_dismissed.remove(id);
        self->rebuildDetail();
        emit self->changed();
    };
    MatchSteps steps{[dismiss] { dismiss(true); }, [dismiss] { dismiss(false); }};
    // Copied before the runner starts, because its hide step rebuilds the detail, which inserts
    // into the table and may invalidate the iterator.
    const LinkedEntity match = found->relationship;
    const QString itemKind = m_selected->section(QLatin1Char(':'), 0, 0);
    if (confirming)
        m_matchRunner->confirm(match, std::move(steps));
    else
        m_matchRunner->reject(match, std::move(steps), itemKind);
}

void ConnectionsGraphScreenModel::confirmMatch(const QString &key)
{
    actOnMatch(key, true);
}

void ConnectionsGraphScreenModel::rejectMatch(const QString &key)
{
    actOnMatch(key, false);
}

QVariantList ConnectionsGraphScreenModel::panelItems() const
{
    QVariantList rows;
    if (!m_detailKey)
        return rows;
    // The groups are flattened into one list, each heading followed directly by its neighbours, so
    // the view can tell rows apart by their type alone.
    for (const DetailGroup &group : m_detail.groups) {
        rows.append(QVariantMap{{QStringLiteral("type"), QStringLiteral("heading")},
                                {QStringLiteral("key"), QStringLiteral("graphGroup:") + group.kind},
                                {QStringLiteral("title"), group.heading}});
        for (const DetailNeighbour &neighbour : group.neighbours)
            rows.append(neighbourRow(neighbour));
    }
    return rows;
}

QString ConnectionsGraphScreenModel::noticeText() const
{
    // The parts are joined in a fixed order with single spaces: the failed reload first, then the
    // limits of the data, then the neighbours left out.
    QString notice = graphDataNotice(m_shown);
    if (!m_refreshError.isEmpty())
        notice = notice.isEmpty() ? m_refreshError : m_refreshError + QLatin1Char(' ') + notice;
    if (const QString hidden = graphHiddenNeighboursNotice(m_shown); !hidden.isEmpty())
        notice = notice.isEmpty() ? hidden : notice + QLatin1Char(' ') + hidden;
    return notice;
}

void ConnectionsGraphScreenModel::setViewportSize(double width, double height)
{
    const QSizeF size(width, height);
    if (m_viewport == size)
        return;
    const bool hadSize = m_viewport.has_value();
    m_viewport = size;
    // The first size allows a fit that had no viewport before; later sizes go to refitOnResize
    // with the positions at hand.
    if (hadSize)
        m_camera->refitOnResize(m_runner->snapshot().positions);
    else
        m_camera->autoFit(m_runner->snapshot().positions, m_runner->snapshot().converged);
    emit changed();
}

void ConnectionsGraphScreenModel::pointerDown(double x, double y)
{
    m_lastPointer = QPointF(x, y);
    m_pointer->onPointerDown(m_lastPointer);
    // The controller decides whether the press caught an item. If not, the press belongs to the
    // background and moves the camera.
    m_panning = !m_pointer->dragging();
}

void ConnectionsGraphScreenModel::pointerMove(double x, double y)
{
    const QPointF at(x, y);
    if (m_pointer->dragging()) {
        m_pointer->onPointerMove(at);
    } else if (m_panning) {
        // Panning goes by the step since the last event, so m_lastPointer must be updated on each
        // move. Any real movement cancels the tap, while a press that stays put still counts as
        // one.
        m_camera->panBy(at - m_lastPointer);
        if (std::hypot(at.x() - m_lastPointer.x(), at.y() - m_lastPointer.y()) > 0)
            m_pointer->onTapCancelled();
    }
    m_lastPointer = at;
}

void ConnectionsGraphScreenModel::pointerUp(double x, double y, bool cancelled)
{
    // Letting go of the background reports a tap even after a pan; the controller was told of the
    // cancelled tap during the move. A cancelled press reports none.
    if (m_pointer->dragging())
        m_pointer->onPointerUp(QPointF(x, y), cancelled);
    else if (m_panning && !cancelled)
        m_pointer->onBackgroundTap();
    m_panning = false;
}

void ConnectionsGraphScreenModel::hover(double x, double y)
{
    m_pointer->onHover(QPointF(x, y));
}

void ConnectionsGraphScreenModel::hoverLeft()
{
    m_pointer->onHoverLeft();
}

void ConnectionsGraphScreenModel::cameraMoving()
{
    m_cameraMoving = true;
    // Each move replaces the running timer, so the 150 ms count from the last one. The closing
    // repaint draws a frame with m_cameraMoving false.
    m_motionSettle = m_scheduler.singleShot(kMotionSettle, [this] {
        m_cameraMoving = false;
        emit repaint();
    });
}

void ConnectionsGraphScreenModel::wheel(double x, double y, double angleDelta)
{
    cameraMoving();
    // The power makes zoom steps multiply evenly: a delta of 120 scales by about 1.197 and -120 by
    // about 0.835, which cancel each other out.
    m_camera->zoomAbout(QPointF(x, y), std::pow(1.0015, angleDelta));
}

void ConnectionsGraphScreenModel::pinch(double x, double y, double factor)
{
    // Written as a negated comparison so that NaN is refused along with zero and negative factors.
    if (!(factor > 0) || !std::isfinite(factor))
        return;
    cameraMoving();
    m_camera->zoomAbout(QPointF(x, y), factor);
}

void ConnectionsGraphScreenModel::retry()
{
    reloadGraphData(m_container);
}

void ConnectionsGraphScreenModel::back()
{
    m_explorer->back();
}

void ConnectionsGraphScreenModel::escape()
{
    m_explorer->onBack();
}

void ConnectionsGraphScreenModel::fitAll()
{
    m_camera->fitAll(m_runner->snapshot().positions);
}

void ConnectionsGraphScreenModel::openItem(const QString &key)
{
    m_explorer->openFromFinder(key);
}

void ConnectionsGraphScreenModel::openSelectedPage()
{
    // Uses the selection, not the lingering detail, so nothing opens once the item has been
    // deselected.
    const GraphNode *node = selectedNode();
    if (!node || !m_seams.push)
        return;
    if (const auto route = graphNodeRoute(*node))
        m_seams.push(*route);
}

void ConnectionsGraphScreenModel::showMore()
{
    // The node count includes the item in the middle, so the new limit covers all loaded
    // neighbours: 41 nodes and 20 hidden give 61.
    m_container.notifier(graphNeighbourLimitProvider)
        .set(int(m_shown.nodes.size()) + m_shown.hiddenNeighbourCount);
}

QString ConnectionsGraphScreenModel::loadMoreText() const
{
    switch (m_loadMoreState) {
    case LoadMoreState::loading:
        return QStringLiteral("Loading relationships…");
    case LoadMoreState::failed:
        return QStringLiteral("Could not load more. Retry");
    case LoadMoreState::idle:
        break;
    }
    return QStringLiteral("Load more relationships");
}

void ConnectionsGraphScreenModel::loadMoreRelationships()
{
    // Only a running load blocks a new one; after a failure the same action tries again.
    if (m_loadMoreState == LoadMoreState::loading || !loadMoreShown())
        return;
    runLoadMore();
}

QCoro::Task<> ConnectionsGraphScreenModel::runLoadMore()
{
    const auto alive = m_alive.token();
    ProviderContainer *container = &m_container;
    // Set before the wait, so a second request arriving meanwhile is turned away and the button
    // reads as loading.
    m_loadMoreState = LoadMoreState::loading;
    emit changed();
    bool failed = false;
    try {
        co_await loadNextGraphPage(*container);
    } catch (const std::exception &failure) {
        logLine(QStringLiteral("[Map] more relationships failed: ") + QString::fromUtf8(failure.what()));
        failed = true;
    }
    // The failure is logged even if the screen has closed; the members below are touched only
    // while it is still there.
    if (!alive)
        co_return;
    m_loadMoreState = failed ? LoadMoreState::failed : LoadMoreState::idle;
    emit changed();
}

void ConnectionsGraphScreenModel::runEmptyAction()
{
    if (!m_emptyAction.isEmpty())
        m_explorer->showEverythingOnMap();
}

void ConnectionsGraphScreenModel::paint(QPainter &painter, QSizeF size, const GraphThemeColours &colours) const
{
    const GraphLayoutSnapshot &snapshot = m_runner->snapshot();
    const std::optional<QString> &hovered = m_pointer->hoverKey();
    // The hovered item takes the focus from the selected one, and the selection has it back when
    // the pointer leaves. Neighbours are read only if there is a focus.
    const std::optional<QString> focus = hovered ? hovered : m_selected;
    GraphPaintInput input;
    // The input borrows the graph and the positions by pointer, so it must be used up within this
    // call, before a rebuild or a new snapshot can replace them.
    input.data = &m_shown;
    input.positions = &snapshot.positions;
    input.zoom = m_camera->zoom();
    input.visibleRect = m_camera->visibleWorldRect(size);
    input.hovered = hovered;
    input.selected = m_selected;
    if (focus)
        input.focusNeighbours = m_container.read(graphConnectedKeysProvider(*focus));
    input.searchMatches = m_container.read(graphSearchMatchesProvider);
    input.highlightedPath = m_container.read(graphHighlightedPathProvider);
    input.entranceProgress = m_entrance;
    input.dimProgress = m_dim->progress();
    input.ink = colours.ink;
    input.secondaryInk = colours.secondaryInk;
    input.surface = colours.surface;
    input.background = colours.background;
    input.shadow = colours.shadow;
    input.dark = colours.dark;
    m_frames.paint(painter, m_camera->transform(), input, m_cameraMoving);
}

} // namespace quellory
