/*
 * Describes tasks, notes, their requests and their versions as plain structs, each with a field
 * table that generic code uses to read, write and print it. A table entry ties a name to a member
 * and may add a rule: a default for a missing key, leaving out an absent value, or a codec of its
 * own. The JSON key is the name in snake case, so recurrenceFrequency is read from
 * "recurrence_frequency". Members and table entries have to be kept in step by hand, since a
 * member without an entry takes no part in the generated functions. The list of records at the end
 * has them compiled once, in the .cpp file.
 */
#pragma once

// Records of the task and note domains and of their stored versions.
//
// Create and update requests leave out keys without a value (.omitWhenAbsent()): in an update a
// missing key leaves the stored value unchanged, where null could be read as "clear".

#include "core/model/record.h"
#include "core/model/record_json.h"
#include "core/types/enums.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <string_view>
#include <tuple>

namespace quellory {

// A task's repeat rule, how far its series has come and the series an occurrence belongs to, held
// apart (Task::repeat): most tasks repeat nothing.
struct TaskRepeat {
    // taskFromJson checks this word and the one in recurrenceScheduleType before the record is
    // read, so a task with an unknown word is refused instead of losing part of its rule.
    std::optional<RecurrenceFrequency> recurrenceFrequency;
    std::optional<qint64> recurrenceInterval;
    std::optional<RecurrenceScheduleType> recurrenceScheduleType;
    std::optional<QList<qint64>> recurrenceWeekdays;
    std::optional<qint64> recurrenceMonthDay;
    std::optional<qint64> recurrenceMonthWeek;
    std::optional<DateTime> recurrenceEndDate;
    std::optional<qint64> recurrenceEndCount;
    // The two counts are plain numbers, not optionals: .orDefault(0) in Task's table makes a
    // missing key read as 0, so "not sent" and "none yet" look the same.
    qint64 recurrenceCompletedCount = 0;
    qint64 recurrenceSkippedCount = 0;
    std::optional<DateTime> originalDueDate;
    std::optional<QString> recurringParentId;
};

// What most tasks leave empty, held apart (Task::extras).
struct TaskExtras {
    std::optional<QString> descriptionDelta; // the stored document, JSON text compared as text
    std::optional<qint64> durationMinutes;
    std::optional<DateTime> startDate;
    // Not an optional: a task without reminders has an empty list, which is also what .orDefault()
    // gives when the key is missing.
    QList<qint64> reminderOffsets;
    std::optional<QString> goalId;
    std::optional<QString> noteId;
};

// One task as the service sends it and the cache keeps it. Its JSON is flat although the struct is
// not: members of TaskRepeat and TaskExtras have their keys beside "id" and "title", not in nested
// objects. Read rows through taskFromJson, which adds the check of enumeration words.
struct Task {
    QString id;
    QString title;
    std::optional<QString> description;
    std::optional<DateTime> dueDate;
    bool hasDueTime = false;
    // none is both a real priority and the value for a missing key. An unknown word does not end
    // up as none when the row is read with taskFromJson, which throws on it.
    TaskPriority priority = TaskPriority::none;
    std::optional<QString> areaId;
    std::optional<QString> projectId;
    std::optional<QString> sectionId;
    qint64 sortOrder = 0;
    // createdAt and updatedAt have neither an optional type nor a default in the table, so like id
    // and title they must be present for the task to be readable.
    DateTime createdAt;
    DateTime updatedAt;
    std::optional<DateTime> completedAt;
    // A flag with its own key, not derived from repeat; code that changes the one has to keep the
    // other in step.
    bool isRecurring = false;
    // The repeat rule, its count and the series an occurrence belongs to: most tasks have none.
    Boxed<TaskRepeat> repeat;
    std::optional<DateTime> deadline;
    std::optional<QString> parentId;
    // The description's document, the time planned, the start, the reminders and the goal and note
    // the task belongs to: most tasks have none of them.
    Boxed<TaskExtras> extras;
    // A missing key reads as version 1. An update names the version it started from in
    // UpdateTaskRequest::expectedVersion, and TaskEditConflict prints this number from the
    // server's copy.
    qint64 version = 1;

