// The record machinery: text form, equality and hash by field kind, and the JSON reading rules,
// shown on records of the catalogue.

#include "core/model/habits_goals_calendar.h"
#include "core/model/knowledge_chat.h"
#include "core/model/organisation.h"
#include "core/model/people_links.h"
#include "core/model/statistics_account.h"
#include "core/model/tasks_notes.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>
#include <ostream>
#include <limits>
#include <unordered_set>

namespace quellory {
namespace {

// Sets only the id, the name and the two instants. The text and JSON cases rely on the other
// fields keeping their defaults, such as sortOrder 0 and version 1, so a changed default shows up
// here.
Tag workTag()
{
    Tag tag;
    tag.id = "t1";
    tag.name = "Work";
    tag.createdAt = DateTime::parse("2024-03-09T07:05:00Z");
    // The last two arguments are milliseconds and microseconds: 0 and 123 print as .000123, while
    // createdAt without microseconds prints as .000.
    tag.updatedAt = DateTime::utc(2024, 3, 9, 7, 5, 0, 0, 123);
    return tag;
}

// A complete, valid user. The text cases print it whole, the equality cases change its e-mail, and
// the JSON test breaks one key of it at a time, so its values appear in several expectations.
User sampleUser()
{
    User user;
    user.id = "u1";
    user.email = "ada@example.com";
    user.displayName = "Ada";
    user.timezone = "Europe/Berlin";
    user.createdAt = DateTime::utc(2024, 1, 2, 3, 4, 5);
    user.updatedAt = DateTime::utc(2024, 1, 2, 3, 4, 5);
    return user;
}

// ---- Text form

struct TextCase {
    const char *what;
    // A function, so that the record is built and printed when the test runs and not while the
    // static table is being initialised.
    std::function<QString()> text;
    QString expected;
};

class RecordText : public ::testing::TestWithParam<TextCase> {};

TEST_P(RecordText, PrintsAsExpected)
{
    EXPECT_EQ(GetParam().text(), GetParam().expected);
}

// Rows with toString() show records in the Name(field: value) form; rows with textOf() show types
// whose text departs from it, such as unnamed values, a hidden token or a union variant after a
// dot.
const TextCase textCases[] = {
    {"optional fields print null and every field keeps its name", [] { return toString(workTag()); },
     "Tag(id: t1, name: Work, color: null, sortOrder: 0, usageCount: 0, totalUsageCount: null, "
     "createdAt: 2024-03-09 07:05:00.000Z, updatedAt: 2024-03-09 07:05:00.000123Z, version: 1)"},
    {"text prints raw, separators included",
     [] {
         // section() keeps what stands before the first ", color", so the expected text has no
         // tail. The comma and bracket inside the name come out unescaped, which means the text
         // cannot be parsed back reliably.
         return toString(copyWith(workTag(), [](Tag &t) { t.name = "a, b) c"; })).section(", color", 0, 0);
     },
     "Tag(id: t1, name: a, b) c"},
    {"a local date-time has no Z",
     [] {
         // Mixes a local and a UTC value in one record: only the second gets a Z, and the first
         // prints its wall-clock time without an offset.
         DateRange range{DateTime::local(2024, 3, 9, 7, 5), DateTime::utc(2024, 3, 9)};
         return toString(range);
     },
     "DateRange(start: 2024-03-09 07:05:00.000, end: 2024-03-09 00:00:00.000Z)"},
    {"reals keep one fractional digit; integers do not",
     [] {
         // The values fill the fields in declaration order. 1 and 2 are integers and print bare,
         // the real 1.0 keeps its .0, and 1e21 is printed with an exponent.
         return toString(TaskStats{1, 2, 1.0, 0.75, 1e21});
     },
     "TaskStats(created: 1, completed: 2, completionRate: 1.0, onTimeRate: 0.75, avgPerDay: 1e+21)"},
    {"special reals",
     [] {
         // The expected spellings are NaN and Infinity, which differ from the nan and inf that C
         // and C++ formatting gives.
         return toString(TaskStats{0, 0, std::nan(""), INFINITY, -INFINITY});
     },
     "TaskStats(created: 0, completed: 0, completionRate: NaN, onTimeRate: Infinity, avgPerDay: -Infinity)"},
    {"lists, an absent list and an empty map",
     [] {
         // Only the id and the name are given; the lists left untouched print as [] and the map as
         // {}, not as null.
         TagContents contents{"t1", "Work"};
         // The list holds shared pointers, yet the text shows the item itself and no address.
         contents.tasks = {std::make_shared<const TagContentItem>(TagContentItem{"x", "X", std::nullopt})};
         return toString(contents);
     },
     "TagContents(tagId: t1, tagName: Work, tasks: [TagContentItem(id: x, name: X, subtitle: null)], notes: "
     "[], "
     "people: [], organizations: [], projects: [], goals: [], areas: [], habits: [], totals: {})"},
    {"maps print key: value in order",
     [] {
         TagContents contents{"t1", "Work"};
         // task is put in before note although it sorts after it, so the expected text proves
         // insertion order and not key order.
         contents.totals = {{"task", 2}, {"note", 0}};
         // Takes everything after the first ", totals", which is why the expected text starts with
         // a colon.
         return toString(contents).section(", totals", 1);
     },
     ": {task: 2, note: 0})"},
    {"open JSON values print as decoded values",
     [] {
         AnalyticsEvent event;
         event.eventType = AnalyticsEventType::taskCreated;
         // 40 and 40.0 must stay apart as integer and real. Strings inside the open value print
         // without quotes, unlike in JSON.
         event.metadata = parseJson(std::string_view(R"({"n":40,"r":40.0,"l":[1,"a"],"z":null})"));
         event.clientTimestamp = DateTime::utc(2024, 3, 9);
         return toString(event);
     },
     "AnalyticsEvent(eventType: AnalyticsEventType.taskCreated, entityType: null, entityId: null, "
     "metadata: {n: 40, r: 40.0, l: [1, a], z: null}, clientTimestamp: 2024-03-09 00:00:00.000Z)"},
    {"tokens print hidden, the nested user prints whole",
     [] {
         return toString(AuthResponse{sampleUser(), "secret-access", "secret-refresh"});
     },
     "AuthResponse(user: User(id: u1, email: ada@example.com, displayName: Ada, avatarUrl: null, "
     "timezone: Europe/Berlin, emailVerified: false, pendingEmail: null, hasPassword: true, aiIncludeTasks: "
     "true, "
     "aiIncludeNotes: true, aiIncludeKnowledge: true, aiIncludePeople: false, aiIncludeCalendar: true, "
     "createdAt: 2024-01-02 03:04:05.000Z, updatedAt: 2024-01-02 03:04:05.000Z, lastLoginAt: null), "
     "accessToken: hidden, refreshToken: hidden)"},
    {"token pair",
     [] {
         return toString(TokenResponse{"a", "b"});
     },
     "TokenResponse(accessToken: hidden, refreshToken: hidden)"},
    {"federated sign-in masks tokens, not the outcome",
     [] {
         // Cuts after the first "), ", the end of the nested user, as no value of that user
         // contains a bracket. The outcome is not passed in, so signed_in is its default.
         return toString(FederatedSignInResult{sampleUser(), "a", "b"}).section("), ", 1);
     },
     "accessToken: hidden, refreshToken: hidden, outcome: signed_in)"},
    {"a Todoist token never prints its token", [] { return textOf(TodoistToken{"tok-secret"}); },
     "TodoistToken(hidden)"},
    {"a graph scope prints its two values without names", [] { return textOf(GraphScope{"all", "p1"}); },
     "GraphScope(all, p1)"},
    {"a union variant without fields",
     [] { return textOf(ChatStreamEvent{chat_stream::FairUseThrottled{}}); },
     "ChatStreamEvent.fairUseThrottled()"},
    {"a union variant with fields", [] { return textOf(ChatStreamEvent{chat_stream::MessageSaved{"m1"}}); },
     "ChatStreamEvent.messageSaved(id: m1)"},
    {"an update request with one field set",
     [] {
         UpdateNoteRequest request;
         request.title = "T";
         // False is not the same as unset: this flag prints false while clearProjectId, left
         // alone, prints null.
         request.clearAreaId = false;
         return toString(request);
     },
     "UpdateNoteRequest(title: T, contentDelta: null, areaId: null, projectId: null, isPinned: null, "
     "sortOrder: null, isDailyNote: null, isMeetingNote: null, expectedVersion: null, clearAreaId: false, "
     "clearProjectId: null)"},
    {"a created person's extra e-mails always print null",
     [] {
         CreatePersonRequest request;
         request.name = "Ada";
         request.additionalEmails = QStringList{"x@example.com"};
         return toString(request).section(", phone", 0, 0);
     },
     "CreatePersonRequest(id: null, name: Ada, email: null, additionalEmails: null"},
    {"the location key: project first",
     [] {
         // Both ids are set and only the project appears; the area is used when there is no
         // project, and inbox when there is neither.
         return textOf(ItemLocation{"a1", "p1"});
     },
     "ItemLocation(project:p1)"},
    {"the location key: area",
     [] {
         return textOf(ItemLocation{"a1", std::nullopt});
     },
     "ItemLocation(area:a1)"},
    {"the location key: inbox", [] { return textOf(ItemLocation{}); }, "ItemLocation(inbox)"},
    {"delete confirmation",
     [] {
         return textOf(DeleteConfirmCopy{"Delete section?", "Tasks move out."});
     },
     "DeleteConfirmCopy(Delete section? / Tasks move out.)"},
    {"edit conflict prints only the version",
     [] {
         Task task;
         // Set so that the expected text shows the title staying out of the message.
         task.title = "secret title";
         task.version = 7;
         return textOf(TaskEditConflict{task});
     },
     "TaskEditConflict(version 7)"},
    {"sync status without names",
     [] {
         return textOf(GoogleSyncStatus{GoogleSyncState::needsReauth, "a@example.com"});
     },
     "GoogleSyncStatus(GoogleSyncState.needsReauth, a@example.com)"},
    {"timed span without names",
     [] {
         return textOf(
             TimedEventSpan{DateTime::utc(2024, 3, 9, 9), DateTime::utc(2024, 3, 9, 10), std::nullopt});
     },
     "TimedEventSpan(2024-03-09 09:00:00.000Z, 2024-03-09 10:00:00.000Z, null)"},
    {"all-day span without names",
     [] {
         return textOf(AllDayEventSpan{DateTime::local(2024, 3, 9), DateTime::local(2024, 3, 10)});
     },
     "AllDayEventSpan(2024-03-09 00:00:00.000, 2024-03-10 00:00:00.000)"},
    {"quick-add slot: the first field has no name",
     [] {
         // The four values are positional: the date prints bare, and the three flags after it
         // print with their names.
         return textOf(QuickAddDateSlot{DateTime::local(2024, 3, 9), false, true, false});
     },
     "QuickAddDateSlot(2024-03-09 00:00:00.000, hasTime: false, isDefault: true, beforeNlp: false)"},
};

// Tests are named by row index, because the descriptions contain spaces and punctuation that test
// names may not have. A row inserted in the middle renames the ones after it.
INSTANTIATE_TEST_SUITE_P(Cases, RecordText, ::testing::ValuesIn(textCases),
                         [](const auto &info) { return "case" + std::to_string(info.index); });

TEST(RecordTextMasking, TokensNeverShowWhateverTheyHold)
{
    // The suffixes keep the searched text different from the mask. The token hidden, for example,
    // is searched as hidden-A, which the printed word hidden does not contain.
    for (const QString token : {"abc", "hidden", "", "eyJhbGciOi.x.y"}) {
        const auto text = toString(AuthResponse{sampleUser(), token + "-A", token + "-R"});
        EXPECT_FALSE(text.contains(token + "-A"));
        EXPECT_FALSE(text.contains(token + "-R"));
    }
}

// ---- Equality and hash

struct EqualityCase {
    const char *what;
    // Rows compare records of different types, so a row stores the outcomes and hashes and not the
    // two values.
    bool equal;
    bool expectedEqual;
    std::size_t hashA;
    std::size_t hashB;
    bool hashesMayAgree; // unequal values whose hash inputs are the same (instants hash without the UTC flag)
};

// Evaluates both the comparison and the hashes at once, while the table is being built; the test
// only judges the results. Both values must have the same type T.
template <typename T>
EqualityCase compare(const char *what, const T &a, const T &b, bool expectedEqual,
                     bool hashesMayAgree = false)
{
    return {what, a == b, expectedEqual, hashValue(a), hashValue(b), hashesMayAgree};
}

Task taskWithOffsets(QList<qint64> offsets)
{
    Task task;
    task.id = "t";
    task.title = "T";
    // The reminder offsets live in the extras group, which is written through edit().
    task.extras.edit().reminderOffsets = std::move(offsets);
    return task;
}

// Only createdAt varies; the other instant is fixed, so a difference between two sessions comes
// from the argument alone.
ChatSession sessionAt(DateTime createdAt)
{
    return ChatSession{"s", "u", std::nullopt, createdAt, DateTime::utc(2024, 1, 1)};
}

TaskStats statsWithRate(double rate)
{
    return TaskStats{1, 1, rate, 0, 0};
}

// Takes the metadata as JSON text, so a row controls the key order and whether a number is written
// as 1 or 1.0.
AnalyticsEvent eventWith(const char *metadata)
{
    AnalyticsEvent event;
    event.metadata = parseJson(std::string_view(metadata));
    return event;
}

PinnedFilter filterWithTags(QStringList tags)
{
    PinnedFilter filter;
    filter.id = "f";
    filter.criteria.tagIds = std::move(tags);
    return filter;
}

// Takes an optional list, so that a row can tell an empty list from no list at all.
GoogleCalendarEvent eventWithAttendees(std::optional<RecordList<GoogleEventAttendee>> attendees)
{
    GoogleCalendarEvent event;
    event.id = "e";
    event.attendees = std::move(attendees);
    return event;
}

std::vector<EqualityCase> equalityCases()
{
    const double quietNan = std::numeric_limits<double>::quiet_NaN();
    // Sets the lowest bit of the mantissa. The value is still a NaN but has a different bit
    // pattern from quietNan.
    const double otherNan = std::bit_cast<double>(std::bit_cast<std::uint64_t>(quietNan) | 1);
    const DateTime instant = DateTime::utc(2024, 3, 9, 7, 5);
    const Area area{"a1", "Home"};
    TagContents totalsOneWay{"t", "T"};
    totalsOneWay.totals = {{"task", 1}, {"note", 2}};
    TagContents totalsOtherWay{"t", "T"};
    totalsOtherWay.totals = {{"note", 2}, {"task", 1}};
    Task spaced = taskWithOffsets({});
    // The delta is held as text and compared as text, so the one space after the colon makes it
    // differ from the compact form, although both are the same JSON.
    spaced.extras.edit().descriptionDelta = R"({"ops": []})";
    Task compact = taskWithOffsets({});
    compact.extras.edit().descriptionDelta = R"({"ops":[]})";
    const auto sharedItem = std::make_shared<const TagContentItem>(TagContentItem{"i", "I", std::nullopt});
    TagContents sharing{"t", "T"};
    sharing.notes = {sharedItem};
    // Copying the record copies the pointers, so both lists refer to the same item.
    TagContents sharingCopy = sharing;
    TagContents separate{"t", "T"};
    // A new item with equal content at another address; the lists must still compare equal, which
    // a comparison of pointers alone would miss.
    separate.notes = {std::make_shared<const TagContentItem>(*sharedItem)};

    // In the time rows, 08:05 at +01:00 is 07:05 UTC and so equals the base instant, while the
    // local form of that instant is unequal but may share its hash. Reals do not follow plain ==:
    // a NaN equals a NaN with the same bits, yet 0.0 and -0.0 are still equal. In open JSON, 1
    // equals 1.0 and key order does not count, whereas list order does.
    return {
        compare("separately built equal areas", area, Area{"a1", "Home"}, true),
        compare("version differs", area, copyWith(area, [](Area &a) { a.version = 2; }), false),
        compare("[10, 30] and a fresh [10, 30]", taskWithOffsets({10, 30}), taskWithOffsets({10, 30}), true),
        compare("[10, 30] and [30, 10]", taskWithOffsets({10, 30}), taskWithOffsets({30, 10}), false),
        compare("UTC and local at the same instant", sessionAt(instant), sessionAt(instant.toLocal()), false,
                true),
        compare("the same instant in UTC", sessionAt(instant),
                sessionAt(DateTime::parse("2024-03-09T08:05:00+01:00")), true),
        compare("one microsecond apart", sessionAt(instant), sessionAt(instant.add(Duration(1))), false),
        compare("0.0 and -0.0", statsWithRate(0.0), statsWithRate(-0.0), true),
        compare("a NaN and the same NaN", statsWithRate(quietNan), statsWithRate(quietNan), true),
        compare("NaNs of different bits", statsWithRate(quietNan), statsWithRate(otherNan), false),
        compare("NaN and zero", statsWithRate(quietNan), statsWithRate(0), false),
        compare("{a: 1, b: 2} and {b: 2, a: 1.0}", eventWith(R"({"a":1,"b":2})"),
                eventWith(R"({"b":2,"a":1.0})"), true),
        compare("a map value that is a list, in another order", eventWith(R"({"a":[1,2]})"),
                eventWith(R"({"a":[2,1]})"), false),
        compare("swapping a key with its value", eventWith(R"({"a":"b"})"), eventWith(R"({"b":"a"})"), false),
        compare("typed maps filled in another order", totalsOneWay, totalsOtherWay, true),
        compare("an empty list and no list", eventWithAttendees(RecordList<GoogleEventAttendee>{}),
                eventWithAttendees(std::nullopt), false),
        compare("separate but equal nested criteria", filterWithTags({"x"}), filterWithTags({"x"}), true),
        compare("nested criteria differ", filterWithTags({"x"}), filterWithTags({"y"}), false),
        compare("a nested user differs", AuthResponse{sampleUser(), "a", "r"},
                AuthResponse{copyWith(sampleUser(), [](User &u) { u.email = "b@example.com"; }), "a", "r"},
                false),
        compare("documents that differ only in spacing", spaced, compact, false),
        compare("lists sharing their elements", sharing, sharingCopy, true),
        compare("lists with separate equal elements", sharing, separate, true),
        compare("a fields-less variant and another instance", chat_stream::FairUseThrottled{},
                chat_stream::FairUseThrottled{}, true),
    };
}

TEST(RecordEquality, ComparesFieldsByKindAndEqualValuesHashEqual)
{
    for (const auto &c : equalityCases()) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.equal, c.expectedEqual);
        if (c.expectedEqual) {
            // Equal values must share a hash, or hashed containers would keep both.
            EXPECT_EQ(c.hashA, c.hashB);
        } else if (!c.hashesMayAgree) {
            // Stricter than a hash has to be, since unequal values may collide. It catches a field
            // left out of the hash; a new row whose hash inputs really are the same has to set
            // hashesMayAgree.
            EXPECT_NE(c.hashA, c.hashB);
        }
    }
}

