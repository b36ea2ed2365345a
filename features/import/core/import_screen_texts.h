#pragma once

// The words of the import page that follow from a plan or a run's outcome.

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace quellory {

struct ImportPlan;
struct ImportOutcome;

inline constexpr int kImportTagLimit = 500;
inline constexpr int kImportFailureRowsShown = 20;

// "1 item", "3 items" (thousands separators).
QString importItemCount(int count);
// "Import 3 items" on the preview's button.
QString importButtonLabel(int total);
// The sum of the outcome's created counts.
int importCreatedTotal(const ImportOutcome &outcome);
// "All done, 4 items imported.", "Imported 3 items." or one of the two nothing-created sentences.
QString importResultHeadline(const ImportOutcome &outcome);
// The sentence naming the tags the service did not add (the first five, then "and N more"); none
// when every tag came across.
std::optional<QString> importTagLimitText(const QStringList &tagsNotAdded);

struct ImportFailureRow {
    QString label; // the note's file path, else the kind's singular label
    QString message;
};
struct ImportFailureList {
    QString heading;                  // "3 items couldn't be created"
    std::vector<ImportFailureRow> rows; // at most 20
    std::optional<QString> more;      // "…and 3 more"
    QString footer;
};
std::optional<ImportFailureList> importFailureList(const ImportOutcome &outcome, const ImportPlan &plan);

// The kinds of a count grid: above 0 only, "task", "subtask", "project", "section", "note", "tag",
// "area" first, then any other kind in its own order.
std::vector<std::pair<QString, int>> importGridCounts(const std::vector<std::pair<QString, int>> &counts);

} // namespace quellory