    // The name that opens the record's printed text, as in the QuickAddDateSlot example further
    // down.
    static constexpr std::string_view typeName = "Task";
    // An entry with two member pointers goes through a box: field("goalId", &Task::extras,
    // &TaskExtras::goalId) reaches extras first and goalId inside it. Moving a member between Task
    // and a boxed struct therefore changes its entry here but leaves its JSON key as it was.
    static constexpr auto fields = FieldTable{
        field("id", &Task::id),
        field("title", &Task::title),
        field("description", &Task::description),
        field("descriptionDelta", &Task::extras, &TaskExtras::descriptionDelta),
        field("dueDate", &Task::dueDate),
        field("hasDueTime", &Task::hasDueTime).orDefault(false),
        field("durationMinutes", &Task::extras, &TaskExtras::durationMinutes),
        field("startDate", &Task::extras, &TaskExtras::startDate),
        field("priority", &Task::priority).orDefault(TaskPriority::none),
        field("areaId", &Task::areaId),
        field("projectId", &Task::projectId),
        field("sectionId", &Task::sectionId),
        field("sortOrder", &Task::sortOrder).orDefault(0),
        field("createdAt", &Task::createdAt),
        field("updatedAt", &Task::updatedAt),
        field("completedAt", &Task::completedAt),
        field("reminderOffsets", &Task::extras, &TaskExtras::reminderOffsets).orDefault(),
        field("isRecurring", &Task::isRecurring).orDefault(false),
        field("recurrenceFrequency", &Task::repeat, &TaskRepeat::recurrenceFrequency),
        field("recurrenceInterval", &Task::repeat, &TaskRepeat::recurrenceInterval),
        field("recurrenceScheduleType", &Task::repeat, &TaskRepeat::recurrenceScheduleType),
        field("recurrenceWeekdays", &Task::repeat, &TaskRepeat::recurrenceWeekdays),
        field("recurrenceMonthDay", &Task::repeat, &TaskRepeat::recurrenceMonthDay),
        field("recurrenceMonthWeek", &Task::repeat, &TaskRepeat::recurrenceMonthWeek),
        field("recurrenceEndDate", &Task::repeat, &TaskRepeat::recurrenceEndDate),
        field("recurrenceEndCount", &Task::repeat, &TaskRepeat::recurrenceEndCount),
        field("recurrenceCompletedCount", &Task::repeat, &TaskRepeat::recurrenceCompletedCount).orDefault(0),
        field("recurrenceSkippedCount", &Task::repeat, &TaskRepeat::recurrenceSkippedCount).orDefault(0),
        field("originalDueDate", &Task::repeat, &TaskRepeat::originalDueDate),
        field("recurringParentId", &Task::repeat, &TaskRepeat::recurringParentId),
        field("deadline", &Task::deadline),
        field("parentId", &Task::parentId),
        field("goalId", &Task::extras, &TaskExtras::goalId),
        field("noteId", &Task::extras, &TaskExtras::noteId),
        field("version", &Task::version).orDefault(1),
    };
};

// The body that sets a task's repeat rule; its keys carry no "recurrence_" prefix.
struct SetRecurrenceRequest {
    // Left at their defaults, the first three members say "every day, on the fixed schedule,
    // without an end": daily, interval 1, and no value in endDate or endCount.
    RecurrenceFrequency frequency = RecurrenceFrequency::daily;
    qint64 interval = 1;
    RecurrenceScheduleType scheduleType = RecurrenceScheduleType::fixed;
    std::optional<QList<qint64>> weekdays; // no value and an empty list are different rules
    std::optional<qint64> monthDay;
    std::optional<qint64> monthWeek;
    // endDate and endCount are independent here: the record accepts neither, one or both, and does
    // not choose between them.
    std::optional<DateTime> endDate;
    std::optional<qint64> endCount;

