/*
 * Runs an action over many task ids at once and turns the result into messages and toasts. runEach
 * returns the failed ids instead of throwing; a caller hands them to one of the two report
 * functions, or uses bulkTaskActionRunner to get one exception for the whole batch. The report
 * functions work out counts and wording from the full id list and the failed set, so both must
 * come from the same run.
 */
#include "features/tasks/public/bulk_task_actions.h"

#include "core/api/error_presentation.h"
#include "core/store/collections/collection_descriptor.h"
#include "features/tasks/public/selection_state.h"
#include "platform/log/log.h"
#include "ui/toast/toast_controller.h"

#include <optional>

namespace quellory {

namespace {

// Returns the noun without the number: "task" for 1, "tasks" for 0 or 3. Only nouns that take a
// plain "s" fit.
QString counted(const QString &noun, int count)
{
    return count == 1 ? noun : noun + QLatin1Char('s');
}

// The failure of one run, or none; never throws.
QCoro::Task<std::optional<QString>> runOne(TaskIdAction action, QString id)
{
    try {
        co_await action(id);
    } catch (...) {
        co_return failureText(std::current_exception());
    }
    co_return std::nullopt;
}

// A coroutine of its own, so the undo callable lives in this frame until its task is done. A
// coroutine lambda reaches its captures through the callable, which must therefore outlive it.
QCoro::Task<> runUndoWith(BulkUndo undo, std::vector<QString> succeeded)
{
    co_await undo(std::move(succeeded));
}

} // namespace

QCoro::Task<std::set<QString>> runEach(std::vector<QString> ids, TaskIdAction action)
{
    // Tasks start eagerly, so every run is under way before the first one is awaited.
    std::vector<QCoro::Task<std::optional<QString>>> runs;
    runs.reserve(ids.size());
    for (const QString &id : ids)
        runs.push_back(runOne(action, id));
    std::set<QString> failed;
    // Awaited in the order of ids, whatever order the runs end in, so runs[i] always belongs to
    // ids[i]. runOne turns exceptions into values, so one failure does not keep the later runs
    // from being collected.
    for (std::size_t i = 0; i < runs.size(); ++i) {
        if (const auto error = co_await std::move(runs[i])) {
            logLine(QStringLiteral("[runEach] failed for ") + ids[i] + QStringLiteral(": ") + *error);
            failed.insert(ids[i]);
        }
    }
    co_return failed;
}

QCoro::Task<> bulkTaskActionRunner(std::vector<QString> ids, TaskIdAction action, QString verb, QString past,
                                   QString noun)
{
    // Counted before ids is moved away on the next line.
    const int total = int(ids.size());
    const std::set<QString> failed = co_await runEach(std::move(ids), std::move(action));
    // An empty id list ends here too, as a success.
    if (failed.empty())
        co_return;
    ErrorPresentation failure;
    failure.message = bulkFailureMessage(int(failed.size()), total, verb, past, noun);
    failure.isRetryable = true;
    throw failure;
}

QString bulkFailureText(const QString &verb, int count, const QString &noun)
{
    return QStringLiteral("Could not ") + verb + QStringLiteral(" the ") + counted(noun, count) +
           QStringLiteral(". Try again.");
}

QString bulkFailureMessage(int failed, int total, const QString &verb, const QString &past,
                           const QString &noun)
{
    // Two failures among five reopened tasks read "2 of 5 tasks could not be reopened. Try
    // again."; when all five fail, the text is "Could not reopen the tasks. Try again." The plural
    // follows the total, so one of three still says "tasks".
    if (failed == total)
        return bulkFailureText(verb, total, noun);
    return QString::number(failed) + QStringLiteral(" of ") + QString::number(total) + QLatin1Char(' ') +
           counted(noun, total) + QStringLiteral(" could not be ") + past + QStringLiteral(". Try again.");
}

QString bulkSuccessSummary(int succeeded, int total, const QString &past, const QString &noun)
{
    if (succeeded == total)
        return QString::number(succeeded) + QLatin1Char(' ') + counted(noun, succeeded) + QLatin1Char(' ') +
               past;
    return QString::number(succeeded) + QStringLiteral(" of ") + QString::number(total) + QLatin1Char(' ') +
           counted(noun, total) + QLatin1Char(' ') + past;
}

void clearSelection(ProviderContainer &container, const QString &viewKey)
{
    container.notifier(selectionStateProvider).exit(viewKey);
}

void reportBulkOutcome(ProviderContainer &container, const QString &verb, const std::set<QString> &failed,
                       const std::vector<QString> &all, BulkUndo undo, const QString &past,
                       const QString &selectionKey, const BulkUndoOptions &options)
{
    // Done before the outcome is looked at, so the selection ends even when every id failed.
    clearSelection(container, selectionKey);
    std::vector<QString> succeeded;
    // Walks the full list and not a set, so the undo receives the ids in their original order.
    for (const QString &id : all) {
        if (!failed.contains(id))
            succeeded.push_back(id);
    }
    auto &toasts = container.notifier(toastControllerProvider);
    const int total = int(all.size());
    if (succeeded.empty()) {
        showErrorToast(toasts, bulkFailureText(verb, total, options.noun));
        return;
    }
    const QString summary = bulkSuccessSummary(int(succeeded.size()), total, past, options.noun);
    // The lambda owns copies of the undo and the ids, because it is called after this function has
    // returned.
    toasts.showUndo(
        summary, [undo = std::move(undo), succeeded] { return runUndoWith(undo, succeeded); }, options.tone,
        options.duration);
}

void reportNoteBulkOutcome(ProviderContainer &container, const QString &verb, const std::set<QString> &failed,
                           const std::vector<QString> &all, const QString &past, const QString &noun)
{
    if (failed.empty())
        return;
    showErrorToast(container.notifier(toastControllerProvider),
                   bulkFailureMessage(int(failed.size()), int(all.size()), verb, past, noun));
}

} // namespace quellory
