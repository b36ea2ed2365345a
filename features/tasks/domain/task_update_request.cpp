/*
 * Applies an update request to a task in memory and writes it as JSON in two forms. Throughout, a
 * clear flag wins over a value, and a field with neither is left alone. updateTaskPatchJson writes
 * null for cleared fields and sends due dates in UTC, using the user's zone for timed ones, while
 * updateTaskRequestJson keeps values as held and leaves cleared fields out. dueDateMovedTo builds
 * a request whose date and time flag match what writeDueDate expects.
 */
#include "features/tasks/domain/task_update_request.h"

#include "core/model/record_json.h"

#include <QTimeZone>

namespace quellory {

namespace {

// An unset flag counts as off, so only an explicit true clears a field.
bool flagOn(const std::optional<bool> &flag)
{
    return flag.value_or(false);
}

// Cleared, else the request's value when given, else the task's.
template <typename T>
std::optional<T> patched(const std::optional<bool> &clear, const std::optional<T> &value,
                         const std::optional<T> &current)
{
    if (flagOn(clear)) {
        return std::nullopt;
    }
    return value ? value : current;
}

// Null when cleared, else the value when given; nothing written otherwise.
template <typename T>
void writeClearable(Json &body, const char *key, const std::optional<bool> &clear, const std::optional<T> &value)
{
    if (flagOn(clear)) {
        body[key] = nullptr;
    } else if (value) {
        body[key] = writeValue(*value);
    }
}

template <typename T> void writeWhenSet(Json &body, const char *key, const std::optional<T> &value)
{
    if (value) {
        body[key] = writeValue(*value);
    }
}

// For due dates with a time: the user's zone setting is applied before the value becomes a UTC
// instant. A date-only value must not come this way, since moving it between zones could change
// its day.
DateTime instantInUserZone(const DateTime &value, const UserTimeZoneSetting &zone)
{
    return DateTime::fromQDateTime(toUserTimeZone(value.toQDateTime(), zone)).toUtc();
}

void writeDueDate(Json &body, const UpdateTaskRequest &request, const UserTimeZoneSetting &zone)
{
    // Clearing the date takes the time flag and the duration along, so the body leaves neither
    // behind.
    if (flagOn(request.clearDueDate)) {
        body["due_date"] = nullptr;
        body["has_due_time"] = false;
        body["duration_minutes"] = nullptr;
        return;
    }
    if (!request.dueDate) {
        return;
    }
    // hasDueTime is optional, and an unset one does not equal false: only an explicit false means
    // date-only. A request that gives a date but no flag is written as a timed instant, without a
    // has_due_time key.
    const bool dateOnly = request.hasDueTime == false;
    const DateTime due = dateOnly ? utcMidnightOf(*request.dueDate) : instantInUserZone(*request.dueDate, zone);
    body["due_date"] = writeValue(due);
    writeWhenSet(body, "has_due_time", request.hasDueTime);
}

void writeProjectAndSection(Json &body, const UpdateTaskRequest &request)
{
    if (flagOn(request.clearProjectId)) {
        body["project_id"] = nullptr;
        body["section_id"] = nullptr;
    } else if (request.projectId) {
        body["project_id"] = writeValue(*request.projectId);
        body["section_id"] = nullptr; // a task that changes project leaves its section
    }
    // Must come after the project: a request with both a new project and a section first gets a
    // null section_id, which this call overwrites with the given section. In the other order the
    // null would win.
    writeClearable(body, "section_id", request.clearSectionId, request.sectionId);
}

// The wall time of an instant as the user sees it: in the chosen zone when the override is on.
QTime wallTimeOf(const DateTime &value, const UserTimeZoneSetting &zone)
{
    const QDateTime instant = value.toQDateTime();
    if (zone.overrideEnabled) {
        const QTimeZone chosen(zone.zoneName.toUtf8());
        // A zone name Qt does not know falls through to the device's local time, as if the
        // override were off. With a valid zone two hours ahead of UTC, 14:00 UTC gives 16:00.
        if (chosen.isValid()) {
            return instant.toTimeZone(chosen).time();
        }
    }
    return instant.toLocalTime().time();
}

} // namespace

std::optional<ContentTooLongError> validateUpdateTaskRequest(const UpdateTaskRequest &request)
{
    return checkTaskTextSizes(request.title, request.description, request.descriptionDelta);
}

// Starts from a copy, so fields the request has no say in, such as the version, stay as they were.
// Fields without a clear flag fall back with value_or; the others go through patched. Text sizes
// are not checked here but in validateUpdateTaskRequest.
Task applyTaskPatch(const UpdateTaskRequest &request, const Task &task, const DateTime &now)
{
    Task result = task;
    result.title = request.title.value_or(task.title);
    result.hasDueTime = request.hasDueTime.value_or(task.hasDueTime);
    result.priority = request.priority.value_or(task.priority);
    result.description = patched(request.clearDescription, request.description, task.description);
    result.dueDate = patched(request.clearDueDate, request.dueDate, task.dueDate);
    result.areaId = patched(request.clearAreaId, request.areaId, task.areaId);
    result.projectId = patched(request.clearProjectId, request.projectId, task.projectId);
    result.sectionId = patched(request.clearSectionId, request.sectionId, task.sectionId);
    result.deadline = patched(request.clearDeadline, request.deadline, task.deadline);
    result.parentId = patched(request.clearParentId, request.parentId, task.parentId);
    // Old values are read from the given task, while new ones are written through edit() on the
    // copy.
    const TaskExtras &before = *task.extras;
    TaskExtras &extras = result.extras.edit();
    extras.reminderOffsets = request.reminderOffsets.value_or(before.reminderOffsets);
    extras.descriptionDelta =
        patched(request.clearDescriptionDelta, request.descriptionDelta, before.descriptionDelta);
    extras.durationMinutes = patched(request.clearDuration, request.durationMinutes, before.durationMinutes);
    extras.goalId = patched(request.clearGoalId, request.goalId, before.goalId);
    result.updatedAt = now;
    return result;
}

Json updateTaskPatchJson(const UpdateTaskRequest &request, const UserTimeZoneSetting &zone)
{
    Json body = Json::object();
    writeWhenSet(body, "title", request.title);
    writeClearable(body, "description", request.clearDescription, request.description);
    writeClearable(body, "description_delta", request.clearDescriptionDelta, request.descriptionDelta);
    writeDueDate(body, request, zone);
    // Comes after writeDueDate, so a duration given along with a cleared due date replaces the
    // null written there.
    writeClearable(body, "duration_minutes", request.clearDuration, request.durationMinutes);
    writeWhenSet(body, "priority", request.priority);
    writeClearable(body, "area_id", request.clearAreaId, request.areaId);
    writeProjectAndSection(body, request);
    writeWhenSet(body, "reminder_offsets", request.reminderOffsets);
    // Cut to its UTC day before the call, since writeClearable writes the value as it gets it. An
    // unset deadline stays unset and adds no key.
    const auto deadline = request.deadline ? std::optional(utcMidnightOf(*request.deadline)) : std::nullopt;
    writeClearable(body, "deadline", request.clearDeadline, deadline);
    writeClearable(body, "parent_id", request.clearParentId, request.parentId);
    writeClearable(body, "goal_id", request.clearGoalId, request.goalId);
    writeWhenSet(body, "expected_version", request.expectedVersion);
    return body;
}

// Writes dates as held, with no zone and no day handling. The clear flags themselves are not
// written, and a cleared field gets no key even when a value is given too.
Json updateTaskRequestJson(const UpdateTaskRequest &request)
{
    Json body = Json::object();
    const auto writeUnlessCleared = [&body](const char *key, const std::optional<bool> &clear,
                                            const auto &value) {
        if (!flagOn(clear) && value) {
            body[key] = writeValue(*value);
        }
    };
    // Passed for the fields that have no clear flag; being unset, it reads as off.
    const std::optional<bool> none;
    writeUnlessCleared("title", none, request.title);
    writeUnlessCleared("description", request.clearDescription, request.description);
    writeUnlessCleared("description_delta", request.clearDescriptionDelta, request.descriptionDelta);
    writeUnlessCleared("due_date", request.clearDueDate, request.dueDate);
    writeUnlessCleared("has_due_time", none, request.hasDueTime);
    writeUnlessCleared("duration_minutes", request.clearDuration, request.durationMinutes);
    writeUnlessCleared("priority", none, request.priority);
    writeUnlessCleared("area_id", request.clearAreaId, request.areaId);
    writeUnlessCleared("project_id", request.clearProjectId, request.projectId);
    writeUnlessCleared("section_id", request.clearSectionId, request.sectionId);
    writeUnlessCleared("reminder_offsets", none, request.reminderOffsets);
    writeUnlessCleared("deadline", request.clearDeadline, request.deadline);
    writeUnlessCleared("parent_id", request.clearParentId, request.parentId);
    writeUnlessCleared("goal_id", request.clearGoalId, request.goalId);
    writeUnlessCleared("expected_version", none, request.expectedVersion);
    return body;
}

Json queuedBaseJson(const Task &task)
{
    Json base = Json::object();
    base["version"] = task.version;
    base["title"] = writeValue(task.title);
    // Description and delta are written as a pair or not at all. A description without a delta
    // leaves both keys out; a task with neither writes both as null.
    if (task.extras->descriptionDelta || !task.description) {
        base["description"] = writeValue(task.description);
        base["description_delta"] = writeValue(task.extras->descriptionDelta);
    }
    return base;
}

UpdateTaskRequest dueDateMovedTo(const Task &task, const QDate &day, const UserTimeZoneSetting &zone)
{
    UpdateTaskRequest request;
    // A task with no due date at all takes the other branch too, and so gets a date-only one.
    if (task.dueDate && task.hasDueTime) {
        // Keeps the clock time rather than the elapsed time: a task due at 09:30 in the user's
        // zone is given 09:30 on the new day too, even if the zone's offset differs between the
        // two days.
        const QTime time = wallTimeOf(*task.dueDate, zone);
        // Wall-clock fields: the patch reads them in the user's zone.
        request.dueDate = DateTime::local(day.year(), day.month(), day.day(), time.hour(), time.minute(),
                                          time.second(), time.msec());
        request.hasDueTime = true;
    } else {
        request.dueDate = DateTime::utc(day.year(), day.month(), day.day());
        // Set explicitly, since writeDueDate takes an unset flag for a timed date and would send
        // this UTC midnight through the zone conversion.
        request.hasDueTime = false;
    }
    return request;
}

} // namespace quellory
