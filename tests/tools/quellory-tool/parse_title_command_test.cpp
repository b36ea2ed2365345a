/*
 * Checks the parse-title command from three sides: its argument reader, the command run in process
 * with a list in place of standard input, and the built tool as a child process. Most tests go
 * through runCommand, which fixes the clock by passing --now, and then read the printed lines back
 * as JSON. That makes the expected dates independent of the day the tests run. The child-process
 * test adds what the in-process ones leave out: real standard input and the --zone option.
 */
#include "features/tasks/parsing/title_parser.h"
#include "tools/quellory-tool/parse_title_command.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace quellory {
namespace {

// A Monday, which the relative dates expected below are counted from.
const QString kNow = QStringLiteral("2026-03-16T10:00:00");

struct RunResult {
    int code;
    QString out;
    QString err;
};

// Titles in `input` are handed out one per call, front first, and nullopt marks the end of input.
// An empty string is therefore a blank line and not the end. The lambda holds a reference to the
// by-value parameter, which lives until the command has run.
RunResult runCommand(const QStringList &args, QStringList input = {})
{
    const ToolCommand command = parseTitleCommand([&input]() -> std::optional<QString> {
        if (input.isEmpty())
            return std::nullopt;
        return input.takeFirst();
    });
    RunResult result{0, {}, {}};
    QTextStream out(&result.out);
    QTextStream err(&result.err);
    result.code = command.run(args, out, err);
    out.flush();
    err.flush();
    return result;
}

Json onlyLine(const QString &out)
{
    const QStringList lines = out.split(u'\n', Qt::SkipEmptyParts);
    EXPECT_EQ(lines.size(), 1) << out.toStdString();
    // value(0) gives an empty string when nothing was printed, where at(0) would be out of range
    // after the non-fatal check above.
    return parseJson(lines.value(0));
}

TEST(ParseTitleCommandTest, BadArgumentsAreUsageErrors)
{
    // In order: no --now, --now without a value, a date without a time, a day that does not exist
    // (30 February), week ends just outside 1 to 7, a week end that is no number, an unknown zone
    // and an unknown option.
    const QStringList cases[] = {
        {QStringLiteral("Dentist tomorrow")},
        {QStringLiteral("--now")},
        {QStringLiteral("--now"), QStringLiteral("2026-03-16")},
        {QStringLiteral("--now"), QStringLiteral("2026-02-30T10:00:00")},
        {QStringLiteral("--now"), kNow, QStringLiteral("--week-ends-on"), QStringLiteral("0")},
        {QStringLiteral("--now"), kNow, QStringLiteral("--week-ends-on"), QStringLiteral("8")},
        {QStringLiteral("--now"), kNow, QStringLiteral("--week-ends-on"), QStringLiteral("friday")},
        {QStringLiteral("--now"), kNow, QStringLiteral("--zone"), QStringLiteral("Mars/Olympus")},
        {QStringLiteral("--now"), kNow, QStringLiteral("--verbose")},
    };
    for (const QStringList &args : cases) {
        const RunResult result = runCommand(args);
        EXPECT_EQ(result.code, tool_exit::usage) << args.join(u' ').toStdString();
        EXPECT_TRUE(result.err.contains(QStringLiteral("Usage: quellory-tool parse-title")))
            << result.err.toStdString();
        // A usage error leaves standard output empty, so a reader of JSON lines gets no partial
        // result.
        EXPECT_TRUE(result.out.isEmpty());
    }
}

TEST(ParseTitleCommandTest, ReadsOptionsAndTitles)
{
    QString error;
    // One title stands before the options and one after "--", which ends option reading; without
    // it "--not-an-option" would be taken for an unknown option. Both are expected in the order
    // given.
    const auto request =
        readParseTitleArguments({QStringLiteral("A"), QStringLiteral("--day-first"), QStringLiteral("--now"),
                                 kNow, QStringLiteral("--week-ends-on"), QStringLiteral("5"),
                                 QStringLiteral("--"), QStringLiteral("--not-an-option")},
                                error);
    ASSERT_TRUE(request) << error.toStdString();
    EXPECT_EQ(request->now, QDateTime(QDate(2026, 3, 16), QTime(10, 0)));
    EXPECT_TRUE(request->options.dayFirst);
    EXPECT_EQ(request->options.weekEndsOn, 5);
    EXPECT_EQ(request->titles, (QStringList{QStringLiteral("A"), QStringLiteral("--not-an-option")}));
}

TEST(ParseTitleCommandTest, PrintsTheResultFieldsInOrder)
{
    const RunResult result =
        runCommand({QStringLiteral("--now"), kNow, QStringLiteral("Dentist tomorrow at 3pm p2")});
    ASSERT_EQ(result.code, tool_exit::ok) << result.err.toStdString();
    const Json json = onlyLine(result.out);
    // Comparing the keys as a vector makes their order part of the check, which a comparison of
    // parsed JSON objects need not do.
    std::vector<std::string> keys;
    for (const auto &item : json.items())
        keys.push_back(item.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"title", "tokenRanges", "date", "hasDate", "hasTime",
                                              "deadline", "dates", "recurrence", "priority", "spans",
                                              "warnings", "cleanedTitle"}));
    EXPECT_EQ(json["title"], "Dentist tomorrow at 3pm p2");
    // Tomorrow is counted from Monday 2026-03-16, and the 15:00 comes from the title, not from the
    // clock time in --now.
    EXPECT_EQ(json["date"], "2026-03-17T15:00:00");
    EXPECT_EQ(json["hasDate"], true);
    EXPECT_EQ(json["hasTime"], true);
    EXPECT_TRUE(json["deadline"].is_null());
    EXPECT_TRUE(json["recurrence"].is_null());
    EXPECT_EQ(json["priority"], "medium");
    ASSERT_EQ(json["spans"].size(), 2U);
    // Ranges count characters from 0 and leave out the end: "Dentist " takes 0 to 7, "tomorrow at
    // 3pm" is 15 characters long and so covers 8 to 23, and "p2" covers 24 to 26. The cleaned
    // title is what stays when both are taken out.
    EXPECT_EQ(json["spans"][0], Json::parse(R"({"start":8,"end":23,"kind":"date",)"
                                            R"("value":"2026-03-17T15:00:00","hasTime":true})"));
    EXPECT_EQ(json["spans"][1],
              Json::parse(R"({"start":24,"end":26,"kind":"priority","value":null,"hasTime":false})"));
    EXPECT_EQ(json["warnings"], Json::array());
    EXPECT_EQ(json["cleanedTitle"], "Dentist");
}

