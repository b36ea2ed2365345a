/*
 * Builds the title and body of a note from a calendar event, and works out which attendee
 * addresses could be saved on people who have none. Both jobs go through a PeopleIndex built from
 * the people list on each call: the note looks attendees up by e-mail, the proposals first check
 * that the e-mail is unknown and then look up by name. Index keys and lookups must go through the
 * same helpers, emailKey and normalizedPersonName, or matches are silently lost. Contacts from
 * attendeeContactsOf feed attendeeEmailProposals, and applyAcceptedEmails returns a people list
 * that asText can take, so newly matched attendees turn into mentions.
 */
#include "features/calendar/meetingnotes/meeting_note_text.h"

#include "core/api/error_presentation.h"
#include "core/model/tasks_notes.h"
#include "core/time/date_labels.h"
#include "core/time/timezone_service.h"
#include "features/calendar/calendar_events.h"
#include "features/people/public/people_records.h"

#include <QRegularExpression>

#include <algorithm>

namespace quellory {

namespace {

// A missing address and one whose key is empty both come out as no value, so callers have a single
// case to test.
std::optional<QString> normalizedEmail(const std::optional<QString> &address)
{
    if (!address)
        return std::nullopt;
    const QString key = emailKey(*address);
    return key.isEmpty() ? std::nullopt : std::optional<QString>(key);
}

// The person's keys in list order, each once, so two spellings of one address count as one.
QStringList normalizedEmailsOf(const PersonWithOrg &person)
{
    QStringList keys;
    for (const QString &address : personEmailList(person.email, person.additionalEmails)) {
        const QString key = emailKey(address);
        if (!key.isEmpty() && !keys.contains(key))
            keys.append(key);
    }
    return keys;
}

// A square bracket in the name would break the label of the "[@name](person:id)" link, and an
// empty name would leave nothing to show.
bool isMentionableName(const QString &name)
{
    return !name.isEmpty() && !name.contains(u'[') && !name.contains(u']');
}

QString personMention(const PersonWithOrg &person)
{
    return QStringLiteral("[@") + person.name + QStringLiteral("](person:") + person.id + u')';
}

// The date-time wins when both fields are set, and a value with neither field counts as timed.
bool isTimed(const GoogleEventDateTime &time)
{
    return !time.date || time.dateTime;
}

// The start or end as the note dates it: timed values in the user's zone, all-day dates as read.
std::optional<DateTime> noteTimeOf(const std::optional<GoogleEventDateTime> &time, bool timed)
{
    if (!time)
        return std::nullopt;
    std::optional<DateTime> value;
    // An unreadable time costs the note only that time; the rest of the note is still written.
    try {
        value = eventTimeOf(*time);
    } catch (const DateTimeParseError &) {
        return std::nullopt;
    }
    // All-day dates skip the conversion, since midnight moved to another zone can fall on the day
    // before.
    if (value && timed)
        value = inUserZone(*value);
    return value;
}

// Each attendee is written in the best form at hand: a mention if the index finds the address,
// else the escaped display name, else the address itself. The user's own entry is included here,
// unlike in attendeeContactsOf.
QString attendeeText(const GoogleCalendarEvent &event, const PeopleIndex &index)
{
    QStringList parts;
    for (const auto &attendee : event.attendees.value_or(RecordList<GoogleEventAttendee>{})) {
        if (!attendee)
            continue;
        QString text;
        const auto key = normalizedEmail(attendee->email);
        if (const PersonWithOrg *person = key ? index.personForEmail(*key) : nullptr)
            text = personMention(*person);
        else if (attendee->displayName)
            text = escapeLinkSyntax(*attendee->displayName);
        else
            text = attendee->email.value_or(QString());
        // Entries without text are left out so that the joined line has no empty places between
        // its commas.
        if (!text.isEmpty())
            parts.append(text);
    }
    return parts.join(QStringLiteral(", "));
}

} // namespace

QString escapeLinkSyntax(const QString &text)
{
    if (!text.contains(QStringLiteral("](")))
        return text;
    QString escaped = text;
    return escaped.replace(QStringLiteral("]("), QStringLiteral("] ("));
}

QString collapseWhitespace(const QString &text)
{
    static const QRegularExpression runs(QStringLiteral("\\s+"));
    QString collapsed = text;
    return collapsed.replace(runs, QStringLiteral(" ")).trimmed();
}

QString normalizedPersonName(const QString &name)
{
    return collapseWhitespace(name).toLower();
}

// The order of the steps matters, because each skip shuts a person out of the lookups that follow.
// Addresses are recorded before the archived check, so an archived person's address still counts
// as taken; names are indexed before the mention check, so a bracketed name still makes a shared
// name ambiguous.
PeopleIndex PeopleIndex::build(const DecodedList<PersonWithOrg> &people)
{
    PeopleIndex index;
    for (const auto &person : people) {
        if (!person)
            continue;
        const QStringList emails = normalizedEmailsOf(*person);
        for (const QString &email : emails)
            index.m_known.insert(email);
        if (person->archivedAt)
            continue;
        const QString nameKey = normalizedPersonName(person->name);
        // A blank left after normalising means at least two words: "Ada  Lovelace" is stored as
        // "ada lovelace", while "Ada" alone is not stored and can match nobody.
        if (!nameKey.isEmpty() && nameKey.contains(u' '))
            index.m_byName[nameKey].push_back(person);
        if (!isMentionableName(person->name))
            continue;
        const auto primary = normalizedEmail(person->email);
        for (const QString &email : emails) {
            const EmailEntry candidate{person, primary == email};
            const auto held = index.m_byEmail.find(email);
            if (held == index.m_byEmail.end()) {
                index.m_byEmail.emplace(email, candidate);
                continue;
            }
            // When several people share an address, a primary holder beats one who has it as an
            // additional address; between equals the smaller id wins. If "b" has it as primary and
            // "a" as additional, "b" is kept; if both have it as primary, "a" is. The outcome
            // therefore does not hang on the order of the list.
            const EmailEntry &stored = held->second;
            const bool wins = candidate.primary != stored.primary ? candidate.primary
                                                                  : person->id < stored.person->id;
            if (wins)
                held->second = candidate;
        }
    }
    return index;
}

// The pointer is kept alive by the index's shared ownership, so use it only while the index or
// another owner of the person exists.
const PersonWithOrg *PeopleIndex::personForEmail(const QString &email) const
{
    const auto found = m_byEmail.find(emailKey(email));
    return found == m_byEmail.end() ? nullptr : found->second.person.get();
}

// The key must already be normalised by normalizedPersonName; unlike the e-mail lookups, this one
// does not normalise its argument. The list belongs to the index.
const DecodedList<PersonWithOrg> *PeopleIndex::peopleNamed(const QString &normalizedName) const
{
    const auto found = m_byName.find(normalizedName);
    return found == m_byName.end() ? nullptr : &found->second;
}

bool PeopleIndex::knowsEmail(const QString &email) const
{
    return m_known.contains(emailKey(email));
}

std::vector<AttendeeContact> attendeeContactsOf(const GoogleCalendarEvent &event)
{
    std::vector<AttendeeContact> contacts;
    for (const auto &attendee : event.attendees.value_or(RecordList<GoogleEventAttendee>{})) {
        // An entry that does not say whether it is the user counts as someone else.
        if (attendee && !attendee->isSelf.value_or(false))
            contacts.push_back({attendee->email, attendee->displayName});
    }
    return contacts;
}

std::vector<AttendeeEmailProposal> attendeeEmailProposals(const std::vector<AttendeeContact> &contacts,
                                                          const DecodedList<PersonWithOrg> &people)
{
    const PeopleIndex index = PeopleIndex::build(people);
    std::vector<AttendeeEmailProposal> recorded;
    for (const AttendeeContact &contact : contacts) {
        const auto email = normalizedEmail(contact.email);
        if (!email || index.knowsEmail(*email))
            continue;
        // A contact without a display name looks up the empty key, which build never stores, so it
        // stops at the next check. That is why displayName can be dereferenced further down.
        const DecodedList<PersonWithOrg> *named =
            index.peopleNamed(normalizedPersonName(contact.displayName.value_or(QString())));
        if (!named || named->size() != 1)
            continue;
        const PersonWithOrg &person = *named->front();
        // People who already have an address are passed over, so a proposal adds a first address
        // and does not replace one.
        if (!personEmailList(person.email, person.additionalEmails).isEmpty() || !isMentionableName(person.name))
            continue;
        recorded.push_back({contact.displayName->trimmed(), *email, person});
    }
    // A person offered two addresses, or an address offered to two people, is left to the user.
    std::map<QString, QSet<QString>> emailsOfPerson;
    std::map<QString, QSet<QString>> peopleOfEmail;
    // Sets count distinct values, so the same attendee listed twice is still one offer. Two
    // different addresses for one person give a set of size 2, and both proposals are dropped
    // below.
    for (const auto &proposal : recorded) {
        emailsOfPerson[proposal.person.id].insert(proposal.email);
        peopleOfEmail[proposal.email].insert(proposal.person.id);
    }
    std::vector<AttendeeEmailProposal> kept;
    // Identical repeats pass the size checks, so this set lets just the first of them through.
    QSet<QString> proposedPeople;
    for (const auto &proposal : recorded) {
        if (emailsOfPerson[proposal.person.id].size() != 1 || peopleOfEmail[proposal.email].size() != 1 ||
            proposedPeople.contains(proposal.person.id))
            continue;
        proposedPeople.insert(proposal.person.id);
        kept.push_back(proposal);
    }
    return kept;
}

DecodedList<PersonWithOrg> applyAcceptedEmails(const DecodedList<PersonWithOrg> &people,
                                               const std::vector<AttendeeEmailProposal> &accepted)
{
    if (accepted.empty())
        return people;
    std::map<QString, QString> emailOf;
    for (const auto &proposal : accepted)
        emailOf[proposal.person.id] = proposal.email;
    DecodedList<PersonWithOrg> applied;
    applied.reserve(people.size());
    for (const auto &person : people) {
        // A null entry is sent to the "not found" branch and copied over as it is, before anything
        // dereferences it.
        const auto found = person ? emailOf.find(person->id) : emailOf.end();
        if (found == emailOf.end()) {
            applied.push_back(person);
            continue;
        }
        // List entries are shared and const, so the change goes into a fresh copy and other
        // holders of the person keep the old values.
        PersonWithOrg copy = *person;
        copy.email = found->second;
        applied.push_back(std::make_shared<const PersonWithOrg>(std::move(copy)));
    }
    return applied;
}

MeetingNoteText EventDetails::asText(const GoogleCalendarEvent &event, const DecodedList<PersonWithOrg> &people,
                                     const DateTime &now)
{
    // The start alone decides whether the event is timed; the end is then read the same way.
    const bool timed = event.start && isTimed(*event.start);
    const std::optional<DateTime> start = noteTimeOf(event.start, timed);
    // Without a readable start the title takes today's date in the user's zone, while the body
    // leaves out its date line.
    const DateTime reference = start.value_or(inUserZone(now));
    const QString summary = event.summary.value_or(QString()).trimmed();
    const QString displayTitle = summary.isEmpty() ? QStringLiteral("Untitled event") : summary;

    MeetingNoteText text;
    text.title = escapeLinkSyntax(displayTitle) + QStringLiteral(", ") + formatMonthShort(reference.month()) + u' ' +
                 QString::number(reference.day());
    QStringList lines;
    if (start) {
        const QString day = formatWeekdayMonthDay(QDate(start->year(), start->month(), start->day()));
        lines << (timed ? day + QStringLiteral(" · ") + formatTimeRange(*start, noteTimeOf(event.end, true))
                        : day + QStringLiteral(" · All day"));
    }
    if (const QString location = event.location.value_or(QString()); !location.isEmpty())
        lines << QStringLiteral("Location: ") + escapeLinkSyntax(location);
    if (const QString attendees = attendeeText(event, PeopleIndex::build(people)); !attendees.isEmpty())
        lines << QStringLiteral("Attendees: ") + attendees;
    // Collapsing each line before the join keeps a location typed over several lines in one
    // paragraph of the body.
    for (QString &line : lines)
        line = collapseWhitespace(line);
    text.body = lines.join(QStringLiteral("\n\n"));
    return text;
}

// A note without an event id belongs to no event.
bool isMeetingNoteOf(const Note &note, const GoogleCalendarEvent &event)
{
    return note.googleEventId && *note.googleEventId == event.id;
}

QString attendeeEmailFailureMessage(const std::vector<AttendeeEmailSaveFailure> &failures)
{
    // The name is read only when there is exactly one failure, so front() is not reached on an
    // empty list.
    const QString subject = failures.size() == 1 ? failures.front().proposal.person.name + QStringLiteral("'s email")
                                                 : QString::number(failures.size()) + QStringLiteral(" emails");
    return QStringLiteral("Couldn't save ") + subject + u'.';
}

std::vector<AttendeeEmailProposal> retryableAttendeeEmails(const std::vector<AttendeeEmailSaveFailure> &failures)
{
    std::vector<AttendeeEmailProposal> retry;
    for (const auto &failure : failures) {
        const ErrorPresentation shown = toUserFacingError(failure.error);
        // Rate-limited failures are held back even when they are marked retryable.
        if (shown.isRetryable && shown.kind != ErrorPresentationKind::rateLimited)
            retry.push_back(failure.proposal);
    }
    return retry;
}

} // namespace quellory
