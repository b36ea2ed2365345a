/*
 * Turns a task's save state, a save failure or a text length into display text, with nothing kept
 * between calls. Both failure texts rely on the same test for an over-long text, so the short line
 * and the toast agree on the cause.
 */
#include "features/tasks/editing/task_save_status.h"

#include "features/tasks/public/task_json.h"
#include "ui/controls/save_status.h"

namespace quellory {

namespace {

// An exception_ptr can only be examined by rethrowing it. It must hold an exception, since
// rethrowing a null one is undefined; saveFailureText checks for that first.
std::optional<QString> tooLongMessage(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const ContentTooLongError &error) {
        return error.userMessage();
    } catch (...) {
        return std::nullopt;
    }
}

} // namespace

QString saveStatusText(bool saving, std::optional<TimePoint> lastSavedAt, TimePoint now,
                       const std::optional<QString> &failureText)
{
    // The order is the priority: a running save hides an earlier failure, and a failure hides the
    // age of the last good save.
    if (saving)
        return QStringLiteral("Saving…");
    if (failureText)
        return *failureText;
    if (!lastSavedAt)
        return {};
    return QStringLiteral("Saved · ") + relativeSaveTime(now - *lastSavedAt);
}

std::optional<QString> saveFailureText(const std::exception_ptr &failure)
{
    if (!failure)
        return std::nullopt;
    return tooLongMessage(failure) ? QStringLiteral("Not saved: too long") : QStringLiteral("Not saved");
}

QString saveFailureToastText(const std::exception_ptr &failure)
{
    if (const std::optional<QString> message = tooLongMessage(failure))
        return *message + QStringLiteral(" Your text stays on this device.");
    return QStringLiteral("Couldn't save the task. Your changes stay on this device, and it tries again when you "
                          "next edit.");
}

CharacterCount characterCount(qsizetype count, qsizetype limit)
{
    constexpr qsizetype showFrom = 450;
    constexpr qsizetype overAbove = 500;
    if (count < showFrom)
        return {};
    // With a limit of 500, a count of 449 shows nothing, 500 shows "500/500" and is not over, and
    // 501 is over.
    const bool over = count > overAbove;
    return {true, over, QStringLiteral("%1/%2").arg(count).arg(limit),
            over ? QStringLiteral("Over the %1 character limit").arg(limit)
                 : QStringLiteral("%1 of %2 characters").arg(count).arg(limit)};
}

} // namespace quellory
