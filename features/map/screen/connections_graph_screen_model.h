#pragma once

// The "/graph" screen: the map of the shown data laid out by the layout runner, its camera and
// pointer handling, the focus hand-off after load, the side panel of the selected item and the
// screen's notices and empty states.

#include "features/connections/public/suggestion_actions.h"
#include "features/map/graph_explorer.h"
#include "features/map/graph_layout_runner.h"
#include "features/map/graph_panel_width.h"
#include "features/map/graph_viewport.h"
#include "features/map/screen/connections_detail.h"
#include "features/map/screen/graph_painter.h"
#include "platform/async/alive_flag.h"
#include "platform/providers/providers.h"

#include <QColor>
#include <QCoro/QCoroTask>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <memory>

namespace quellory {

QString graphDataNotice(const GraphData &data);

inline constexpr double kGraphSheetStart = 0.5;
inline constexpr double kGraphSheetMin = 0.3;
inline constexpr double kGraphSheetMax = 0.85;
// The share of the screen a drag of the detail sheet asks for, kept between 0.3 and 0.85.
double graphSheetFraction(double requested);
// "24 neighbours shown, 1 more loaded" while the neighbour limit holds some back, else empty.
QString graphHiddenNeighboursNotice(const GraphData &shown);

// The map's legend, for what the shown data holds: the kinds present (task, note, person, project,
// area, goal, habit, organisation, date first, any others after in text order) as {kind, label,
// icon, color}; whether possible matches, completed items and the overview's groups show.
struct GraphLegend {
    QVariantList kinds;
    bool links = false;
    bool completed = false;
    bool overview = false;

