#pragma once

// Where the Map view starts before an item is chosen: "Recent" and "Most connected" lists whose
// rows start the map from their item, and a way to the whole workspace.

#include "features/map/map_start_lists.h"
#include "platform/async/alive_flag.h"
#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>

#include <QObject>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quellory {

// One list as the map start draws it: {title, state ("loading", "error" or "ready"), errorText,
// emptyText, loadingLabel, rows: [{key, entityKey, title, subtitle, label, icon, color, completed}]}.
// `detail` is the list's own line under each row ("Edited Mar 7", "3 connections").
QVariantMap mapStartSectionView(const QString &title, const AsyncValue<MapStartItems> &items,
                                const std::function<QString(const MapStartItem &)> &detail,
                                const QString &emptyText);
QString mapStartRecentDetail(const MapStartItem &item);
QString mapStartConnectedDetail(const MapStartItem &item);

// Shows the item finder over the nodes; the chosen item's key, or none.
using MapItemFinder = std::function<QCoro::Task<std::optional<QString>>(std::vector<GraphNode> nodes)>;

struct MapStartSeams {
    std::function<void(const QString &key)> start; // an item's key, "<kind>:<id>"
    std::function<void()> wholeWorkspace;
    MapItemFinder find;
};

class MapStartModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariantMap recent READ recent NOTIFY changed)
    Q_PROPERTY(QVariantMap mostConnected READ mostConnected NOTIFY changed)
    // "Find an item" once the map's items have loaded.
    Q_PROPERTY(bool findEnabled READ findEnabled NOTIFY changed)

public:
    MapStartModel(ProviderContainer &providers, MapStartSeams seams, QObject *parent = nullptr);
    ~MapStartModel() override;

    QVariantMap recent() const { return m_recent; }
    QVariantMap mostConnected() const { return m_mostConnected; }
    bool findEnabled() const { return m_findable.has_value() && bool(m_seams.find); }

    // Starts watching the lists, the first time the start shows.
    void activate();

    Q_INVOKABLE void start(const QString &entityKey);
    Q_INVOKABLE void showWholeWorkspace();
    // The finder over the loaded items; the map starts from the one chosen.
    Q_INVOKABLE void findItem();
    // Asks again for what a list failed to load: only the task or note list that failed for "recent".
    Q_INVOKABLE void retry(const QString &section);

signals:
    void changed();

private:
    void refresh();
    QCoro::Task<> runFind();

    ProviderContainer &m_providers;
    MapStartSeams m_seams;
    std::vector<std::shared_ptr<void>> m_watches;
    QVariantMap m_recent;
    QVariantMap m_mostConnected;
    std::optional<std::vector<GraphNode>> m_findable;
    bool m_finding = false;
    AliveFlag m_alive;
};

} // namespace quellory
