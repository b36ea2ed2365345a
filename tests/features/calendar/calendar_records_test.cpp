// The calendar's records on the wire and in the window cache, and what the calendar reads of an event.

#include "core/api/api_error.h"
#include "features/calendar/calendar_events.h"
#include "features/calendar/calendar_providers.h"
#include "features/calendar/calendar_sync_problem.h"
#include "features/tasks/public/calendar_day_providers.h"
#include "platform/json/json.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace quellory {
namespace {

// Parsing and reading happen in one step, and errors from either pass straight to the caller,
// which the refusal test depends on.
GoogleCalendarEvent readEvent(const char *json)
{
    return fromJson<GoogleCalendarEvent>(parseJson(std::string_view(json)));
}

TEST(CalendarRecordsTest, AFullEventSurvivesTheCacheFormWithEveryKeyWritten)
{
    // All keys of the record are given, so a field dropped by the reader or the writer shows up.
    // recurringEventId is an empty text and not absent, a difference the cache form has to
    // preserve.
    const GoogleCalendarEvent event = readEvent(R"({
        "id": "e1", "status": "confirmed", "htmlLink": "https://calendar.example/e1", "summary": "Stand-up",
        "description": "Daily", "location": "Room 2",
        "start": {"dateTime": "2026-03-05T09:00:00+01:00", "timeZone": "Europe/Berlin"},
        "end": {"dateTime": "2026-03-05T09:15:00+01:00", "timeZone": "Europe/Berlin"},
        "recurrence": ["RRULE:FREQ=DAILY"], "recurringEventId": "",
        "attendees": [{"email": "ada@example.com", "responseStatus": "accepted", "self": true, "organizer": false}],
        "organizer": {"email": "bob@example.com", "displayName": "Bob", "self": false},
        "created": "2026-01-01T00:00:00Z", "updated": "2026-03-01T00:00:00Z", "colorId": "3",
        "transparency": "opaque", "visibility": "default", "calendarColor": "#7A8560", "colorOverridden": true,
        "readOnly": true, "accountId": "a1", "calendarId": "c1", "canEdit": false})");
    const Json written = toJson(event);
    // The text above has 23 keys, and the writer must produce as many. A new field in the record
    // changes this count and belongs in the text above as well.
    ASSERT_EQ(written.size(), 23u);
    // The written object keeps the order in which its keys were added. Sorted by name, it would
    // begin with accountId.
    EXPECT_EQ(written.begin().key(), "id");
    EXPECT_EQ(written.at("start").at("date"), nullptr) << "the date-time writer writes all three keys";
    EXPECT_EQ(written.at("attendees").at(0).at("self"), true);
    EXPECT_EQ(fromJson<GoogleCalendarEvent>(written), event);

    // An event with nothing but an id: absent lists are written as null, so their keys are still
    // present, and reading null gives back an absent list.
    GoogleCalendarEvent bare;
    bare.id = QStringLiteral("e2");
    const Json bareJson = toJson(bare);
    EXPECT_EQ(bareJson.at("attendees"), nullptr);
    EXPECT_EQ(bareJson.at("recurrence"), nullptr);
    const GoogleCalendarEvent back = fromJson<GoogleCalendarEvent>(bareJson);
    EXPECT_FALSE(back.attendees.has_value()) << "no attendees stays no list, not an empty one";
    EXPECT_EQ(back, bare);
}