TEST(RecordEquality, VariantsWithTheSameFieldsDifferAndHashApart)
{
    // Both variants hold just m1, so nothing but the chosen alternative can tell them apart.
    const ChatStreamEvent saved = chat_stream::MessageSaved{"m1"};
    const ChatStreamEvent complete = chat_stream::MessageComplete{"m1"};
    EXPECT_NE(saved, complete);
    EXPECT_NE(hashValue(saved), hashValue(complete));
    // A second instance built from scratch shows that the hash depends on content and not on the
    // object.
    EXPECT_EQ(saved, ChatStreamEvent{chat_stream::MessageSaved{"m1"}});
    EXPECT_EQ(hashValue(saved), hashValue(ChatStreamEvent{chat_stream::MessageSaved{"m1"}}));
}

TEST(RecordEquality, ClassesWithTheSameFieldsHashFromDifferentIdentities)
{
    // Same field values, different classes: the class identity is the first input.
    CreateSectionRequest create;
    create.name = "S";
    create.projectId = "p";
    UpdateSectionRequest update;
    update.name = "S";
    EXPECT_NE(hashValue(CreateTagRequest{"Work"}), hashValue(UpdateTagRequest{QString("Work")}));
    EXPECT_NE(hashValue(chat_stream::MessageSaved{"x"}), hashValue(chat_stream::MessageComplete{"x"}));
    EXPECT_NE(hashValue(chat_stream::Error{"x"}), hashValue(chat_stream::ContentDelta{"x"}));
}

