/*
 * Turns the archived goals into rows for the shared page model and keeps them current. The
 * constructor subscribes to the goals and to their archived subset, and a change in either runs
 * rebuild(), which replaces the whole page with an error, placeholders or new rows. A row's
 * restore and delete go to the goal mutations notifier and touch no row themselves; the page
 * follows when a watched provider changes.
 */
#include "features/settings/archived/archived_goals_page.h"

#include "features/goals/public/goal_format.h"
#include "features/goals/public/goal_mutations.h"
#include "features/goals/public/goal_words.h"
#include "features/goals/public/goals_screen_model.h"
#include "platform/providers/held_subscription.h"
#include "ui/theme/material_icons.h"

namespace quellory {

namespace {

constexpr int kEmptyIcon = 0xE149; // archive
constexpr int kUnarchiveIcon = 0xE169;

QCoro::Task<> unarchive(ProviderContainer *container, QString id)
{
    co_await container->notifier(goalMutationsProvider).setArchived(std::move(id), false);
}

QCoro::Task<> remove(ProviderContainer *container, QString id)
{
    co_await container->notifier(goalMutationsProvider).deleteGoal(std::move(id));
}

} // namespace

ArchivedGoalsPageModel::ArchivedGoalsPageModel(ProviderContainer &container, ArchivedPageSeams seams, QObject *parent)
    : ArchivedPageModel(container, std::move(seams), parent)
{
    setTexts(QStringLiteral("Archived goals"), QStringLiteral("No archived goals"), materialIconText(kEmptyIcon));
    const auto changed = [this](const auto &, const auto &) { rebuild(); };
    m_watches.push_back(holdSubscription(container.listen(goalsProvider, changed)));
    m_watches.push_back(holdSubscription(container.listen(archivedGoalsProvider, changed)));
    // Fills the page from the current values without waiting for a first change.
    rebuild();
}

ArchivedGoalsPageModel::~ArchivedGoalsPageModel()
{
    m_watches.clear();
}

void ArchivedGoalsPageModel::rebuild()
{
    const auto &state = container().read(goalsProvider);
    // The retry and row actions capture the container and not the page, so they do not depend on
    // the page outliving them.
    ProviderContainer *providers = &container();
    // Only an error without a value replaces the page; with a value still at hand, the rows stay.
    if (state.hasError() && !state.hasValue()) {
        showError(state.error(), [providers] { providers->invalidate(goalsProvider); });
        return;
    }
    if (!state.hasValue()) {
        showLoading();
        return;
    }
    std::vector<ArchivedRowEntry> rows;
    for (const Goal &goal : container().read(archivedGoalsProvider)) {
        ArchivedRowEntry row;
        row.texts.title = goal.title;
        row.texts.subtitle = goalStatusLine(goal);
        row.texts.restoreIcon = materialIconText(kUnarchiveIcon);
        row.texts.restoreLabel = QStringLiteral("Unarchive");
        // The linked tasks are not counted here, so the message always names them.
        const auto subgoals = int(container().read(subgoalsProvider(goal.id)).size());
        // Without a confirmation the row keeps its default texts. With two sub-goals the call is
        // goalDeleteConfirmation(std::nullopt, 2).
        if (const auto confirmation = goalDeleteConfirmation(std::nullopt, subgoals)) {
            row.texts.deleteConfirmTitle = confirmation->title;
            row.texts.deleteConfirmMessage = confirmation->message;
        }
        row.icon = materialIconText(int(goalTypeIcon(goal.goalType)));
        const QString id = goal.id;
        row.restore = [providers, id] { return unarchive(providers, id); };
        row.remove = [providers, id] { return remove(providers, id); };
        rows.push_back(std::move(row));
    }
    // An empty list comes here too and gives the "loaded" state with a count of 0.
    showRows(std::move(rows));
}

} // namespace quellory
