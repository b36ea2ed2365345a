#pragma once

// The "/graph" screen: the map of the shown data laid out by the layout runner, its camera and
// pointer handling, the focus hand-off after load, the side panel of the selected item and the
// screen's notices and empty states.

#include "features/connections/suggestion_actions.h"
#include "features/map/graph_explorer.h"
#include "features/map/graph_layout_runner.h"
#include "features/map/graph_viewport.h"
#include "features/map/screen/connections_detail.h"
#include "platform/async/alive_flag.h"
#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QVariantList>

#include <functional>
#include <memory>

namespace quellory {

struct GraphScreenSeams {
    std::function<void()> leave;                      // the screen's close: back to where the map was opened
    std::function<void(const QString &route)> push;   // an item's page
    std::function<bool()> reducedMotion;
    std::function<void(const QString &linkId)> reportLinkClick;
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
    // The selected item's neighbours on the map: {key, title, kind}, or the shown items when none is
    // selected. Rows {type: "item", key, title, kind}; with a selection the neighbours come under rows {type:
    // "heading", key, title} of their kind ("Notes (1)").
    Q_PROPERTY(QVariantList panelItems READ panelItems NOTIFY changed)
    Q_PROPERTY(QString panelTitle READ panelTitle NOTIFY changed)
    // The selected item's neighbour count, and what the panel says when it has none.
    Q_PROPERTY(QString panelCount READ panelCount NOTIFY changed)
    Q_PROPERTY(QString panelEmptyText READ panelEmptyText NOTIFY changed)
    // The selected item's possible matches as possible-match rows.
    Q_PROPERTY(QVariantList panelMatches READ panelMatches NOTIFY changed)
    Q_PROPERTY(QString noticeText READ noticeText NOTIFY changed)
    Q_PROPERTY(bool showMoreVisible READ showMoreVisible NOTIFY changed)
    // "Load more relationships" while the item's connections have a further page.
    Q_PROPERTY(bool loadMoreShown READ loadMoreShown NOTIFY changed)
    Q_PROPERTY(bool loadMoreBusy READ loadMoreBusy NOTIFY changed)
    Q_PROPERTY(QString loadMoreText READ loadMoreText NOTIFY changed)
    Q_PROPERTY(QString cursor READ cursor NOTIFY changed)
    Q_PROPERTY(QString accessibleName READ accessibleName CONSTANT)
    Q_PROPERTY(QString accessibleHint READ accessibleHint CONSTANT)

public:
    ConnectionsGraphScreenModel(ProviderContainer &container, Scheduler &scheduler, GraphScreenSeams seams,
                                QObject *parent = nullptr);
    ~ConnectionsGraphScreenModel() override;

    QString state() const { return m_state; }
    QString errorText() const { return m_errorText; }
    QString emptyTitle() const { return m_emptyTitle; }
    QString emptyText() const { return m_emptyText; }
    QString emptyAction() const { return m_emptyAction; }
    QString selectedKey() const { return m_selected.value_or(QString()); }
    QString selectedTitle() const;
    QString selectedKind() const;
    bool canOpenSelected() const;
    QVariantList panelItems() const;
    QString panelTitle() const;
    QString panelCount() const;
    QString panelEmptyText() const;
    QVariantList panelMatches() const;
    QString noticeText() const;
    bool showMoreVisible() const { return m_shown.hiddenNeighbourCount > 0; }
    bool loadMoreShown() const { return m_state == u"map" && m_loaded.nextCursor.has_value(); }
    bool loadMoreBusy() const { return m_loadMoreState == LoadMoreState::loading; }
    QString loadMoreText() const;
    QString cursor() const { return m_pointer->cursor(); }
    static QString accessibleName() { return QStringLiteral("Connections graph"); }
    static QString accessibleHint();

    // The map view.
    Q_INVOKABLE void setViewportSize(double width, double height);
    Q_INVOKABLE void pointerDown(double x, double y);
    Q_INVOKABLE void pointerMove(double x, double y);
    Q_INVOKABLE void pointerUp(double x, double y, bool cancelled);
    Q_INVOKABLE void hover(double x, double y);
    Q_INVOKABLE void wheel(double x, double y, double angleDelta);
    // The actions of the screen and its panel.
    Q_INVOKABLE void retry();
    Q_INVOKABLE void back();
    Q_INVOKABLE void escape();
    Q_INVOKABLE void fitAll();
    Q_INVOKABLE void openItem(const QString &key);
    Q_INVOKABLE void openSelectedPage();
    // A possible match of the selected item: open its other end, confirm or reject it.
    Q_INVOKABLE void openMatch(const QString &key);
    Q_INVOKABLE void confirmMatch(const QString &key);
    Q_INVOKABLE void rejectMatch(const QString &key);
    Q_INVOKABLE void showMore();
    Q_INVOKABLE void runEmptyAction();
    // The next page of the item's connections; again after a failure, never while one loads.
    Q_INVOKABLE void loadMoreRelationships();

    // What the painter draws, for the map view.
    void paint(class QPainter &painter, QSizeF size, const struct GraphThemeColours &colours) const;
    const GraphData &shown() const { return m_shown; }
    const GraphLayoutSnapshot &layout() const { return m_runner->snapshot(); }
    const QTransform &transform() const { return m_camera->transform(); }

signals:
    void changed();
    void repaint();

private:
    enum class LoadMoreState { idle, loading, failed };

    void rebuild();
    QCoro::Task<> runLoadMore();
    void handOffFocus(const GraphData &loaded);
    void layoutCheck();
    void onSnapshot();
    void setSelected(const OptionalKey &key);
    void rebuildDetail();
    void actOnMatch(const QString &key, bool confirming);
    bool isWide() const { return m_viewport && m_viewport->width() > kGraphWideScreen; }
    double panelWidth() const;

    ProviderContainer &m_container;
    Scheduler &m_scheduler;
    GraphScreenSeams m_seams;
    std::unique_ptr<GraphLayoutRunner> m_runner;
    std::unique_ptr<GraphCamera> m_camera;
    std::unique_ptr<GraphPointerController> m_pointer;
    std::unique_ptr<GraphExplorer> m_explorer;
    std::vector<std::shared_ptr<void>> m_watches;
    std::shared_ptr<class ConnectionsPageStack> m_pageStack;
    std::optional<QSizeF> m_viewport;
    OptionalKey m_selected;
    OptionalKey m_pendingCentre;
    OptionalKey m_handedOff;
    std::optional<std::size_t> m_lastSignature;
    GraphData m_shown;
    GraphData m_loaded;
    QString m_state = QStringLiteral("loading");
    QString m_errorText;
    QString m_emptyTitle;
    QString m_emptyText;
    QString m_emptyAction;
    bool m_panning = false;
    QPointF m_lastPointer;
    Timer m_handOffTimer;
    Timer m_layoutTimer;
    double m_entrance = 1;
    Timer m_entranceTimer;
    TimePoint m_entranceStart;
    LoadMoreState m_loadMoreState = LoadMoreState::idle;
    ConnectionsDetail m_detail;
    // Possible matches judged while the panel shows, by link id.
    QSet<QString> m_dismissed;
    // The rows the panel shows, by key; shared with the runner, whose toasts may outlive the page.
    std::shared_ptr<QHash<QString, DetailMatch>> m_matches = std::make_shared<QHash<QString, DetailMatch>>();
    std::unique_ptr<SuggestionActionRunner> m_matchRunner;
    AliveFlag m_alive;
};

QString graphDataNotice(const GraphData &data);

struct GraphThemeColours {
    QColor ink, secondaryInk, surface, background, shadow;
    bool dark = false;
};

} // namespace quellory