TEST(RecordHash, WholeRealsHashLikeIntegersAndRecordsWorkInHashedContainers)
{
    // Open JSON treats 1 and 1.0 as equal, so the real 3.0 has to hash like the integer 3. The
    // same reasoning applies to the two zeros below.
    EXPECT_EQ(hashOf(3.0), hashOf(qint64(3)));
    EXPECT_EQ(hashOf(-0.0), hashOf(0.0));
    EXPECT_NE(hashOf(3.5), hashOf(qint64(3)));
    // An absent value and an empty list compare unequal, and their hashes keep them apart too.
    EXPECT_NE(hashOf(std::optional<qint64>()), hashOf(QList<qint64>()));

    // Three tags go in and two remain: the first two are equal and collapse, the third has another
    // id.
    std::unordered_set<Tag> tags{workTag(), workTag(), copyWith(workTag(), [](Tag &t) { t.id = "t2"; })};
    EXPECT_EQ(tags.size(), 2u);
    // Repeats the check for Qt, whose containers look up their hash function separately from
    // std::unordered_set.
    QSet<Tag> qtags{workTag(), workTag()};
    EXPECT_EQ(qtags.size(), 1);
}

TEST(RecordCopyWith, ChangesTheCopyOnly)
{
    const Tag original = workTag();
    // The lambda receives the copy by reference and may change several fields in one go; the
    // original is const and stays as it was.
    const Tag renamed = copyWith(original, [](Tag &t) {
        t.name = "Home";
        t.color.reset();
    });
    EXPECT_EQ(original.name, "Work");
    EXPECT_EQ(renamed.name, "Home");
    EXPECT_EQ(renamed.id, original.id);
}

