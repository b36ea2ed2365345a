#pragma once

// The connections panel of one item: its incoming links ("Links to this item"), the items it links
// to ("Linked items") and its structural relations ("Structure"), or a short empty state. Rows open
// the item they show (reporting the link click), manual links can be removed after a confirmation.

#include "core/api/cursor_pager.h"
#include "core/model/people_links.h"
#include "features/connections/public/suggestion_actions.h"
#include "core/items/lookups/item_lookups.h"
#include "platform/async/alive_flag.h"
#include "platform/providers/providers.h"
#include "ui/surfaces/surfaces.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QObject>
#include <QRectF>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>

namespace quellory {

struct ConnectionsPanelSeams {
    // Opens an item by kind and identifier; `mentionOf` asks a note to show where it names that item.
    std::function<void(const QString &kind, const QString &id, const std::optional<QString> &mentionOf)> open;
    // The confirmation dialog: title, message and confirm label; true only when confirmed.
    std::function<QCoro::Task<bool>(QString title, QString message, QString confirmLabel)> confirm;
    // A menu under `anchor` (window coordinates); answers the chosen entry's value.
    std::function<QCoro::Task<std::optional<QString>>(QRectF anchor, QList<ChoiceMenuItem> entries)> menu;
    // Opens the "Add connection" sheet for the item; none where the window offers no sheet.
    std::function<void()> addConnection;
};

// The counts that decide whether an item's connections open on their own.
struct ConnectionsSummary {
    bool loaded = false;
    int establishedCount = 0;
    int possibleMatchCount = 0;
    bool possibleMatchesListed = false;
    bool hasMore = false;
    bool hasError = false;

    friend bool operator==(const ConnectionsSummary &, const ConnectionsSummary &) = default;
};
extern const ProviderFamily<ConnectionsSummary, EntityReference> connectionsSummaryProvider;

class ConnectionsPanelModel : public QObject {
    Q_OBJECT
    // Nothing at all to show once everything has loaded: the empty state.
    Q_PROPERTY(bool empty READ empty NOTIFY changed)
    // "loading", "error" or "ready", for the incoming links and for the item's own links.
    Q_PROPERTY(QString incomingState READ incomingState NOTIFY changed)
    Q_PROPERTY(QString linksState READ linksState NOTIFY changed)
    // Rows: {key, title, icon (a design code point), color, kindLabel, reason, snippet,
    // accessibleLabel, removable, feedbackLabel (none without a verdict menu), confirmed}.
    Q_PROPERTY(QVariantList incomingRows READ incomingRows NOTIFY changed)
    // The heading's count, empty while more incoming links exist than are listed.
    Q_PROPERTY(QString incomingCount READ incomingCount NOTIFY changed)
    Q_PROPERTY(bool incomingHasMore READ incomingHasMore NOTIFY changed)
    Q_PROPERTY(bool loadingMoreIncoming READ loadingMoreIncoming NOTIFY changed)
    Q_PROPERTY(QVariantList linkedRows READ linkedRows NOTIFY changed)
    Q_PROPERTY(bool linksHaveMore READ linksHaveMore NOTIFY changed)
    // Groups: {heading, icon, color, rows}, one per kind in order of first appearance.
    Q_PROPERTY(QVariantList structureGroups READ structureGroups NOTIFY changed)
    Q_PROPERTY(int structureCount READ structureCount NOTIFY changed)
    Q_PROPERTY(QString structureAccessibleLabel READ structureAccessibleLabel NOTIFY changed)
    Q_PROPERTY(bool canAddConnection READ canAddConnection CONSTANT)
    // Possible matches: "loading", "error", "ready" (rows may be empty: the block then takes no space).
    Q_PROPERTY(QString possibleState READ possibleState NOTIFY changed)
    // Rows: {key, title, icon, color, kindLabel, detail, accessibleLabel, actionable, confirmLabel,
    // rejectLabel}; while folded only the first kPossibleShown.
    Q_PROPERTY(QVariantList possibleRows READ possibleRows NOTIFY changed)
    // The count shown: what the service counts when it lists fewer.
    Q_PROPERTY(int possibleTotal READ possibleTotal NOTIFY changed)
    Q_PROPERTY(QString possibleHeadingLabel READ possibleHeadingLabel NOTIFY changed)
    // "Show all N" / "Show fewer"; empty when everything fits.
    Q_PROPERTY(QString possibleToggleText READ possibleToggleText NOTIFY changed)
    Q_PROPERTY(QString possibleToggleLabel READ possibleToggleLabel NOTIFY changed)
    // Unfolded past what the short list holds: the pages of all possible matches.
    Q_PROPERTY(QString allPossibleState READ allPossibleState NOTIFY changed)
    Q_PROPERTY(bool allPossibleHasMore READ allPossibleHasMore NOTIFY changed)

public:
    ConnectionsPanelModel(ProviderContainer &providers, QString kind, QString id, ConnectionsPanelSeams seams,
                          QObject *parent = nullptr);
    ~ConnectionsPanelModel() override;

