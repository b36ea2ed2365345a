#pragma once

// The map's item finder: a searchable list of the items the map loaded, the accessible way to
// pick one without pointing at the canvas. It completes with the chosen item's key.

#include "features/map/graph_data.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariantList>

#include <functional>
#include <optional>
#include <vector>

namespace quellory {

class Surfaces;

inline constexpr auto kGraphItemFinderComponent = "GraphItemFinder";

// Whether the node's plain title, subtitle or kind label holds the trimmed, lower-cased query;
// an empty query matches every node.
bool graphFinderMatches(const GraphNode &node, const QString &query);
// "Find an item", "Find a task".
QString graphFinderTitle(const QString &noun);
// "12 visible items", "1 visible item".
QString graphFinderSubtitle(std::size_t count, const QString &noun);
// A row of the finder: {key ("graph-node-browser:" + the item's key), itemKey, title, subtitle,
// label, icon, color, completed, selected}.
QVariantMap graphFinderRow(const GraphNode &node, bool selected);

class GraphItemFinderModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY changed)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString subtitle READ subtitle CONSTANT)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)

public:
    GraphItemFinderModel(std::vector<GraphNode> nodes, std::optional<QString> selected,
                         std::function<void()> close, QObject *parent = nullptr);

    QString query() const { return m_query; }
    void setQuery(const QString &query);
    QString title() const { return graphFinderTitle(QStringLiteral("item")); }
    QString subtitle() const { return graphFinderSubtitle(m_nodes.size(), QStringLiteral("item")); }
    QVariantList rows() const { return m_rows; }
    const std::optional<QString> &chosen() const { return m_chosen; }

    Q_INVOKABLE void choose(const QString &itemKey);
    // Enter in the search field: the first match, when there is one.
    Q_INVOKABLE void submit();
    Q_INVOKABLE void dismiss();

signals:
    void changed();

private:
    void refresh();

    std::vector<GraphNode> m_nodes;
    std::optional<QString> m_selected;
    std::function<void()> m_close;
    QString m_query;
    QVariantList m_rows;
    std::optional<QString> m_chosen;
};

// Shows the finder over `nodes` as a modal dialog; the chosen item's key, or none when closed.
QCoro::Task<std::optional<QString>> openGraphItemFinder(QPointer<Surfaces> surfaces,
                                                        std::vector<GraphNode> nodes,
                                                        std::optional<QString> selected);

} // namespace quellory
