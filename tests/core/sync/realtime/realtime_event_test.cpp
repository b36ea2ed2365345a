#include "core/sync/realtime/realtime_event.h"

#include "platform/log/log.h"

#include <gtest/gtest.h>

#include <vector>

namespace quellory {
namespace {

using Json = nlohmann::ordered_json;

TEST(RealtimeEventTest, eventsAreMadeByTypeAndDroppedWhenFieldsAreMissing)
{
    const DateTime fireAt = DateTime::utc(2024, 5, 1, 9, 30);
    struct Case {
        const char *json;
        std::optional<RealtimeEvent> expected;
    };
    const std::vector<Case> cases = {
        {R"({"type":"reminder","entity_type":"task","entity_id":"t1","title":"Call","body":"Now",
             "fire_at":"2024-05-01T11:30:00+02:00"})",
         RealtimeReminder{"task", "t1", "Call", "Now", fireAt}},
        {R"({"type":"reminder","entity_type":"task","entity_id":"t1","title":7,"fire_at":"2024-05-01T09:30:00Z"})",
         RealtimeReminder{"task", "t1", "", "", fireAt}},
        {R"({"type":"reminder","entity_type":"task","entity_id":5,"fire_at":"2024-05-01T09:30:00Z"})",
         std::nullopt},
        {R"({"type":"reminder","entity_type":"task","entity_id":"t1","fire_at":"soon"})", std::nullopt},
        {R"({"type":"reminder","entity_type":"task","entity_id":"t1"})", std::nullopt},
        {R"({"type":"daily_note_reminder","daily_note_date":"2024-05-01","fire_at":"2024-05-01T09:30:00Z"})",
         RealtimeReminder{"daily_note", "2024-05-01", "", "", fireAt}},
        {R"({"type":"daily_note_reminder","daily_note_date":"2024-02-30","fire_at":"2024-05-01T09:30:00Z"})",
         std::nullopt},
        {R"({"type":"daily_note_reminder","daily_note_date":"2024-5-1","fire_at":"2024-05-01T09:30:00Z"})",
         std::nullopt},
        {R"({"type":"sync_invalidate","entities":["tasks","notes",3],"device":"d1"})",
         RealtimeSyncInvalidation{{"notes", "tasks"}, QStringLiteral("d1")}},
        {R"({"type":"sync_invalidate","entities":"tasks","device":null})", RealtimeSyncInvalidation{}},
        {R"({"type":"update_available","platform":"linux"})", RealtimeUpdateAvailable{}},
        {R"({"type":"update_available"})", std::nullopt},
        {R"({"type":"notice_changed"})", RealtimeNoticeChanged{}},
        {R"({"type":"preferences_changed"})", RealtimePreferencesChanged{}},
        {R"({"type":"something_new"})", std::nullopt},
        {R"({"type":3})", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.json);
        const auto event = parseRealtimeEvent(Json::parse(c.json));
        EXPECT_EQ(event, c.expected);
        if (event && std::holds_alternative<RealtimeReminder>(*event)) {
            EXPECT_TRUE(std::get<RealtimeReminder>(*event).fireAt.isUtc());
        }
    }
}

TEST(RealtimeEventTest, eventBlocksJoinDataLinesAndSkipEverythingElse)
{
    const RealtimeEvent tasks = RealtimeSyncInvalidation{{"tasks"}, std::nullopt};
    struct Case {
        const char *name;
        QString block;
        std::optional<RealtimeEvent> expected;
        bool logged;
    };
    const std::vector<Case> cases = {
        {"one data line", R"(data: {"type":"sync_invalidate","entities":["tasks"]})", tasks, false},
        {"no space after the colon", R"(data:{"type":"sync_invalidate","entities":["tasks"]})", tasks, false},
        {"two data lines joined", "data: {\"type\":\"sync_invalidate\",\ndata: \"entities\":[\"tasks\"]}",
         tasks, false},
        {"other fields and comments ignored",
         "event: sync\nid: 4\n: hi\ndata: {\"type\":\"sync_invalidate\",\"entities\":[\"tasks\"]}", tasks,
         false},
        {"comment only", ": keep-alive", std::nullopt, false},
        {"blank", "  \n ", std::nullopt, false},
        {"empty data", "data:", std::nullopt, false},
        {"not JSON", "data: {oops", std::nullopt, true},
        {"not an object", "data: [1,2]", std::nullopt, true},
        {"unknown type", R"(data: {"type":"x"})", std::nullopt, false},
        {"nested past the JSON depth limit",
         QStringLiteral("data: {\"type\":\"sync_invalidate\",\"entities\":") + QString(100000, u'[') +
             QString(100000, u']') + u'}',
         std::nullopt, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        EXPECT_EQ(parseSseChunk(c.block), c.expected);
        EXPECT_EQ(log.contains(QStringLiteral("[Realtime] SSE parse error: ")), c.logged);
    }
}

} // namespace
} // namespace quellory
