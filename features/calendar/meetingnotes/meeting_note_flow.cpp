/*
 * Takes an event to its meeting note, opening the existing one or creating it first.
 * createMeetingNoteFromEvent runs the steps: it offers e-mail links through a port, starts saving
 * the accepted ones and creates the note meanwhile. AttendeeLinkChoice holds the dialog's
 * selection, which confirmAttendeeLinks reads back once the dialog closes. The container and the
 * screen can go away while a step is suspended, so they are checked again before later use.
 */
#include "features/calendar/meetingnotes/meeting_note_flow.h"

#include "core/model/tasks_notes.h"
#include "core/store/collections/collection_providers.h"
#include "features/notes/public/note_mutations.h"
#include "features/notes/public/note_repository.h"
#include "core/items/organisation/organisation_data.h"
#include "features/people/public/people_lists.h"
#include "features/people/public/people_mutations.h"
#include "features/settings/public/meeting_note_location.h"
#include "core/items/lookups/item_lookups.h"
#include "features/tasks/public/detail_seams.h"
#include "platform/async/detach.h"
#include "platform/log/log.h"
#include "ui/surfaces/surfaces.h"
#include "ui/toast/failure_toast.h"
#include "ui/toast/toast_controller.h"

#include <QUuid>

#include <algorithm>