    static constexpr std::string_view typeName = "SetRecurrenceRequest";
    // Unlike the create and update requests, no entry has .omitWhenAbsent(), so an absent value
    // keeps its key in the body. The request states the whole rule rather than a change to it.
    static constexpr auto fields = FieldTable{
        field("frequency", &SetRecurrenceRequest::frequency),
        field("interval", &SetRecurrenceRequest::interval),
        field("scheduleType", &SetRecurrenceRequest::scheduleType),
        field("weekdays", &SetRecurrenceRequest::weekdays),
        field("monthDay", &SetRecurrenceRequest::monthDay),
        field("monthWeek", &SetRecurrenceRequest::monthWeek),
        field("endDate", &SetRecurrenceRequest::endDate),
        field("endCount", &SetRecurrenceRequest::endCount),
    };
};

// The body that creates a task. It holds flat what Task keeps in its boxes, such as
// durationMinutes and goalId, while the repeat rule travels as a nested record.
struct CreateTaskRequest {
    std::optional<QString> id; // made by the client; no value lets the service choose
    // The one key a body must have when it is read back: the other entries are left out when
    // absent or have a default.
    QString title;
    std::optional<QString> description;
    std::optional<QString> descriptionDelta;
    std::optional<DateTime> dueDate;
    bool hasDueTime = false;
    std::optional<qint64> durationMinutes;
    std::optional<DateTime> startDate;
    TaskPriority priority = TaskPriority::none;
    std::optional<QString> areaId;
    std::optional<QString> projectId;
    std::optional<QString> sectionId;
    // Always a list, as in TaskExtras; an empty one means no reminders, and a missing key reads as
    // empty.
    QList<qint64> reminderOffsets;
    std::optional<DateTime> deadline;
    std::optional<QString> parentId;
    std::optional<QString> goalId;
    std::optional<QString> noteId;
    // A nested object under "recurrence" with the short keys of SetRecurrenceRequest, for example
    // "frequency" and not "recurrence_frequency". Without a value the key is left out, and the
    // task is created without a rule.
    std::optional<SetRecurrenceRequest> recurrence;
    std::optional<QString> importSource;
    std::optional<QString> importExternalId;
    std::optional<DateTime> completedAt;
    std::optional<QString> recurringParentId;
    // Optional here but a plain number in TaskRepeat: no value leaves the key out, while 0 is a
    // value and is sent.
    std::optional<qint64> recurrenceCompletedCount;
    // For tagNames and attachmentIds no value and an empty list differ: the first leaves the key
    // out, the second sends an empty list.
    std::optional<QStringList> tagNames;
    std::optional<QStringList> attachmentIds;
    bool neverQueueOffline = false; // true keeps the request out of the offline queue