    QString kindsHeading() const;
    QString sizeText() const;
};
GraphLegend graphLegendFor(const GraphData &shown);
// What the map card says is shown: "12 items across 3 groups" in the overview (" (partial
// workspace)" when the service held some back); "8 items • 9 relationships · 2 possible" on the
// item map, "connected items" while items without links are left out.
QString graphCardSummary(const GraphData &shown, bool overview, bool isolatedLeftOut);
// The View chooser is a drop-down instead of three segments when the user's text size renders
// 14-point text taller than 18 points (`probeHeight`: the line height of 14-point text).
bool graphViewChooserDropDown(double probeHeight);

// What the map card's notes say under its views, each empty (or false) when it does not show.
struct GraphCardState {
    bool overview = false;
    GraphDensity density = GraphDensity::all;
    bool onlyConnected = true;
    bool filtersActive = false;
    const GraphWalk *walk = nullptr;
    OptionalKey selected;
};
struct GraphCardNotes {
    // "Direct relationships" or "Nearby relationships" on the item map around one item.
    QString densityCaption;
    // The item the map is focused on, for "Focused on <title>" ("this item" without a title): the
    // walk's current item, else outside the whole workspace the selected one. The card's back
    // button moves into that note.
    QString focusTitle;
    // "3 items with no connections" while only connected items show and the walk has not started.
    QString isolatedNotice;
    // "Grouped by project and area" in the overview.
    QString groupedCaption;
    // A kind hidden or weak links shown, on the item map: "Filters active" with Reset.
    bool filtersActive = false;
};
GraphCardNotes graphCardNotes(const GraphData &shown, const GraphCardState &state);

struct GraphScreenSeams {
    std::function<void()> leave;                      // the screen's close: back to where the map was opened
    std::function<void(const QString &route)> push;   // an item's page
    std::function<bool()> reducedMotion;
    std::function<void(const QString &linkId)> reportLinkClick;
    // The item finder over the nodes, the selected item marked; the chosen item's key, or none.
    std::function<QCoro::Task<std::optional<QString>>(std::vector<GraphNode> nodes,
                                                      std::optional<QString> selected)>
        findItem;
    // "Connections settings": which kinds and links the map shows.
    std::function<void()> openSettings;
    // The verdict menu of a neighbour's link the service found.
    ChoiceMenu menu;
    // Whether the screen's page is still in the window's history; none: while the screen lives.
    std::function<bool()> open;
};

class ConnectionsGraphScreenModel : public QObject {
    Q_OBJECT
    // "loading", "error", "map", "unavailable" or "empty".
    Q_PROPERTY(QString state READ state NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(QString emptyTitle READ emptyTitle NOTIFY changed)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY changed)
    Q_PROPERTY(QString emptyAction READ emptyAction NOTIFY changed)
    Q_PROPERTY(QString selectedKey READ selectedKey NOTIFY changed)
    Q_PROPERTY(QString selectedTitle READ selectedTitle NOTIFY changed)
    Q_PROPERTY(QString selectedKind READ selectedKind NOTIFY changed)
    Q_PROPERTY(bool canOpenSelected READ canOpenSelected NOTIFY changed)
    // The kind's label, or "Task · Recurring series · 4 occurrences" for a series.
    Q_PROPERTY(QString selectedSubtitle READ selectedSubtitle NOTIFY changed)
    // The selected item's kind badge: its icon's code point and its colour.
    Q_PROPERTY(int selectedIcon READ selectedIcon NOTIFY changed)
    Q_PROPERTY(QColor selectedColor READ selectedColor NOTIFY changed)
    // The detail panel beside the map: open while a selected item is on the map, at the stored
    // width as this screen shows it; "wide" screens lay it over the map's right edge.
    Q_PROPERTY(bool panelOpen READ panelOpen NOTIFY changed)
    // Narrow screens show the detail in a sheet from the bottom instead, at a share of the
    // screen's height the user drags between 0.3 and 0.85 (0.5 when it opens).
    Q_PROPERTY(bool sheetOpen READ sheetOpen NOTIFY changed)
    Q_PROPERTY(double sheetFraction READ sheetFraction NOTIFY changed)
    Q_PROPERTY(double panelWidth READ shownPanelWidth NOTIFY changed)
    // Its own signal: the map's edge follows it, and resizing the map emits `changed`.
    Q_PROPERTY(bool wide READ isWide NOTIFY wideChanged)
    // The selected item's neighbours on the map, link rows {type: "item", key, title, kind, icon,
    // color, kindLabel, reason, snippet, accessibleLabel, removable, feedbackLabel (empty without a
    // verdict menu), confirmed} under rows {type: "heading", key, title} of their kind ("Notes (1)").
    Q_PROPERTY(QVariantList panelItems READ panelItems NOTIFY changed)
    Q_PROPERTY(QString panelTitle READ panelTitle NOTIFY changed)
    // In the grouped view, what its lines stand for; empty otherwise.
    Q_PROPERTY(QString panelExplanation READ panelExplanation NOTIFY changed)
    // The selected item's neighbour count, and what the panel says when it has none.
    Q_PROPERTY(QString panelCount READ panelCount NOTIFY changed)
    Q_PROPERTY(QString panelEmptyText READ panelEmptyText NOTIFY changed)
    // The selected item's possible matches as possible-match rows, the first five until unfolded.
    Q_PROPERTY(QVariantList panelMatches READ panelMatches NOTIFY changed)
    Q_PROPERTY(int possibleCount READ possibleCount NOTIFY changed)
    Q_PROPERTY(QString possibleHeadingLabel READ possibleHeadingLabel NOTIFY changed)
    Q_PROPERTY(QString possibleToggleText READ possibleToggleText NOTIFY changed)
    Q_PROPERTY(QString possibleToggleLabel READ possibleToggleLabel NOTIFY changed)
    Q_PROPERTY(QString noticeText READ noticeText NOTIFY changed)
    Q_PROPERTY(bool showMoreVisible READ showMoreVisible NOTIFY changed)
    // The map toolbar's way back: "Previous item" while walking, else "Back to start".
    Q_PROPERTY(QString backLabel READ backLabel NOTIFY changed)
    Q_PROPERTY(bool canFind READ canFind CONSTANT)
    // The map card: its summary, and which of "Overview" and "All items" is shown.
    Q_PROPERTY(QString summary READ summary NOTIFY changed)
    Q_PROPERTY(bool overview READ overview NOTIFY changed)
    Q_PROPERTY(QString allItemsLabel READ allItemsLabel NOTIFY changed)
    // The card's notes (graphCardNotes) with their remedies: Show the items without links, Reset.
    Q_PROPERTY(QString densityCaption READ densityCaption NOTIFY changed)
    Q_PROPERTY(QString focusTitle READ focusTitle NOTIFY changed)
    Q_PROPERTY(QString isolatedNotice READ isolatedNotice NOTIFY changed)
    Q_PROPERTY(QString groupedCaption READ groupedCaption NOTIFY changed)
    Q_PROPERTY(bool filtersActive READ filtersActive NOTIFY changed)
    // The legend over the map, folded at first; hidden while nothing is shown.
    Q_PROPERTY(QVariantList legendKinds READ legendKinds NOTIFY changed)
    Q_PROPERTY(QString legendKindsHeading READ legendKindsHeading NOTIFY changed)
    Q_PROPERTY(QString legendSizeText READ legendSizeText NOTIFY changed)
    Q_PROPERTY(bool legendCompleted READ legendCompleted NOTIFY changed)
    Q_PROPERTY(bool legendLinks READ legendLinks NOTIFY changed)
    Q_PROPERTY(bool legendExpanded READ legendExpanded NOTIFY changed)
    // The minimap card at the bottom right, from 100 items on the map.
    Q_PROPERTY(bool minimapShown READ minimapShown NOTIFY changed)
    Q_PROPERTY(bool canOpenSettings READ canOpenSettings CONSTANT)
    // Marked in the accent colour while a kind is hidden, weak links or items without links show.
    Q_PROPERTY(bool settingsMarked READ settingsMarked NOTIFY changed)
    // The detail's "View" chooser: how far around the item the map reaches, as segment options
    // {value, label, enabled} ("direct", "nearby", "all"), the current one and what it means.
    Q_PROPERTY(QVariantList viewChoices READ viewChoices NOTIFY changed)
    Q_PROPERTY(QString viewChoice READ viewChoice NOTIFY changed)
    Q_PROPERTY(QString viewDescription READ viewDescription NOTIFY changed)
    // "Load more relationships" while the item's connections have a further page.
    Q_PROPERTY(bool loadMoreShown READ loadMoreShown NOTIFY changed)
    Q_PROPERTY(bool loadMoreBusy READ loadMoreBusy NOTIFY changed)
    Q_PROPERTY(QString loadMoreText READ loadMoreText NOTIFY changed)
    Q_PROPERTY(QString cursor READ cursor NOTIFY changed)
    // While a newer connections page is open over this one, only that one keeps a live map.
    Q_PROPERTY(bool covered READ covered NOTIFY changed)
    Q_PROPERTY(QString accessibleName READ accessibleName CONSTANT)
    Q_PROPERTY(QString accessibleHint READ accessibleHint CONSTANT)

public:
    ConnectionsGraphScreenModel(ProviderContainer &container, Scheduler &scheduler, GraphScreenSeams seams,
                                QObject *parent = nullptr);
    ~ConnectionsGraphScreenModel() override;

