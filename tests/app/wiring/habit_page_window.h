#pragma once

// A main window over the stand-in service with Ada's habits, for the habit page's window tests: the
// key store is kept, so a restart finds her signed in.

#include "tests/app/wiring/stand_in_window.h"

#include "core/store/collections/collection_providers.h"
#include "core/sync/connectivity/connectivity_providers.h"
#include "core/sync/connectivity/connectivity_service.h"
#include "features/habits/public/habit_providers.h"
#include "core/items/lists/task_list_providers.h"
#include "tools/stand-in-service/habit_routes.h"
#include "ui/toast/toast_controller.h"

namespace quellory::testing {

struct HabitPageWindow : StandInWindow {
    HabitPageWindow() { keptKeyStore = std::make_shared<InMemoryKeyStore>(); }

    ProviderContainer &providers() { return context->providers(); }
    QDate today() { return providers().read(todayAnchorProvider); }

    void seedHabit(const char *id, const char *title, int sortOrder,
                   const nlohmann::ordered_json &fields = nlohmann::ordered_json::object())
    {
        // The fields are merged last, so they can replace any default of the new row, even the id.
        nlohmann::ordered_json row = newHabitRow(adaId, title, sortOrder);
        row["id"] = id;
        row.update(fields);
        service.entities().create(QStringLiteral("habits"), adaId, row);
    }
    // Ada's daily habit "Read", made four days ago at 09:00.
    void seedReadMadeDaysAgo()
    {
        // The system's date is used because today() needs a running context and this is called
        // before boot.
        const QDate created = QDate::currentDate().addDays(-4);
        seedHabit("read", "Read", 0,
                  {{"created_at", QDateTime(created, QTime(9, 0)).toUTC().toString(Qt::ISODateWithMs).toStdString()}});
    }
    void seedCheckin(const char *habitId, const QDate &day, double value)
    {
        // The day is stored as a plain date beside the UTC instant, since the two can differ:
        // 08:05 at ten hours ahead of UTC is 22:05 of the day before.
        service.entities().create(
            QStringLiteral("habit_checkins"), adaId,
            {{"habit_id", habitId},
             {"value", value},
             {"note", nullptr},
             {"skipped", false},
             {"local_date", day.toString(Qt::ISODate).toStdString()},
             {"checked_at", QDateTime(day, QTime(8, 5)).toUTC().toString(Qt::ISODateWithMs).toStdString()}});
    }
    // The service's row, where listed() gives the habit as the window's own state has it.
    std::optional<nlohmann::ordered_json> stored(const char *id)
    {
        return service.entities().current(QStringLiteral("habits"), adaId, QString::fromLatin1(id));
    }
    std::optional<Habit> listed(const char *id)
    {
        return providers().read(habitDetailProvider(QString::fromLatin1(id)));
    }
    bool listLoaded() { return providers().read(habitsProvider).hasValue(); }

    QString textOf(const QString &name)
    {
        QQuickItem *item = shownItem(name);
        return item ? item->property("text").toString() : QString();
    }
    QString toastText()
    {
        const auto toast = providers().read(toastControllerProvider);
        return toast ? toast->message : QString();
    }
    bool openPage(const QString &location, const char *waitFor = "habitHistoryGrid")
    {
        context->router()->go(location);
        return waitUntil([&] { return shownItem(QString::fromLatin1(waitFor)) != nullptr; });
    }
    bool setOnline(bool online)
    {
        // Switching the network is not enough; the call returns once the connectivity service has
        // noticed, so the next step runs in the wanted state.
        network->setOnline(online);
        const auto connectivity = providers().read(connectivityServiceProvider);
        return waitUntil([&] { return connectivity->isOnline() == online; });
    }
    double topOf(const QString &name)
    {
        QQuickItem *item = shownItem(name);
        return item ? item->mapToScene(QPointF(0, 0)).y() : -1;
    }
};

} // namespace quellory::testing