TEST(ParseTitleCommandTest, PrintsARepeatRule)
{
    const RunResult result =
        runCommand({QStringLiteral("--now"), kNow, QStringLiteral("Standup every mon, wed & fri")});
    const Json rule = onlyLine(result.out)["recurrence"];
    // Weekdays count from Monday as 0 here, so Monday, Wednesday and Friday are 0, 2 and 4, while
    // --week-ends-on and QDate count Monday as 1.
    EXPECT_EQ(rule, Json::parse(R"({"frequency":"weekly","interval":1,"weekdays":[0,2,4],"dayOfMonth":null,)"
                                R"("weekOrdinal":null,"schedule":"fixed","until":null,"anchor":null,)"
                                R"("timeOfDay":null,"sourceText":"every mon, wed & fri"})"));
}

TEST(ParseTitleCommandTest, OptionsReachTheParser)
{
    struct Case {
        QStringList options;
        const char *title;
        const char *date;
    };
    // With the month first, 3/4 is 4 March, already past on 2026-03-16, so the next year is
    // expected; with the day first it is 3 April, still ahead. The week ends on Sunday the 22nd by
    // default and on Friday the 20th with 5.
    const Case cases[] = {
        {{}, "Meeting 3/4", "2027-03-04"},
        {{QStringLiteral("--day-first")}, "Meeting 3/4", "2026-04-03"},
        {{}, "Review eow", "2026-03-22"},
        {{QStringLiteral("--week-ends-on"), QStringLiteral("5")}, "Review eow", "2026-03-20"},
    };
    for (const Case &c : cases) {
        const RunResult result = runCommand(QStringList{QStringLiteral("--now"), kNow} + c.options +
                                            QStringList{QString::fromUtf8(c.title)});
        const Json json = onlyLine(result.out);
        ASSERT_TRUE(json["date"].is_string()) << c.title;
        // The first ten characters are the date part of the ISO text, so the time of day does not
        // matter here.
        EXPECT_EQ(json["date"].get<std::string>().substr(0, 10), c.date) << c.title;
    }
}

TEST(ParseTitleCommandTest, ReadsOneTitlePerLineWithoutTitleArguments)
{
    // The blank line in the middle must give its own result with an empty title; that keeps output
    // lines matched one to one with input lines.
    const RunResult result = runCommand({QStringLiteral("--now"), kNow},
                                        {QStringLiteral("Call mom p1"), QString(), QStringLiteral("x")});
    ASSERT_EQ(result.code, tool_exit::ok);
    const QStringList lines = result.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(parseJson(lines.at(0))["priority"], "high");
    EXPECT_EQ(parseJson(lines.at(1))["title"], "");
    EXPECT_EQ(parseJson(lines.at(2))["title"], "x");
}

TEST(ParseTitleCommandTest, ToolReadsStandardInputAndKeepsWallTimesInTheZone)
{
    // Wall times are read and written in the given zone, whatever the machine's own zone is.
    for (const QString &zone : {QStringLiteral("Pacific/Kiritimati"), QStringLiteral("America/New_York")}) {
        // The zones lie on both sides of UTC. New York also moves its clocks forward on
        // 2026-03-08, between --now and both results, so counting elapsed hours instead of
        // calendar days would shift the wall time away from 15:00.
        QProcess tool;
        tool.start(QStringLiteral(QUELLORY_TOOL_PATH),
                   {QStringLiteral("parse-title"), QStringLiteral("--now"),
                    QStringLiteral("2026-03-07T23:30:00"), QStringLiteral("--zone"), zone});
        ASSERT_TRUE(tool.waitForStarted());
        tool.write("Dentist tomorrow at 3pm\nGym in 1 week\n");
        // Ends the tool's standard input, which it reads because no title is among the arguments.
        tool.closeWriteChannel();
        ASSERT_TRUE(tool.waitForFinished(30000));
        EXPECT_EQ(tool.exitCode(), tool_exit::ok) << tool.readAllStandardError().toStdString();
        const QStringList lines =
            QString::fromUtf8(tool.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 2) << zone.toStdString();
        EXPECT_EQ(parseJson(lines.at(0))["date"], "2026-03-08T15:00:00") << zone.toStdString();
        EXPECT_EQ(parseJson(lines.at(1))["date"].get<std::string>().substr(0, 10), "2026-03-14")
            << zone.toStdString();
    }
}

} // namespace
} // namespace quellory