    // Starts reading the map's items and following their changes, the first time the map shows:
    // until then the model holds no items and says it is loading.
    void activate();

    QString state() const { return m_state; }
    QString errorText() const { return m_errorText; }
    QString emptyTitle() const { return m_emptyTitle; }
    QString emptyText() const { return m_emptyText; }
    QString emptyAction() const { return m_emptyAction; }
    QString selectedKey() const { return m_selected.value_or(QString()); }
    QString selectedTitle() const;
    QString selectedKind() const;
    bool canOpenSelected() const;
    QString selectedSubtitle() const;
    int selectedIcon() const;
    QColor selectedColor() const;
    bool panelOpen() const { return isWide() && selectedNode() != nullptr; }
    bool sheetOpen() const
    {
        return !isWide() && m_sheetKey && m_sheetKey == m_selected && selectedNode() != nullptr;
    }
    double sheetFraction() const { return m_sheetFraction; }
    double shownPanelWidth() const;
    bool isWide() const { return screenWidth() > kGraphWideScreen; }
    QVariantList panelItems() const;
    QString panelTitle() const;
    QString panelExplanation() const;
    QString panelCount() const;
    QString panelEmptyText() const;
    QVariantList panelMatches() const;
    int possibleCount() const { return int(m_detail.possibleMatches.size()); }
    QString possibleHeadingLabel() const;
    QString possibleToggleText() const;
    QString possibleToggleLabel() const;
    QString backLabel() const;
    bool canFind() const { return bool(m_seams.findItem); }
    QString summary() const;
    bool overview() const;
    QString allItemsLabel() const;
    QString densityCaption() const { return cardNotes().densityCaption; }
    QString focusTitle() const { return cardNotes().focusTitle; }
    QString isolatedNotice() const { return cardNotes().isolatedNotice; }
    QString groupedCaption() const { return cardNotes().groupedCaption; }
    bool filtersActive() const { return cardNotes().filtersActive; }
    QVariantList legendKinds() const { return m_legend.kinds; }
    QString legendKindsHeading() const { return m_legend.kindsHeading(); }
    QString legendSizeText() const { return m_legend.sizeText(); }
    bool legendCompleted() const { return m_legend.completed; }
    bool legendLinks() const { return m_legend.links; }
    bool legendExpanded() const { return m_legendExpanded; }
    bool minimapShown() const;
    bool canOpenSettings() const { return bool(m_seams.openSettings); }
    bool settingsMarked() const;
    QVariantList viewChoices() const;
    QString viewChoice() const;
    QString viewDescription() const;
    QString noticeText() const;
    bool showMoreVisible() const { return m_shown.hiddenNeighbourCount > 0; }
    bool loadMoreShown() const { return m_state == u"map" && m_loaded.nextCursor.has_value(); }
    bool loadMoreBusy() const { return m_loadMoreState == LoadMoreState::loading; }
    QString loadMoreText() const;
    QString cursor() const { return m_pointer->cursor(); }
    bool covered() const;
    // The newest of the open connections pages.
    bool onTop() const;
    // The page on top takes itself back from the pages that covered it; false when it was not
    // covered or is not on top.
    bool uncover();
    // Lets go of what the map showed (selection, detail, sheet, legend, layout) as a map made anew.
    void startAfresh();
    static QString accessibleName() { return QStringLiteral("Connections graph"); }
    static QString accessibleHint();