    bool empty() const;
    QString incomingState() const;
    QString linksState() const;
    QVariantList incomingRows() const { return m_incomingRows; }
    QString incomingCount() const;
    bool incomingHasMore() const;
    bool loadingMoreIncoming() const { return m_loadingMore; }
    QVariantList linkedRows() const { return m_linkedRows; }
    bool linksHaveMore() const;
    QVariantList structureGroups() const { return m_structureGroups; }
    int structureCount() const { return m_structureCount; }
    QString structureAccessibleLabel() const;
    bool canAddConnection() const { return bool(m_seams.addConnection); }
    static constexpr int kPossibleShown = 3;
    QString possibleState() const;
    QVariantList possibleRows() const { return m_possibleRows; }
    int possibleTotal() const;
    QString possibleHeadingLabel() const;
    QString possibleToggleText() const;
    QString possibleToggleLabel() const;
    QString allPossibleState() const;
    bool allPossibleHasMore() const;

    // Opens the row's item; every row but a structural one reports the link click first.
    Q_INVOKABLE void open(const QString &key);
    // The "Connection actions" menu of a manual link; "Remove connection" confirms, deletes the
    // link, then both ends reload.
    Q_INVOKABLE void openActions(const QString &key, const QRectF &anchor);
    Q_INVOKABLE void addConnection();
    Q_INVOKABLE void confirmMatch(const QString &key);
    Q_INVOKABLE void rejectMatch(const QString &key);
    Q_INVOKABLE void togglePossible();
    Q_INVOKABLE void retryPossible();
    Q_INVOKABLE void retryAllPossible();
    // "Show more possible matches" of the unfolded full list.
    Q_INVOKABLE void showMorePossible();
    Q_INVOKABLE void retryLinks();
    Q_INVOKABLE void retryIncoming();
    // "Show more" of the incoming links.
    Q_INVOKABLE void showMoreIncoming();

signals:
    void changed();

private:
    struct Target {
        QString linkId;
        QString kind;
        QString id;
        QString title;
        bool reportsClick = true;
        std::optional<QString> mentionOf;
        bool removable = false;
        QString otherKind; // the link's other end, for the reload after a removal
        QString otherId;
        // A verdict can be given on a link the service found and established.
        bool feedback = false;
        bool confirmed = false;
        bool wrongPersonOffered = false;
        bool isPerson = false;
        QString rawTitle;
    };

    void rebuild();
    void rebuildPossible();
    bool showsAllPossible() const;
    QVariantMap possibleRow(const LinkedEntity &match);
    QCoro::Task<> loadMorePossible();
    QVariantMap incomingRow(const Backlink &link);
    QVariantMap linkedRow(const LinkedEntity &link, bool structural);
    QCoro::Task<> runActions(Target target, QRectF anchor);
    QCoro::Task<> runFeedback(Target target, QRectF anchor);
    void setFeedback(Target &target, QVariantMap &row, const QString &sourceKind, const QString &state,
                     const std::optional<QString> &relation, const std::optional<QString> &verdict);
    QCoro::Task<> loadMoreIncoming();

    ProviderContainer &m_providers;
    EntityReference m_item;
    ConnectionsPanelSeams m_seams;
    std::optional<ProviderSubscription<AsyncValue<LinksPage>>> m_linksSub;
    std::optional<ProviderSubscription<AsyncValue<CursorPage<Backlink>>>> m_incomingSub;
    std::optional<ProviderSubscription<AsyncValue<std::vector<LinkedEntity>>>> m_suggestionsSub;
    std::optional<ProviderSubscription<AsyncValue<int>>> m_countSub;
    std::optional<ProviderSubscription<AsyncValue<CursorPage<LinkedEntity>>>> m_allSub;
    AsyncValue<int> m_count;
    AsyncValue<CursorPage<LinkedEntity>> m_all;
    bool m_possibleExpanded = false;
    bool m_loadingMorePossible = false;
    QVariantList m_possibleRows;
    QHash<QString, LinkedEntity> m_matches;
    std::unique_ptr<PossibleMatchActions> m_matchActions;
    AsyncValue<LinksPage> m_links;
    AsyncValue<CursorPage<Backlink>> m_incoming;
    AsyncValue<std::vector<LinkedEntity>> m_suggestions;
    // The incoming links shown: the provider's first page and the pages loaded after it.
    std::optional<CursorPage<Backlink>> m_incomingShown;
    CursorPager<Backlink> m_pager;
    bool m_loadingMore = false;
    QVariantList m_incomingRows;
    QVariantList m_linkedRows;
    QVariantList m_structureGroups;
    int m_structureCount = 0;
    QHash<QString, Target> m_targets;
    AliveFlag m_alive;
};

} // namespace quellory