    static constexpr std::string_view typeName = "CreateTaskRequest";
    static constexpr auto fields = FieldTable{
        field("id", &CreateTaskRequest::id).omitWhenAbsent(),
        field("title", &CreateTaskRequest::title),
        field("description", &CreateTaskRequest::description).omitWhenAbsent(),
        field("descriptionDelta", &CreateTaskRequest::descriptionDelta).omitWhenAbsent(),
        field("dueDate", &CreateTaskRequest::dueDate).omitWhenAbsent(),
        field("hasDueTime", &CreateTaskRequest::hasDueTime).orDefault(false),
        field("durationMinutes", &CreateTaskRequest::durationMinutes).omitWhenAbsent(),
        field("startDate", &CreateTaskRequest::startDate).omitWhenAbsent(),
        field("priority", &CreateTaskRequest::priority).orDefault(TaskPriority::none),
        field("areaId", &CreateTaskRequest::areaId).omitWhenAbsent(),
        field("projectId", &CreateTaskRequest::projectId).omitWhenAbsent(),
        field("sectionId", &CreateTaskRequest::sectionId).omitWhenAbsent(),
        field("reminderOffsets", &CreateTaskRequest::reminderOffsets).orDefault(),
        field("deadline", &CreateTaskRequest::deadline).omitWhenAbsent(),
        field("parentId", &CreateTaskRequest::parentId).omitWhenAbsent(),
        field("goalId", &CreateTaskRequest::goalId).omitWhenAbsent(),
        field("noteId", &CreateTaskRequest::noteId).omitWhenAbsent(),
        field("recurrence", &CreateTaskRequest::recurrence).omitWhenAbsent(),
        field("importSource", &CreateTaskRequest::importSource).omitWhenAbsent(),
        field("importExternalId", &CreateTaskRequest::importExternalId).omitWhenAbsent(),
        field("completedAt", &CreateTaskRequest::completedAt).omitWhenAbsent(),
        field("recurringParentId", &CreateTaskRequest::recurringParentId).omitWhenAbsent(),
        field("recurrenceCompletedCount", &CreateTaskRequest::recurrenceCompletedCount).omitWhenAbsent(),
        field("tagNames", &CreateTaskRequest::tagNames).omitWhenAbsent(),
        field("attachmentIds", &CreateTaskRequest::attachmentIds).omitWhenAbsent(),
        field("neverQueueOffline", &CreateTaskRequest::neverQueueOffline).orDefault(false),
    };
};

// Every field optional: a field with no value leaves the task's value unchanged.
struct UpdateTaskRequest {
    // An empty string is a value and is sent; only an optional without a value leaves its key out.
    // The same holds for the other text members.
    std::optional<QString> title;
    std::optional<QString> description;
    std::optional<QString> descriptionDelta;
    std::optional<DateTime> dueDate;
    // An optional bool has three states: true and false are both sent, and only no value leaves
    // the stored flag alone. A plain bool would reset the flag with each unrelated edit.
    std::optional<bool> hasDueTime;
    std::optional<qint64> durationMinutes;
    std::optional<DateTime> startDate;
    // Setting TaskPriority::none is how an edit removes a priority, because none is an ordinary
    // value that is sent. That is why priority needs no clear flag.
    std::optional<TaskPriority> priority;
    std::optional<QString> areaId;
    std::optional<QString> projectId;
    std::optional<QString> sectionId;
    std::optional<qint64> sortOrder;
    // An empty list is a value and is sent, which tells "no reminders" apart from "reminders
    // unchanged" without a clear flag.
    std::optional<QList<qint64>> reminderOffsets;
    std::optional<DateTime> deadline;
    std::optional<QString> parentId;
    // A task's noteId, completedAt and repeat rule have no member in this request, so an update
    // made with it cannot carry them; a rule has its own body in SetRecurrenceRequest.
    std::optional<QString> goalId;
    // Since an absent value means "unchanged", emptying a field needs a flag of its own. To remove
    // a due date, leave dueDate without a value and set clearDueDate to true: the body then holds
    // "clear_due_date": true and no "due_date". A new optional field that users can empty needs
    // such a flag as well.
    std::optional<bool> clearDueDate;
    std::optional<bool> clearStartDate;
    std::optional<bool> clearDescription;
    // The plain description and its stored document are two separate values, so each has its own
    // flag; setting one says nothing about the other.
    std::optional<bool> clearDescriptionDelta;
    std::optional<bool> clearAreaId;
    std::optional<bool> clearProjectId;
    std::optional<bool> clearSectionId;
    // Belongs to durationMinutes although the name is shorter; its key is "clear_duration". The
    // other clear flags repeat the full name of their field.
    std::optional<bool> clearDuration;
    std::optional<bool> clearDeadline;
    std::optional<bool> clearParentId;
    std::optional<bool> clearGoalId;
    // Comes from Task::version of the copy being edited, not from a copy fetched later: an edit
    // begun on version 6 carries 6 even if the server has reached 7. A fresher number would hide
    // the change made in between.
    std::optional<qint64> expectedVersion; // the version the edit was made against
    // Holds a complete Task by value, so Task has to be defined above this struct. As it is in the
    // field table, it is written as a nested object when set.
    std::optional<Task> editedFrom;        // the task as it stood before the edit

