/*
 * Turns a run's outcome and its plan into the sentences, failure rows and ordered counts of the
 * import page. The functions keep no state between calls, so they can be called in any order. The
 * created total decides the headline, and the shared item-count wording keeps button, headline and
 * failure heading alike.
 */
#include "features/import/core/import_screen_texts.h"

#include "core/types/count_format.h"
#include "features/import/core/import_engine.h"
#include "features/import/core/import_plan.h"

#include <algorithm>
#include <array>

namespace quellory {

QString importItemCount(int count)
{
    return formatCountNoun(count, u"item");
}

QString importButtonLabel(int total)
{
    return QStringLiteral("Import ") + importItemCount(total);
}

int importCreatedTotal(const ImportOutcome &outcome)
{
    int created = 0;
    for (const auto &entry : outcome.created)
        created += entry.second;
    return created;
}

QString importResultHeadline(const ImportOutcome &outcome)
{
    const int created = importCreatedTotal(outcome);
    const bool failures = !outcome.failures.empty();
    // With 0 created, 12 skipped and no failures the first sentence is true; a single failure
    // makes it untrue, so the neutral one is used.
    if (created == 0)
        return outcome.skipped > 0 && !failures
                   ? QStringLiteral("Nothing new, everything in this export was already in Quellory.")
                   : QStringLiteral("Nothing was created from this export.");
    // Tags left out count as incomplete too: 4 created with one tag missing reads "Imported 4
    // items." without "All done".
    if (failures || !outcome.tagsNotAdded.isEmpty())
        return QStringLiteral("Imported ") + importItemCount(created) + u'.';
    return QStringLiteral("All done, ") + importItemCount(created) + QStringLiteral(" imported.");
}

std::optional<QString> importTagLimitText(const QStringList &tagsNotAdded)
{
    if (tagsNotAdded.isEmpty())
        return std::nullopt;
    // mid() stops at the end of a shorter list. Seven tags a to g give five names and "2 more",
    // joined below as "a, b, c, d, e and 2 more".
    QStringList pieces = tagsNotAdded.mid(0, 5);
    if (tagsNotAdded.size() > 5)
        pieces << formatThousands(tagsNotAdded.size() - 5) + QStringLiteral(" more");
    // last() needs a non-empty list, which the early return above guarantees.
    QString joined = pieces.last();
    if (pieces.size() > 1)
        joined = pieces.mid(0, pieces.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + pieces.last();
    return QStringLiteral("You've reached the limit of ") + formatThousands(kImportTagLimit) +
           QStringLiteral(" tags, so ") +
           (tagsNotAdded.size() == 1 ? QStringLiteral("this tag wasn't") : QStringLiteral("these tags weren't")) +
           QStringLiteral(" created: ") + joined +
           QStringLiteral(". Merge or delete tags you don't use, then add them by hand.");
}

std::optional<ImportFailureList> importFailureList(const ImportOutcome &outcome, const ImportPlan &plan)
{
    if (outcome.failures.empty())
        return std::nullopt;
    const int count = static_cast<int>(outcome.failures.size());
    ImportFailureList list;
    list.heading = importItemCount(count) + QStringLiteral(" couldn't be created");
    for (int i = 0; i < std::min(count, kImportFailureRowsShown); ++i) {
        const ImportFailure &failure = outcome.failures[static_cast<std::size_t>(i)];
        QString label = importKindSingular(failure.entityType);
        // The first note that matches the id and has a path wins; without one the kind's label
        // stays.
        for (const PlanNote &note : plan.notes)
            if (note.externalId == failure.externalId && note.sourcePath) {
                label = *note.sourcePath;
                break;
            }
        list.rows.push_back({label, failure.message});
    }
    // 23 failures give 20 rows and "…and 3 more"; exactly 20 give no such line.
    if (count > kImportFailureRowsShown)
        list.more = QStringLiteral("…and ") + formatThousands(count - kImportFailureRowsShown) + QStringLiteral(" more");
    // A rerun retries only what was not created; what was created with a part missing it skips.
    const auto created = [](const ImportFailure &failure) { return failure.created; };
    // A mix of created and not created failures gets both sentences. As the list is not empty
    // here, at least one is always added.
    QStringList footer;
    if (!std::all_of(outcome.failures.begin(), outcome.failures.end(), created))
        footer << QStringLiteral(
            "Run the import again to retry these, anything already imported is skipped, not "
            "duplicated.");
    if (std::any_of(outcome.failures.begin(), outcome.failures.end(), created))
        footer << QStringLiteral("A rerun skips items already created: fix these by hand.");
    list.footer = footer.join(QLatin1Char(' '));
    return list;
}

std::vector<std::pair<QString, int>> importGridCounts(const std::vector<std::pair<QString, int>> &counts)
{
    static const std::array<QString, 7> order{QStringLiteral("task"),    QStringLiteral("subtask"),
                                              QStringLiteral("project"), QStringLiteral("section"),
                                              QStringLiteral("note"),    QStringLiteral("tag"),
                                              QStringLiteral("area")};
    std::vector<std::pair<QString, int>> grid;
    // The outer loop over the fixed order sets the sequence, so area 1, task 3, note 0 becomes
    // task 3, area 1. Entries that repeat a kind are kept separately, not summed.
    for (const QString &kind : order)
        for (const auto &entry : counts)
            if (entry.first == kind && entry.second > 0)
                grid.push_back(entry);
    // Kinds missing from the fixed order are appended, so a new kind still shows up.
    for (const auto &entry : counts)
        if (entry.second > 0 && std::find(order.begin(), order.end(), entry.first) == order.end())
            grid.push_back(entry);
    return grid;
}

} // namespace quellory
