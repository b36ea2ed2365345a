// The calendar screen in a window: its model with the window's router, surfaces and toasts, and
// the day screens' "open this day in the calendar".

#include "app/window_context.h"

#include "app/pages/page_table.h"
#include "features/calendar/screen/calendar_screen_model.h"
#include "features/tasks/daysections/calendar_day_providers.h"
#include "features/tasks/today/today_screen_model.h"
#include "platform/async/detach.h"
#include "ui/surfaces/confirm_dialogs.h"
#include "ui/surfaces/surfaces.h"
#include "ui/toast/toast_controller.h"

namespace quellory {

namespace {

// "Change repeating event": none when cancelled or dismissed.
QCoro::Task<std::optional<RecurringMoveChoice>> askRecurringMove(QPointer<Surfaces> surfaces, bool onlyThisEvent)
{
    // With no surfaces there is nowhere to ask, which reads as a cancelled move.
    if (!surfaces)
        co_return std::nullopt;
    AlertDialogContent content;
    content.title = QStringLiteral("Change repeating event");
    content.message = onlyThisEvent ? QStringLiteral("Only this event can switch between all day and a set time.")
                                    : QStringLiteral("Change just this event, or every event in the series?");
    // Cancel has an empty value, so the string check after the dialog treats it like a dismissal.
    content.buttons.append(DialogButton{QStringLiteral("Cancel"), QStringLiteral("cancel"), QVariant(), false, true});
    if (onlyThisEvent) {
        content.buttons.append(DialogButton{QStringLiteral("Change this event"), QStringLiteral("thisEvent"),
                                            QStringLiteral("thisEvent"), true, false});
    } else {
        content.buttons.append(DialogButton{QStringLiteral("All events"), QStringLiteral("allEvents"),
                                            QStringLiteral("allEvents"), false, false});
        content.buttons.append(DialogButton{QStringLiteral("This event"), QStringLiteral("thisEvent"),
                                            QStringLiteral("thisEvent"), true, false});
    }
    // Focuses the last button: index 1 when only this event can change, index 2 when the series is
    // offered too. In both layouts that is the "thisEvent" answer, so a button appended after it
    // would take the focus.
    content.focusedButton = int(content.buttons.size()) - 1;
    const OverlayResult answer = co_await surfaces->showAppDialog(content.toSurfaceContent());
    if (!answer || answer->typeId() != QMetaType::QString)
        co_return std::nullopt;
    if (answer->toString() == u"allEvents")
        co_return RecurringMoveChoice::allEvents;
    if (answer->toString() == u"thisEvent")
        co_return RecurringMoveChoice::thisEvent;
    // A string that matches neither value is treated as no choice, so a new button needs its own
    // branch above.
    co_return std::nullopt;
}

// Keeps the surfaces check inside the task: the screen can await the result without knowing
// whether the window still has surfaces, and gets none if it doesn't.
QCoro::Task<std::optional<QString>> chooseEventEntry(QPointer<Surfaces> surfaces, QRectF anchor,
                                                     QList<ChoiceMenuItem> items)
{
    if (!surfaces)
        co_return std::nullopt;
    co_return co_await surfaces->showChoiceMenu(anchor, std::move(items));
}

} // namespace

std::vector<Override> WindowContext::calendarScreenOverrides()
{
    // A day row's "open in calendar" moves the calendar to that day; the row then goes to "/calendar".
    return {calendarOpenDayProvider.overrideWith([](Ref &ref) {
        // The container that builds the provider, not one captured from the window, so the day
        // opens in the calendar that belongs to the row asking.
        ProviderContainer *container = &ref.container();
        return OpenCalendarDay([container](const QDate &day) { container->notifier(calendarProvider).openDay(day); });
    })};
}

QObject *WindowContext::createCalendarScreenModel(QObject *page)
{
    const QPointer<Surfaces> surfaces(qobject_cast<Surfaces *>(m_surfaces.get()));
    // There are two ways to the container here. Snackbars and moves go through live, which gives
    // null once the window or its container is gone; the seams called straight from the screen use
    // this pointer and need the container alive.
    ProviderContainer *container = &providers();
    const QPointer<WindowContext> self(this);
    const auto live = [self]() -> ProviderContainer * {
        return self && self->m_providers && !self->m_providers->isDisposed() ? self->m_providers.get() : nullptr;
    };
    ErrorSnackbarTargets snackbar;
    // Resolved at each call because a move can end in an error after the window has closed; null
    // then means there is nowhere to show it.
    snackbar.context = [live]() -> ToastController * {
        ProviderContainer *providers = live();
        return providers ? &providers->notifier(toastControllerProvider) : nullptr;
    };
    // Both targets share one lookup, so an error reaches the same controller whichever the
    // snackbar picks.
    snackbar.rootOverlay = snackbar.context;
    CalendarScreenSeams seams;
    seams.push = navigator().pusher();
    seams.addTask = [container](QDate day, std::optional<QTime> at) {
        // The provider may hold an empty function, in which case the request is ignored. An empty
        // time passes through, leaving the composer with just the day.
        if (const auto open = container->read(openQuickAddComposerProvider))
            open(day, at);
    };
    seams.snackbar = snackbar;
    seams.moves.live = live;
    seams.moves.snackbar = snackbar;
    seams.moves.askRecurring = [surfaces](bool onlyThisEvent) { return askRecurringMove(surfaces, onlyThisEvent); };
    seams.chooseFromMenu = [surfaces](QRectF anchor, QList<ChoiceMenuItem> items) {
        return chooseEventEntry(surfaces, anchor, std::move(items));
    };
    seams.showOccurrences = [surfaces](QString title, QString text) {
        if (surfaces)
            detach(showAlertDialog(surfaces.data(), std::move(text), std::move(title)),
                   QStringLiteral("CalendarScreen.occurrences"));
    };
    seams.createMeetingNote = [container](const GoogleCalendarEvent &event) {
        // This is the provider calendarOverrides binds to the window's surfaces, so the flow
        // started here asks its questions in this window.
        if (const auto create = container->read(createMeetingNoteFromEventProvider))
            create(event);
    };
    seams.openNote = [container](const QString &noteId) {
        const auto open = container->read(openNoteByIdProvider);
        // False means either that no opener is provided or that the opener reported failure; the
        // screen can't tell the two apart.
        return open && open(noteId);
    };
    seams.openLink = [container](const QString &address) {
        if (const auto open = container->read(openLinkInBrowserProvider))
            open(address);
    };
    return new CalendarScreenModel(*container, std::move(seams), page);
}

} // namespace quellory