    static constexpr std::string_view typeName = "UpdateTaskRequest";
    static constexpr auto fields = FieldTable{
        field("title", &UpdateTaskRequest::title).omitWhenAbsent(),
        field("description", &UpdateTaskRequest::description).omitWhenAbsent(),
        field("descriptionDelta", &UpdateTaskRequest::descriptionDelta).omitWhenAbsent(),
        field("dueDate", &UpdateTaskRequest::dueDate).omitWhenAbsent(),
        field("hasDueTime", &UpdateTaskRequest::hasDueTime).omitWhenAbsent(),
        field("durationMinutes", &UpdateTaskRequest::durationMinutes).omitWhenAbsent(),
        field("startDate", &UpdateTaskRequest::startDate).omitWhenAbsent(),
        field("priority", &UpdateTaskRequest::priority).omitWhenAbsent(),
        field("areaId", &UpdateTaskRequest::areaId).omitWhenAbsent(),
        field("projectId", &UpdateTaskRequest::projectId).omitWhenAbsent(),
        field("sectionId", &UpdateTaskRequest::sectionId).omitWhenAbsent(),
        field("sortOrder", &UpdateTaskRequest::sortOrder).omitWhenAbsent(),
        field("reminderOffsets", &UpdateTaskRequest::reminderOffsets).omitWhenAbsent(),
        field("deadline", &UpdateTaskRequest::deadline).omitWhenAbsent(),
        field("parentId", &UpdateTaskRequest::parentId).omitWhenAbsent(),
        field("goalId", &UpdateTaskRequest::goalId).omitWhenAbsent(),
        field("clearDueDate", &UpdateTaskRequest::clearDueDate).omitWhenAbsent(),
        field("clearStartDate", &UpdateTaskRequest::clearStartDate).omitWhenAbsent(),
        field("clearDescription", &UpdateTaskRequest::clearDescription).omitWhenAbsent(),
        field("clearDescriptionDelta", &UpdateTaskRequest::clearDescriptionDelta).omitWhenAbsent(),
        field("clearAreaId", &UpdateTaskRequest::clearAreaId).omitWhenAbsent(),
        field("clearProjectId", &UpdateTaskRequest::clearProjectId).omitWhenAbsent(),
        field("clearSectionId", &UpdateTaskRequest::clearSectionId).omitWhenAbsent(),
        field("clearDuration", &UpdateTaskRequest::clearDuration).omitWhenAbsent(),
        field("clearDeadline", &UpdateTaskRequest::clearDeadline).omitWhenAbsent(),
        field("clearParentId", &UpdateTaskRequest::clearParentId).omitWhenAbsent(),
        field("clearGoalId", &UpdateTaskRequest::clearGoalId).omitWhenAbsent(),
        field("expectedVersion", &UpdateTaskRequest::expectedVersion).omitWhenAbsent(),
        field("editedFrom", &UpdateTaskRequest::editedFrom).omitWhenAbsent(),
    };
};

// The server's copy of a task that a saved edit collided with. Prints only that copy's version:
// "TaskEditConflict(version 7)".
struct TaskEditConflict {
    // The whole task, not just its changed fields, so the edit can be compared with it without
    // another request. The key is required.
    Task serverTask;

    QString toString() const;

    static constexpr std::string_view typeName = "TaskEditConflict";
    static constexpr auto fields = FieldTable{
        field("serverTask", &TaskEditConflict::serverTask),
    };
};

// Makes the generic printing code use toString(), so a conflict inside another record's text shows
// its version and not every field of the task. The specialization has to be declared before
// anything prints a TaskEditConflict, which is why it stands ahead of the record declarations at
// the end.
template <> struct ValueText<TaskEditConflict> {
    // Adds to the end of out and keeps what the caller has already written there.
    static void append(QString &out, const TaskEditConflict &conflict) { out += conflict.toString(); }
};

// One entry of a task's or note's version list.
struct EntityVersion {
    QString id;
    // The 0 is only the value of a fresh struct. The entry has no .orDefault(), so a row without
    // the key is not read as version 0, unlike Task, where a missing version reads as 1.
    qint64 version = 0;
    QString title;
    std::optional<QString> displayTitle;
    // Kept as text and not as an enumeration, so a word this code does not know still reads and is
    // kept unchanged.
    QString changeSource;
    DateTime createdAt;

    static constexpr std::string_view typeName = "EntityVersion";
    static constexpr auto fields = FieldTable{
        field("id", &EntityVersion::id),
        field("version", &EntityVersion::version),
        field("title", &EntityVersion::title),
        field("displayTitle", &EntityVersion::displayTitle),
        field("changeSource", &EntityVersion::changeSource),
        field("createdAt", &EntityVersion::createdAt),
    };
};

// The content of one stored task version. It covers only part of a Task: area, project, reminders
// and repeat rule are not in it, so a full Task cannot be rebuilt from it alone.
struct TaskVersionDetail {
    QString id;
    qint64 version = 0;
    QString title;
    std::optional<QString> descriptionDelta;
    // As text, an old or unknown word stays as it was sent: it neither falls back to none nor
    // makes the entry unreadable. Code that needs a TaskPriority has to convert it and handle a
    // word that does not match.
    std::optional<QString> priority; // the wire word, not the enumeration
    std::optional<DateTime> dueDate;
    std::optional<DateTime> deadline;
    QString changeSource;
    DateTime createdAt;

