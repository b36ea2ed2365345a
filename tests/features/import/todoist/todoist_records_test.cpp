#include "features/import/todoist/todoist_records.h"

#include "platform/json/json.h"

#include <gtest/gtest.h>

using namespace quellory;

namespace {

Json parsed(const char *text)
{
    return parseJson(std::string_view(text));
}

TEST(TodoistRecordsTest, IdentifiersAreNonEmptyTextsOrNumbers)
{
    const struct {
        const char *json;
        std::optional<QString> id;
    } cases[] = {
        {R"({"v": "abc"})", QStringLiteral("abc")},
        {R"({"v": 123})", QStringLiteral("123")},
        {R"({"v": ""})", std::nullopt},
        {R"({"v": null})", std::nullopt},
        {R"({"v": true})", std::nullopt},
        {R"({"v": ["a"]})", std::nullopt},
    };
    for (const auto &c : cases) {
        const Json value = parsed(c.json);
        EXPECT_EQ(readIdText(&value["v"]), c.id) << c.json;
    }
}

TEST(TodoistRecordsTest, ItemsAreRejectedOnlyForAMissingIdOrADeletionMark)
{
    const struct {
        const char *json;
        bool kept;
    } cases[] = {
        {R"({"id": 123, "content": "a"})", true},
        {R"({"id": "", "content": "a"})", false},
        {R"({"content": "a"})", false},
        {R"({"id": "1", "is_deleted": true, "content": "a", "priority": 4})", false},
        {R"({"id": "1", "is_deleted": "true"})", true},
        {R"({"id": "1", "is_deleted": 1})", true},
        {R"(["id", "1"])", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(readTodoistItem(parsed(c.json)).has_value(), c.kept) << c.json;
}

TEST(TodoistRecordsTest, AnItemReadsItsFieldsLeniently)
{
    const auto item = readTodoistItem(parsed(R"({
        "id": 7, "content": "Buy milk", "description": "2%", "project_id": 55, "section_id": "s",
        "parent_id": "", "priority": "4", "due": {"date": "", "string": "every day"},
        "deadline": {"date": "2024-06-30"}, "duration": {"amount": 30, "unit": "minute"},
        "labels": ["home", 3, "#Work"], "completed_at": "2024-06-01T10:00:00.000000Z",
        "responsible_uid": 99, "completed_count": 2.5, "note_count": 3})"));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->id, "7");
    EXPECT_EQ(item->projectId, QStringLiteral("55"));
    EXPECT_EQ(item->parentId, std::nullopt);
    EXPECT_EQ(item->priority, 1) << "a priority given as text counts as missing";
    EXPECT_EQ(item->due, std::nullopt) << "an empty due date gives no due, not a rejected item";
    EXPECT_EQ(item->deadlineDate, QStringLiteral("2024-06-30"));
    EXPECT_EQ(item->durationAmount, 30);
    EXPECT_EQ(item->durationUnit, QStringLiteral("minute"));
    EXPECT_EQ(item->labels, QStringList({"home", "#Work"}));
    EXPECT_EQ(item->completedAt, DateTime::utc(2024, 6, 1, 10));
    EXPECT_EQ(item->responsibleUid, QStringLiteral("99"));
    EXPECT_EQ(item->completedCount, 0) << "a fraction is no whole number";
    EXPECT_EQ(item->noteCount, 3);
}

TEST(TodoistRecordsTest, ADueNeedsADateAndDefaultsItsLanguage)
{
    const auto due =
        readTodoistDue(parsed(R"({"date": "2024-06-01", "is_recurring": "true", "timezone": ""})"));
    ASSERT_TRUE(due);
    EXPECT_EQ(due->lang, "en");
    EXPECT_EQ(due->string, "");
    EXPECT_FALSE(due->recurring);
    EXPECT_EQ(due->timeZone, std::nullopt);
    EXPECT_FALSE(readTodoistDue(parsed(R"({"string": "every day"})")));
    EXPECT_FALSE(readTodoistDue(parsed(R"({"date": 20240601})")));
}

TEST(TodoistRecordsTest, UserDaysOffZoneAndJoinDate)
{
    const struct {
        const char *json;
        std::vector<int> daysOff;
        std::optional<QString> zone;
    } cases[] = {
        {R"({"id": "u"})", {6, 7}, std::nullopt},
        {R"({"id": "u", "days_off": []})", {}, std::nullopt},
        {R"({"id": "u", "days_off": [5, "6", 7.5, 1]})", {5, 1}, std::nullopt},
        {R"({"id": "u", "tz_info": {"timezone": "Europe/Berlin"}})", {6, 7}, QStringLiteral("Europe/Berlin")},
        {R"({"id": "u", "timezone": "Europe/Berlin"})", {6, 7}, std::nullopt},
    };
    for (const auto &c : cases) {
        const auto user = readTodoistUser(parsed(c.json));
        ASSERT_TRUE(user) << c.json;
        EXPECT_EQ(user->daysOff, c.daysOff) << c.json;
        EXPECT_EQ(user->timeZone, c.zone) << c.json;
    }
    EXPECT_FALSE(readTodoistUser(parsed(R"({"inbox_project_id": "i"})")));
    const auto joined = readTodoistUser(parsed(R"({"id": 1, "joined_at": "2020-02-03T04:05:06Z"})"));
    EXPECT_EQ(joined->joinedAt, DateTime::utc(2020, 2, 3, 4, 5, 6));
    EXPECT_EQ(readTodoistUser(parsed(R"({"id": 1, "joined_at": "soon"})"))->joinedAt, std::nullopt);
}

TEST(TodoistRecordsTest, ProjectsAndSections)
{
    const struct {
        const char *json;
        bool shared;
        bool board;
    } projects[] = {
        {R"({"id": "p"})", false, false},
        {R"({"id": "p", "is_shared": false, "workspace_id": "w"})", true, false},
        {R"({"id": "p", "workspace_id": null, "shared": true})", true, false},
        {R"({"id": "p", "view_style": "board"})", false, true},
        {R"({"id": "p", "view_style": "list", "is_shared": "yes"})", false, false},
    };
    for (const auto &c : projects) {
        const auto project = readTodoistProject(parsed(c.json));
        ASSERT_TRUE(project) << c.json;
        EXPECT_EQ(project->shared, c.shared) << c.json;
        EXPECT_EQ(project->board, c.board) << c.json;
    }
    EXPECT_FALSE(readTodoistProject(parsed(R"({"id": "p", "is_deleted": true})")));
    EXPECT_FALSE(readTodoistSection(parsed(R"({"id": "s"})"))) << "a section needs its project";
    const auto section = readTodoistSection(parsed(R"({"id": "s", "project_id": 4, "is_archived": true})"));
    ASSERT_TRUE(section);
    EXPECT_EQ(section->projectId, "4");
    EXPECT_EQ(section->name, "");
    EXPECT_TRUE(section->archived);
}

} // namespace
