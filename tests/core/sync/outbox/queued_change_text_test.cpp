/*
 * Pins the user-facing wording for queued changes: first the short phrase built from method and
 * endpoint, then the error toast that puts this phrase in front of a reason.
 */
#include "core/sync/outbox/queued_change_text.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

TEST(QueuedChangeText, DescribesEachKindOfChangeInAFewWords)
{
    struct Case {
        const char *method;
        const char *endpoint;
        const char *words;
    };
    // The verb follows the method unless a POST ends in a known action: "/tasks/t1/complete" gives
    // "complete task", but the same path with PUT, or a POST to "/tasks/t1/merge", falls back to
    // "update task". Some paths have wording of their own, such as favorites, preferences and
    // "/tasks/reorder". An unknown collection becomes "item" and an unlisted method such as
    // OPTIONS becomes "sync", so there is always something to show.
    const std::vector<Case> cases{
        {"POST", "/tasks", "create task"},
        {"PUT", "/tasks/t1?expected_version=3", "update task"},
        {"PATCH", "/people/p1", "update person"},
        {"DELETE", "/links/l1", "delete connection"},
        {"OPTIONS", "/habits/h1", "sync habit"},
        {"POST", "/notes/n1/archive", "archive note"},
        {"POST", "/tasks/t1/complete", "complete task"},
        {"POST", "/goals/g1/skip", "skip goal"},
        {"POST", "/tasks/t1/merge", "update task"},
        {"PUT", "/tasks/t1/complete", "update task"},
        {"DELETE", "/favorites/f1/tasks", "remove favorite"},
        {"POST", "/tags/t1/notes", "add tag"},
        {"POST", "/aliases/a1/a1", "update alias"},
        {"POST", "/tags/t1/merge", "update tag"},
        {"POST", "/tags/t1/archive", "archive tag"},
        {"PUT", "/users/me/preferences", "update setting"},
        {"PATCH", "/users/me", "update setting"},
        {"PUT", "/calendar/preferences", "update calendar setting"},
        {"DELETE", "/memories/m1", "save a Looking Back change"},
        {"DELETE", "/knowledge/all", "clear knowledge entries"},
        {"DELETE", "/knowledge/entities/k1", "delete knowledge entry"},
        {"POST", "/knowledge/entities", "create knowledge entry"},
        {"PUT", "/tasks/reorder", "save the new order"},
        {"POST", "/widgets", "create item"},
        {"POST", "/", "create item"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.endpoint);
        EXPECT_EQ(describeQueuedOperation(c.method, c.endpoint), c.words);
    }
}

TEST(QueuedChangeText, AGivenUpChangeIsShownAsAnErrorToastWithItsReason)
{
    struct Case {
        QueuedChangeFailureReason reason;
        const char *text;
    };
    // Each reason has its own fixed sentence after the comma, and all share the "Couldn't update
    // task" start taken from the operation.
    const std::vector<Case> cases{
        {QueuedChangeFailureReason::VersionConflict,
         "Couldn't update task, the saved version is newer than your edit. Refreshing so you can try again."},
        {QueuedChangeFailureReason::Refused, "Couldn't update task, the server did not accept it."},
        {QueuedChangeFailureReason::ServerError,
         "Couldn't update task, the server did not answer after several tries."},
        {QueuedChangeFailureReason::Expired, "Couldn't update task, it waited offline for too long."},
        {QueuedChangeFailureReason::NotSaved, "Couldn't update task, it could not be saved for later."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        QueuedChangeFailure failure;
        // The expected text still says "update", so the method has to be matched without regard to
        // case.
        failure.operation.method = QStringLiteral("put"); // stored as given by an older queue
        failure.operation.endpoint = QStringLiteral("/tasks/t1");
        failure.reason = c.reason;
        // Must not reach the user: none of the expected texts contains it.
        failure.message = QStringLiteral("technical detail");
        std::vector<ChangeFailureToast> shown;
        showQueuedChangeFailure(failure, [&](const ChangeFailureToast &toast) { shown.push_back(toast); });
        // Compares the whole list, so a second toast for one failure would fail here, as would
        // another tone or duration.
        EXPECT_EQ(shown, (std::vector<ChangeFailureToast>{
                             {ToastTone::error, QString::fromUtf8(c.text), std::chrono::seconds(6)}}));
    }
    // Here the caller supplies the reason, and it is appended unchanged after the comma.
    EXPECT_EQ(describeFailedChange("DELETE", "/tasks/t1", "why"), "Couldn't delete task, why");
}

} // namespace
} // namespace quellory