TEST(CalendarRecordsTest, ReadersRefuseMissingRequiredFieldsAndWrongKinds)
{
    // Each read is wrapped in a function so that it runs inside EXPECT_THROW. Run while the table
    // is being built, the first refusal would end the test.
    const struct {
        const char *what;
        std::function<void()> read;
    } refused[] = {
        {"event without id", [] { readEvent(R"({"summary": "x"})"); }},
        {"summary that is a number", [] { readEvent(R"({"id": "e", "summary": 3})"); }},
        {"recurrence that is a text", [] { readEvent(R"({"id": "e", "recurrence": "RRULE"})"); }},
        {"attendee that is a text", [] { readEvent(R"({"id": "e", "attendees": ["ada"]})"); }},
        {"start that is a list", [] { readEvent(R"({"id": "e", "start": []})"); }},
        {"canEdit that is a text", [] { readEvent(R"({"id": "e", "canEdit": "yes"})"); }},
        {"account without connected_at",
         [] { fromJson<GoogleAccount>(parseJson(std::string_view(R"({"id": "a", "email": "a@x"})"))); }},
        {"account with an unreadable connected_at",
         [] {
             fromJson<GoogleAccount>(
                 parseJson(std::string_view(R"({"id": "a", "email": "a@x", "connected_at": "yesterday"})")));
         }},
        {"preference without visible",
         [] { fromJson<CalendarPreference>(parseJson(std::string_view(R"({"account_id": "a", "calendar_id": "c"})"))); }},
        {"calendar without id", [] { fromJson<GoogleCalendar>(parseJson(std::string_view(R"({"summary": "Home"})"))); }},
    };
    // All refusals share one exception type, whether a field is missing, has the wrong kind or
    // holds a date that cannot be read. Callers can therefore handle a bad record in one place.
    for (const auto &c : refused)
        EXPECT_THROW(c.read(), RecordReadError) << c.what;

    // A flag that is null counts like one that is missing: readOnly is null here, the other two
    // are absent, and all three read as false.
    const GoogleCalendarEvent defaults = readEvent(R"({"id": "e", "readOnly": null})");
    EXPECT_FALSE(defaults.colorOverridden);
    EXPECT_FALSE(defaults.readOnly);
    EXPECT_FALSE(defaults.canEdit);
    const auto preference =
        fromJson<CalendarPreference>(parseJson(std::string_view(R"({"account_id": "a", "calendar_id": "c", "visible": false})")));
    EXPECT_EQ(preference.color, std::nullopt);
    const auto account = fromJson<GoogleAccount>(
        parseJson(std::string_view(R"({"id": "a", "email": "a@x", "connected_at": "2026-01-02T03:04:05Z"})")));
    // The time is written with milliseconds even though it arrived without them, so the text
    // changes from 03:04:05Z to 03:04:05.000Z while the instant stays the same.
    EXPECT_EQ(toJson(account).at("connected_at"), "2026-01-02T03:04:05.000Z");
    EXPECT_FALSE(account.readOnly);
    EXPECT_FALSE(account.needsReauth);
}

TEST(CalendarRecordsTest, AllDayRecurringAndStartRules)
{
    // Set before the table, because its DateTime::local values are worked out as it is built. Nine
    // hours from UTC, a local 10:00 is 01:00 UTC, so confusing the two readings would fail.
    const DeviceTimeZoneOverride tokyo("Asia/Tokyo");
    // A date makes an event all-day only when there is no dateTime beside it; with both, the
    // dateTime wins. A date starts at local midnight, and a dateTime without an offset is read as
    // local time. Either a non-empty recurrence or a recurringEventId makes an event recurring,
    // while an empty recurrence list alone does not.
    const struct {
        const char *json;
        bool allDay;
        bool recurring;
        std::optional<DateTime> start;
    } cases[] = {
        {R"({"id": "e", "start": {"date": "2026-03-05"}})", true, false, DateTime::local(2026, 3, 5)},
        {R"({"id": "e", "start": {"date": "2026-03-05", "dateTime": "2026-03-05T10:00:00Z"}})", false, false,
         DateTime::utc(2026, 3, 5, 10)},
        {R"({"id": "e", "start": {"dateTime": "2026-03-05T10:00:00"}, "recurrence": []})", false, false,
         DateTime::local(2026, 3, 5, 10)},
        {R"({"id": "e", "recurrence": [], "recurringEventId": "series"})", false, true, std::nullopt},
        {R"({"id": "e", "recurrence": ["RRULE:FREQ=WEEKLY"]})", false, true, std::nullopt},
    };
    for (const auto &c : cases) {
        const GoogleCalendarEvent event = readEvent(c.json);
        EXPECT_EQ(isAllDayEvent(event), c.allDay) << c.json;
        EXPECT_EQ(isRecurringEvent(event), c.recurring) << c.json;
        EXPECT_EQ(eventStartOf(event), c.start) << c.json;
    }
    // A text that is no time raises an error, in contrast to an absent start, which simply gives
    // no value.
    EXPECT_THROW(eventTimeOf(GoogleEventDateTime{std::nullopt, QStringLiteral("soon"), std::nullopt}), DateTimeParseError);
}

