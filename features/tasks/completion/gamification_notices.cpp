/*
 * Holds the waiting level-up and achievement notices as provider state, oldest first, and words an
 * award for display. A change copies the queue, edits the copy and publishes it with setState. The
 * removals return early when nothing matches, so watchers are not given an unchanged queue.
 */
#include "features/tasks/public/gamification_notices.h"

#include <algorithm>

namespace quellory {

const NotifierProvider<GamificationNotices>
    gamificationNoticesProvider(QStringLiteral("gamificationNoticesProvider"), KeepAlive::yes);

GamificationNoticeQueue GamificationNotices::build(Ref &)
{
    return {};
}

void GamificationNotices::applyGamificationResult(const XpAwardResult &award, const QString &sourceId)
{
    if (!award.leveledUp && award.newAchievements.empty())
        return;
    auto queue = state();
    // The number rises with each notice and is not wound back by removals or clear(), so
    // removeEntry with an old number cannot hit a newer notice.
    queue.push_back(GamificationNotice{award, sourceId, ++m_lastEntry});
    setState(std::move(queue));
}

void GamificationNotices::removeForSource(const QString &sourceId)
{
    const auto fromSource = [&sourceId](const GamificationNotice &notice) {
        return notice.sourceId == sourceId;
    };
    if (std::none_of(state().begin(), state().end(), fromSource))
        return;
    auto queue = state();
    std::erase_if(queue, fromSource);
    setState(std::move(queue));
}

void GamificationNotices::removeFirst()
{
    if (state().empty())
        return;
    auto queue = state();
    queue.erase(queue.begin());
    setState(std::move(queue));
}

void GamificationNotices::removeEntry(std::uint64_t entry)
{
    const auto same = [entry](const GamificationNotice &notice) { return notice.entry == entry; };
    if (std::none_of(state().begin(), state().end(), same))
        return;
    auto queue = state();
    std::erase_if(queue, same);
    setState(std::move(queue));
}

void GamificationNotices::clear()
{
    setState({});
}

std::optional<QString> gamificationNoticeText(const XpAwardResult &award)
{
    // A level-up hides achievements won with it, and of several achievements only the first is
    // worded.
    if (award.leveledUp)
        return QStringLiteral("Level up! You're now ") + award.levelName;
    if (award.newAchievements.empty())
        return std::nullopt;
    const auto &first = *award.newAchievements.front();
    return first.name + QStringLiteral(": ") + first.description;
}

} // namespace quellory
