#pragma once

// What the task attribute actions ask of the screens and of neighbouring subsystems: the pickers, the
// detail panel, the version history sheet, goals and entity tags. Each is an overridable provider; the
// window binds the real surfaces, and unbound every picker answers as if dismissed.

#include "core/model/habits_goals_calendar.h"
#include "core/model/organisation.h"
#include "core/model/tasks_notes.h"
#include "ui/actions/task_list_dialogs.h"
#include "ui/actions/composer_tags.h"
#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quellory {

// ---- Schedule picker

// One answer of the schedule picker.
struct ScheduleChoice {
    std::optional<DateTime> dueDate;
    std::optional<bool> hasDueTime;
    std::optional<qint64> durationMinutes;
    std::optional<SetRecurrenceRequest> rule;
    // Shared so that handing back the list the picker was opened with is told apart from an equal one.
    std::shared_ptr<const QList<qint64>> reminderOffsets = std::make_shared<const QList<qint64>>();
    // The user removed the whole schedule.
    bool cleared = false;
};

// What the schedule picker opens with.
struct SchedulePickerSeed {
    MenuAnchor anchor;
    std::optional<DateTime> dueDate;
    std::optional<qint64> durationMinutes;
    bool hasDueTime = false;
    std::optional<SetRecurrenceRequest> rule;
    std::shared_ptr<const QList<qint64>> reminderOffsets;
    bool isRecurring = false;
    bool allowRecurrence = true;
};

using ScheduleChoiceCallback = std::function<void(ScheduleChoice)>;
// Opens the picker; it reports every choice through the callback and completes when it closes.
using ShowSchedulePicker = std::function<QCoro::Task<>(SchedulePickerSeed seed, ScheduleChoiceCallback onChoice)>;
extern const Provider<ShowSchedulePicker> showSchedulePickerProvider;

// ---- Location picker

// The Inbox (no area, no project), an area, or a project (with its area when it has one).
struct TaskLocation {
    std::optional<QString> areaId;
    std::optional<QString> projectId;
    friend bool operator==(const TaskLocation &, const TaskLocation &) = default;
};

// The chosen location, none when dismissed. Opened with the task's current location and the task's id.
using ShowLocationPicker =
    std::function<QCoro::Task<std::optional<TaskLocation>>(MenuAnchor anchor, TaskLocation current, QString taskId)>;
extern const Provider<ShowLocationPicker> showLocationPickerProvider;

// Which of the pickers above the window has bound. Controls that would open a missing one are not
// offered (a control that silently does nothing is worse than none). Unbound: neither.
struct TaskPickers {
    bool schedule = false;
    bool location = false;
    friend bool operator==(const TaskPickers &, const TaskPickers &) = default;
};
extern const Provider<TaskPickers> boundTaskPickersProvider;

// ---- Deadline picker

// A date picked (set) or the deadline cleared (date empty).
struct DeadlinePick {
    bool cleared = false;
    std::optional<DateTime> date;
};
using ShowDeadlinePicker =
    std::function<QCoro::Task<std::optional<DeadlinePick>>(MenuAnchor anchor, std::optional<DateTime> current)>;
extern const Provider<ShowDeadlinePicker> showDeadlinePickerProvider;
// What the deadline picker closed with: "cleared", or an ISO day that becomes the deadline (a day,
// stored as its UTC midnight); anything else picks nothing.
std::optional<DeadlinePick> deadlinePickFromText(const QString &value);
// The deadline's day as the picker shows it selected ("" without one).
QString deadlinePickerDay(const std::optional<DateTime> &deadline);

// ---- Tags

// The "Tags" picker of one entity; it changes the tags itself and completes when it closes.
using ShowTagPicker = std::function<QCoro::Task<>(MenuAnchor anchor, QString entityId, TaggableEntityType kind)>;
extern const Provider<ShowTagPicker> showTagPickerProvider;

// Replaces the entity's tags (the tag mutations' setEntityTags). Unbound it fails with a ProviderError.
using SetEntityTags = std::function<QCoro::Task<>(TaggableEntityType kind, QString entityId, QStringList tagIds)>;
extern const Provider<SetEntityTags> setEntityTagsProvider;

// Creates a tag, explaining on the screen when that is impossible offline (createTagOrExplainOffline
// over the window's TagMutations). Unbound it creates nothing.
using CreateTagForScreen =
    std::function<QCoro::Task<std::optional<Tag>>(std::weak_ptr<ScreenContext> screen, QString name)>;
extern const Provider<CreateTagForScreen> createTagForScreenProvider;

// ---- Goals

// The goals offered for linking to a task; empty until the goals subsystem provides them.
extern const Provider<std::vector<Goal>> activeGoalsProvider;

// ---- Version history

// The draggable sheet's heights as fractions of the screen.
struct SheetHeights {
    double initial = 0.55;
    double minimum = 0.3;
    double maximum = 0.85;
    friend bool operator==(const SheetHeights &, const SheetHeights &) = default;
};

// Shows the version history of the item in a sheet; true when a version was restored, false when
// dismissed.
using PresentVersionHistory =
    std::function<QCoro::Task<bool>(SheetHeights heights, TaggableEntityType kind, QString id)>;
extern const Provider<PresentVersionHistory> presentVersionHistoryProvider;

// The task detail panel as the version history action needs it.
class TaskDetailPanelState {
public:
    virtual ~TaskDetailPanelState() = default;
    virtual bool isShown() const = 0;
    // Completes once the panel's unsaved edit is saved (at once when there is none).
    virtual QCoro::Task<> flushPendingEdit() = 0;
    virtual void rebuild() = 0;
};

} // namespace quellory