TEST(CalendarRecordsTest, KeysAndSpans)
{
    GoogleCalendarEvent event = readEvent(R"({"id": "e1", "summary": "Plan",
        "start": {"dateTime": "2026-03-05T09:00:00Z"}, "end": {"dateTime": "2026-03-05T10:00:00Z"}})");
    // Missing parts are written as "null", so a key has three parts even for an event without
    // account or calendar. Once both are set, the same id in another calendar gives a different
    // key.
    EXPECT_EQ(eventKey(event), QStringLiteral("null|null|e1"));
    event.accountId = QStringLiteral("a");
    event.calendarId = QStringLiteral("c");
    EXPECT_EQ(eventKey(event), QStringLiteral("a|c|e1"));

    // The time of day is dropped for an all-day span: 15:00 on 7 March becomes the plain date
    // 2026-03-07. The former date-times must vanish from the event, since a dateTime left behind
    // would make it a timed event again.
    const GoogleCalendarEvent allDay =
        withEventSpan(event, AllDayEventSpan{DateTime::local(2026, 3, 7, 15), DateTime::local(2026, 3, 9)});
    EXPECT_EQ(allDay.start, (GoogleEventDateTime{QStringLiteral("2026-03-07"), std::nullopt, std::nullopt}));
    EXPECT_EQ(allDay.end, (GoogleEventDateTime{QStringLiteral("2026-03-09"), std::nullopt, std::nullopt}));
    EXPECT_EQ(allDay.summary, event.summary);
    // The span is applied to a copy, so this call starts from the original event with its times
    // intact, not from the all-day one.
    const GoogleCalendarEvent timed =
        withEventSpan(event, TimedEventSpan{DateTime::utc(2026, 3, 5, 11), DateTime::utc(2026, 3, 5, 12), std::nullopt});
    EXPECT_EQ(timed.start, (GoogleEventDateTime{std::nullopt, QStringLiteral("2026-03-05T11:00:00.000Z"), std::nullopt}))
        << "an absent zone stays absent on the event";

    // The edit sent to the service differs from the event kept locally: a missing zone is filled
    // in with the device's zone, while a zone that was given is left alone. The override makes
    // that fallback predictable.
    const DeviceTimeZoneOverride berlin("Europe/Berlin");
    EXPECT_EQ(timedEditJson(DateTime::utc(2026, 3, 5, 11), std::nullopt),
              (Json{{"date_time", "2026-03-05T11:00:00.000Z"}, {"time_zone", "Europe/Berlin"}}));
    EXPECT_EQ(timedEditJson(DateTime::utc(2026, 3, 5, 11), QStringLiteral("Asia/Tokyo")).at("time_zone"), "Asia/Tokyo");
}

TEST(CalendarRecordsTest, ColourTexts)
{
    const QColor fallback = QColor::fromRgba(kDefaultEventColor);
    // The two readers differ in strictness. The block colour wants a hash sign and six hexadecimal
    // digits, in either case, and otherwise uses the fallback. The swatch also accepts the digits
    // without the hash. Given five digits it reads 0x0FF12345, that is alpha 0F, red F1, green 23
    // and blue 45.
    const struct {
        std::optional<QString> text;
        QColor block;
        QColor swatch;
    } cases[] = {
        {std::nullopt, fallback, fallback},
        {QStringLiteral(""), fallback, fallback},
        {QStringLiteral("#7A8560"), QColor(0x7A, 0x85, 0x60), QColor(0x7A, 0x85, 0x60)},
        {QStringLiteral("#7a8560"), QColor(0x7A, 0x85, 0x60), QColor(0x7A, 0x85, 0x60)},
        {QStringLiteral("7A8560"), fallback, QColor(0x7A, 0x85, 0x60)},
        {QStringLiteral("#12345"), fallback, QColor::fromRgba(0x0FF12345)}, // "FF" + five digits: the top digit is alpha
        {QStringLiteral("#zzzzzz"), fallback, fallback},
    };
    for (const auto &c : cases) {
        // An absent text is printed as "(none)" so that its failure can be told from that of the
        // empty text.
        EXPECT_EQ(eventBlockColor(c.text), c.block) << c.text.value_or(QStringLiteral("(none)")).toStdString();
        EXPECT_EQ(calendarSwatchColor(c.text), c.swatch) << c.text.value_or(QStringLiteral("(none)")).toStdString();
    }
}

