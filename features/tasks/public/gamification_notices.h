#pragma once
// Awards worth a toast (a level-up or new achievements), queued until the gamification toasts show
// them one at a time.

#include "core/model/statistics_account.h"
#include "platform/providers/providers.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace quellory {

struct GamificationNotice {
    XpAwardResult award;
    QString sourceId; // the task whose completion earned it
    // Tells two equal awards apart: each queued notice gets its own; not part of the value.
    std::uint64_t entry = 0;

    static constexpr std::string_view typeName = "GamificationNotice";
    static constexpr auto fields = FieldTable{
        field("award", &GamificationNotice::award),
        field("sourceId", &GamificationNotice::sourceId),
    };
};

using GamificationNoticeQueue = std::vector<GamificationNotice>;

class GamificationNotices final : public Notifier<GamificationNoticeQueue> {
public:
    GamificationNoticeQueue build(Ref &ref) override;

    // Queues the award when it levels up or brings new achievements; any other award is dropped.
    void applyGamificationResult(const XpAwardResult &award, const QString &sourceId);
    // Drops the notices earned by that task (its completion was undone); the state is left as it is
    // when none matches.
    void removeForSource(const QString &sourceId);
    // For the toasts: the first notice was shown.
    void removeFirst();
    // For the toasts: the notice with that entry was shown; nothing when it is no longer queued.
    void removeEntry(std::uint64_t entry);
    // For the toasts: levels and achievements are switched off.
    void clear();

private:
    std::uint64_t m_lastEntry = 0;
};

// Kept alive: notices wait for the toasts even while no screen watches the queue.
extern const NotifierProvider<GamificationNotices> gamificationNoticesProvider;

// The toast text of an award: the new level's name after a level-up, else the first new
// achievement's "name: description"; none when there is neither.
std::optional<QString> gamificationNoticeText(const XpAwardResult &award);

// The toast's action and the screen it opens.
inline const QString gamificationNoticeActionLabel = QStringLiteral("View");
inline const QString gamificationNoticeRoute = QStringLiteral("/statistics");

} // namespace quellory
