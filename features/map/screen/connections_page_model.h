#pragma once

// The Connections page at "/graph": a "Found" view of what the service found lately, grouped under
// the item each match concerns, beside the "Map" of the whole workspace. A service without
// discoveries leaves only the map.

#include "features/connections/public/suggestion_actions.h"
#include "features/map/discoveries_state.h"
#include "features/map/screen/connections_graph_screen_model.h"
#include "features/map/screen/map_start_model.h"
#include "platform/async/alive_flag.h"
#include "platform/providers/providers.h"
#include "ui/widgets/skeleton_loader.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QObject>
#include <QVariantList>

#include <functional>
#include <memory>
#include <vector>

namespace quellory {

struct FoundGroup {
    DiscoveryEndpoint head;
    std::vector<FoundConnection> connections;
};

// The found connections in page order under the end each is grouped under, groups in the order
// their keys first appear.
std::vector<FoundGroup> buildFoundGroups(const DiscoveriesState &state);
// The match as a possible-match row shows it: the end that is not the head, with the connection's
// kind, weight and explanation.
LinkedEntity foundMatchEntity(const FoundConnection &connection, const DiscoveryEndpoint &head);
// A reference found by the head's own name says nothing its row doesn't.
bool isRedundantExplanation(const FoundConnection &connection, const DiscoveryEndpoint &head);

// The side column's rows as the view draws them.
QVariantList needsAHomeRows(const NeedsAHome &home);
QString seeAllInInboxText(const NeedsAHome &home);
QVariantList peopleRows(const std::vector<PersonDiscovery> &people);

struct FoundViewSeams {
    std::function<void(const QString &kind, const QString &id)> open; // an item's page
    std::function<void(const QString &linkId)> reportLinkClick;
    std::function<DateTime()> now;
    std::function<void()> openInbox;
};

class FoundConnectionsModel : public QObject {
    Q_OBJECT
    // "loading", "error", "hidden" (not loaded: nothing to show) or "ready".
    Q_PROPERTY(QString state READ state NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(bool empty READ empty NOTIFY changed)
    Q_PROPERTY(QString emptyHeading READ emptyHeading NOTIFY changed)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY changed)
    Q_PROPERTY(QString heading READ heading NOTIFY changed)
    Q_PROPERTY(QString countLabel READ countLabel NOTIFY changed)
    Q_PROPERTY(QString headingLabel READ headingLabel NOTIFY changed)
    Q_PROPERTY(QString noneNote READ noneNote NOTIFY changed)
    // {key, title, subtitle, icon, color, completed, label, rows: possible-match rows}.
    Q_PROPERTY(QVariantList groups READ groups NOTIFY changed)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY changed)
    Q_PROPERTY(bool loadingMore READ loadingMore NOTIFY changed)
    // Shown while the first answer loads (after a short delay); null otherwise.
    Q_PROPERTY(quellory::SkeletonLoader *loadingSkeleton READ loadingSkeleton NOTIFY changed)
    // The side column: tasks and notes with no project or area, then people with recent items.
    Q_PROPERTY(bool homeShown READ homeShown NOTIFY changed)
    Q_PROPERTY(QString homeCount READ homeCount NOTIFY changed)
    Q_PROPERTY(QString homeLabel READ homeLabel NOTIFY changed)
    // {key, title, subtitle, icon, color, label, moveLabel}.
    Q_PROPERTY(QVariantList homeItems READ homeItems NOTIFY changed)
    // "See all N in the Inbox" while the Inbox holds more than are listed, else empty.
    Q_PROPERTY(QString inboxLinkText READ inboxLinkText NOTIFY changed)
    Q_PROPERTY(bool peopleShown READ peopleShown NOTIFY changed)
    Q_PROPERTY(QString peopleCount READ peopleCount NOTIFY changed)
    Q_PROPERTY(QString peopleLabel READ peopleLabel NOTIFY changed)
    // {key, title, subtitle, icon, color, label, items: [{key, title, icon, color, completed, label}]}.
    Q_PROPERTY(QVariantList people READ people NOTIFY changed)

public:
    FoundConnectionsModel(ProviderContainer &providers, FoundViewSeams seams, QObject *parent = nullptr);
    ~FoundConnectionsModel() override;

    QString state() const { return m_state; }
    QString errorText() const { return m_errorText; }
    bool empty() const { return m_empty; }
    QString emptyHeading() const;
    static QString emptyText();
    QString heading() const;
    QString countLabel() const;
    QString headingLabel() const;
    QString noneNote() const;
    QVariantList groups() const { return m_groups; }
    bool hasMore() const { return m_state == u"ready" && m_discoveries.page.nextCursor.has_value(); }
    bool loadingMore() const { return m_loadingMore; }
    SkeletonLoader *loadingSkeleton() const { return m_skeleton.get(); }
    bool homeShown() const;
    QString homeCount() const;
    QString homeLabel() const;
    QVariantList homeItems() const { return m_homeItems; }
    QString inboxLinkText() const;
    bool peopleShown() const;
    QString peopleCount() const;
    QString peopleLabel() const;
    QVariantList people() const { return m_people; }

    // Starts watching the discoveries, the first time the view is shown.
    void activate();