// A group of fields held apart: read, written, compared and copied as fields of the record, and
// held only by the records that set one of them.
TEST(RecordBoxedGroup, HeldOnlyWhenSetAndSharedUntilACopyChangesIt)
{
    // Sends the keys of the repeat group with null, 0 and null. These are the values an unset
    // group reads as, so their presence in the JSON must not cause a group to be held.
    const Json plain = Json::parse(R"({"id": "t1", "title": "Call", "created_at": "2024-05-01T09:00:00Z",
        "updated_at": "2024-05-01T09:00:00Z", "recurrence_frequency": null, "recurrence_completed_count": 0,
        "recurring_parent_id": null})");
    const Task once = fromJson<Task>(plain);
    EXPECT_TRUE(once.repeat.isEmpty());
    // Reading through an empty group is allowed and gives the default values.
    EXPECT_FALSE(once.repeat->recurrenceFrequency.has_value());
    const Json written = toJson(once);
    // The group is invisible in the JSON: its keys sit among the other task keys and are written
    // even when no group is held, so reading them back gives an equal task.
    EXPECT_TRUE(written.at("recurrence_frequency").is_null());
    EXPECT_EQ(written.at("recurrence_completed_count"), 0);
    EXPECT_EQ(fromJson<Task>(written), once);

    Json repeating = plain;
    repeating["recurrence_frequency"] = "weekly";
    repeating["recurrence_weekdays"] = Json::array({1, 3});
    repeating["recurring_parent_id"] = "t0";
    const Task weekly = fromJson<Task>(repeating);
    // Stops the test here if no group was created, because the checks that follow all concern its
    // content.
    ASSERT_FALSE(weekly.repeat.isEmpty());
    EXPECT_EQ(weekly.repeat->recurrenceFrequency, RecurrenceFrequency::weekly);
    EXPECT_EQ(weekly.repeat->recurrenceWeekdays, (QList<qint64>{1, 3}));
    EXPECT_EQ(weekly.repeat->recurringParentId, QStringLiteral("t0"));
    EXPECT_NE(weekly, once);
    EXPECT_NE(hashValue(weekly), hashValue(once));
    EXPECT_EQ(toJson(weekly).at("recurrence_weekdays"), Json::array({1, 3}));

    const Task copy = weekly;
    // edit() has to separate the copy from the group it shares with weekly before the interval is
    // written. Without that step the change would also show in weekly and in the earlier copy,
    // which the next two checks rule out.
    const Task everyOther = copyWith(weekly, [](Task &t) { t.repeat.edit().recurrenceInterval = 2; });
    EXPECT_EQ(weekly.repeat->recurrenceInterval, std::nullopt);
    EXPECT_EQ(copy, weekly);
    EXPECT_EQ(everyOther.repeat->recurrenceInterval, 2);
    // The weekdays were not touched by the change, so they prove that the rest of the group was
    // carried over.
    EXPECT_EQ(everyOther.repeat->recurrenceWeekdays, (QList<qint64>{1, 3}));
    EXPECT_NE(everyOther, weekly);
    // Emptied again, the group compares as one never set.
    const Task stopped = copyWith(weekly, [](Task &t) { t.repeat.edit() = TaskRepeat{}; });
    // Equality and hash look at the values of the group, so it makes no difference whether a task
    // never had one or had it reset.
    EXPECT_EQ(stopped, once);
    EXPECT_EQ(hashValue(stopped), hashValue(once));
}