TEST(CalendarRecordsTest, EventDaysCountLocalCalendarDays)
{
    for (const char *zone : {"UTC", "Asia/Tokyo", "Europe/Berlin", "America/Los_Angeles"}) {
        const DeviceTimeZoneOverride device(zone);
        SCOPED_TRACE(zone);
        // A timed event from 23:30 to 00:30 local covers both days.
        GoogleCalendarEvent late;
        late.id = QStringLiteral("late");
        // The times are stored as UTC text, so the days must be counted after converting back to
        // the device's zone. In Tokyo, 23:30 and 00:30 are 14:30 and 15:30 UTC, both on 28 March,
        // and counting UTC days would give one day instead of two.
        late.start = GoogleEventDateTime{std::nullopt, DateTime::local(2026, 3, 28, 23, 30).toUtc().toIso8601String(), std::nullopt};
        late.end = GoogleEventDateTime{std::nullopt, DateTime::local(2026, 3, 29, 0, 30).toUtc().toIso8601String(), std::nullopt};
        EXPECT_EQ(eventDays(late), (std::vector<QDate>{QDate(2026, 3, 28), QDate(2026, 3, 29)}));
        // A three-day all-day event over Berlin's and the US's spring changes ends before its end date.
        GoogleCalendarEvent trip;
        trip.id = QStringLiteral("trip");
        trip.start = GoogleEventDateTime{QStringLiteral("2026-03-28"), std::nullopt, std::nullopt};
        // The end date is the first day no longer covered, so 28 to 31 March gives three days. In
        // Berlin that stretch lasts 71 hours because of the clock change, and dividing it by 24
        // would lose a day.
        trip.end = GoogleEventDateTime{QStringLiteral("2026-03-31"), std::nullopt, std::nullopt};
        EXPECT_EQ(eventDays(trip), (std::vector<QDate>{QDate(2026, 3, 28), QDate(2026, 3, 29), QDate(2026, 3, 30)}));
        GoogleCalendarEvent open;
        open.id = QStringLiteral("open");
        open.start = trip.start;
        EXPECT_EQ(eventDays(open), std::vector<QDate>{QDate(2026, 3, 28)}) << "no end: the start day only";

        // Grouping puts both events on the 28th and 29th and the trip alone on the 30th. Seven
        // days from the 29th cut off the first of these, and days without events get no entry,
        // which leaves two.
        const auto byDay = daysWithin(groupEventsByDay({late, trip}), QDate(2026, 3, 29), 7);
        ASSERT_EQ(byDay.size(), 2u);
        EXPECT_EQ(byDay.begin()->first, QDate(2026, 3, 29));
        EXPECT_EQ(byDay.begin()->second.size(), 2u);
    }
}

// A null body leaves the error's data unset, which differs from setting it to a JSON null. The
// default argument is such a null, so a call with just a status gives an error without data.
ApiError apiError(std::optional<int> status, Json body = Json())
{
    ApiError error(QStringLiteral("refused"));
    error.statusCode = status;
    if (!body.is_null())
        error.data = body;
    return error;
}

TEST(CalendarRecordsTest, SyncStatusOfTheAccountsFetch)
{
    // The address doubles as the id, which is enough to tell the accounts apart. The last field
    // marks an account that has to sign in again.
    const auto account = [](const char *email, bool reauth) {
        return GoogleAccount{QString::fromLatin1(email), QString::fromLatin1(email), DateTime::utc(2026, 1, 1), false, reauth};
    };
    // Neither this error nor the open circuit below carries a status code. Their flags alone make
    // the status offline, where other failures give failed.
    ApiError offline(QStringLiteral("offline"));
    offline.isNetworkFailure = true;
    ApiError open(QStringLiteral("circuit"));
    open.isCircuitOpen = true;
    // An empty result without an error means that no account is connected, so the error has to be
    // checked as well as the list. With several accounts, one that needs a new sign-in outweighs
    // the working ones, and the first such in list order is named: b@x, not c@x.
    const struct {
        GoogleAccountsResult result;
        GoogleSyncStatus status;
    } cases[] = {
        {{}, {GoogleSyncState::notConnected, std::nullopt}},
        {{{account("a@x", false)}, nullptr}, {GoogleSyncState::ok, std::nullopt}},
        {{{account("a@x", false), account("b@x", true), account("c@x", true)}, nullptr},
         {GoogleSyncState::needsReauth, QStringLiteral("b@x")}},
        {{{}, std::make_exception_ptr(offline)}, {GoogleSyncState::offline, std::nullopt}},
        {{{}, std::make_exception_ptr(open)}, {GoogleSyncState::offline, std::nullopt}},
        {{{}, std::make_exception_ptr(apiError(500))}, {GoogleSyncState::failed, std::nullopt}},
        {{{}, std::make_exception_ptr(std::runtime_error("boom"))}, {GoogleSyncState::failed, std::nullopt}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(syncStatusOf(c.result), c.status) << toString(c.status).toStdString();
}

} // namespace
} // namespace quellory

