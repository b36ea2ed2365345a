#include "core/sync/replay/task_conflict_merge.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

TEST(TaskConflictMerge, SendsAgainWhatDoesNotCollideAndKeepsCollidingText)
{
    const Json base{{"id", "t"},
                    {"title", "Plan"},
                    {"priority", 1},
                    {"due_date", "2026-03-14T10:00:00Z"},
                    {"has_due_time", true},
                    {"description", "old"},
                    {"description_delta", R"({"ops":[{"insert":"old\n"}]})"}};
    const auto server = [&base](Json change) {
        Json copy = base;
        for (auto it = change.begin(); it != change.end(); ++it)
            copy[it.key()] = it.value();
        return copy;
    };
    struct Case {
        const char *name;
        bool withBase;
        Json local;
        Json server;
        QSet<QString> pending;
        Json reapply;
        std::optional<ConflictCopy> copy;
        bool serverWins;
    };
    const std::vector<Case> cases{
        {"the service changed another field",
         true,
         {{"title", "Mine"}},
         server({{"priority", 3}}),
         {},
         {{"title", "Mine"}},
         std::nullopt,
         false},
        {"both changed the title",
         true,
         {{"title", "Mine"}},
         server({{"title", "Theirs"}}),
         {},
         Json::object(),
         ConflictCopy{"Mine", std::nullopt, std::nullopt},
         false},
        {"both changed the priority",
         true,
         {{"priority", 2}},
         server({{"priority", 3}}),
         {},
         Json::object(),
         std::nullopt,
         true},
        {"due date sent again, title kept in a copy",
         true,
         {{"due_date", "2026-04-01"}, {"title", "Mine"}},
         server({{"title", "Theirs"}}),
         {},
         {{"due_date", "2026-04-01"}},
         ConflictCopy{"Mine", std::nullopt, std::nullopt},
         false},
        {"the same moment written two ways is no collision",
         true,
         {{"due_date", "2026-03-14T10:00:00.000Z"}},
         server({{"due_date", "2026-03-14T10:00:00Z"}, {"has_due_time", false}}),
         {},
         Json::object(),
         std::nullopt,
         false},
        {"a field still queued is left to its operation",
         true,
         {{"priority", 2}},
         server({{"priority", 3}}),
         {"priority"},
         Json::object(),
         std::nullopt,
         false},
        {"a blank local title needs no copy",
         true,
         {{"title", "  "}},
         server({{"title", "Theirs"}}),
         {},
         Json::object(),
         std::nullopt,
         false},
        {"equal rich text written as text and as JSON",
         true,
         {{"description_delta", Json{{"ops", Json::array({Json{{"insert", "new\n"}}})}}}},
         server({{"description_delta", R"({"ops": [{"insert": "new\n"}]})"}}),
         {},
         Json::object(),
         std::nullopt,
         false},
        {"colliding description goes to a copy under the service's title",
         true,
         {{"description", "mine"}, {"description_delta", R"({"ops":[{"insert":"mine\n"}]})"}},
         server({{"description", "theirs"}, {"description_delta", R"({"ops":[{"insert":"theirs\n"}]})"}}),
         {},
         Json::object(),
         ConflictCopy{"Plan", Json("mine"), Json(R"({"ops":[{"insert":"mine\n"}]})")},
         false},
        {"without a base every field counts as changed",
         false,
         {{"title", "Mine"}, {"priority", 1}},
         server({{"priority", 3}}),
         {},
         Json::object(),
         ConflictCopy{"Mine", std::nullopt, std::nullopt},
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const TaskConflictMerge merge = mergeTaskConflict(
            c.withBase ? std::optional<Json>(base) : std::nullopt, c.local, c.server, c.pending);
        EXPECT_EQ(merge.reapply, c.reapply);
        EXPECT_EQ(merge.copy, c.copy);
        EXPECT_EQ(merge.serverWins, c.serverWins);
    }
}

TEST(TaskConflictMerge, CopyTitlesAreTrimmedAndCutBeforeTheMark)
{
    const QString emoji = QString::fromUcs4(U"\U0001F600");
    const std::vector<std::pair<QString, QString>> cases{
        {QStringLiteral("  Plan  "), QStringLiteral("Plan (conflict)")},
        {QString(489, QLatin1Char('a')), QString(489, QLatin1Char('a')) + QStringLiteral(" (conflict)")},
        {QString(490, QLatin1Char('a')), QString(489, QLatin1Char('a')) + QStringLiteral(" (conflict)")},
        // Code points, not UTF-16 units: a character outside the basic plane is never split.
        {emoji.repeated(500), emoji.repeated(489) + QStringLiteral(" (conflict)")},
    };
    for (const auto &[title, expected] : cases)
        EXPECT_EQ(conflictCopyTitle(title), expected);
}

// A cut never splits a user-perceived character or a token's markup, and the copy's title always
// passes the 500-code-point check of a task save.
TEST(TaskConflictMerge, CopyTitlesAreCutAtCharacterBoundariesWithinTheTitleLimit)
{
    const QString family = QString::fromUcs4(U"\U0001F468\u200D\U0001F469\u200D\U0001F467"); // 5 code points
    const QString flag = QString::fromUcs4(U"\U0001F1E9\U0001F1EA");                              // 2 code points
    const auto codePoints = [](const QString &text) { return text.toUcs4().size(); };
    const std::vector<std::pair<QString, QString>> cases{
        // 1 + 97 × 5 = 486 code points fit; the 98th family would need 491.
        {QStringLiteral("a") + family.repeated(100), QStringLiteral("a") + family.repeated(97)},
        // 488 + 2 = 490 would pass 489: the flag goes whole.
        {QString(488, QLatin1Char('b')) + flag.repeated(3), QString(488, QLatin1Char('b'))},
        {QString(487, QLatin1Char('b')) + flag.repeated(3), QString(487, QLatin1Char('b')) + flag},
    };
    for (const auto &[title, kept] : cases) {
        const QString copy = conflictCopyTitle(title);
        EXPECT_EQ(copy, kept + QStringLiteral(" (conflict)"));
        EXPECT_LE(codePoints(copy), 500);
    }
    // A token whose markup the limit falls inside is left out whole.
    const QString token = QStringLiteral("[#planning](tag:t1)");
    const QString title = QString(480, QLatin1Char('c')) + token;
    EXPECT_EQ(conflictCopyTitle(title, {{480, 480 + token.size()}}),
              QString(480, QLatin1Char('c')) + QStringLiteral(" (conflict)"));
    EXPECT_EQ(conflictCopyTitle(QStringLiteral("  ") + title, {{482, 482 + token.size()}}),
              QString(480, QLatin1Char('c')) + QStringLiteral(" (conflict)"))
        << "ranges follow the trimmed front";
}

} // namespace
} // namespace quellory