// ---- JSON reading rules

TEST(RecordJson, RequiredFieldsRefuseMissingNullAndWrongKinds)
{
    const Json valid = toJson(sampleUser());
    // Guards the loop below: if the unbroken user could not be read, every case would throw for
    // the wrong reason.
    ASSERT_NO_THROW(fromJson<User>(valid));
    const struct {
        const char *key;
        Json value; // null, or a value of the wrong kind; a discarded value removes the key
    } cases[] = {
        {"email", Json(Json::value_t::discarded)},
        {"email", nullptr},
        {"id", 5},
        {"created_at", "not a date"},
        {"created_at", "2024-02-30T00:00:00Z"},
        {"timezone", Json::array()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.value.dump());
        // Starts from the valid user each time, so exactly one key is wrong in each case.
        Json broken = valid;
        // A missing key and a null are separate cases, and a discarded value marks the first,
        // since null is itself one of the values tested.
        if (c.value.is_discarded()) {
            broken.erase(c.key);
        } else {
            broken[c.key] = c.value;
        }
        // Each case must end in the same exception type. 2024-02-30 is well formed but does not
        // exist, so dates are checked against the calendar and not rolled over into March.
        EXPECT_THROW(fromJson<User>(broken), RecordReadError);
    }
    // A document that is not an object gives the same exception as a bad field.
    EXPECT_THROW(fromJson<User>(Json::array()), RecordReadError);
}

