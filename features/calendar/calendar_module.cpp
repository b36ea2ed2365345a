#include "features/calendar/calendar_module.h"

#include "features/calendar/calendar_connection.h"
#include "features/calendar/calendar_providers.h"
#include "features/calendar/datepage/date_page.h"
#include "features/calendar/meetingnotes/meeting_note_flow.h"
#include "features/calendar/screen/calendar_screen_model.h"
#include "features/calendar/screen/year_heatmap.h"
#include "features/tasks/public/calendar_day_providers.h"
#include "features/tasks/public/today_screen_model.h"
#include "platform/async/detach.h"
#include "platform/router/entity_routes.h"
#include "platform/router/router.h"
#include "platform/router/screen_routes.h"
#include "ui/surfaces/confirm_dialogs.h"
#include "ui/surfaces/surfaces.h"
#include "ui/toast/toast_controller.h"

#include <QUrl>

namespace quellory {

namespace {

// "Change repeating event": none when cancelled or dismissed.
QCoro::Task<std::optional<RecurringMoveChoice>> askRecurringMove(QPointer<Surfaces> surfaces,
                                                                 bool onlyThisEvent)
{
    if (!surfaces)
        co_return std::nullopt;
    AlertDialogContent content;
    content.title = QStringLiteral("Change repeating event");
    content.message = onlyThisEvent
                          ? QStringLiteral("Only this event can switch between all day and a set time.")
                          : QStringLiteral("Change just this event, or every event in the series?");
    content.buttons.append(
        DialogButton{QStringLiteral("Cancel"), QStringLiteral("cancel"), QVariant(), false, true});
    if (onlyThisEvent) {
        content.buttons.append(DialogButton{QStringLiteral("Change this event"), QStringLiteral("thisEvent"),
                                            QStringLiteral("thisEvent"), true, false});
    } else {
        content.buttons.append(DialogButton{QStringLiteral("All events"), QStringLiteral("allEvents"),
                                            QStringLiteral("allEvents"), false, false});
        content.buttons.append(DialogButton{QStringLiteral("This event"), QStringLiteral("thisEvent"),
                                            QStringLiteral("thisEvent"), true, false});
    }
    content.focusedButton = int(content.buttons.size()) - 1;
    const OverlayResult answer = co_await surfaces->showAppDialog(content.toSurfaceContent());
    if (!answer || answer->typeId() != QMetaType::QString)
        co_return std::nullopt;
    if (answer->toString() == u"allEvents")
        co_return RecurringMoveChoice::allEvents;
    if (answer->toString() == u"thisEvent")
        co_return RecurringMoveChoice::thisEvent;
    co_return std::nullopt;
}

// Its items open their own pages; Back leaves for Today when nothing is below.
QObject *makeDatePageModel(const PageRequest &request)
{
    const QString dateText = QUrl::fromPercentEncoding(
        request.location.section(QLatin1Char('/'), 2, 2).section(QLatin1Char('?'), 0, 0).toUtf8());
    const Navigator navigator = request.window.navigator;
    DatePageSeams seams;
    seams.openEntity = [navigator](const QString &kind, const QString &id) {
        const QString routed = kind == u"task_completed" ? QStringLiteral("task") : kind;
        if (const std::optional<QString> route = entityRoutePath(routed, id))
            navigator.push(*route);
    };
    seams.back = navigator.backer(QStringLiteral("/tasks/today"));
    return new DatePageModel(*request.window.providers, dateText, std::move(seams), request.owner);
}

QObject *makeCalendarScreenModel(const PageRequest &request)
{
    const QPointer<Surfaces> surfaces = request.window.surfaces;
    ProviderContainer *container = request.window.providers;
    const auto live = request.window.liveProviders;
    ErrorSnackbarTargets snackbar;
    snackbar.context = [live]() -> ToastController * {
        ProviderContainer *providers = live();
        return providers ? &providers->notifier(toastControllerProvider) : nullptr;
    };
    snackbar.rootOverlay = snackbar.context;
    CalendarScreenSeams seams;
    seams.push = request.window.navigator.pusher();
    seams.addTask = [container](QDate day, std::optional<QTime> at) {
        if (const auto open = container->read(openQuickAddComposerProvider))
            open(day, at);
    };
    seams.snackbar = snackbar;
    seams.moves.live = live;
    seams.moves.snackbar = snackbar;
    seams.moves.askRecurring = [surfaces](bool onlyThisEvent) {
        return askRecurringMove(surfaces, onlyThisEvent);
    };
    seams.chooseFromMenu = [surfaces](QRectF anchor, QList<ChoiceMenuItem> items) {
        return showChoiceMenuOn(surfaces, anchor, std::move(items));
    };
    seams.showOccurrences = [surfaces](QString title, QString text) {
        if (surfaces)
            detach(showAlertDialog(surfaces.data(), std::move(text), std::move(title)),
                   QStringLiteral("CalendarScreen.occurrences"));
    };
    seams.createMeetingNote = [container](const GoogleCalendarEvent &event) {
        if (const auto create = container->read(createMeetingNoteFromEventProvider))
            create(event);
    };
    seams.openNote = [container](const QString &noteId) {
        const auto open = container->read(openNoteByIdProvider);
        return open && open(noteId);
    };
    seams.openLink = [container](const QString &address) {
        if (const auto open = container->read(openLinkInBrowserProvider))
            open(address);
    };
    return new CalendarScreenModel(*container, std::move(seams), request.owner);
}

// The calendar's event seams; a day row's "open in calendar"; the connections this window started;
// an event's "Meeting note".
std::vector<Override> calendarOverrides(WindowServicesSource window)
{
    std::vector<Override> overrides = calendarSeamOverrides();
    // A day row's "open in calendar" moves the calendar to that day; the row then goes to "/calendar".
    overrides.push_back(calendarOpenDayProvider.overrideWith([](Ref &ref) {
        ProviderContainer *container = &ref.container();
        return OpenCalendarDay(
            [container](const QDate &day) { container->notifier(calendarProvider).openDay(day); });
    }));
    // Only the callback of a connection this window started completes it.
    overrides.push_back(calendarConnectionExpectedProvider.overrideWithValue([window](QString state) {
        const WindowServices now = window();
        if (now.expectCalendarConnection)
            now.expectCalendarConnection(std::move(state));
    }));
    // An event's "Meeting note" opens its note or makes one; the flow stops once the page that
    // started it is left.
    overrides.push_back(createMeetingNoteFromEventProvider.overrideWith([window](Ref &ref) {
        ProviderContainer *container = &ref.container();
        return EventAction([container, window](const GoogleCalendarEvent &event) {
            const WindowServices now = window();
            const Navigator navigator = now.navigator;
            const QPointer<Surfaces> surfaces = now.surfaces;
            Router *shown = navigator.router();
            const QString startedAt = shown ? shown->location() : QString();
            MeetingNoteFlowPorts ports;
            ports.mounted = [navigator, startedAt] {
                Router *current = navigator.router();
                return current && current->location() == startedAt;
            };
            ports.pushRoute = [navigator](const QString &route) { navigator.push(route); };
            ports.confirmAttendeeLinks = [surfaces](std::vector<AttendeeEmailProposal> proposals) {
                return confirmAttendeeLinks(surfaces, std::move(proposals));
            };
            detach(createMeetingNoteFromEvent(LiveContainer(container), std::move(ports), event),
                   QStringLiteral("NoteFromEvent"));
        });
    }));
    return overrides;
}

} // namespace

FeatureModule calendarModule()
{
    FeatureModule module;
    module.name = QStringLiteral("calendar");
    module.pages = {{.view = QStringLiteral("calendar"),
                     .source = featureQmlFile(u"Quellory/CalendarScreen", u"CalendarRoute.qml"),
                     .makeModel = makeCalendarScreenModel,
                     .screen = QStringLiteral("CalendarScreen")},
                    {.view = QStringLiteral("datePage"),
                     .source = featureQmlFile(u"Quellory/Calendar/DatePage", u"DatePageRoute.qml"),
                     .makeModel = makeDatePageModel,
                     .screen = QStringLiteral("DayScreen")}};
    module.overrides = calendarOverrides;
    module.routes = {riseInRoute(QStringLiteral("/dates/:date"), QStringLiteral("DayScreen"),
                                 pathParameterAs(QStringLiteral("date"), QStringLiteral("dateText"))),
                     instantRoute(QStringLiteral("/calendar"), QStringLiteral("CalendarScreen"))};
    module.refreshes = [](RefreshRegistry &registry) {
        addInvalidators(registry, googleCalendarEventsProvider, googleSyncStatusProvider, yearHeatmapProvider,
                        dateEntitiesProvider);
    };
    return module;
}

} // namespace quellory
