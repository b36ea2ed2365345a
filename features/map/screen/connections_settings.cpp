/*
 * Backs the Connections settings panel: a model over three shared providers (the shown kinds,
 * only-connected and show-weak) plus the coroutine that shows it. The model keeps no copy of the
 * settings; its getters read the providers each time and its toggles write back to them. A write,
 * from here or elsewhere, comes back through the subscriptions as changed(), which makes the view
 * read again. The two free functions judge the same providers without needing a model.
 */
#include "features/map/screen/connections_settings.h"

#include "features/connections/public/link_rows.h"
#include "features/map/public/graph_state.h"
#include "features/map/screen/connections_detail.h"
#include "platform/providers/held_subscription.h"
#include "platform/ui/overlay_stack.h"
#include "ui/surfaces/surfaces.h"

namespace quellory {

namespace {

// The order here is the order of the rows, and the length is what graphFiltersActive takes as
// "every kind shown".
const char *const kKinds[] = {"task", "note", "person", "organization", "project", "area", "goal", "habit"};

} // namespace

bool graphFiltersActive(ProviderContainer &container)
{
    // Compares sizes only, not the kinds themselves: with 8 kinds known, a set of 7 counts as
    // filtered, and so does the empty set left by hideAll().
    return container.read(graphShowWeakProvider) ||
           container.read(graphFiltersProvider).size() != qsizetype(std::size(kKinds));
}

bool graphSettingsMarked(ProviderContainer &container)
{
    // Only-connected marks the settings when it is off, the reverse of show-weak, which marks them
    // when on.
    return graphFiltersActive(container) || !container.read(graphShowOnlyConnectedProvider);
}

ConnectionsSettingsModel::ConnectionsSettingsModel(ProviderContainer &providers, std::function<void()> close,
                                                   QObject *parent)
    : QObject(parent), m_providers(providers), m_close(std::move(close))
{
    const auto changedAny = [this](const auto &, const auto &) { emit changed(); };
    m_watches.push_back(holdSubscription(m_providers.listen(graphFiltersProvider, changedAny)));
    m_watches.push_back(holdSubscription(m_providers.listen(graphShowOnlyConnectedProvider, changedAny)));
    m_watches.push_back(holdSubscription(m_providers.listen(graphShowWeakProvider, changedAny)));
}

ConnectionsSettingsModel::~ConnectionsSettingsModel() = default;

QVariantList ConnectionsSettingsModel::kinds() const
{
    const QSet<QString> shown = m_providers.read(graphFiltersProvider);
    QVariantList rows;
    for (const char *word : kKinds) {
        const QString kind = QString::fromLatin1(word);
        QVariantMap row = kindBadge(kind, false);
        // Merges into the badge's map; a key already there would be replaced by the value given
        // here.
        row.insert({{QStringLiteral("kind"), kind},
                    {QStringLiteral("label"), detailKindPlural(kind)},
                    {QStringLiteral("checked"), shown.contains(kind)}});
        rows.append(row);
    }
    return rows;
}

bool ConnectionsSettingsModel::onlyConnected() const
{
    return m_providers.read(graphShowOnlyConnectedProvider);
}

bool ConnectionsSettingsModel::showWeak() const
{
    return m_providers.read(graphShowWeakProvider);
}

void ConnectionsSettingsModel::toggleKind(const QString &kind)
{
    toggleGraphKind(m_providers, kind);
}

void ConnectionsSettingsModel::showAll()
{
    selectAllGraphKinds(m_providers);
}

void ConnectionsSettingsModel::hideAll()
{
    m_providers.notifier(graphFiltersProvider).set({});
}

void ConnectionsSettingsModel::toggleOnlyConnected()
{
    m_providers.notifier(graphShowOnlyConnectedProvider).set(!onlyConnected());
}

void ConnectionsSettingsModel::toggleShowWeak()
{
    m_providers.notifier(graphShowWeakProvider).set(!showWeak());
}

void ConnectionsSettingsModel::reset()
{
    restoreGraphFilters(m_providers);
}

void ConnectionsSettingsModel::done()
{
    if (m_close)
        m_close();
}

QCoro::Task<> openConnectionsSettings(QPointer<Surfaces> surfaces, ProviderContainer *providers)
{
    if (!surfaces || !surfaces->stack())
        co_return;
    QPointer<OverlayStack> stack = surfaces->stack();
    // The overlay's id is known only after the surface is shown, yet the close callback is built
    // before that. Both share this cell, so the callback reads the id at the time it runs.
    const auto overlayId = std::make_shared<int>(0);
    QPointer<ConnectionsSettingsModel> settings = new ConnectionsSettingsModel(
        *providers,
        [stack, overlayId] {
            if (stack)
                stack->close(*overlayId);
        },
        surfaces);
    AnchoredSurfaceOptions options;
    options.title = QStringLiteral("Connections settings");
    options.width = 420;
    options.maxHeight = 660;
    options.dialogMaxWidth = 420;
    SharedFuture<OverlayResult> closing = surfaces->showAnchoredSurface(
        {QString::fromLatin1(kConnectionsSettingsComponent),
         QVariantMap{
             {QStringLiteral("settings"), QVariant::fromValue(static_cast<QObject *>(settings.data()))}}},
        SurfaceIntent::compose, std::move(options));
    *overlayId = stack->topId();
    co_await closing.task();
    // The model is a child of the surfaces object, so it may have been destroyed with it during
    // the wait; the QPointer is then null.
    if (settings)
        deleteAfterExit(stack, *overlayId, settings.data());
}

} // namespace quellory