TEST(RecordJson, DefaultedAndOptionalFieldsAreLenient)
{
    // A value of the wrong kind in a defaulted or optional field reads as if it were missing.
    const auto tag = fromJson<Tag>(parseJson(std::string_view(
        R"({"id":"t1","name":"Work","color":7,"sort_order":"3","total_usage_count":2.9,)"
        R"("created_at":"2024-03-09T07:05:00Z","updated_at":"2024-03-09T07:05:00.000123Z"})")));
    EXPECT_EQ(tag.color, std::nullopt);
    // The string "3" is not converted to a number; the field falls back to its default of 0.
    EXPECT_EQ(tag.sortOrder, 0);
    EXPECT_EQ(tag.totalUsageCount, 2); // any JSON number, truncated
    // Compares the whole record, so the timestamps, down to the 123 microseconds, and the
    // untouched defaults are checked as well.
    EXPECT_EQ(tag, copyWith(workTag(), [](Tag &t) { t.totalUsageCount = 2; }));
}

TEST(RecordJson, UpdateRequestsLeaveOutAbsentKeysWhileEntitiesWriteNull)
{
    UpdateTaskRequest request;
    request.title = "New";
    request.clearDueDate = true;
    // Only the two fields that were set appear, and the flag is written under its snake-case key.
    EXPECT_EQ(dumpJson(toJson(request)), R"({"title":"New","clear_due_date":true})");

    // An entity keeps the key of an empty field and writes null, so the two kinds of record cannot
    // share one writing rule.
    EXPECT_EQ(dumpJson(toJson(ItemLocation{std::nullopt, "p1"})), R"({"area_id":null,"project_id":"p1"})");
}

