/*
 * Lists the archived habits on the shared page model and rebuilds all rows whenever the watched
 * provider changes. Each row takes its texts and icon from the habit at that moment and carries
 * two actions that call the habit mutations notifier. The actions leave the rows alone, so a
 * restored or deleted habit goes from the page only when the provider reports a new list.
 */
#include "features/settings/archived/archived_habits_page.h"

#include "features/habits/public/habit_mutations.h"
#include "features/habits/public/habit_providers.h"
#include "features/habits/public/habit_rules.h"
#include "features/tasks/public/habits_today.h"
#include "platform/providers/held_subscription.h"
#include "ui/theme/material_icons.h"

namespace quellory {

namespace {

constexpr int kEmptyIcon = 0xE149; // archive
constexpr int kUnarchiveIcon = 0xE169;
constexpr int kDefaultHabitIcon = 0xEEDD;

QCoro::Task<> unarchive(ProviderContainer *container, QString id)
{
    co_await container->notifier(habitMutationsProvider).setArchived(std::move(id), false);
}

QCoro::Task<> remove(ProviderContainer *container, QString id)
{
    co_await container->notifier(habitMutationsProvider).deleteHabit(std::move(id));
}

// A habit whose stored icon value gives no glyph gets the default icon, so the row's icon tile is
// still filled.
QString habitIconText(const Habit &habit)
{
    const std::optional<IconGlyph> icon = iconGlyphForValue(habit.icon);
    return icon ? icon->text() : materialIconText(kDefaultHabitIcon);
}

} // namespace

ArchivedHabitsPageModel::ArchivedHabitsPageModel(ProviderContainer &container, ArchivedPageSeams seams,
                                                 QObject *parent)
    : ArchivedPageModel(container, std::move(seams), parent)
{
    setTexts(QStringLiteral("Archived habits"), QStringLiteral("No archived habits"),
             materialIconText(kEmptyIcon));
    m_watch = holdSubscription(
        container.listen(archivedHabitsProvider, [this](const auto &, const auto &) { rebuild(); }));
    rebuild();
}

ArchivedHabitsPageModel::~ArchivedHabitsPageModel()
{
    // The callback captures this, so the subscription ends before any part of the page is torn
    // down.
    m_watch.reset();
}

// The provider gives a plain list without a load or error state, so the page is "loaded" as soon
// as the constructor has run.
void ArchivedHabitsPageModel::rebuild()
{
    ProviderContainer *providers = &container();
    std::vector<ArchivedRowEntry> rows;
    for (const auto &habit : container().read(archivedHabitsProvider)) {
        ArchivedRowEntry row;
        row.texts.title = habit->title;
        row.texts.subtitle = habitScheduleSummary(*habit);
        row.texts.restoreIcon = materialIconText(kUnarchiveIcon);
        row.texts.restoreLabel = QStringLiteral("Unarchive");
        row.texts.deleteConfirmTitle = QStringLiteral("Delete habit?");
        row.texts.deleteConfirmMessage =
            QStringLiteral("This removes the habit and all its check-in history for good.");
        row.icon = habitIconText(*habit);
        // Copied because the actions run long after this loop, when the list may have been
        // replaced.
        const QString id = habit->id;
        row.restore = [providers, id] { return unarchive(providers, id); };
        row.remove = [providers, id] { return remove(providers, id); };
        rows.push_back(std::move(row));
    }
    showRows(std::move(rows));
}

} // namespace quellory
