/*
 * Presents four title-parsing settings that live in providers and writes the user's changes back
 * to them. The getters read the providers on each call, so there is no copy here to keep in step;
 * a change to one of the four values comes back through the constructor's listeners as the single
 * changed() signal. Picking a time is the one action that waits for the user, so its callback
 * holds the shared flag that the destructor clears.
 */
#include "features/settings/home/title_parsing_settings_model.h"

#include "core/time/date_labels.h"
#include "features/settings/kit/settings_kit.h"
#include "features/tasks/public/title_parsing_providers.h"
#include "platform/async/detach.h"
#include "platform/providers/held_subscription.h"

#include <QDate>
#include <QLocale>
#include <QVariantMap>

namespace quellory {

namespace {

// The position in this array links the two sides: timeSlots() lists its rows in this order and
// pickSlotTime() takes the row's index, so 2 means evening in both.
constexpr TitleParsingWord kSlots[] = {TitleParsingWord::morning, TitleParsingWord::afternoon,
                                       TitleParsingWord::evening, TitleParsingWord::night,
                                       TitleParsingWord::endOfDay};

} // namespace

QString dayFirstDatesSubtitle(bool dayFirst)
{
    return dayFirst ? QStringLiteral("\"10/06\" is 10 June") : QStringLiteral("\"10/06\" is 6 October");
}

QVariantList weekEndChoices()
{
    QVariantList choices;
    // One number serves as both weekday and date: Qt counts Monday as 1 and Sunday as 7, and
    // January 2024 began on a Monday, so day 6 is weekday 6, Saturday.
    for (const int day : {7, 6, 5}) {
        // 2024-01-07 was a Sunday, the 6th a Saturday, the 5th a Friday.
        const QString label = QLocale().toString(QDate(2024, 1, day), QStringLiteral("dddd"));
        choices.append(QVariantMap{{QStringLiteral("value"), day}, {QStringLiteral("label"), label}});
    }
    return choices;
}

TitleParsingSettingsModel::TitleParsingSettingsModel(ProviderContainer &providers,
                                                     QPointer<Surfaces> surfaces,
                                                     std::function<void()> hapticFeedback, QObject *parent)
    : QObject(parent), m_providers(providers), m_surfaces(std::move(surfaces)),
      m_haptic(std::move(hapticFeedback))
{
    // Generic parameters let one lambda serve four providers whose values have different types.
    const auto changedAny = [this](const auto &, const auto &) { emit changed(); };
    m_watches.push_back(holdSubscription(m_providers.listen(titleParsingEnabledProvider, changedAny)));
    m_watches.push_back(holdSubscription(m_providers.listen(titleParsingTimesProvider, changedAny)));
    m_watches.push_back(holdSubscription(m_providers.listen(dayFirstDatesProvider, changedAny)));
    m_watches.push_back(holdSubscription(m_providers.listen(weekEndsOnProvider, changedAny)));
}

// A picker may still be open at this point; clearing the flag makes its callback drop the chosen
// time.
TitleParsingSettingsModel::~TitleParsingSettingsModel()
{
    *m_alive = false;
}

bool TitleParsingSettingsModel::enabled() const
{
    return m_providers.read(titleParsingEnabledProvider);
}

QVariantList TitleParsingSettingsModel::timeSlots() const
{
    const TitleParsingTimes times = m_providers.read(titleParsingTimesProvider);
    QVariantList rows;
    for (const TitleParsingWord word : kSlots)
        rows.append(QVariantMap{{QStringLiteral("label"), titleParsingWordLabel(word)},
                                {QStringLiteral("time"), settingsTimeText(times.time(word))}});
    return rows;
}

bool TitleParsingSettingsModel::dayFirst() const
{
    return m_providers.read(dayFirstDatesProvider);
}

int TitleParsingSettingsModel::weekEndsOn() const
{
    return m_providers.read(weekEndsOnProvider);
}

void TitleParsingSettingsModel::toggleEnabled()
{
    haptic();
    detach(m_providers.notifier(titleParsingEnabledProvider).set(!enabled()),
           QStringLiteral("TitleParsingEnabled.set"));
}

void TitleParsingSettingsModel::pickSlotTime(int slot)
{
    // Keeps the index within 0 to 4 before it is used on kSlots; other values open no picker.
    if (slot < 0 || slot >= int(std::size(kSlots)))
        return;
    const TitleParsingWord word = kSlots[slot];
    ProviderContainer *providers = &m_providers;
    // Captures the container pointer, the flag and the word instead of this, because the picker
    // can answer after the model is gone.
    const auto store = [providers, alive = m_alive, word](QTime chosen) {
        if (*alive)
            detach(providers->notifier(titleParsingTimesProvider).setTime(word, chosen),
                   QStringLiteral("TitleParsingTimes.set"));
    };
    // The picker starts on the time stored at this moment, not on the one the row last displayed.
    detach(pickSettingsTime(m_surfaces, providers->read(titleParsingTimesProvider).time(word), store,
                            titleParsingTimeHelpText(word)),
           QStringLiteral("TitleParsingTimeRow.pick"));
}

void TitleParsingSettingsModel::toggleDayFirst()
{
    haptic();
    detach(m_providers.notifier(dayFirstDatesProvider).set(!dayFirst()), QStringLiteral("DayFirstDates.set"));
}

void TitleParsingSettingsModel::chooseWeekEnd(int weekday)
{
    haptic();
    // The weekday is passed on as given, so the caller hands in a value from weekEndChoices(): 7,
    // 6 or 5.
    detach(m_providers.notifier(weekEndsOnProvider).set(weekday), QStringLiteral("WeekEndsOn.set"));
}

void TitleParsingSettingsModel::haptic() const
{
    // Calling an empty std::function would throw, so a model made without haptic feedback skips
    // it.
    if (m_haptic)
        m_haptic();
}

} // namespace quellory
