#pragma once

// What a meeting note made from a calendar event says: its title and plain-text body, with the
// attendees the user's people records know written as person mentions; and the proposals to save an
// attendee's e-mail on the person of the same name who has none yet.

#include "core/model/habits_goals_calendar.h"
#include "core/model/people_links.h"
#include "core/store/collections/collection_descriptor.h"
#include "core/time/date_time.h"

#include <QSet>
#include <QString>

#include <exception>
#include <map>
#include <optional>
#include <vector>

namespace quellory {

struct Note;

// One attendee as the event gives it.
struct AttendeeContact {
    std::optional<QString> email;
    std::optional<QString> displayName;
};

// Save `email` (normalised) on `person`, found by the attendee's display name (trimmed).
struct AttendeeEmailProposal {
    QString displayName;
    QString email;
    PersonWithOrg person;
};

// A proposal whose e-mail could not be saved.
struct AttendeeEmailSaveFailure {
    std::exception_ptr error;
    AttendeeEmailProposal proposal;
};

struct MeetingNoteText {
    QString title;
    QString body;
};

// Every "](" becomes "] (", so free text never reads as the target of a mention link.
QString escapeLinkSyntax(const QString &text);
// Every run of white space becomes one blank; the result trimmed.
QString collapseWhitespace(const QString &text);
// Runs of white space as one blank, trimmed, lower-cased; empty means no name.
QString normalizedPersonName(const QString &name);

// The people by e-mail and by name, as the attendee line and the proposals look them up.
class PeopleIndex {
public:
    static PeopleIndex build(const DecodedList<PersonWithOrg> &people);

    // The person an e-mail (any spelling) is mentioned as: the one whose primary address it is, then
    // the one with the smallest identifier. Archived people and names that cannot be mentioned are
    // never found. Null when none.
    const PersonWithOrg *personForEmail(const QString &email) const;
    // The active people whose name of two or more words normalises to the key.
    const DecodedList<PersonWithOrg> *peopleNamed(const QString &normalizedName) const;
    // Whether any person of the list, archived ones too, has the e-mail.
    bool knowsEmail(const QString &email) const;

private:
    struct EmailEntry {
        std::shared_ptr<const PersonWithOrg> person;
        bool primary = false;
    };
    std::map<QString, EmailEntry> m_byEmail;
    std::map<QString, DecodedList<PersonWithOrg>> m_byName;
    QSet<QString> m_known;
};

// Every attendee but the user's own entry, in the event's order.
std::vector<AttendeeContact> attendeeContactsOf(const GoogleCalendarEvent &event);
// The unambiguous proposals among the contacts: an unknown e-mail whose display name names exactly one
// person without any e-mail; a person or an e-mail proposed twice differently is dropped.
std::vector<AttendeeEmailProposal> attendeeEmailProposals(const std::vector<AttendeeContact> &contacts,
                                                          const DecodedList<PersonWithOrg> &people);
// The people with each accepted e-mail set as the person's primary one (the later of two proposals for
// one person wins); order and other fields kept.
DecodedList<PersonWithOrg> applyAcceptedEmails(const DecodedList<PersonWithOrg> &people,
                                               const std::vector<AttendeeEmailProposal> &accepted);

struct EventDetails {
    // "Team sync, Mar 5" and the body's lines (date and time, location, attendees) joined by a blank
    // line. Timed events are dated in the user's zone; `now` dates an event without a readable start.
    static MeetingNoteText asText(const GoogleCalendarEvent &event, const DecodedList<PersonWithOrg> &people,
                                  const DateTime &now);
};

// Whether the note is linked to the event.
bool isMeetingNoteOf(const Note &note, const GoogleCalendarEvent &event);

// "Couldn't save Ada Lovelace's email." for one failure, "Couldn't save 3 emails." for more.
QString attendeeEmailFailureMessage(const std::vector<AttendeeEmailSaveFailure> &failures);
// The failures worth saving again: retryable and not rate limited.
std::vector<AttendeeEmailProposal> retryableAttendeeEmails(const std::vector<AttendeeEmailSaveFailure> &failures);

} // namespace quellory