    static constexpr std::string_view typeName = "TaskVersionDetail";
    static constexpr auto fields = FieldTable{
        field("id", &TaskVersionDetail::id),
        field("version", &TaskVersionDetail::version),
        field("title", &TaskVersionDetail::title),
        field("descriptionDelta", &TaskVersionDetail::descriptionDelta),
        field("priority", &TaskVersionDetail::priority),
        field("dueDate", &TaskVersionDetail::dueDate),
        field("deadline", &TaskVersionDetail::deadline),
        field("changeSource", &TaskVersionDetail::changeSource),
        field("createdAt", &TaskVersionDetail::createdAt),
    };
};

// The content of one stored note version: title and document, without the plain text that Note
// keeps beside its document.
struct NoteVersionDetail {
    QString id;
    qint64 version = 0;
    QString title;
    // A plain string, whereas Note::contentDelta is a PackedText, so moving a document between the
    // two needs a conversion.
    std::optional<QString> contentDelta;
    QString changeSource;
    DateTime createdAt;

    static constexpr std::string_view typeName = "NoteVersionDetail";
    static constexpr auto fields = FieldTable{
        field("id", &NoteVersionDetail::id),
        field("version", &NoteVersionDetail::version),
        field("title", &NoteVersionDetail::title),
        field("contentDelta", &NoteVersionDetail::contentDelta),
        field("changeSource", &NoteVersionDetail::changeSource),
        field("createdAt", &NoteVersionDetail::createdAt),
    };
};

struct Note {
    QString id;
    // A note without a "title" key reads with an empty title; a task without one is refused, since
    // Task's entry has no default.
    QString title;
    // Both long. The plain text is searched on every keystroke of a search, so it is held as it is
    // and shared by the note's copies; the stored document is read when the note opens, so it is
    // held compressed.
    std::optional<SharedText> content;      // plain text
    std::optional<PackedText> contentDelta; // the stored document, JSON text compared as text
    // A note has an area and a project but, unlike a task, no section.
    std::optional<QString> areaId;
    std::optional<QString> projectId;
    bool isPinned = false;
    qint64 sortOrder = 0;
    DateTime createdAt;
    DateTime updatedAt;
    std::optional<DateTime> archivedAt;
    bool isDailyNote = false;
    // Read and written by the calendar-date codec instead of the usual date-time form. An instant
    // could change the day: local midnight of 9 March at UTC+2 is 22:00 on 8 March in UTC. The
    // codec keeps the day itself.
    std::optional<DateTime> dailyNoteDate; // a calendar day, local midnight
    bool isScratchPad = false;
    // A missing key reads as 1, as for Task; UpdateNoteRequest::expectedVersion is its counterpart
    // in an edit.
    qint64 version = 1;
    // Separate from version and without a default: a note whose JSON has no revision keeps no
    // value here, so callers must test for one before using it.
    std::optional<qint64> revision;
    std::optional<QString> googleEventId;
    bool isMeetingNote = false;