    // The map view.
    Q_INVOKABLE void setViewportSize(double width, double height);
    // The screen's own width, which the detail panel is measured against.
    Q_INVOKABLE void setScreenWidth(double width);
    // A drag of the detail panel's handle.
    Q_INVOKABLE void resizePanel(double width);
    Q_INVOKABLE void togglePossible();
    // A drag of the sheet's handle; let go at its lowest, the sheet closes.
    Q_INVOKABLE void dragSheet(double fraction);
    Q_INVOKABLE void releaseSheet(double fraction);
    // The map card's height with its margin: above the narrow sheet the camera frames what the
    // card leaves free.
    Q_INVOKABLE void setCardHeight(double height);
    // "Close (Esc)" of the detail panel: nothing selected.
    Q_INVOKABLE void closeDetail();
    // "Find an item" (also Control F): the finder over the map's items; the chosen one is
    // selected and centred.
    Q_INVOKABLE void openFinder();
    // The card's views: the groups of projects and areas, or the map of every item.
    Q_INVOKABLE void showOverview();
    Q_INVOKABLE void showAllItems();
    Q_INVOKABLE void toggleLegend();
    // The card's remedies: show the items without links; every kind, only linked items, no weak links.
    Q_INVOKABLE void showIsolated();
    Q_INVOKABLE void resetFilters();
    Q_INVOKABLE void openSettings();
    Q_INVOKABLE void chooseView(const QString &density);
    Q_INVOKABLE bool viewChooserDropDown(double probeHeight) const
    {
        return graphViewChooserDropDown(probeHeight);
    }
    // A tap at (x, y) of the minimap card centres the map there.
    Q_INVOKABLE void minimapTap(double x, double y);
    Q_INVOKABLE void pointerDown(double x, double y);
    Q_INVOKABLE void pointerMove(double x, double y);
    Q_INVOKABLE void pointerUp(double x, double y, bool cancelled);
    Q_INVOKABLE void hover(double x, double y);
    Q_INVOKABLE void hoverLeft();
    Q_INVOKABLE void wheel(double x, double y, double angleDelta);
    // A step of a pinch: the zoom grows by `factor` about (x, y) of the view.
    Q_INVOKABLE void pinch(double x, double y, double factor);
    // The actions of the screen and its panel.
    Q_INVOKABLE void retry();
    Q_INVOKABLE void back();
    Q_INVOKABLE void escape();
    Q_INVOKABLE void fitAll();
    Q_INVOKABLE void openItem(const QString &key);
    Q_INVOKABLE void openSelectedPage();
    // A possible match of the selected item: open its other end, confirm or reject it.
    Q_INVOKABLE void openMatch(const QString &key);
    // The verdict menu of a neighbour's row, under its button (window coordinates).
    Q_INVOKABLE void openNeighbourFeedback(const QString &key, double x, double y, double width, double height);
    Q_INVOKABLE void confirmMatch(const QString &key);
    Q_INVOKABLE void rejectMatch(const QString &key);
    Q_INVOKABLE void showMore();
    Q_INVOKABLE void runEmptyAction();
    // The next page of the item's connections; again after a failure, never while one loads.
    Q_INVOKABLE void loadMoreRelationships();

