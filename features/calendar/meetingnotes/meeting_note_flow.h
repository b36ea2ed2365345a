#pragma once

// Opening or creating the meeting note of a calendar event: an event that has a note opens it;
// otherwise attendees whose e-mail matches nobody but whose name matches one person without an
// e-mail are offered in "Link attendees to people", the accepted e-mails are saved on those people,
// and the note is created in the meeting-note destination with the event's text and opened.

#include "features/calendar/meetingnotes/meeting_note_text.h"
#include "platform/providers/live_container.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariantList>

#include <functional>
#include <vector>

namespace quellory {

class Surfaces;
struct CreateNoteRequest;

using ConfirmAttendeeLinks =
    std::function<QCoro::Task<std::vector<AttendeeEmailProposal>>(std::vector<AttendeeEmailProposal> proposals)>;

struct MeetingNoteFlowPorts {
    // Whether the screen that started the flow still shows.
    std::function<bool()> mounted;
    std::function<void(const QString &route)> pushRoute;
    // The accepted proposals; empty when skipped or dismissed.
    ConfirmAttendeeLinks confirmAttendeeLinks;
};

QCoro::Task<> createMeetingNoteFromEvent(LiveContainer container, MeetingNoteFlowPorts ports,
                                         GoogleCalendarEvent event);

// Saves each accepted e-mail on its person (looked up again in the current people, and only while the
// person still has no e-mail), all at once; answers the failed saves in proposal order.
QCoro::Task<std::vector<AttendeeEmailSaveFailure>> saveAcceptedAttendeeEmails(LiveContainer container,
                                                                              std::vector<AttendeeEmailProposal> accepted);
// One error toast for the failed saves, with "Retry" for those worth repeating; nothing for none.
void reportAttendeeEmailSaveFailures(LiveContainer container, std::vector<AttendeeEmailSaveFailure> failures);

// A note linked to an event: in the notes list at once as a meeting note, then sent; the service's copy
// replaces it, a refusal takes it out again and fails.
QCoro::Task<Note> createLinkedNote(LiveContainer container, CreateNoteRequest request);

// The selection of "Link attendees to people": every proposal starts chosen.
class AttendeeLinkChoice final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString explanation READ explanation CONSTANT)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(QString primaryLabel READ primaryLabel NOTIFY changed)

public:
    explicit AttendeeLinkChoice(std::vector<AttendeeEmailProposal> proposals, QObject *parent = nullptr);

    QString explanation() const;
    // {"title", "subtitle", "checked"} per proposal.
    QVariantList rows() const;
    // "Create note" with nothing chosen, else "Link and create note".
    QString primaryLabel() const;

    Q_INVOKABLE void toggle(int index);
    // "Skip": nothing chosen. The primary button: the chosen proposals.
    Q_INVOKABLE void skip();
    Q_INVOKABLE void confirm();

    // The chosen proposals in the order they were offered.
    std::vector<AttendeeEmailProposal> chosen() const;

signals:
    void changed();
    void finished(bool confirmed);

private:
    std::vector<AttendeeEmailProposal> m_proposals;
    std::vector<bool> m_checked;
};

inline constexpr auto kLinkAttendeesComponent = "LinkAttendeesDialog";

// Shows the dialog on the window's surfaces; the accepted proposals, empty when skipped or dismissed.
QCoro::Task<std::vector<AttendeeEmailProposal>> confirmAttendeeLinks(QPointer<Surfaces> surfaces,
                                                                    std::vector<AttendeeEmailProposal> proposals);

} // namespace quellory
