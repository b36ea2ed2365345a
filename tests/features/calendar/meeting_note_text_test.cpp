// The text of a meeting note made from an event, the people index behind its attendee mentions, and
// the proposals to save attendee e-mails on people who have none.

#include "core/api/api_error.h"
#include "core/model/tasks_notes.h"
#include "core/time/date_labels.h"
#include "features/calendar/meetingnotes/meeting_note_text.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace quellory {
namespace {

// Makes a record for the people list. The primary e-mail and the additional ones are separate
// fields, which matters when two people share an address. A person counts as archived once
// archivedAt is set.
std::shared_ptr<const PersonWithOrg> person(QString id, QString name, std::optional<QString> email = std::nullopt,
                                            QStringList additional = {}, bool archived = false)
{
    PersonWithOrg made;
    made.id = std::move(id);
    made.name = std::move(name);
    made.email = std::move(email);
    made.additionalEmails = std::move(additional);
    if (archived)
        made.archivedAt = DateTime::utc(2026, 1, 1);
    return std::make_shared<const PersonWithOrg>(std::move(made));
}

// E-mail and name can each be missing, and a missing name is not the same as an empty one: the two
// lead to different attendee lines.
std::shared_ptr<const GoogleEventAttendee> attendee(std::optional<QString> email, std::optional<QString> name,
                                                    bool self = false)
{
    GoogleEventAttendee made;
    made.email = std::move(email);
    made.displayName = std::move(name);
    if (self)
        made.isSelf = true;
    return std::make_shared<const GoogleEventAttendee>(std::move(made));
}

// An instant whose device-local wall time is the given one, written in UTC as the service sends it:
// the note must show the local time whatever the device's zone.
GoogleEventDateTime localTime(int day, int hour, int minute)
{
    // Month and year are fixed at March 2026. On a device two hours ahead of UTC, 9:00 on the 5th
    // is written as 07:00Z and has to come back as 9:00 AM on the 5th.
    return GoogleEventDateTime{std::nullopt, DateTime::local(2026, 3, day, hour, minute).toUtc().toIso8601String(),
                               std::nullopt};
}

// The id is fixed at ev1, which the test of note links at the end relies on.
GoogleCalendarEvent event(std::optional<QString> summary)
{
    GoogleCalendarEvent made;
    made.id = QStringLiteral("ev1");
    made.summary = std::move(summary);
    return made;
}

// Sets the clock source to 12-hour time for as long as the object lives, so that texts such as
// "9:00 AM" do not depend on the machine. The source is set through a free function and not on an
// object, so the destructor has to clear it or the setting would carry over into later tests.
class TwelveHourClock {
public:
    TwelveHourClock() { setUses24HourClockSource([] { return false; }); }
    ~TwelveHourClock() { setUses24HourClockSource({}); }
};

// The clock member puts 12-hour time in place before the test body runs and takes it away
// afterwards. `now` is the day a note is dated by when its event has no usable start.
class MeetingNoteTextTest : public ::testing::Test {
protected:
    TwelveHourClock clock;
    const DateTime now = DateTime::local(2026, 7, 14, 12, 0);
};

TEST_F(MeetingNoteTextTest, TitleAndBodyFollowTheEvent)
{
    struct Case {
        const char *name;
        GoogleCalendarEvent event;
        QString title;
        QString body;
    };
    // The summary loses its outer spaces. In the location, runs of spaces, line breaks and tabs
    // become one space, which gives "Room 4 North".
    GoogleCalendarEvent timed = event(QStringLiteral("  Team sync "));
    timed.start = localTime(5, 9, 0);
    timed.end = localTime(5, 10, 30);
    timed.location = QStringLiteral("Room   4\n\tNorth");
    GoogleCalendarEvent allDay = event(QStringLiteral("Offsite"));
    // An all-day start is a plain date with no instant to convert, so no zone may shift it to a
    // neighbouring day.
    allDay.start = GoogleEventDateTime{QStringLiteral("2026-03-05"), std::nullopt, std::nullopt};
    // On a device five hours behind UTC this start is written as 04:30 on the 6th. Title and body
    // must still say March 5.
    GoogleCalendarEvent lateEvening = event(QStringLiteral("Late call"));
    lateEvening.start = localTime(5, 23, 30);
    // A closing bracket directly followed by an opening parenthesis would turn into a link in the
    // note. A space between them keeps it plain text: "[room](x)" becomes "[room] (x)".
    GoogleCalendarEvent linkLike = event(QStringLiteral("See [notes](task:1)"));
    linkLike.start = localTime(5, 9, 0);
    linkLike.location = QStringLiteral("[room](x)");
    // A blank summary counts as none. Without a start the title takes its date from `now`, and the
    // body stays empty.
    GoogleCalendarEvent bare = event(QStringLiteral("   "));
    GoogleCalendarEvent unreadable = event(QStringLiteral("Broken"));
    // A start that is there but cannot be parsed is treated like a missing one.
    unreadable.start = GoogleEventDateTime{std::nullopt, QStringLiteral("not a time"), std::nullopt};

    // A time range needs an end: the first event has one and shows "9:00 AM - 10:30 AM", while the
    // late call shows its start alone. The location comes after a blank line, and without one
    // nothing follows the time.
    const Case cases[] = {
        {"timed with end and location", timed, QStringLiteral("Team sync, Mar 5"),
         QStringLiteral("Thursday, March 5 · 9:00 AM - 10:30 AM\n\nLocation: Room 4 North")},
        {"all-day keeps its own date", allDay, QStringLiteral("Offsite, Mar 5"),
         QStringLiteral("Thursday, March 5 · All day")},
        {"late evening stays on its local day", lateEvening, QStringLiteral("Late call, Mar 5"),
         QStringLiteral("Thursday, March 5 · 11:30 PM")},
        {"link syntax is broken up", linkLike, QStringLiteral("See [notes] (task:1), Mar 5"),
         QStringLiteral("Thursday, March 5 · 9:00 AM\n\nLocation: [room] (x)")},
        {"blank summary, no start", bare, QStringLiteral("Untitled event, Jul 14"), QString()},
        {"unreadable start is dated today", unreadable, QStringLiteral("Broken, Jul 14"), QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const MeetingNoteText text = EventDetails::asText(c.event, {}, now);
        EXPECT_EQ(text.title, c.title);
        EXPECT_EQ(text.body, c.body);
    }
}

TEST_F(MeetingNoteTextTest, AttendeesAreMentionedByEmailAndOtherwiseNamed)
{
    GoogleCalendarEvent meeting = event(QStringLiteral("Review"));
    meeting.attendees = RecordList<GoogleEventAttendee>{
        attendee(QStringLiteral("me@example.com"), QStringLiteral("Me"), true),
        attendee(QStringLiteral(" ADA@Example.com "), QStringLiteral("Countess")),
        attendee(QStringLiteral("shared@example.com"), QStringLiteral("Shared")),
        attendee(QStringLiteral("nobody@example.com"), std::nullopt),
        attendee(QStringLiteral("empty@example.com"), QString()),
        attendee(QStringLiteral("odd@example.com"), QStringLiteral("Odd](x)   Name")),
        attendee(QStringLiteral("gone@example.com"), QStringLiteral("Gone Person")),
        attendee(QStringLiteral("bracket@example.com"), QStringLiteral("Bracket Person")),
        attendee(std::nullopt, std::nullopt),
    };
    const DecodedList<PersonWithOrg> people{
        person(QStringLiteral("p9"), QStringLiteral("Me Myself"), QStringLiteral("me@example.com")),
        person(QStringLiteral("p1"), QStringLiteral("Ada Lovelace"), QStringLiteral("ada@example.com")),
        // The address is p5's primary one and only an additional one of p2, whose id sorts first.
        person(QStringLiteral("p2"), QStringLiteral("Bob Extra"), QStringLiteral("bob@example.com"),
               {QStringLiteral("shared@example.com")}),
        person(QStringLiteral("p5"), QStringLiteral("Sam Primary"), QStringLiteral("Shared@example.com")),
        person(QStringLiteral("p3"), QStringLiteral("Gone Person"), QStringLiteral("gone@example.com"), {}, true),
        person(QStringLiteral("p4"), QStringLiteral("[Bracket] Person"), QStringLiteral("bracket@example.com")),
    };
    // Two attendees have a person with their address and are still not mentioned: p3 is archived,
    // and p4 has brackets in the name, which a mention cannot hold. Both appear under the name the
    // event gives. The user's own entry is mentioned like the rest.
    const MeetingNoteText text = EventDetails::asText(meeting, people, now);
    EXPECT_EQ(text.body, QStringLiteral("Attendees: [@Me Myself](person:p9), [@Ada Lovelace](person:p1), "
                                        "[@Sam Primary](person:p5), nobody@example.com, Odd] (x) Name, "
                                        "Gone Person, Bracket Person"));
}

TEST_F(MeetingNoteTextTest, SharedAddressesResolveToPrimaryThenSmallestId)
{
    struct Case {
        const char *name;
        DecodedList<PersonWithOrg> people;
        const char *expectedId;
    };
    const QString shared = QStringLiteral("team@example.com");
    // A primary address beats an additional one wherever it stands in the list, and between equals
    // the smaller id wins, so the answer does not depend on list order. In both ties m is listed
    // first and b must be found. In the last row b has the primary address and the smaller id, yet
    // is passed over because it is archived.
    const Case cases[] = {
        {"primary beats an additional listed first",
         {person(QStringLiteral("a"), QStringLiteral("Al A"), QStringLiteral("al@example.com"), {shared}),
          person(QStringLiteral("z"), QStringLiteral("Zed Z"), shared)},
         "z"},
        {"primary listed first keeps its place",
         {person(QStringLiteral("z"), QStringLiteral("Zed Z"), shared),
          person(QStringLiteral("a"), QStringLiteral("Al A"), QStringLiteral("al@example.com"), {shared})},
         "z"},
        {"two primaries: smaller id", {person(QStringLiteral("m"), QStringLiteral("Mo M"), shared),
                                       person(QStringLiteral("b"), QStringLiteral("Bo B"), shared.toUpper())},
         "b"},
        {"two additionals: smaller id",
         {person(QStringLiteral("m"), QStringLiteral("Mo M"), std::nullopt, {shared}),
          person(QStringLiteral("b"), QStringLiteral("Bo B"), std::nullopt, {shared})},
         "b"},
        {"archived people are never mentioned",
         {person(QStringLiteral("b"), QStringLiteral("Bo B"), shared, {}, true),
          person(QStringLiteral("m"), QStringLiteral("Mo M"), std::nullopt, {shared})},
         "m"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The address is asked for with a leading space and a capital, and one row stores it in
        // upper case, so both the index and the lookup have to normalise it. The index is a
        // temporary that is gone after this statement, so the pointer must lead to a record that
        // c.people keeps alive and not to a copy inside the index.
        const PersonWithOrg *found = PeopleIndex::build(c.people).personForEmail(QStringLiteral(" Team@Example.com"));
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->id, QString::fromLatin1(c.expectedId));
    }
}

TEST_F(MeetingNoteTextTest, ContactsLeaveOutTheUsersOwnEntry)
{
    GoogleCalendarEvent meeting = event(QStringLiteral("Review"));
    meeting.attendees = RecordList<GoogleEventAttendee>{
        attendee(QStringLiteral("me@example.com"), QStringLiteral("Me"), true),
        attendee(QStringLiteral("ada@example.com"), QStringLiteral("Ada")),
        attendee(std::nullopt, QStringLiteral("Guest")),
    };
    // The user's own entry is dropped here, although asText does mention it. The guest without an
    // address stays; such contacts are passed over later, when proposals are made.
    const std::vector<AttendeeContact> contacts = attendeeContactsOf(meeting);
    ASSERT_EQ(contacts.size(), 2u);
    EXPECT_EQ(contacts[0].email, QStringLiteral("ada@example.com"));
    EXPECT_EQ(contacts[1].displayName, QStringLiteral("Guest"));
}

TEST_F(MeetingNoteTextTest, ProposalsOnlyForOneUnambiguousPersonWithoutEmail)
{
    // Neither of these two has an address, which is what makes them open to a proposal.
    const auto grace = person(QStringLiteral("g"), QStringLiteral("Grace Hopper"));
    const auto alan = person(QStringLiteral("t"), QStringLiteral("Alan Turing"));
    struct Case {
        const char *name;
        std::vector<AttendeeContact> contacts;
        DecodedList<PersonWithOrg> people;
        // "person id:email" per proposal, in order.
        QStringList expected;
    };
    // A null pointer stands for a missing field, which is not the same as an empty string.
    const auto contact = [](const char *email, const char *name) {
        return AttendeeContact{email ? std::optional<QString>(QString::fromLatin1(email)) : std::nullopt,
                               name ? std::optional<QString>(QString::fromLatin1(name)) : std::nullopt};
    };
    // A proposal needs a contact with both address and name, an address that nobody has yet, and
    // exactly one person of that name who is not archived and has no address at all, not even an
    // additional one. The name must have more than one word and be fit for a mention.
    // Contradictions cancel each other: two addresses for one person, or one address for two
    // people, give no proposal rather than the first of them. Repeats that differ in case alone
    // are merged.
    const Case cases[] = {
        {"name match, case and spacing ignored",
         {contact(" Grace@Navy.mil ", "  grace   HOPPER "), contact("alan@bletchley.uk", "Alan Turing")},
         {grace, alan},
         {QStringLiteral("g:grace@navy.mil"), QStringLiteral("t:alan@bletchley.uk")}},
        {"no e-mail or no name", {contact(nullptr, "Grace Hopper"), contact("grace@navy.mil", nullptr)}, {grace}, {}},
        {"e-mail already known, even to an archived person",
         {contact("grace@navy.mil", "Grace Hopper")},
         {grace, person(QStringLiteral("old"), QStringLiteral("Old Record"), QStringLiteral("GRACE@navy.mil"), {}, true)},
         {}},
        {"two people of that name",
         {contact("grace@navy.mil", "Grace Hopper")},
         {grace, person(QStringLiteral("g2"), QStringLiteral("Grace  Hopper"))},
         {}},
        {"one-word name", {contact("cher@example.com", "Cher")}, {person(QStringLiteral("c"), QStringLiteral("Cher"))}, {}},
        {"person already has an e-mail",
         {contact("grace@navy.mil", "Grace Hopper")},
         {person(QStringLiteral("g"), QStringLiteral("Grace Hopper"), std::nullopt, {QStringLiteral("g@home.net")})},
         {}},
        {"archived person is not offered",
         {contact("grace@navy.mil", "Grace Hopper")},
         {person(QStringLiteral("g"), QStringLiteral("Grace Hopper"), std::nullopt, {}, true)},
         {}},
        {"name that cannot be mentioned",
         {contact("grace@navy.mil", "Grace [Navy] Hopper")},
         {person(QStringLiteral("g"), QStringLiteral("Grace [Navy] Hopper"))},
         {}},
        {"two different addresses for one person",
         {contact("grace@navy.mil", "Grace Hopper"), contact("grace@home.net", "Grace Hopper")},
         {grace},
         {}},
        {"one address for two people",
         {contact("shared@example.com", "Grace Hopper"), contact("shared@example.com", "Alan Turing")},
         {grace, alan},
         {}},
        {"the same attendee twice is one proposal",
         {contact("grace@navy.mil", "Grace Hopper"), contact("GRACE@navy.mil", "Grace Hopper")},
         {grace},
         {QStringLiteral("g:grace@navy.mil")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList got;
        for (const auto &proposal : attendeeEmailProposals(c.contacts, c.people))
            got << proposal.person.id + u':' + proposal.email;
        EXPECT_EQ(got, c.expected);
    }
    // Matching ignores the spacing inside a name, but the proposal keeps it for display: "  Grace
    // Hopper " finds Grace Hopper and loses just its outer spaces.
    const auto proposals = attendeeEmailProposals({contact("grace@navy.mil", "  Grace   Hopper ")}, {grace});
    ASSERT_EQ(proposals.size(), 1u);
    EXPECT_EQ(proposals[0].displayName, QStringLiteral("Grace   Hopper"));
}

TEST_F(MeetingNoteTextTest, AcceptedEmailsTurnAttendeesIntoMentions)
{
    const DecodedList<PersonWithOrg> people{person(QStringLiteral("a"), QStringLiteral("Ann Lee")),
                                            person(QStringLiteral("g"), QStringLiteral("Grace Hopper")),
                                            person(QStringLiteral("z"), QStringLiteral("Zoe Park"))};
    // With nothing accepted, the list comes back equal to the one given.
    EXPECT_EQ(applyAcceptedEmails(people, {}), people);
    const std::vector<AttendeeEmailProposal> accepted{
        {QStringLiteral("Grace Hopper"), QStringLiteral("first@navy.mil"), *people[1]},
        {QStringLiteral("Grace Hopper"), QStringLiteral("grace@navy.mil"), *people[1]},
    };
    const DecodedList<PersonWithOrg> applied = applyAcceptedEmails(people, accepted);
    ASSERT_EQ(applied.size(), 3u);
    // The elements are shared pointers, so equality means the very same record: people without an
    // accepted address are passed on and not copied. The order of the list is kept as well.
    EXPECT_EQ(applied[0], people[0]);
    EXPECT_EQ(applied[1]->id, QStringLiteral("g"));
    EXPECT_EQ(applied[1]->email, QStringLiteral("grace@navy.mil"));
    EXPECT_EQ(applied[2], people[2]);

    GoogleCalendarEvent meeting = event(QStringLiteral("Review"));
    meeting.attendees = RecordList<GoogleEventAttendee>{attendee(QStringLiteral("grace@navy.mil"),
                                                                 QStringLiteral("Grace Hopper"))};
    // `people` still has Grace without an address, so the same event gives her plain name here and
    // a mention from `applied`. The input list must not be changed, as its records are const and
    // shared.
    EXPECT_EQ(EventDetails::asText(meeting, people, now).body, QStringLiteral("Attendees: Grace Hopper"));
    EXPECT_EQ(EventDetails::asText(meeting, applied, now).body,
              QStringLiteral("Attendees: [@Grace Hopper](person:g)"));
}

TEST_F(MeetingNoteTextTest, FailedSavesNameThePersonOrTheCountAndRetryWhatCanBeRetried)
{
    // The name doubles as the person's id, so the retried ids below can be read as names.
    const auto failed = [](const char *name, std::exception_ptr error) {
        return AttendeeEmailSaveFailure{
            std::move(error), {QString::fromLatin1(name), QStringLiteral("x@example.com"),
                               *person(QString::fromLatin1(name), QString::fromLatin1(name))}};
    };
    // The error's own text is the same for every status and must not turn up in the message.
    const auto apiError = [](int status) {
        ApiError error(QStringLiteral("failed"));
        error.statusCode = status;
        return std::make_exception_ptr(error);
    };
    struct Case {
        const char *name;
        std::vector<AttendeeEmailSaveFailure> failures;
        QString message;
        QStringList retried;
    };
    // The statuses 500 and 503 can be retried, and so can an exception that is not an ApiError;
    // 422 and 429 cannot. The message does not depend on this. One failure names its person and
    // several give their number, so the last row speaks of 3 e-mails while two are retried.
    const Case cases[] = {
        {"one retryable", {failed("Ada Lovelace", apiError(503))}, QStringLiteral("Couldn't save Ada Lovelace's email."),
         {QStringLiteral("Ada Lovelace")}},
        {"one rate limited", {failed("Ada Lovelace", apiError(429))},
         QStringLiteral("Couldn't save Ada Lovelace's email."), {}},
        {"three of every kind",
         {failed("A", apiError(422)), failed("B", std::make_exception_ptr(std::runtime_error("boom"))),
          failed("C", apiError(500))},
         QStringLiteral("Couldn't save 3 emails."),
         {QStringLiteral("B"), QStringLiteral("C")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(attendeeEmailFailureMessage(c.failures), c.message);
        QStringList retried;
        for (const auto &proposal : retryableAttendeeEmails(c.failures))
            retried << proposal.person.id;
        EXPECT_EQ(retried, c.retried);
    }
}

TEST_F(MeetingNoteTextTest, NoteBelongsToTheEventOfItsLink)
{
    Note note;
    // A note without a link belongs to no event. The events in this test have no summary, so the
    // match rests on the id alone: ev1 against ev1 holds, and ev2 does not.
    EXPECT_FALSE(isMeetingNoteOf(note, event(std::nullopt)));
    note.googleEventId = QStringLiteral("ev1");
    EXPECT_TRUE(isMeetingNoteOf(note, event(std::nullopt)));
    note.googleEventId = QStringLiteral("ev2");
    EXPECT_FALSE(isMeetingNoteOf(note, event(std::nullopt)));
}

} // namespace
} // namespace quellory