TEST(RecordJson, KindsOnTheWire)
{
    Task task = taskWithOffsets({10, 30});
    task.priority = TaskPriority::high;
    // Sets one field of the repeat group, so the group is held while its weekdays stay unset; the
    // null check on recurrence_weekdays relies on this.
    task.repeat.edit().recurrenceScheduleType = RecurrenceScheduleType::relative;
    // The final 1 is a single microsecond, which must survive as .000001 in the written date.
    task.dueDate = DateTime::utc(2024, 3, 9, 7, 5, 0, 0, 1);
    task.createdAt = DateTime::utc(2024, 3, 9);
    task.updatedAt = DateTime::utc(2024, 3, 9);
    const Json json = toJson(task);
    // Enums travel as strings on the wire, not as their numeric values.
    EXPECT_EQ(json["priority"], "high");
    EXPECT_EQ(json["recurrence_schedule_type"], "relative");
    EXPECT_EQ(json["due_date"], "2024-03-09T07:05:00.000001Z");
    EXPECT_EQ(json["reminder_offsets"].dump(), "[10,30]");
    EXPECT_TRUE(json["recurrence_weekdays"].is_null());
    // The first and last keys show that the object keeps the order in which fields are written and
    // is not sorted by key.
    EXPECT_EQ(json.begin().key(), "id");
    EXPECT_EQ(std::prev(json.end()).key(), "version");
    // One key per field: a field left out, or two fields written under the same key, would make
    // the size differ from the field count.
    EXPECT_EQ(json.size(), fieldCount<Task>());
}

} // namespace
} // namespace quellory
