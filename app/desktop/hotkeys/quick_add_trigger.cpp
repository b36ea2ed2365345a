#include "app/desktop/hotkeys/quick_add_trigger.h"

#include "core/time/calendar_dates.h"

#include <QUrl>

namespace quellory {

const StateProvider<int> quickAddTaskTriggerProvider(
    QStringLiteral("quickAddTaskTriggerProvider"), [](Ref &) { return 0; }, KeepAlive::yes);

int bumpTrigger(StateController<int> &counter)
{
    const int previous = counter.get();
    counter.set(previous + 1);
    return previous;
}

QuickAddDefaults quickAddDefaultsForRoute(const QString &location, const DateTime &today)
{
    if (location.isEmpty())
        return {};
    const QUrl url(location, QUrl::StrictMode);
    if (!url.isValid())
        return {};
    // Empty segments are kept, so "/areas/" has an empty second segment.
    QStringList segments = url.path(QUrl::FullyDecoded).split(QLatin1Char('/'));
    if (!segments.isEmpty() && segments.front().isEmpty())
        segments.removeFirst();
    if (segments.size() < 2)
        return {};

    const QString &first = segments[0];
    const QString &second = segments[1];
    QuickAddDefaults defaults;
    if (first == QLatin1String("tasks")) {
        if (second == QLatin1String("today"))
            defaults.dueDate = today;
        else if (second == QLatin1String("tomorrow") || second == QLatin1String("next7days"))
            defaults.dueDate = today.addDays(1);
    } else if (first == QLatin1String("projects") && !second.isEmpty()) {
        defaults.projectId = second;
    } else if (first == QLatin1String("areas") && !second.isEmpty()) {
        defaults.areaId = second;
    }
    return defaults;
}

QuickAddDefaults quickAddDefaultsForRoute(const QString &location)
{
    return quickAddDefaultsForRoute(location, todayLocalDate());
}

} // namespace quellory
