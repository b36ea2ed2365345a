#pragma once

// Running one task operation over a multi-selection: every id at once, the failures gathered, and
// one summary for the user.

#include "platform/providers/providers.h"
#include "ui/toast/toast.h"

#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <map>
#include <set>
#include <vector>

namespace quellory {

using TaskIdAction = std::function<QCoro::Task<>(QString)>;

// Starts the action for every id at once and awaits them all. A failed run is logged
// ("[runEach] failed for <id>: <error>") and does not affect the others. Answers the failed ids.
QCoro::Task<std::set<QString>> runEach(std::vector<QString> ids, TaskIdAction action);

// runEach, then throws a retryable ErrorPresentation with bulkFailureMessage when any id failed.
QCoro::Task<> bulkTaskActionRunner(std::vector<QString> ids, TaskIdAction action, QString verb, QString past,
                                   QString noun = QStringLiteral("task"));

// ---- Texts (the noun takes an "s" whenever the count it goes with is not 1)

// "Could not <verb> the <noun(s)>. Try again."
QString bulkFailureText(const QString &verb, int count, const QString &noun = QStringLiteral("task"));
// All failed: bulkFailureText; else "<f> of <n> <noun(s)> could not be <past>. Try again."
QString bulkFailureMessage(int failed, int total, const QString &verb, const QString &past,
                           const QString &noun = QStringLiteral("task"));
// "<k> <noun(s)> <past>" or "<k> of <n> <noun(s)> <past>".
QString bulkSuccessSummary(int succeeded, int total, const QString &past,
                           const QString &noun = QStringLiteral("task"));

// ---- Selections

// A view's multi-selection.
struct BulkSelection {
    QString viewKey;
    // In the order the user selected them.
    std::vector<QString> ids;
};

// Leaves the view's selection mode (the one selection store, selectionStateProvider).
void clearSelection(ProviderContainer &container, const QString &viewKey);

// ---- Outcomes

using BulkUndo = std::function<QCoro::Task<>(std::vector<QString> succeeded)>;

struct BulkUndoOptions {
    QString noun = QStringLiteral("task");
    ToastTone tone = ToastTone::destructive;
    Duration duration = kDefaultToastDuration;
};

// Clears the view's selection; then an undo toast with the success summary whose Undo gets the
// succeeded ids, or, when none succeeded, an error toast with bulkFailureText.
void reportBulkOutcome(ProviderContainer &container, const QString &verb, const std::set<QString> &failed,
                       const std::vector<QString> &all, BulkUndo undo, const QString &past,
                       const QString &selectionKey, const BulkUndoOptions &options = {});

// Nothing when none failed; otherwise an error toast with bulkFailureMessage.
void reportNoteBulkOutcome(ProviderContainer &container, const QString &verb, const std::set<QString> &failed,
                           const std::vector<QString> &all, const QString &past,
                           const QString &noun = QStringLiteral("task"));

} // namespace quellory
