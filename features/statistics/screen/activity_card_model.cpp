/*
 * Turns two asynchronous sources, the all-time stats and the knowledge list, into the tile maps,
 * row placeholder and error flag that QML reads. The constructor subscribes to both providers, and
 * a change in either runs rebuild(), which reads both again and recomputes everything before a
 * single changed(). retry() only invalidates the providers, so fresh results reach the card
 * through those same subscriptions.
 */
#include "features/statistics/screen/activity_card_model.h"

#include "features/knowledge/public/knowledge_providers.h"
#include "features/statistics/data/statistics_providers.h"
#include "platform/providers/held_subscription.h"
#include "ui/errors/error_state_view_model.h"

#include <algorithm>

namespace quellory {

ActivityPlaceholders activityPlaceholders(const std::vector<ActivityTile> &tiles)
{
    ActivityPlaceholders placeholders;
    const bool allAbsent =
        std::all_of(tiles.begin(), tiles.end(), [](const ActivityTile &tile) { return !tile.value; });
    // all_of is also true for an empty list, so the second test keeps wholeRow false when there
    // are no tiles.
    if (allAbsent && !tiles.empty()) {
        placeholders.wholeRow = true;
        // One entry per tile is needed here too, because rebuild() indexes perTile by tile
        // position.
        placeholders.perTile.assign(tiles.size(), QString());
        return placeholders;
    }
    for (const ActivityTile &tile : tiles)
        placeholders.perTile.push_back(tile.value ? QString() : tile.label.toLower());
    return placeholders;
}

ActivityCardModel::ActivityCardModel(ProviderContainer &container, QObject *parent)
    : QObject(parent), m_container(container), m_errorState(new ErrorStateViewModel(this))
{
    m_errorState->setInline(true);
    m_errorState->setRetry([this] { retry(); });
    const auto changedAny = [this](const auto &, const auto &) { rebuild(); };
    m_watches.push_back(holdSubscription(m_container.listen(allTimeStatsProvider, changedAny)));
    m_watches.push_back(holdSubscription(m_container.listen(knowledgeEntitiesProvider, changedAny)));
    // Fills the card from the providers' current state, without waiting for a first change.
    rebuild();
}

ActivityCardModel::~ActivityCardModel()
{
    // The callbacks capture this, so the subscriptions go while the object is still whole.
    m_watches.clear();
}

QObject *ActivityCardModel::errorState() const
{
    return m_errorState;
}

void ActivityCardModel::rebuild()
{
    const AsyncValue<AnalyticsStats> stats = m_container.read(allTimeStatsProvider);
    const AsyncValue<RecordList<KnowledgeEntity>> knowledge = m_container.read(knowledgeEntitiesProvider);
    // A source holding both an old value and an error counts as absent, so its stale figure is not
    // shown.
    const bool statsShown = stats.hasValue() && !stats.hasError();
    const bool knowledgeShown = knowledge.hasValue() && !knowledge.hasError();
    const auto statOf = [&](qint64 value) { return statsShown ? std::optional(value) : std::nullopt; };
    const AnalyticsStats figures = statsShown ? stats.value() : AnalyticsStats{};
    const std::vector<ActivityTile> tiles{
        {QStringLiteral("Tasks created"), statOf(figures.tasks.created), 0xE05B},
        {QStringLiteral("Completed"), statOf(figures.tasks.completed), 0xE86C},
        {QStringLiteral("Notes"), statOf(figures.notes.created), 0xE873},
        {QStringLiteral("Knowledge"),
         knowledgeShown ? std::optional(qint64(knowledge.value().size())) : std::nullopt, 0xEA4A}};
    const ActivityPlaceholders placeholders = activityPlaceholders(tiles);
    m_tiles.clear();
    for (std::size_t i = 0; i < tiles.size(); ++i)
        m_tiles.append(QVariantMap{
            {QStringLiteral("label"), tiles[i].label},
            {QStringLiteral("value"), tiles[i].value ? QString::number(*tiles[i].value) : QString()},
            {QStringLiteral("icon"), tiles[i].icon},
            {QStringLiteral("placeholder"), placeholders.perTile[i]}});
    m_rowPlaceholder = placeholders.wholeRow ? QStringLiteral("your activity") : QString();
    // The stats' failure first, else the knowledge list's.
    const bool statsFailed = stats.hasError() && !stats.isLoading();
    const bool knowledgeFailed = knowledge.hasError() && !knowledge.isLoading();
    m_failed = statsFailed || knowledgeFailed;
    // The error state keeps its last error once nothing fails, so it is meaningful only while
    // m_failed is true.
    if (m_failed)
        m_errorState->setError(statsFailed ? stats.error() : knowledge.error());
    emit changed();
}

void ActivityCardModel::retry()
{
    m_container.invalidate(allTimeStatsProvider);
    m_container.invalidate(knowledgeEntitiesProvider);
}

} // namespace quellory
