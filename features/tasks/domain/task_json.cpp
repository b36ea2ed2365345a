/*
 * Turns a create request into a JSON body and into a local Task, and holds the size checks and day
 * handling that creating and updating share. createTaskBody and taskFromCreateRequest both pass
 * the due date through createdDueDate and the deadline through utcMidnightOf, so body and local
 * task name the same days. Neither checks text sizes; validateCreateTaskRequest does that and has
 * to be called separately. Two further helpers find a subtask's place among its siblings and drop
 * a goal that is no longer open.
 */
#include "features/tasks/public/task_json.h"

#include "core/model/record_json.h"
#include "features/tasks/domain/recurrence_rule.h"

#include <algorithm>

namespace quellory {

namespace {

const char *const titleTooLongMessage =
    "Task titles can be up to 500 characters. Shorten this one to save it.";
const char *const descriptionTooLongMessage =
    "This description is too long to save. Shorten it, or move some of it into a note.";

// A date-only due date names a calendar day: it is kept and sent as the UTC midnight of the day its
// fields hold, so a day picked as a local midnight east of UTC is not read back as the day before.
std::optional<DateTime> createdDueDate(const CreateTaskRequest &request)
{
    // A missing date or one with a time is passed on untouched; cutting a timed one to midnight
    // would lose its time.
    if (!request.dueDate || request.hasDueTime)
        return request.dueDate;
    return DateTime::utc(request.dueDate->year(), request.dueDate->month(), request.dueDate->day());
}

Json textOrNull(const std::optional<QString> &text)
{
    return writeValue(text);
}

} // namespace

// With a limit of 10 bytes, 3 units make at most 9 and pass without encoding; 4 units could make
// 12, so they are encoded and counted, and plain "abcd" passes with 4 bytes. A text exactly at the
// limit is allowed.
bool utf8LongerThan(const QString &text, qsizetype maxBytes)
{
    // A UTF-16 unit never takes more than three UTF-8 bytes, so short texts skip the encoding.
    return text.size() * 3 > maxBytes && text.toUtf8().size() > maxBytes;
}

// QString counts UTF-16 units, and a character beyond U+FFFF takes two. There are never more code
// points than units, so a text within the limit by units needs no conversion. 300 such characters
// are 600 units but still pass a limit of 500.
bool codePointsMoreThan(const QString &text, qsizetype maxCodePoints)
{
    return text.size() > maxCodePoints && text.toUcs4().size() > maxCodePoints;
}

// Unset texts are skipped. The title is checked first, so a request with both texts too long
// reports only the title. The description and its delta have separate limits but share one
// message.
std::optional<ContentTooLongError> checkTaskTextSizes(const std::optional<QString> &title,
                                                      const std::optional<QString> &description,
                                                      const std::optional<QString> &descriptionDelta)
{
    if (title && codePointsMoreThan(*title, maxTaskTitleCodePoints)) {
        return ContentTooLongError(titleTooLongMessage);
    }
    if ((description && utf8LongerThan(*description, maxTaskDescriptionBytes)) ||
        (descriptionDelta && utf8LongerThan(*descriptionDelta, maxTaskRichDescriptionBytes))) {
        return ContentTooLongError(descriptionTooLongMessage);
    }
    return std::nullopt;
}

// Keeps the calendar date the fields hold and drops the time, without converting the instant: 10
// June 23:30 becomes 10 June 00:00 UTC.
DateTime utcMidnightOf(const DateTime &value)
{
    return DateTime::utc(value.year(), value.month(), value.day());
}

Json taskToJson(const Task &task)
{
    return toJson(task);
}

// Unset fields are written as null, except note_id and the five keys at the end, which are then
// left out. The due date and deadline go through their day handling, while the start date is
// written as held.
Json createTaskBody(const CreateTaskRequest &request)
{
    Json body = Json::object();
    body["id"] = textOrNull(request.id);
    body["title"] = writeValue(request.title);
    body["description"] = textOrNull(request.description);
    body["description_delta"] = textOrNull(request.descriptionDelta);
    body["due_date"] = writeValue(createdDueDate(request));
    body["has_due_time"] = request.hasDueTime;
    body["duration_minutes"] = writeValue(request.durationMinutes);
    body["start_date"] = writeValue(request.startDate);
    body["priority"] = enumToJson(request.priority);
    body["area_id"] = textOrNull(request.areaId);
    body["project_id"] = textOrNull(request.projectId);
    body["section_id"] = textOrNull(request.sectionId);
    body["reminder_offsets"] = writeValue(request.reminderOffsets);
    body["deadline"] = request.deadline ? writeValue(utcMidnightOf(*request.deadline)) : Json();
    body["parent_id"] = textOrNull(request.parentId);
    body["goal_id"] = textOrNull(request.goalId);
    if (request.noteId) {
        body["note_id"] = writeValue(*request.noteId);
    }
    body["recurrence"] = request.recurrence ? recurrenceNestedJson(*request.recurrence) : Json();
    const auto writeWhenSet = [&body](const char *key, const auto &value) {
        if (value) {
            body[key] = writeValue(*value);
        }
    };
    writeWhenSet("completed_at", request.completedAt);
    writeWhenSet("recurring_parent_id", request.recurringParentId);
    writeWhenSet("recurrence_completed_count", request.recurrenceCompletedCount);
    writeWhenSet("tag_names", request.tagNames);
    writeWhenSet("attachment_ids", request.attachmentIds);
    return body;
}

std::optional<ContentTooLongError> validateCreateTaskRequest(const CreateTaskRequest &request)
{
    return checkTaskTextSizes(request.title, request.description, request.descriptionDelta);
}

// The id comes from the caller rather than from request.id, which may be unset. Creation and
// update time start out equal.
Task taskFromCreateRequest(const CreateTaskRequest &request, const QString &id, const DateTime &now,
                           qint64 sortOrder)
{
    Task task;
    task.id = id;
    task.title = request.title;
    task.description = request.description;
    task.dueDate = createdDueDate(request);
    task.hasDueTime = request.hasDueTime;
    task.priority = request.priority;
    task.areaId = request.areaId;
    task.projectId = request.projectId;
    task.sectionId = request.sectionId;
    task.deadline = request.deadline ? std::optional(utcMidnightOf(*request.deadline)) : std::nullopt;
    task.parentId = request.parentId;
    TaskExtras &extras = task.extras.edit();
    extras.descriptionDelta = request.descriptionDelta;
    extras.durationMinutes = request.durationMinutes;
    extras.startDate = request.startDate;
    extras.reminderOffsets = request.reminderOffsets;
    extras.goalId = request.goalId;
    extras.noteId = request.noteId;
    task.createdAt = now;
    task.updatedAt = now;
    task.sortOrder = sortOrder;
    return task;
}

// A task without a parent and the first subtask of a parent both get 0.
qint64 nextSubtaskSortOrder(const QList<Task> &tasks, const std::optional<QString> &parentId)
{
    if (!parentId) {
        return 0;
    }
    std::optional<qint64> largest;
    for (const Task &task : tasks) {
        if (task.parentId == parentId) {
            // Starts from the first sibling's own order rather than 0, so negative orders work:
            // siblings at -5 and -2 give -1, where a start at 0 would give 1.
            largest = std::max(largest.value_or(task.sortOrder), task.sortOrder);
        }
    }
    return largest ? *largest + 1 : 0;
}

std::optional<QString> openGoalIdOrNull(const std::optional<QString> &goalId,
                                        const std::optional<QList<Goal>> &goals)
{
    if (!goalId || !goals) {
        // Without a goal list nothing can be checked, so the id is kept. A list that is present
        // but empty is another case: the goal is not found in it and the id is dropped.
        return goalId;
    }
    const auto open = std::any_of(goals->begin(), goals->end(), [&goalId](const Goal &goal) {
        const bool closed = goal.status == QLatin1String("completed") ||
                            goal.status == QLatin1String("abandoned");
        return goal.id == *goalId && !goal.archivedAt && !closed;
    });
    return open ? goalId : std::nullopt;
}

} // namespace quellory
