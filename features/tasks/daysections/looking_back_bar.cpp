/*
 * Holds the state behind the bar that shows today's memory and carries out its actions. The
 * constructor listens to the memory and to the app's lifecycle, copies the current memory through
 * rebuild(), then starts a stored-flag check that may switch the bar to its first-run form. The
 * text getters read that copy and return empty strings without a memory. Marking as seen and
 * refreshing go back to the memory's notifier, whose changes return through the listener.
 */
#include "features/tasks/public/looking_back_bar.h"

#include "core/services/usage/analytics_logger.h"
#include "core/session/local_preferences.h"
#include "core/items/lookups/item_lookups.h"
#include "core/items/lookups/item_lookup_seams.h"
#include "features/tasks/public/calendar_day_providers.h"
#include "platform/async/detach.h"
#include "platform/providers/seams.h"

namespace quellory {

namespace {

template <typename V> std::shared_ptr<void> hold(ProviderSubscription<V> subscription)
{
    // The shared_ptr<void> hides the value type, so subscriptions of different types fit in one
    // vector, yet it still runs the right destructor.
    return std::make_shared<ProviderSubscription<V>>(std::move(subscription));
}

constexpr double kSeenFraction = 0.5;

} // namespace

const Provider<OpenMemorySheet> openMemorySheetProvider(QStringLiteral("openMemorySheetProvider"),
                                                        [](Ref &) { return OpenMemorySheet([](QRectF) {}); });
const SeamRegistration openMemorySheetSeam(openMemorySheetProvider, "s32");

QString lookingBackBarText(const Memory &memory)
{
    const QString hero = memory.hero.title.trimmed();
    // A blank title leaves the headline alone; otherwise "A year ago" and " Lake walk " give "A
    // year ago  ·  Lake walk".
    return hero.isEmpty() ? memory.headline : memory.headline + QStringLiteral("  ·  ") + hero;
}

LookingBackBarModel::LookingBackBarModel(ProviderContainer &container, QObject *parent)
    : QObject(parent), m_container(container)
{
    m_watches.push_back(
        hold(m_container.listen(todayMemoryProvider, [this](const auto &, const auto &) { rebuild(); })));
    m_watches.push_back(
        hold(m_container.listen(appLifecycleStateProvider, [this](const auto &before, const auto &now) {
            // Only the step into resumed counts; a repeated resumed state asks for no refresh.
            if (now == AppLifecycleState::resumed && before != AppLifecycleState::resumed)
                resumed();
        })));
    rebuild();
    detach(checkFirstRun(this, &m_container), QStringLiteral("LookingBackBar.firstRun"));
}

LookingBackBarModel::~LookingBackBarModel() = default;

void LookingBackBarModel::rebuild()
{
    const auto state = m_container.read(todayMemoryProvider);
    // While it reloads, the bar keeps the memory it had; an error shows nothing.
    if (state.hasValue())
        m_memory = state.value();
    else if (state.hasError())
        m_memory.reset();
    emit changed();
}

QString LookingBackBarModel::barKey() const
{
    // Carries the memory's id, so a different memory gives a different key.
    return m_memory ? QStringLiteral("looking-back-bar-") + m_memory->id : QString();
}

QString LookingBackBarModel::headline() const
{
    return m_memory ? m_memory->headline : QString();
}

QString LookingBackBarModel::heroTitle() const
{
    return m_memory ? m_memory->hero.title.trimmed() : QString();
}

QString LookingBackBarModel::spokenText() const
{
    return m_memory ? QStringLiteral("Looking Back: ") + lookingBackBarText(*m_memory) : QString();
}

// Static with a QPointer because the model may be destroyed during the read; self is tested again
// after the wait.
QCoro::Task<> LookingBackBarModel::checkFirstRun(QPointer<LookingBackBarModel> self,
                                                 ProviderContainer *container)
{
    const std::shared_ptr<LocalPreferences> store = container->read(devicePreferencesProvider);
    if (!store)
        co_return;
    std::optional<QVariant> done;
    try {
        done = co_await store->get(QString::fromLatin1(kLookingBackFirstRunKey));
    } catch (...) {
        co_return; // the bar keeps its usual form
    }
    // A missing value counts as not done, so only a stored true keeps the usual form.
    if (self && !(done && done->toBool())) {
        self->m_firstRun = true;
        emit self->changed();
    }
}

void LookingBackBarModel::firstRunShown()
{
    if (!m_firstRun || m_firstRunRecorded || !m_memory)
        return;
    // Set before the write starts, so further calls during the write do not start another.
    m_firstRunRecorded = true;
    detach(recordFirstRun(&m_container), QStringLiteral("LookingBackBar.firstRunDone"));
}

// Takes no model, so the write can finish after the bar is gone.
QCoro::Task<> LookingBackBarModel::recordFirstRun(ProviderContainer *container)
{
    const std::shared_ptr<LocalPreferences> store = container->read(devicePreferencesProvider);
    if (!store)
        co_return;
    try {
        co_await store->set(QString::fromLatin1(kLookingBackFirstRunKey), true);
    } catch (...) {
        // Not recorded: the next installation start shows the first-run form again.
    }
}

void LookingBackBarModel::reportVisibleFraction(double fraction)
{
    // Strictly more than half must be visible: 0.5 does not count, 0.51 does.
    if (m_memory && fraction > kSeenFraction)
        m_container.notifier(todayMemoryProvider).markSeen();
}

void LookingBackBarModel::open(double x, double y, double width, double height)
{
    if (!m_memory)
        return;
    // Without a logger the event is skipped, but the sheet still opens.
    if (const auto logger = m_container.read(analyticsLoggerProvider))
        trackFeatureUsed(*logger, QStringLiteral("memory_modal_opened"),
                         nlohmann::ordered_json{{"tier", enumName(m_memory->tier).toStdString()}});
    m_container.read(openMemorySheetProvider)(QRectF(x, y, width, height));
}

void LookingBackBarModel::resumed()
{
    m_container.notifier(todayMemoryProvider).refreshIfStale(false);
}

} // namespace quellory