    static constexpr std::string_view typeName = "Note";
    static constexpr auto fields = FieldTable{
        field("id", &Note::id),
        field("title", &Note::title).orDefault(""),
        field("content", &Note::content),
        field("contentDelta", &Note::contentDelta),
        field("areaId", &Note::areaId),
        field("projectId", &Note::projectId),
        field("isPinned", &Note::isPinned).orDefault(false),
        field("sortOrder", &Note::sortOrder).orDefault(0),
        field("createdAt", &Note::createdAt),
        field("updatedAt", &Note::updatedAt),
        field("archivedAt", &Note::archivedAt),
        field("isDailyNote", &Note::isDailyNote).orDefault(false),
        field("dailyNoteDate", &Note::dailyNoteDate).codec(readCalendarDate, writeCalendarDate),
        field("isScratchPad", &Note::isScratchPad).orDefault(false),
        field("version", &Note::version).orDefault(1),
        field("revision", &Note::revision),
        field("googleEventId", &Note::googleEventId),
        field("isMeetingNote", &Note::isMeetingNote).orDefault(false),
    };
};

// The body that creates a note. It has no members for the sort order, the daily-note flag and date
// or the scratch-pad flag, so these cannot be set through it.
struct CreateNoteRequest {
    std::optional<QString> id;
    QString title;
    // Both texts are ordinary strings here; the shared and compressed forms are used only in Note,
    // which stays in memory for longer.
    std::optional<QString> content;
    std::optional<QString> contentDelta;
    std::optional<QString> areaId;
    std::optional<QString> projectId;
    bool isPinned = false;
    std::optional<QString> googleEventId;
    bool isMeetingNote = false;
    std::optional<QString> importSource;
    std::optional<QString> importExternalId;
    std::optional<QStringList> attachmentIds;
    std::optional<QStringList> tagNames;
    // Does the same as in CreateTaskRequest. A missing key reads as false, so a body without it
    // may be queued.
    bool neverQueueOffline = false;

    static constexpr std::string_view typeName = "CreateNoteRequest";
    static constexpr auto fields = FieldTable{
        field("id", &CreateNoteRequest::id).omitWhenAbsent(),
        field("title", &CreateNoteRequest::title),
        field("content", &CreateNoteRequest::content).omitWhenAbsent(),
        field("contentDelta", &CreateNoteRequest::contentDelta).omitWhenAbsent(),
        field("areaId", &CreateNoteRequest::areaId).omitWhenAbsent(),
        field("projectId", &CreateNoteRequest::projectId).omitWhenAbsent(),
        field("isPinned", &CreateNoteRequest::isPinned).orDefault(false),
        field("googleEventId", &CreateNoteRequest::googleEventId).omitWhenAbsent(),
        field("isMeetingNote", &CreateNoteRequest::isMeetingNote).orDefault(false),
        field("importSource", &CreateNoteRequest::importSource).omitWhenAbsent(),
        field("importExternalId", &CreateNoteRequest::importExternalId).omitWhenAbsent(),
        field("attachmentIds", &CreateNoteRequest::attachmentIds).omitWhenAbsent(),
        field("tagNames", &CreateNoteRequest::tagNames).omitWhenAbsent(),
        field("neverQueueOffline", &CreateNoteRequest::neverQueueOffline).orDefault(false),
    };
};

// The body that changes a note; as in UpdateTaskRequest, a field with no value is left out and
// stays unchanged. It has no member for the plain text, so a change of content is sent as the
// document alone.
struct UpdateNoteRequest {
    std::optional<QString> title;
    std::optional<QString> contentDelta;
    std::optional<QString> areaId;
    std::optional<QString> projectId;
    // Optional so that false can be sent: false unpins the note, no value leaves the pin as it is.
    std::optional<bool> isPinned;
    std::optional<qint64> sortOrder;
    std::optional<bool> isDailyNote;
    std::optional<bool> isMeetingNote;
    // The Note::version the edit began from. Unlike the task request, this one carries no copy of
    // the record as it stood before the edit.
    std::optional<qint64> expectedVersion;
    // Only the area and the project can be emptied, each by its flag: to take a note out of its
    // project, leave projectId without a value and set clearProjectId to true.
    std::optional<bool> clearAreaId;
    std::optional<bool> clearProjectId;

