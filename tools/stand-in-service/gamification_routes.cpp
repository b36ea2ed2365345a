#include "tools/stand-in-service/gamification_routes.h"

#include <QDateTime>

#include <array>

namespace quellory {

namespace {

using Json = nlohmann::ordered_json;

constexpr qint64 kCompletionXp = 10;

struct Level {
    qint64 from;
    const char *name;
};
constexpr std::array<Level, 8> kLevels{{{0, "Flour Duster"},
                                        {100, "Dough Roller"},
                                        {250, "Filling Mixer"},
                                        {500, "Wrapper"},
                                        {1000, "Pleater"},
                                        {2000, "Golden Crisp"},
                                        {4000, "Soup Quellory"},
                                        {8000, "Quellory Master"}}};

struct AchievementInfo {
    const char *key;
    const char *name;
    const char *description;
    const char *category;
    const char *icon;
};
constexpr std::array<AchievementInfo, 6> kAchievements{{
    {"first_task", "First Step", "Complete your first task", "tasks", "flag"},
    {"ten_tasks", "Getting Going", "Complete 10 tasks", "tasks", "done_all"},
    {"streak_3", "On a Roll", "Complete tasks three days in a row", "streaks", "local_fire_department"},
    {"early_bird", "Early Bird", "Complete a task before 8 am", "time", "schedule"},
    {"first_goal", "Goal Getter", "Complete your first goal", "goals", "emoji_events"},
    {"first_habit", "Habit Former", "Check in a habit seven days running", "habits", "trending_up"},
}};

// The index in kLevels of the level `xp` reaches.
std::size_t levelIndex(qint64 xp)
{
    std::size_t index = 0;
    while (index + 1 < kLevels.size() && xp >= kLevels[index + 1].from)
        ++index;
    return index;
}

const AchievementInfo *achievementInfo(const std::string &key)
{
    for (const auto &info : kAchievements) {
        if (key == info.key)
            return &info;
    }
    return nullptr;
}

Json achievementJson(const AchievementInfo &info, const std::optional<QString> &earnedAt)
{
    return Json{{"key", info.key},
                {"name", info.name},
                {"description", info.description},
                {"category", info.category},
                {"icon", info.icon},
                {"earned", earnedAt.has_value()},
                {"earned_at", earnedAt ? Json(earnedAt->toStdString()) : Json()}};
}

std::vector<std::string> keysOf(const Json &body, const char *member)
{
    std::vector<std::string> keys;
    if (!body.contains(member) || body.at(member).is_null())
        return keys;
    if (!body.at(member).is_array())
        throw ServiceError(422, QStringLiteral("%1 must be a list of achievement keys").arg(QLatin1String(member)));
    for (const auto &key : body.at(member)) {
        if (!key.is_string() || !achievementInfo(key.get<std::string>()))
            throw ServiceError(422, QStringLiteral("unknown achievement %1").arg(QString::fromStdString(key.dump())));
        keys.push_back(key.get<std::string>());
    }
    return keys;
}

void requireKind(const Json &body, const char *member, bool (Json::*isKind)() const noexcept)
{
    if (body.contains(member) && !(body.at(member).*isKind)())
        throw ServiceError(422, QStringLiteral("%1 has the wrong type").arg(QLatin1String(member)));
}

QString nowText()
{
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
}

} // namespace

void GamificationLedger::earn(Account &account, const std::string &key)
{
    account.earnedAt.try_emplace(key, nowText());
}

GamificationLedger::Account GamificationLedger::load(const QString &userId) const
{
    const Json stored = m_stored.value(userId);
    Account account;
    account.totalXp = stored.value("total_xp", qint64(0));
    const Json earned = stored.value("earned_at", Json::object());
    for (const auto &[key, when] : earned.items())
        account.earnedAt.emplace(key, QString::fromStdString(when.get<std::string>()));
    if (stored.contains("next_award"))
        account.nextAward = stored.at("next_award");
    return account;
}

void GamificationLedger::save(const QString &userId, const Account &account)
{
    Json earned = Json::object();
    for (const auto &[key, when] : account.earnedAt)
        earned[key] = when.toStdString();
    Json stored{{"total_xp", account.totalXp}, {"earned_at", earned}};
    if (account.nextAward)
        stored["next_award"] = *account.nextAward;
    m_stored.put(userId, stored);
}

Json GamificationLedger::awardCompletion(const QString &userId)
{
    Account account = load(userId);
    const Json primed = account.nextAward.value_or(Json::object());
    account.nextAward.reset();
    const qint64 xp = primed.value("xp_earned", kCompletionXp);
    const std::size_t before = levelIndex(account.totalXp);
    account.totalXp += xp;
    if (primed.value("leveled_up", false) && levelIndex(account.totalXp) == before && before + 1 < kLevels.size())
        account.totalXp = kLevels[before + 1].from;
    const std::size_t after = levelIndex(account.totalXp);
    Json fresh = Json::array();
    for (const std::string &key : keysOf(primed, "achievements")) {
        if (account.earnedAt.contains(key))
            continue;
        earn(account, key);
        fresh.push_back(achievementJson(*achievementInfo(key), account.earnedAt.at(key)));
    }
    save(userId, account);
    return Json{{"xp_earned", xp},
                {"total_xp", account.totalXp},
                {"level", after + 1},
                {"level_name", kLevels[after].name},
                {"leveled_up", after > before},
                {"new_achievements", fresh}};
}

Json GamificationLedger::progress(const QString &userId) const
{
    const Account account = load(userId);
    const std::size_t index = levelIndex(account.totalXp);
    const bool highest = index + 1 == kLevels.size();
    Json achievements = Json::array();
    for (const auto &info : kAchievements) {
        const auto earned = account.earnedAt.find(info.key);
        achievements.push_back(achievementJson(
            info, earned == account.earnedAt.end() ? std::nullopt : std::optional(earned->second)));
    }
    return Json{{"total_xp", account.totalXp},
                {"level", index + 1},
                {"level_name", kLevels[index].name},
                {"xp_for_current_level", kLevels[index].from},
                {"xp_for_next_level", highest ? Json() : Json(kLevels[index + 1].from)},
                {"xp_progress_in_level", account.totalXp - kLevels[index].from},
                {"achievements", achievements},
                {"stats",
                 {{"current_streak", 0},
                  {"tasks_completed", 0},
                  {"on_time_rate", 0.0},
                  {"achievements_earned", account.earnedAt.size()},
                  {"achievements_total", kAchievements.size()}}}};
}

void GamificationLedger::primeNextAward(const QString &userId, const Json &award)
{
    if (!award.is_object())
        throw ServiceError(422, QStringLiteral("expected a JSON object"));
    requireKind(award, "xp_earned", &Json::is_number_integer);
    requireKind(award, "leveled_up", &Json::is_boolean);
    keysOf(award, "achievements");
    Account account = load(userId);
    account.nextAward = award;
    save(userId, account);
}

void GamificationLedger::setProgress(const QString &userId, const Json &progress)
{
    if (!progress.is_object())
        throw ServiceError(422, QStringLiteral("expected a JSON object"));
    requireKind(progress, "total_xp", &Json::is_number_integer);
    Account account = load(userId);
    account.totalXp = progress.value("total_xp", account.totalXp);
    for (const std::string &key : keysOf(progress, "achievements"))
        earn(account, key);
    save(userId, account);
}

void GamificationRoutes::registerRoutes(ServiceRouter &router)
{
    router.add(QStringLiteral("GET"), QStringLiteral("/gamification/progress"), [this](const ServiceRequest &request) {
        return ServiceResponse::json(m_ledger.progress(m_accounts.requireUser(request)));
    });
    router.add(QStringLiteral("POST"), QStringLiteral("/test-control/gamification/next-award"),
               [this](const ServiceRequest &request) {
                   m_ledger.primeNextAward(m_accounts.requireUser(request), request.json());
                   return ServiceResponse::noContent();
               });
    router.add(QStringLiteral("PUT"), QStringLiteral("/test-control/gamification/progress"),
               [this](const ServiceRequest &request) {
                   m_ledger.setProgress(m_accounts.requireUser(request), request.json());
                   return ServiceResponse::noContent();
               });
}

} // namespace quellory