    Q_INVOKABLE void openHead(const QString &groupKey);
    Q_INVOKABLE void openMatch(const QString &key);
    Q_INVOKABLE void confirm(const QString &key);
    Q_INVOKABLE void reject(const QString &key);
    Q_INVOKABLE void showMore();
    Q_INVOKABLE void retry();
    // A "Needs a home" row, a person or one of a person's items.
    Q_INVOKABLE void openEntry(const QString &key);
    // "Move" on a "Needs a home" row; the picker opens at the button (window coordinates).
    Q_INVOKABLE void moveHomeItem(const QString &key, double x, double y, double width, double height);
    Q_INVOKABLE void showInbox();

signals:
    void changed();

private:
    struct Match {
        FoundConnection connection;
        DiscoveryEndpoint head;
    };

    void refresh();
    void fillSideColumn();
    void act(const QString &key, bool confirming);
    QCoro::Task<> runShowMore();
    int days() const;

    ProviderContainer &m_providers;
    FoundViewSeams m_seams;
    // By row key; shared with the runner, whose toasts may outlive the page.
    std::shared_ptr<QHash<QString, Match>> m_matches = std::make_shared<QHash<QString, Match>>();
    SuggestionActionRunner m_runner;
    std::shared_ptr<void> m_watch;
    QString m_state = QStringLiteral("loading");
    QString m_errorText;
    bool m_empty = false;
    bool m_loadingMore = false;
    DiscoveriesState m_discoveries;
    QVariantList m_groups;
    QHash<QString, DiscoveryEndpoint> m_heads; // by group key
    QVariantList m_homeItems;
    QVariantList m_people;
    QHash<QString, DiscoveryEndpoint> m_entries; // side-column rows by key
    std::unique_ptr<SkeletonLoader> m_skeleton;
    AliveFlag m_alive;
};

class ConnectionsPageModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString view READ view NOTIFY changed) // "found" or "map"
    Q_PROPERTY(bool switchShown READ switchShown NOTIFY changed)
    Q_PROPERTY(bool foundShown READ foundShown NOTIFY changed)
    Q_PROPERTY(quellory::FoundConnectionsModel *found READ found CONSTANT)
    Q_PROPERTY(quellory::ConnectionsGraphScreenModel *map READ map CONSTANT)
    // The Map view shows the map once an item is chosen or the whole workspace asked for; until
    // then, and again after the map is left, its start.
    Q_PROPERTY(bool mapOpen READ mapOpen NOTIFY changed)
    Q_PROPERTY(quellory::MapStartModel *mapStart READ mapStart CONSTANT)
    // Opened over another page, the header leads back to it.
    Q_PROPERTY(bool canGoBack READ canGoBack CONSTANT)
    // While a newer connections page is open over this one, the Map view is an empty box; the
    // Found view stays as it was.
    Q_PROPERTY(bool covered READ covered NOTIFY mapViewChanged)
    // Raised each time the page is back on top after being covered: the Map view is made afresh.
    Q_PROPERTY(int mapBuild READ mapBuild NOTIFY mapViewChanged)

public:
    struct Seams {
        MapItemFinder findItem;
        bool canGoBack = false;
        std::function<void()> back; // to the page below, else "/home"
        // Whether the page is the one the window shows; without it the page always is.
        std::function<bool()> isCurrent;
    };

    // The page starts the map from the start's choices and shows the start when the map is left
    // (`leaveMap`, the map's own way out).
    ConnectionsPageModel(ProviderContainer &providers, FoundConnectionsModel *found,
                         ConnectionsGraphScreenModel *map, Seams seams, QObject *parent = nullptr);

    // The map when Found was shown and the service has no discoveries.
    QString view() const { return forcedMap() ? QStringLiteral("map") : m_view; }
    bool switchShown() const { return !forcedMap(); }
    bool foundShown() const { return m_foundShown; }
    FoundConnectionsModel *found() const { return m_found; }
    ConnectionsGraphScreenModel *map() const { return m_map; }
    bool mapOpen() const { return m_mapOpen; }
    MapStartModel *mapStart() const { return m_mapStart; }
    bool canGoBack() const { return m_canGoBack; }
    bool covered() const { return m_map->covered(); }
    int mapBuild() const { return m_mapBuild; }

    Q_INVOKABLE void setView(const QString &view);
    Q_INVOKABLE void back();
    void leaveMap();
    // The window moved to another page, or back to this one: a covered page that is the newest
    // connections page and shown again takes itself back, lets go of the map's state and makes its
    // Map view afresh; its Found view and current view stay.
    void surroundingsChanged();

signals:
    void changed();
    // Covered, or made afresh.
    void mapViewChanged();

private:
    bool forcedMap() const { return m_foundShown && m_found->state() == u"hidden"; }
    void openMap();
    void activateShownMap();
    // The Map view opens on the map when the map has an item to show, else on its start.
    bool mapStartsOpen() const;

    ProviderContainer &m_providers;
    FoundConnectionsModel *m_found;
    ConnectionsGraphScreenModel *m_map;
    MapStartModel *m_mapStart;
    bool m_mapOpen = false;
    bool m_canGoBack = false;
    std::function<void()> m_back;
    std::function<bool()> m_isCurrent;
    int m_mapBuild = 0;
    QString m_view;
    bool m_foundShown = false;
};

} // namespace quellory
