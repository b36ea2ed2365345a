/*
 * Checks how JSON from the service is decoded into records, with Reminder as the sample. A reader
 * function and a label go into decodeApiObject or decodeApiList, and an unreadable answer comes
 * back as an ApiError whose detail starts with that label. Long lists are read away from the
 * calling thread, and there the reader's own error reaches the caller unwrapped. The last test
 * covers ignoreNotFound, which turns a 404 into an empty optional.
 */
#include "core/api/api_decode.h"
#include "core/model/record_json.h"
#include "core/time/date_time.h"

#include "tests/support/run_task.h"

#include <QThread>
#include <gtest/gtest.h>

#include <atomic>

namespace quellory {
namespace {

struct Reminder {
    QString id;
    DateTime remindAt;
    std::optional<QString> note;
    static constexpr std::string_view typeName = "Reminder";
    // The table uses the C++ names while the JSON built below uses "remind_at", so the record
    // reader maps remindAt to snake case. A missing note is allowed because the member is
    // optional; a missing id is an error.
    static constexpr auto fields = FieldTable{
        field("id", &Reminder::id),
        field("remindAt", &Reminder::remindAt),
        field("note", &Reminder::note),
    };
};

Reminder readReminder(const Json &json)
{
    return fromJson<Reminder>(json);
}

const QString label = QStringLiteral("ReminderRepository.list");

Json reminder(const char *id, const char *when = "2024-03-09T10:00:00Z")
{
    return Json{{"id", id}, {"remind_at", when}};
}

// The detail of the ApiError that `decode` throws, or a failure when it throws none.
template <typename Decode> QString unreadableDetail(Decode &&decode)
{
    // Only ApiError is caught, so an exception of another type fails the calling test by itself.
    // When nothing is thrown, the failure is recorded and an empty string returned, which lets the
    // caller's further checks run.
    try {
        decode();
    } catch (const ApiError &error) {
        EXPECT_TRUE(error.isUnreadableResponse);
        EXPECT_EQ(error.message, "The server response could not be read.");
        return error.dataText().value_or(QString());
    }
    ADD_FAILURE() << "no ApiError";
    return {};
}

TEST(DecodeApiObject, ReadsAWellFormedObject)
{
    const auto value = decodeApiObject(reminder("r1"), readReminder, label);
    EXPECT_EQ(value.id, "r1");
    EXPECT_FALSE(value.note);
}

TEST(DecodeApiObject, MalformedAnswersBecomeUnreadableWithTheLabel)
{
    struct Case {
        const char *name;
        Json body;
        QString detailStart;
    };
    // Only the first row fixes the whole wording. The others fix just the label and ": ", leaving
    // the reader free to phrase its reason.
    const Case cases[] = {
        {"list for object", Json::array(), label + ": expected an object, got a list"},
        {"missing required", Json{{"remind_at", "2024-03-09T10:00:00Z"}}, label + ": "},
        {"wrong kind", Json{{"id", 5}, {"remind_at", "2024-03-09T10:00:00Z"}}, label + ": "},
        {"bad date", reminder("r1", "tomorrow"), label + ": "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto detail = unreadableDetail([&] { decodeApiObject(c.body, readReminder, label); });
        EXPECT_TRUE(detail.startsWith(c.detailStart)) << detail.toStdString();
        // The 2 is the length of ": ", so this demands that some reason follows the prefix.
        EXPECT_GT(detail.size(), label.size() + 2);
    }
}

TEST(DecodeApiObject, OtherFailuresPassThrough)
{
    const auto failing = [](const Json &) -> int { throw std::runtime_error("disk full"); };
    EXPECT_THROW(decodeApiObject(Json::object(), failing, label), std::runtime_error);
    // Here the reader bypasses fromJson, and get<int>() fails on the string "3". Such a plain JSON
    // access error must be reported as ApiError as well, unlike the runtime_error above.
    const auto rawAccess = [](const Json &json) { return json.at("count").get<int>(); };
    EXPECT_THROW(decodeApiObject(Json{{"count", "3"}}, rawAccess, label), ApiError);
}

TEST(DecodeApiList, DecodesInOrderAndNamesTheFailingElement)
{
    const auto list = decodeApiList(Json::array({reminder("a"), reminder("b")}), readReminder, label);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].id, "b");

    const auto third = unreadableDetail([] {
        decodeApiList(Json::array({reminder("a"), reminder("b"), reminder("c", "2024-13-45")}), readReminder,
                      label);
    });
    // The index counts from zero, so the third element, with month 13 and day 45, is reported as
    // "[2]".
    EXPECT_TRUE(third.startsWith(label + "[2]: ")) << third.toStdString();

    const auto notAList = unreadableDetail([] {
        decodeApiList(Json{{"items", Json::array()}}, readReminder, label);
    });
    // When the body itself is no list there is no element to name, so the label carries no index.
    EXPECT_EQ(notAList, label + ": expected a list, got an object");
}

// Atomic because the reader may increment it on a worker thread while the test owns it on another.
std::atomic<int> offThreadReads{0};

Reminder readCountingThread(const Json &json)
{
    if (QThread::currentThread() != QCoreApplication::instance()->thread())
        ++offThreadReads;
    return readReminder(json);
}

TEST(DecodeListInBackground, LongListsLeaveTheCallingThread)
{
    // The two sizes sit on either side of the limit: 499 items are all read on the calling thread,
    // giving 0, and 500 are all read elsewhere, giving 500.
    for (const std::size_t size : {std::size_t(499), std::size_t(500)}) {
        SCOPED_TRACE(size);
        // The counter is shared by both rounds, so it has to start from zero in each.
        offThreadReads = 0;
        std::vector<Json> items(size, reminder("x"));
        items.back() = reminder("last");
        const auto decoded = testing::runToEnd(decodeListInBackground<Reminder>(readCountingThread, items));
        ASSERT_EQ(decoded.size(), size);
        EXPECT_EQ(decoded.back().id, "last");
        EXPECT_EQ(offThreadReads.load(), size >= 500 ? int(size) : 0);
    }
}

TEST(DecodeListInBackground, AReaderFailureReachesTheCaller)
{
    std::vector<Json> items(600, reminder("x"));
    // 600 items put this on the background path. The empty object lacks the required id, and the
    // error must cross threads with its type intact.
    items[300] = Json::object();
    EXPECT_THROW(testing::runToEnd(decodeListInBackground<Reminder>(readReminder, items)), RecordReadError);
}

QCoro::Task<int> failWith(ApiError error)
{
    // The co_return below makes this a coroutine, so the error surfaces when ignoreNotFound awaits
    // the task and not while its argument is being built.
    throw error;
    co_return 0;
}

QCoro::Task<int> answer(int value)
{
    co_return value;
}

TEST(IgnoreNotFound, OnlyA404BecomesNothing)
{
    EXPECT_EQ(testing::runToEnd(ignoreNotFound(answer(7))), 7);
    ApiError missing(QStringLiteral("gone"));
    missing.statusCode = 404;
    EXPECT_EQ(testing::runToEnd(ignoreNotFound(failWith(missing))), std::nullopt);
    ApiError server(QStringLiteral("down"));
    server.statusCode = 500;
    EXPECT_THROW(testing::runToEnd(ignoreNotFound(failWith(server))), ApiError);
}

} // namespace
} // namespace quellory