namespace quellory {
namespace {

// The banner shows the known status when it is not ok, else what the events request says.
TEST(CalendarSyncProblemTest, KnownStatusFirstThenTheKindOfEventsFailure)
{
    // Inside this test the lambda hides the function of the same name above. It takes the two
    // flags instead of a status and returns an exception pointer, the form in which an events
    // failure is passed on.
    const auto apiError = [](bool network, bool circuit) {
        ApiError error(QStringLiteral("down"));
        error.isNetworkFailure = network;
        error.isCircuitOpen = circuit;
        return std::make_exception_ptr(error);
    };
    using enum GoogleSyncState;
    // A known status other than ok wins whatever the events request did, so needsReauth stands
    // even beside an events failure. With ok or no status, the failure decides: a network failure
    // or an open circuit means offline, anything else failed. A null pointer means no failure, and
    // then there is no problem to show.
    const struct {
        const char *name;
        std::optional<GoogleSyncState> status;
        std::exception_ptr eventsError;
        std::optional<GoogleSyncState> problem;
    } cases[] = {
        {"not connected", notConnected, nullptr, notConnected},
        {"reconnect, even with events", needsReauth, apiError(false, false), needsReauth},
        {"ok and a network failure", ok, apiError(true, false), offline},
        {"ok and an open circuit", ok, apiError(false, true), offline},
        {"ok and a refused request", ok, apiError(false, false), failed},
        {"ok and a failure that is no ApiError", ok, std::make_exception_ptr(std::runtime_error("x")),
         failed},
        {"no status yet, an open circuit", std::nullopt, apiError(false, true), offline},
        {"no status yet, no failure", std::nullopt, nullptr, std::nullopt},
        {"ok", ok, nullptr, std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(calendarSyncProblem(c.status, c.eventsError), c.problem) << c.name;
}

TEST(CalendarSyncProblemTest, EachProblemSaysWhatToDo)
{
    using enum GoogleSyncState;
    // Problems with the account lead to the settings, while offline and failed offer another try
    // in place. The address is optional: with it, the reconnect message names the account and
    // speaks of "those events", since other accounts may still be syncing. Connecting for the
    // first time is an invitation, not a fault, and is the one case without the accent.
    const struct {
        GoogleSyncState problem;
        std::optional<QString> email;
        const char *message;
        const char *button;
        bool accent;
        bool opensSettings;
    } cases[] = {
        {notConnected, std::nullopt, "Connect Google Calendar to see your events here.", "Connect", false,
         true},
        {needsReauth, std::nullopt, "Google stopped syncing. Reconnect to see your events again.",
         "Reconnect", true, true},
        {needsReauth, QStringLiteral("ada@example.com"),
         "Google stopped syncing ada@example.com. Reconnect to see those events again.", "Reconnect", true,
         true},
        {offline, std::nullopt, "No connection, so your events could not be loaded.", "Try again", true,
         false},
        {failed, std::nullopt, "Your events could not be loaded.", "Try again", true, false},
    };
    for (const auto &c : cases) {
        const CalendarSyncBannerText text = calendarSyncBannerText(c.problem, c.email);
        EXPECT_EQ(text.message, QString::fromUtf8(c.message));
        EXPECT_EQ(text.button, QString::fromUtf8(c.button));
        EXPECT_EQ(text.accent, c.accent) << c.message;
        EXPECT_EQ(text.opensSettings, c.opensSettings) << c.message;
        // Only the presence of an icon is required here, so an icon can be exchanged without
        // touching this table.
        EXPECT_FALSE(text.icon.isEmpty());
    }
}

} // namespace
} // namespace quellory
