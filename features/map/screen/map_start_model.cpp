/*
 * Turns the lists of recent and most connected items into the maps that the start view draws, and
 * hands the user's choice to the callbacks in MapStartSeams. Both lists stand as loading from
 * construction until activate() subscribes to the three providers. A change in one of them runs
 * refresh(), which rebuilds both sections and the findable items together and emits changed()
 * once. A tapped row and an item picked in the finder both end in start() with a "kind:id" key.
 */
#include "features/map/screen/map_start_model.h"

#include "core/store/collections/collection_providers.h"
#include "core/time/date_labels.h"
#include "core/types/count_format.h"
#include "core/types/entity_kind.h"
#include "features/connections/public/link_rows.h"
#include "features/map/public/graph_state.h"
#include "core/items/tokens/title_tokens.h"
#include "platform/providers/held_subscription.h"

#include <QVariantList>

namespace quellory {

namespace {

const QString kRecent = QStringLiteral("Recent");
const QString kMostConnected = QStringLiteral("Most connected");

} // namespace

// Empty when the item has no update time. The time is turned to local first, so the date is the
// user's own day.
QString mapStartRecentDetail(const MapStartItem &item)
{
    return item.updatedAt ? QStringLiteral("Edited ") + formatShortDate(item.updatedAt->toLocal())
                          : QString();
}

// A missing link count reads as 0, so the line is never empty.
QString mapStartConnectedDetail(const MapStartItem &item)
{
    return formatCountNoun(item.linkCount.value_or(0), u"connection");
}

// A value is looked for first, then an error, and neither means loading. "errorText" is set only
// in the error state, while "rows" is there in every state and stays empty until there are values.
QVariantMap mapStartSectionView(const QString &title, const AsyncValue<MapStartItems> &items,
                                const std::function<QString(const MapStartItem &)> &detail,
                                const QString &emptyText)
{
    QVariantMap view{{QStringLiteral("title"), title},
                     {QStringLiteral("emptyText"), emptyText},
                     {QStringLiteral("loadingLabel"), QStringLiteral("Loading ") + title.toLower()}};
    QVariantList rows;
    if (items.hasValue()) {
        view.insert(QStringLiteral("state"), QStringLiteral("ready"));
        const MapStartItems &listed = items.value();
        for (const MapStartItem &item : listed) {
            const QString line = detail(item);
            const QString plain = plainTextFromMentionMarkup(item.title);
            // The badge's fields come first and the row's own are inserted over them, so on a
            // shared name the row's value wins. For title "Recent", kind "task" and id "7", the
            // key is "map-start:Recent:task:7" and the entityKey "task:7"; the title in the key
            // keeps apart an item that stands in both lists.
            QVariantMap row = kindBadge(item.kind, false);
            row.insert({{QStringLiteral("key"), QStringLiteral("map-start:") + title + QLatin1Char(':') +
                                                    item.kind + QLatin1Char(':') + item.id},
                        {QStringLiteral("entityKey"), item.kind + QLatin1Char(':') + item.id},
                        {QStringLiteral("title"), plain},
                        {QStringLiteral("subtitle"),
                         entityKindLabelOrFallback(item.kind) + QStringLiteral(" · ") + line},
                        {QStringLiteral("label"),
                         QStringLiteral("Start the map from ") + plain + QStringLiteral(". ") + line},
                        {QStringLiteral("completed"), false}});
            rows.append(row);
        }
    } else if (items.hasError()) {
        view.insert(QStringLiteral("state"), QStringLiteral("error"));
        view.insert(QStringLiteral("errorText"), items.errorMessage());
    } else {
        view.insert(QStringLiteral("state"), QStringLiteral("loading"));
    }
    view.insert(QStringLiteral("rows"), rows);
    return view;
}

MapStartModel::MapStartModel(ProviderContainer &providers, MapStartSeams seams, QObject *parent)
    : QObject(parent), m_providers(providers), m_seams(std::move(seams))
{
    const AsyncValue<MapStartItems> loading = AsyncValue<MapStartItems>::loading();
    m_recent = mapStartSectionView(kRecent, loading, mapStartRecentDetail, {});
    m_mostConnected = mapStartSectionView(kMostConnected, loading, mapStartConnectedDetail, {});
}

MapStartModel::~MapStartModel() = default;

// Later calls return at once, since the held subscriptions show that watching has begun. The
// closing refresh() replaces the loading sections with what the providers hold now, without
// waiting for a change.
void MapStartModel::activate()
{
    if (!m_watches.empty())
        return;
    const auto changedAny = [this](const auto &, const auto &) { refresh(); };
    m_watches.push_back(holdSubscription(m_providers.listen(mapStartRecentProvider, changedAny)));
    m_watches.push_back(holdSubscription(m_providers.listen(mapStartMostConnectedProvider, changedAny)));
    m_watches.push_back(holdSubscription(m_providers.listen(mapStartFindableProvider, changedAny)));
    refresh();
}

void MapStartModel::refresh()
{
    m_recent = mapStartSectionView(kRecent, m_providers.read(mapStartRecentProvider), mapStartRecentDetail,
                                   QStringLiteral("No open tasks or notes yet."));
    m_mostConnected = mapStartSectionView(kMostConnected, m_providers.read(mapStartMostConnectedProvider),
                                          mapStartConnectedDetail, QStringLiteral("Nothing is linked yet."));
    m_findable = m_providers.read(mapStartFindableProvider);
    emit changed();
}

// An empty key or an unset callback makes this do nothing.
void MapStartModel::start(const QString &entityKey)
{
    if (m_seams.start && !entityKey.isEmpty())
        m_seams.start(entityKey);
}

void MapStartModel::showWholeWorkspace()
{
    if (m_seams.wholeWorkspace)
        m_seams.wholeWorkspace();
}

// findEnabled() also guards runFind(), which dereferences m_findable and calls the find callback
// without checking either. While one finder is open, further calls are dropped.
void MapStartModel::findItem()
{
    if (!findEnabled() || m_finding)
        return;
    runFind();
}

QCoro::Task<> MapStartModel::runFind()
{
    // Taken before the wait, because the model may be destroyed while the finder is open; after
    // that no member may be touched, not even m_finding.
    const auto alive = m_alive.token();
    m_finding = true;
    const std::optional<QString> chosen = co_await m_seams.find(*m_findable);
    if (!alive)
        co_return;
    m_finding = false;
    if (chosen)
        start(*chosen);
}

// The names are matched exactly and differ from the titles: "recent", not "Recent". Other names do
// nothing.
void MapStartModel::retry(const QString &section)
{
    if (section == u"recent") {
        if (m_providers.read(tasksProvider).hasError())
            m_providers.invalidate(tasksProvider);
        if (m_providers.read(notesProvider).hasError())
            m_providers.invalidate(notesProvider);
    } else if (section == u"connected") {
        reloadGraphData(m_providers);
    }
}

} // namespace quellory