namespace quellory {

namespace {

// A provider without a value, such as one still on its first load, reads as an empty list, so
// callers need no separate case.
template <typename T> DecodedList<T> listOf(const AsyncValue<DecodedList<T>> &value)
{
    const auto *list = value.valueOrNull();
    return list ? *list : DecodedList<T>{};
}

DecodedList<PersonWithOrg> currentPeople(ProviderContainer &container)
{
    return listOf(container.read(peopleProvider));
}

std::optional<Note> existingMeetingNote(ProviderContainer &container, const GoogleCalendarEvent &event)
{
    for (const auto &note : listOf(container.read(notesProvider))) {
        if (note && isMeetingNoteOf(*note, event))
            return *note;
    }
    return std::nullopt;
}

// Waits only while the areas are loading, because the flow reads the destination once, right
// before creating the note. A failure is logged and swallowed, so the note is still created.
QCoro::Task<> areasKnown(LiveContainer live)
{
    ProviderContainer *container = live.get();
    if (!container || !container->read(destinationAreasProvider).isLoading())
        co_return;
    try {
        co_await container->readFuture(areasWithProjectsProvider);
    } catch (...) {
        logLine(QStringLiteral("[NoteFromEvent] Areas unavailable, filing in the Inbox: ") +
                failureText(std::current_exception()));
    }
}

// nullopt means nothing to report, which covers both a completed save and a container that is
// gone. The proposal is kept past the await so that a failure can carry it back for a retry.
QCoro::Task<std::optional<AttendeeEmailSaveFailure>> saveOne(LiveContainer live, DecodedList<PersonWithOrg> people,
                                                             AttendeeEmailProposal proposal)
{
    ProviderContainer *container = live.get();
    if (!container)
        co_return std::nullopt;
    const std::optional<AttendeeEmailFailure> failed =
        co_await container->notifier(personMutationsProvider)
            .saveAttendeeEmail(std::move(people), AttendeeEmail{proposal.person.id, proposal.email});
    if (!failed)
        co_return std::nullopt;
    co_return AttendeeEmailSaveFailure{failed->failure, std::move(proposal)};
}

QCoro::Task<> retryAttendeeEmails(LiveContainer live, std::vector<AttendeeEmailProposal> proposals)
{
    std::vector<AttendeeEmailSaveFailure> failures = co_await saveAcceptedAttendeeEmails(live, std::move(proposals));
    reportAttendeeEmailSaveFailures(live, std::move(failures));
}

} // namespace

QCoro::Task<std::vector<AttendeeEmailSaveFailure>> saveAcceptedAttendeeEmails(LiveContainer live,
                                                                              std::vector<AttendeeEmailProposal> accepted)
{
    std::vector<AttendeeEmailSaveFailure> failures;
    ProviderContainer *container = live.get();
    if (!container || accepted.empty())
        co_return failures;
    const DecodedList<PersonWithOrg> people = currentPeople(*container);
    // Every save starts before the first is awaited, so they run side by side.
    std::vector<QCoro::Task<std::optional<AttendeeEmailSaveFailure>>> saves;
    saves.reserve(accepted.size());
    for (AttendeeEmailProposal &proposal : accepted)
        saves.push_back(saveOne(live, people, std::move(proposal)));
    // Awaited in the order they were started, whichever finishes first, which keeps the failures
    // in proposal order.
    for (auto &save : saves) {
        std::optional<AttendeeEmailSaveFailure> failed = co_await std::move(save);
        if (failed)
            failures.push_back(std::move(*failed));
    }
    co_return failures;
}

void reportAttendeeEmailSaveFailures(LiveContainer live, std::vector<AttendeeEmailSaveFailure> failures)
{
    ProviderContainer *container = live.get();
    if (!container || failures.empty())
        return;
    std::vector<AttendeeEmailProposal> retry = retryableAttendeeEmails(failures);
    std::optional<ToastCallback> again;
    // The message covers all failures, but the retry gets only the retryable ones; with none of
    // those the toast has no action. The callback owns copies, since it can run long after this
    // function returns.
    if (!retry.empty()) {
        again = ToastCallback([live, retry] {
            detach(retryAttendeeEmails(live, retry), QStringLiteral("NoteFromEvent"));
        });
    }
    showErrorToast(container->notifier(toastControllerProvider), attendeeEmailFailureMessage(failures),
                   std::move(again));
}

QCoro::Task<Note> createLinkedNote(LiveContainer live, CreateNoteRequest request)
{
    ProviderContainer *container = live.get();
    // Throws rather than returning an empty note, so the caller can't open a route for a note that
    // was never made.
    if (!container)
        throw std::runtime_error("note creation returned null");
    co_return co_await container->notifier(noteMutationsProvider).createNote(std::move(request));
}

QCoro::Task<> createMeetingNoteFromEvent(LiveContainer live, MeetingNoteFlowPorts ports, GoogleCalendarEvent event)
{
    // A missing mounted port counts as a screen that still shows.
    const auto mounted = [&] { return live.get() && (!ports.mounted || ports.mounted()); };
    ProviderContainer *container = live.get();
    if (!container)
        co_return;
    if (const std::optional<Note> existing = existingMeetingNote(*container, event)) {
        // The return below stands outside this check: with the screen gone the existing note isn't
        // opened, but no second one is created either.
        if (mounted())
            ports.pushRoute(QStringLiteral("/notes/") + existing->id);
        co_return;
    }
    co_await areasKnown(live);
    if (!mounted())
        co_return;
    std::vector<AttendeeEmailProposal> accepted;
    std::vector<AttendeeEmailProposal> proposals =
        attendeeEmailProposals(attendeeContactsOf(event), currentPeople(*live.get()));
    if (!proposals.empty() && ports.confirmAttendeeLinks)
        accepted = co_await ports.confirmAttendeeLinks(std::move(proposals));
    if (!mounted())
        co_return;
    container = live.get();
    // Started but not awaited, so the note doesn't wait for the saves. accepted is copied because
    // the text below still needs it: applyAcceptedEmails works from the accepted proposals
    // themselves, not from saves that may still be running.
    auto saves = saveAcceptedAttendeeEmails(live, accepted);
    const MeetingNoteText text =
        EventDetails::asText(event, applyAcceptedEmails(container->read(activePeopleProvider), accepted),
                             DateTime::now(container->scheduler().clock()));
    const EventNoteDestination destination = container->read(resolvedEventNoteDestinationProvider);
    CreateNoteRequest request;
    request.title = text.title;
    request.content = text.body;
    request.areaId = destination.areaId;
    request.projectId = destination.projectId;
    request.googleEventId = event.id;
    // The exception is kept because co_await isn't allowed inside a catch block, and the saves are
    // awaited whether or not the note was created.
    std::exception_ptr failure;
    try {
        const Note created = co_await createLinkedNote(live, std::move(request));
        if (mounted())
            ports.pushRoute(QStringLiteral("/notes/") + created.id);
    } catch (...) {
        failure = std::current_exception();
    }
    std::vector<AttendeeEmailSaveFailure> failed = co_await std::move(saves);
    container = live.get();
    if (!container)
        co_return;
    // A failed creation shows its own toast and ends here, so failed e-mail saves are reported
    // only when the note was made.
    if (failure) {
        showFailureToast(container->notifier(toastControllerProvider), failure);
        co_return;
    }
    reportAttendeeEmailSaveFailures(live, std::move(failed));
}

// m_checked takes its size from m_proposals, not from the parameter, which has been moved from by
// then. This relies on m_proposals being declared first in the class.
AttendeeLinkChoice::AttendeeLinkChoice(std::vector<AttendeeEmailProposal> proposals, QObject *parent)
    : QObject(parent), m_proposals(std::move(proposals)), m_checked(m_proposals.size(), true)
{
}

QString AttendeeLinkChoice::explanation() const
{
    return m_proposals.size() == 1
               ? QStringLiteral("This attendee has the same name as someone in People who has no email yet. Save "
                                "the email to link them in this note and every meeting note after it.")
               : QStringLiteral("These attendees have the same names as people in People who have no email yet. "
                                "Save the emails to link them in this note and every meeting note after it.");
}

// A row's position is the index toggle expects. The bool cast is needed because vector<bool>
// yields a proxy object, not a plain bool.
QVariantList AttendeeLinkChoice::rows() const
{
    QVariantList rows;
    for (std::size_t i = 0; i < m_proposals.size(); ++i) {
        const AttendeeEmailProposal &proposal = m_proposals[i];
        rows.append(QVariantMap{
            {QStringLiteral("title"), proposal.displayName},
            {QStringLiteral("subtitle"),
             QStringLiteral("Save ") + proposal.email + QStringLiteral(" to ") + proposal.person.name},
            {QStringLiteral("checked"), bool(m_checked[i])},
        });
    }
    return rows;
}

QString AttendeeLinkChoice::primaryLabel() const
{
    const bool any = std::ranges::any_of(m_checked, [](bool checked) { return checked; });
    return any ? QStringLiteral("Link and create note") : QStringLiteral("Create note");
}

// An index outside the rows is ignored without a signal.
void AttendeeLinkChoice::toggle(int index)
{
    if (index < 0 || std::size_t(index) >= m_checked.size())
        return;
    m_checked[std::size_t(index)] = !m_checked[std::size_t(index)];
    emit changed();
}

void AttendeeLinkChoice::skip()
{
    std::fill(m_checked.begin(), m_checked.end(), false);
    emit finished(false);
}

// Reports true even with nothing checked: the note is then created without new links.
void AttendeeLinkChoice::confirm()
{
    emit finished(true);
}

// With three proposals and toggle(1) called once, the checks are true, false, true, and proposals
// 0 and 2 are returned.
std::vector<AttendeeEmailProposal> AttendeeLinkChoice::chosen() const
{
    std::vector<AttendeeEmailProposal> chosen;
    for (std::size_t i = 0; i < m_proposals.size(); ++i) {
        if (m_checked[i])
            chosen.push_back(m_proposals[i]);
    }
    return chosen;
}

QCoro::Task<std::vector<AttendeeEmailProposal>> confirmAttendeeLinks(QPointer<Surfaces> surfaces,
                                                                    std::vector<AttendeeEmailProposal> proposals)
{
    if (!surfaces || !surfaces->stack() || proposals.empty())
        co_return std::vector<AttendeeEmailProposal>{};
    QPointer<OverlayStack> stack = surfaces->stack();
    // Owned by surfaces and held by QPointer, because it can be destroyed along with them while
    // the dialog is awaited.
    QPointer<AttendeeLinkChoice> choice = new AttendeeLinkChoice(std::move(proposals), surfaces);
    AnchoredSurfaceOptions options;
    options.title = QStringLiteral("Link attendees to people");
    options.contentPadding = QMarginsF(20, 0, 20, 20);
    SharedFuture<OverlayResult> closing = surfaces->showAnchoredSurface(
        {QString::fromLatin1(kLinkAttendeesComponent),
         QVariantMap{{QStringLiteral("choice"), QVariant::fromValue(static_cast<QObject *>(choice.data()))}}},
        SurfaceIntent::confirm, std::move(options));
    // Read straight after showing, while the new dialog is on top; after another overlay opened,
    // topId would no longer name this one.
    const int overlayId = stack->topId();
    QObject::connect(choice, &AttendeeLinkChoice::finished, choice, [stack, overlayId](bool confirmed) {
        if (stack)
            stack->close(overlayId, QVariant(confirmed));
    });
    const OverlayResult result = co_await closing.task();
    std::vector<AttendeeEmailProposal> accepted;
    // Only a result of true takes the selection; a skip, or a closing without a value, leaves
    // accepted empty.
    if (choice && result && result->toBool())
        accepted = choice->chosen();
    // The dialog was given a plain pointer to choice, so deletion is handed to deleteAfterExit
    // instead of being done here.
    if (choice)
        deleteAfterExit(stack, overlayId, choice.data());
    co_return accepted;
}

} // namespace quellory