    // What the painter draws, for the map view.
    void paint(class QPainter &painter, QSizeF size, const struct GraphThemeColours &colours) const;
    void paintMinimap(QPainter &painter, QSizeF size, const QColor &ink) const;
    const GraphData &shown() const { return m_shown; }
    const GraphLayoutSnapshot &layout() const { return m_runner->snapshot(); }
    const QTransform &transform() const { return m_camera->transform(); }
    const GraphFrameCache &frames() const { return m_frames; }

signals:
    void changed();
    void wideChanged();
    void repaint();
    // Another connections page covered this one, or this one is on top again (after the turn).
    void coverChanged();

private:
    enum class LoadMoreState { idle, loading, failed };

    void rebuild();
    // The open sheet hides the window's floating add button, as other sheets do.
    void followSheetForFloatingAdd();
    QCoro::Task<> runLoadMore();
    QCoro::Task<> runFinder();
    void handOffFocus(const GraphData &loaded);
    void layoutCheck();
    void onSnapshot();
    void setSelected(const OptionalKey &key);
    // The items away from the hovered or selected one fade while there is one.
    void updateDim();
    // While the camera moves (a wheel or pinch zoom, an animated move), its frames scale and shift
    // the map's tiles already drawn; the map is drawn sharp again once it has rested 150 ms.
    void cameraMoving();
    void rebuildDetail();
    GraphCardNotes cardNotes() const;
    void actOnMatch(const QString &key, bool confirming);
    double screenWidth() const
    {
        return m_screenWidth > 0 ? m_screenWidth : m_viewport ? m_viewport->width() : 0;
    }
    const GraphNode *selectedNode() const;
    // The item the detail describes: the selection, or after it is cleared the last one, which the
    // panel keeps showing while it closes.
    const GraphNode *detailNode() const;
    double panelInset() const;
    std::optional<QSizeF> cameraViewport() const;

    ProviderContainer &m_container;
    Scheduler &m_scheduler;
    GraphScreenSeams m_seams;
    std::unique_ptr<GraphLayoutRunner> m_runner;
    std::unique_ptr<GraphCamera> m_camera;
    std::unique_ptr<GraphPointerController> m_pointer;
    std::unique_ptr<GraphDimAnimation> m_dim;
    // Painting keeps the map's tiles for the next frame of a drag.
    mutable GraphFrameCache m_frames;
    std::unique_ptr<GraphExplorer> m_explorer;
    std::vector<std::shared_ptr<void>> m_watches;
    std::shared_ptr<class ConnectionsPageStack> m_pageStack;
    QString m_pageName; // its entry among the open connections pages
    std::optional<QSizeF> m_viewport;
    double m_screenWidth = 0;
    OptionalKey m_sheetKey;
    GraphLegend m_legend;
    bool m_legendExpanded = false;
    bool m_minimapShown = false;
    double m_sheetFraction = kGraphSheetStart;
    double m_cardHeight = 0;
    bool m_sheetHidesFloatingAdd = false;
    bool m_possibleExpanded = false;
    OptionalKey m_selected;
    OptionalKey m_detailKey;
    OptionalKey m_pendingCentre;
    OptionalKey m_handedOff;
    std::optional<std::size_t> m_lastSignature;
    GraphData m_shown;
    GraphData m_loaded;
    bool m_active = false;
    QString m_state = QStringLiteral("loading");
    QString m_errorText;
    QString m_refreshError;
    QString m_emptyTitle;
    QString m_emptyText;
    QString m_emptyAction;
    bool m_panning = false;
    QPointF m_lastPointer;
    Timer m_handOffTimer;
    Timer m_layoutTimer;
    bool m_cameraMoving = false;
    Timer m_motionSettle;
    double m_entrance = 1;
    Timer m_entranceTimer;
    TimePoint m_entranceStart;
    LoadMoreState m_loadMoreState = LoadMoreState::idle;
    bool m_finding = false;
    ConnectionsDetail m_detail;
    // Possible matches judged while the panel shows, by link id.
    QSet<QString> m_dismissed;
    // The rows the panel shows, by key; shared with the runner, whose toasts may outlive the page.
    std::shared_ptr<QHash<QString, DetailMatch>> m_matches = std::make_shared<QHash<QString, DetailMatch>>();
    std::unique_ptr<SuggestionActionRunner> m_matchRunner;
    AliveFlag m_alive;
};

struct GraphThemeColours {
    QColor ink, secondaryInk, surface, background, shadow;
    bool dark = false;
};

} // namespace quellory