    static constexpr std::string_view typeName = "UpdateNoteRequest";
    static constexpr auto fields = FieldTable{
        field("title", &UpdateNoteRequest::title).omitWhenAbsent(),
        field("contentDelta", &UpdateNoteRequest::contentDelta).omitWhenAbsent(),
        field("areaId", &UpdateNoteRequest::areaId).omitWhenAbsent(),
        field("projectId", &UpdateNoteRequest::projectId).omitWhenAbsent(),
        field("isPinned", &UpdateNoteRequest::isPinned).omitWhenAbsent(),
        field("sortOrder", &UpdateNoteRequest::sortOrder).omitWhenAbsent(),
        field("isDailyNote", &UpdateNoteRequest::isDailyNote).omitWhenAbsent(),
        field("isMeetingNote", &UpdateNoteRequest::isMeetingNote).omitWhenAbsent(),
        field("expectedVersion", &UpdateNoteRequest::expectedVersion).omitWhenAbsent(),
        field("clearAreaId", &UpdateNoteRequest::clearAreaId).omitWhenAbsent(),
        field("clearProjectId", &UpdateNoteRequest::clearProjectId).omitWhenAbsent(),
    };
};

// One date choice offered by the quick-add composer. The first field prints without its name:
// "QuickAddDateSlot(2024-03-09 00:00:00.000, hasTime: false, isDefault: true, beforeNlp: false)".
// The slot's value is a date-time here; no value stands for "no date".
struct QuickAddDateSlot {
    std::optional<DateTime> value;
    // Tells a day from a moment: 2024-03-09 00:00 with false means the whole day, with true it
    // means midnight. The time in value cannot show this by itself.
    bool hasTime = false;
    bool isDefault = false;
    bool beforeNlp = false;

    static constexpr std::string_view typeName = "QuickAddDateSlot";
    static constexpr auto fields = FieldTable{
        field("value", &QuickAddDateSlot::value).printed(FieldText::unnamed),
        field("hasTime", &QuickAddDateSlot::hasTime),
        field("isDefault", &QuickAddDateSlot::isDefault),
        field("beforeNlp", &QuickAddDateSlot::beforeNlp),
    };
};

// The find bar of a task list.
struct InScreenFindState {
    bool isOpen = false;
    QString query;
    // Starts at 0 even when there are no matches, so the index means something only while
    // matchCount is above 0. The record does not keep it in range; code that changes the query or
    // the count has to adjust it.
    qint64 currentMatchIndex = 0;
    qint64 matchCount = 0;

    static constexpr std::string_view typeName = "InScreenFindState";
    static constexpr auto fields = FieldTable{
        field("isOpen", &InScreenFindState::isOpen),
        field("query", &InScreenFindState::query),
        field("currentMatchIndex", &InScreenFindState::currentMatchIndex),
        field("matchCount", &InScreenFindState::matchCount),
    };
};

// One item created on a given day.
struct DateEntity {
    // Text and not an enumeration, so a kind unknown to this code still reads and the rest of the
    // list stays usable.
    QString entityType; // an entity kind word
    QString entityId;
    QString title;
    DateTime createdAt;

    static constexpr std::string_view typeName = "DateEntity";
    static constexpr auto fields = FieldTable{
        field("entityType", &DateEntity::entityType),
        field("entityId", &DateEntity::entityId),
        field("title", &DateEntity::title),
        field("createdAt", &DateEntity::createdAt),
    };
};

// The items of one day, as answered by the service. All three keys are required, since no entry
// has a default.
struct DateEntitiesResponse {
    QString date; // the day as sent
    RecordList<DateEntity> entities;
    // Read from its own key and not computed from entities, so the two numbers need not agree; use
    // the list's size when walking the list.
    qint64 total = 0;

    static constexpr std::string_view typeName = "DateEntitiesResponse";
    static constexpr auto fields = FieldTable{
        field("date", &DateEntitiesResponse::date),
        field("entities", &DateEntitiesResponse::entities),
        field("total", &DateEntitiesResponse::total),
    };
};

// Every record of this family; their generated functions are compiled in tasks_notes.cpp.
#define QUELLORY_TASKS_NOTES_RECORDS(X) X(Task) X(SetRecurrenceRequest) X(CreateTaskRequest) \
    X(UpdateTaskRequest) X(TaskEditConflict) X(EntityVersion) X(TaskVersionDetail) X(NoteVersionDetail) \
    X(Note) X(CreateNoteRequest) X(UpdateNoteRequest) X(QuickAddDateSlot) X(InScreenFindState) X(DateEntity) \
    X(DateEntitiesResponse)
// Declares the generated functions extern, so files that include this header use the copies built
// in tasks_notes.cpp instead of compiling their own. It follows the structs because their field
// tables must be complete. A new record belongs in the list above; TaskRepeat and TaskExtras are
// not in it because they have no table and are reached through Task's.
QUELLORY_TASKS_NOTES_RECORDS(QUELLORY_EXTERN_RECORD)

} // namespace quellory
