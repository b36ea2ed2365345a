#pragma once

// The service's JSON form of a task and of a task creation, with the size checks every task save
// runs before anything is applied locally.

#include "core/model/habits_goals_calendar.h"
#include "core/model/task_reader.h"
#include "core/model/tasks_notes.h"
#include "platform/json/json.h"

#include <QList>
#include <QString>

#include <optional>
#include <stdexcept>

namespace quellory {

// A save refused because a text is too long; what() is the message shown to the user.
class ContentTooLongError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    QString userMessage() const { return QString::fromUtf8(what()); }
};

// The size limits of the service's texts: more than `maxBytes` in UTF-8, more than `maxCodePoints`
// characters (one each outside the basic plane).
bool utf8LongerThan(const QString &text, qsizetype maxBytes);
bool codePointsMoreThan(const QString &text, qsizetype maxCodePoints);

inline constexpr qsizetype maxTaskTitleCodePoints = 500;
inline constexpr qsizetype maxTaskDescriptionBytes = 50'000;
inline constexpr qsizetype maxTaskRichDescriptionBytes = 1'000'000;

// The size checks of a task save, each text only when given, in this order; the first failure wins.
std::optional<ContentTooLongError> checkTaskTextSizes(const std::optional<QString> &title,
                                                      const std::optional<QString> &description,
                                                      const std::optional<QString> &descriptionDelta);

// The UTC midnight of the calendar date a value holds in its own fields: a date-only value on the
// wire must name the same day whatever zone the device is in.
DateTime utcMidnightOf(const DateTime &value);

// All 35 keys in field order, null values included.
Json taskToJson(const Task &task);

Json createTaskBody(const CreateTaskRequest &request);
std::optional<ContentTooLongError> validateCreateTaskRequest(const CreateTaskRequest &request);
// The task a create shows before the service answers; a requested rule is not shown locally.
Task taskFromCreateRequest(const CreateTaskRequest &request, const QString &id, const DateTime &now,
                           qint64 sortOrder);
qint64 nextSubtaskSortOrder(const QList<Task> &tasks, const std::optional<QString> &parentId);
// `goals` is no value while the goal list is not loaded: the id is kept then.
std::optional<QString> openGoalIdOrNull(const std::optional<QString> &goalId,
                                        const std::optional<QList<Goal>> &goals);

} // namespace quellory
