/*
 * Assembles the habits feature into one FeatureModule: pages, overlays, routes, a settings guard,
 * refresh hooks and the override behind the Today rows. The page factories turn a PageRequest into
 * a model and hand it seams, callbacks through which it reaches dialogs, menus and navigation. The
 * habits page and the Today rows share one seam builder, and the detail page extends its surface
 * part. A day in the query passes through parseHabitDay wherever it is read, so a malformed one
 * counts as none.
 */
#include "features/habits/habits_module.h"

#include "features/habits/public/habit_providers.h"
#include "features/habits/screen/habit_detail_model.h"
#include "features/habits/screen/habit_surfaces.h"
#include "features/habits/screen/habits_screen_model.h"
#include "features/tasks/public/habits_today.h"
#include "platform/router/route_location.h"
#include "platform/router/screen_routes.h"
#include "ui/pickers/picker_dialogs.h"
#include "ui/surfaces/confirm_dialogs.h"
#include "ui/surfaces/surfaces.h"

#include <QRegularExpression>
#include <QUrl>

namespace quellory {

namespace {

// "/habits/<id>" -> the identifier.
QString habitIdOf(const QString &location)
{
    // For /habits/a%20b?day=2024-05-01 the section at index 2 is a%20b?day=2024-05-01; the query
    // is cut off and the rest decodes to "a b". Decoding comes last so that an encoded slash or
    // question mark inside an identifier is not taken for a separator.
    return QUrl::fromPercentEncoding(
        location.section(QLatin1Char('/'), 2, 2).section(QLatin1Char('?'), 0, 0).toUtf8());
}

// The editor and the row menus on the window's surfaces.
HabitScreenSeams surfaceSeams(QPointer<Surfaces> surfaces, ProviderContainer *container)
{
    HabitScreenSeams seams;
    // The guarded pointer becomes null when the surfaces are destroyed; the container is a plain
    // pointer and has to outlive these callbacks.
    seams.openEditor = [surfaces, container](std::optional<Habit> habit) {
        return openHabitEditor(surfaces, container, std::move(habit));
    };
    seams.showMenu = [surfaces](QPointF at,
                                QList<ChoiceMenuItem> entries) -> QCoro::Task<std::optional<QString>> {
        // The point is widened to a 1 by 1 rectangle because the menu call takes an area.
        return showChoiceMenuOn(surfaces, QRectF(at, QSizeF(1, 1)), std::move(entries));
    };
    return seams;
}

HabitScreenSeams screenSeams(const WindowServices &window)
{
    HabitScreenSeams seams = surfaceSeams(window.surfaces, window.providers);
    // The detail page takes surfaceSeams directly, so it has no push and sets its own back.
    seams.push = window.navigator.pusher();
    return seams;
}

QVariantMap habitArguments(const RouterState &state)
{
    QVariantMap arguments{{QStringLiteral("habitId"), state.pathParameters.value(QStringLiteral("id"))}};
    // The key is left out when the day is absent or malformed, so the map then holds just habitId.
    if (auto day = parseHabitDay(state.queryParameter(QStringLiteral("day"))))
        arguments.insert(QStringLiteral("day"), *day);
    return arguments;
}

QObject *makeHabitsModel(const PageRequest &request)
{
    return new HabitsScreenModel(*request.window.providers, screenSeams(request.window), request.owner);
}

QObject *makeHabitDetailModel(const PageRequest &request)
{
    const QPointer<Surfaces> surfaces = request.window.surfaces;
    ProviderContainer *container = request.window.providers;
    HabitDetailSeams seams;
    seams.screen = surfaceSeams(surfaces, container);
    seams.back = request.window.navigator.backer(QStringLiteral("/habits"));
    seams.pickTime = [surfaces](QTime initial) { return showTimeDialog(surfaces, initial); };
    seams.askAmount = [surfaces](QString title, QString unit) {
        return askHabitAmount(surfaces, std::move(title), std::move(unit));
    };
    seams.confirm = [surfaces](QString title, QString message, QString confirmLabel) {
        return showConfirmDialog(surfaces.data(), std::move(confirmLabel), std::move(message),
                                 std::move(title), true);
    };
    const auto location = RouteLocation::parse(request.location);
    const std::optional<QDate> day =
        location ? parseHabitDay(location->queryValue(QStringLiteral("day"))) : std::nullopt;
    return new HabitDetailModel(*container, habitIdOf(request.location), std::move(seams), day,
                                request.owner);
}

// The Today screen's habit rows check in through the same editor, menus and router.
std::vector<Override> habitOverrides(WindowServicesSource window)
{
    // The window services are fetched when the binding is built, not when this override is made.
    // Their container is replaced by the one building the binding, so the editor opens against the
    // same container as the rows.
    return {todayHabitRowBindingProvider.overrideWith([window](Ref &ref) {
        WindowServices services = window();
        services.providers = &ref.container();
        return todayHabitRowBinding(&ref.container(), screenSeams(services));
    })};
}

} // namespace

FeatureModule habitsModule()
{
    // Each screen name appears again in a route below; the two spellings have to agree.
    FeatureModule module{QStringLiteral("habits"),
                         {{.view = QStringLiteral("habits"),
                           .source = featureQmlFile(u"Quellory/Habits/Screen", u"HabitsRoute.qml"),
                           .makeModel = makeHabitsModel,
                           .screen = QStringLiteral("HabitsScreen")},
                          {.view = QStringLiteral("habitDetail"),
                           .source = featureQmlFile(u"Quellory/Habits/Screen", u"HabitDetailRoute.qml"),
                           .makeModel = makeHabitDetailModel,
                           .screen = QStringLiteral("HabitDetailScreen")}}};
    module.overrides = habitOverrides;
    module.overlays = {
        {QStringLiteral("HabitEditor"), featureQmlFile(u"Quellory/Habits/Screen", u"HabitEditorDialog.qml")},
        {QString::fromLatin1(kHabitLogSheetComponent),
         featureQmlFile(u"Quellory/Habits/Screen", u"HabitLogSheet.qml")}};
    // The :id segment is what habitArguments looks up as "id", so both names change together.
    module.routes = {
        instantRoute(QStringLiteral("/habits"), QStringLiteral("HabitsScreen")),
        riseInRoute(QStringLiteral("/habits/:id"), QStringLiteral("HabitDetailScreen"), habitArguments)};
    // The habit pages lead back to the settings while habits are switched off.
    module.guards = {settingsSwitchGuard(QStringLiteral("/habits"), false, habitsAvailableProvider)};
    module.refreshes = [](RefreshRegistry &registry) {
        addInvalidators(registry, habitHistoryProvider, habitCheckinsProvider);
    };
    return module;
}

std::optional<QDate> parseHabitDay(const std::optional<QString> &text)
{
    // The \\z anchor refuses a trailing newline, which $ would let through.
    static const QRegularExpression shape(QStringLiteral("^([0-9]{4})-([0-9]{2})-([0-9]{2})\\z"));
    if (!text)
        return std::nullopt;
    const auto match = shape.match(*text);
    if (!match.hasMatch())
        return std::nullopt;
    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    // The shape alone lets 2023-02-30 through; QDate finds it invalid, so the answer is none.
    if (!date.isValid())
        return std::nullopt;
    return date;
}

} // namespace quellory
