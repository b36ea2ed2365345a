/*
 * Covers three small parts of the session's stored data: the JSON form of the user record, the
 * sweep of retired preference keys, and the markers for the install and the last active user. The
 * record tests start from one minimal JSON object and alter it case by case. The preference tests
 * run against an in-memory store, then against one that fails, where the operation must log the
 * failure and not throw.
 */
#include "core/session/user_markers.h"

#include "core/model/record_json.h"
#include "platform/log/log.h"
#include "tests/core/session/session_test_support.h"
#include "tests/support/run_task.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

using testing::runToEnd;

// Carries just the six required keys. Every optional one is absent, so a case that changes nothing
// tests the defaults.
Json userJson()
{
    return Json::parse(R"({"id":"u1","email":"a@b.c","display_name":"Ada","timezone":"Europe/Berlin",
        "created_at":"2024-01-02T03:04:05Z","updated_at":"2024-01-02T03:04:05Z"})");
}

TEST(UserRecord, readsDefaultsOfAbsentAndNullSwitches)
{
    struct Case {
        const char *name;
        std::function<void(Json &)> change;
        std::function<bool(const User &)> holds;
    };
    // The defaults are not uniform. An absent ai_include_people reads as false while absent
    // calendar and tasks switches read as true, and a null has_password reads as true while a null
    // email_verified reads as false.
    const std::vector<Case> cases{
        {"people off, calendar on when absent", [](Json &) {},
         [](const User &u) { return !u.aiIncludePeople && u.aiIncludeCalendar && u.aiIncludeTasks; }},
        {"email_verified null is false", [](Json &j) { j["email_verified"] = nullptr; },
         [](const User &u) { return !u.emailVerified; }},
        {"has_password null is true", [](Json &j) { j["has_password"] = nullptr; },
         [](const User &u) { return u.hasPassword; }},
        {"people switched on", [](Json &j) { j["ai_include_people"] = true; },
         [](const User &u) { return u.aiIncludePeople; }},
        {"no last login", [](Json &) {}, [](const User &u) { return !u.lastLoginAt && !u.avatarUrl; }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh object for each case, so one case's change does not leak into the next.
        Json json = userJson();
        c.change(json);
        EXPECT_TRUE(c.holds(fromJson<User>(json)));
    }
}

TEST(UserRecord, rejectsMissingRequiredKeysAndBadDates)
{
    for (const char *key : {"id", "email", "display_name", "timezone", "created_at", "updated_at"}) {
        SCOPED_TRACE(key);
        Json json = userJson();
        json.erase(key);
        EXPECT_ANY_THROW(fromJson<User>(json));
    }
    // The key is present and a string here, so this reaches the date parsing and not the check for
    // missing keys.
    Json badDate = userJson();
    badDate["created_at"] = "yesterday";
    EXPECT_ANY_THROW(fromJson<User>(badDate));
}

TEST(UserRecord, writesEveryKeyInOrderAndReadsBackEqual)
{
    const User user = fromJson<User>(userJson());
    const Json written = toJson(user);
    std::vector<std::string> keys;
    for (const auto &item : written.items())
        keys.push_back(item.key());
    // The order is that of writing and not alphabetical (display_name, avatar_url, timezone), so
    // the test also depends on Json keeping insertion order.
    const std::vector<std::string> expected{"id", "email", "display_name", "avatar_url", "timezone",
                                            "email_verified", "pending_email", "has_password", "ai_include_tasks",
                                            "ai_include_notes", "ai_include_knowledge", "ai_include_people",
                                            "ai_include_calendar", "created_at", "updated_at", "last_login_at"};
    EXPECT_EQ(keys, expected);
    // The input had no last_login_at. Writing gives an explicit null and does not drop the key,
    // and reading that null back must give the same user.
    EXPECT_TRUE(written["last_login_at"].is_null());
    EXPECT_EQ(fromJson<User>(written), user);
}

TEST(RetiredPreferences, matchesOnlyRetiredPrefixes)
{
    // The bare prefix "sidebar_item_" already counts as retired, and the version is part of the
    // match: "editor_width_v1_note" goes while "editor_width_v2_note" stays.
    const std::vector<std::pair<QString, bool>> cases{
        {"sidebar_item_inbox", true},         {"sidebar_item_", true},
        {"sidebar_cfg_width", false},         {"editor_width_v1_note", true},
        {"editor_width_v2_note", false},      {"sidebar_section_x", true},
        {"sidebar_collapsed_nodes", true},    {"bottom_bar_enabled_order", true},
        {"gcal_event_cache_v1", true},        {"install_marker_v1", false},
        {"", false},
    };
    for (const auto &[key, retired] : cases)
        EXPECT_EQ(isRetiredPreferenceKey(key), retired) << key.toStdString();
}

TEST(RetiredPreferences, sweepDeletesAndCountsOnlyRetiredKeys)
{
    auto preferences = std::make_shared<InMemoryLocalPreferences>();
    // Two of these four keys are retired, which gives the 2 in the log line below.
    for (const char *key : {"sidebar_item_a", "gcal_event_cache_v1", "install_marker_v1", "sidebar_cfg_x"})
        runToEnd(preferences->set(key, true));
    LogCapture log;
    runToEnd(sweepRetiredPreferences(preferences));
    EXPECT_EQ(runToEnd(preferences->keys()), (QStringList{"install_marker_v1", "sidebar_cfg_x"}));
    EXPECT_TRUE(log.contains("[Preferences] removed 2 retired key(s)"));

    // The second sweep finds nothing retired and must stay silent, with no line about 0 keys.
    LogCapture quiet;
    runToEnd(sweepRetiredPreferences(preferences));
    EXPECT_TRUE(quiet.lines().isEmpty());

    // The sweep must end normally although the store fails; an exception would come out of
    // runToEnd and fail the test.
    runToEnd(sweepRetiredPreferences(std::make_shared<testing::FailingPreferences>()));
    EXPECT_TRUE(quiet.contains("[Preferences] retired-key sweep failed: prefs down"));
}

TEST(LocalUserMarkers, installMarkerAndLastActiveUser)
{
    auto preferences = std::make_shared<InMemoryLocalPreferences>();
    runToEnd(InstallHistory::markInstall(preferences));
    EXPECT_EQ(runToEnd(preferences->get("install_marker_v1")), std::optional<QVariant>(true));

    // The second user replaces the first under the same key, so a single id is remembered.
    runToEnd(CacheBootScope::mirrorScope(preferences, QStringLiteral("u1")));
    runToEnd(CacheBootScope::mirrorScope(preferences, QStringLiteral("u2")));
    EXPECT_EQ(runToEnd(preferences->get("last_active_user_id_v1")), std::optional<QVariant>("u2"));
    // No user means the key is removed, not stored as an empty value.
    runToEnd(CacheBootScope::mirrorScope(preferences, std::nullopt));
    EXPECT_EQ(runToEnd(preferences->get("last_active_user_id_v1")), std::nullopt);

    LogCapture log;
    runToEnd(InstallHistory::markInstall(std::make_shared<testing::FailingPreferences>()));
    EXPECT_TRUE(log.contains("[InstallHistory] could not mark the install: prefs down"));
}

} // namespace
} // namespace quellory
