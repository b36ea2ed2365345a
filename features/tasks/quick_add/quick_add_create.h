#pragma once

// The quick-add composer's create: its values become one task per date of the title (or one note),
// the tags are written once the item exists, and a toast tells the user where it went.

#include "core/model/tasks_notes.h"
#include "features/tasks/parsing/title_parse_result.h"
#include "core/items/tokens/title_tokens.h"
#include "platform/providers/live_container.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace quellory {

class ProviderContainer;

inline constexpr auto kPendingUploadsMessage =
    "Wait for your files to finish uploading, or remove the one that failed.";

struct QuickAddTaskInput {
    QString title;
    std::optional<TitleParseResult> lastParse;
    std::vector<TitleTokenSpan> titleTokens;
    std::vector<TitleTokenSpan> descriptionTokens;
    QString description;
    std::optional<DateTime> scheduleDate; // local
    bool hasTime = false;
    std::optional<qint64> durationMinutes;
    QList<qint64> reminderOffsets;
    std::optional<SetRecurrenceRequest> recurrence;
    TaskPriority priority = TaskPriority::none;
    std::optional<QString> areaId;
    std::optional<QString> projectId;
    std::optional<QString> sectionId;
    std::optional<DateTime> deadline; // a local midnight
    std::optional<QString> goalId;
    QStringList tagIds;
    QList<DateTime> extraDates;
    QList<NaturalLanguageTokenType> dismissed;
    std::optional<QStringList> attachmentIds;
};

struct QuickAddNoteInput {
    QString title;
    QString description;
    std::optional<QString> areaId;
    std::optional<QString> projectId;
    QStringList tagIds;
    std::optional<QStringList> attachmentIds;
};


// What the create reaches outside the composer; it outlives the composer (a create finishes, and its
// toast shows, even when the composer was closed meanwhile).
struct QuickAddCreateContext {
    LiveContainer container;
    // The toast's "View": opens a route.
    std::function<void(const QString &route)> pushRoute;
};

// The first task's request: the saved title, the due value in the user's zone, the checked place,
// goal and section. The tags are not in it: they are written after the create.
CreateTaskRequest quickAddTaskRequest(const QuickAddTaskInput &input, ProviderContainer &container);
CreateNoteRequest quickAddNoteRequest(const QuickAddNoteInput &input, ProviderContainer &container);

struct QuickAddTaskOutcome {
    // Whether the first task exists.
    bool created = false;
    // The further dates whose tasks were not made (the first failure stops the rest), oldest first.
    QList<DateTime> datesNotMade;
};

// The first task, then one per further date; the dates not made are reported in a toast ("Added 1
// of 3 tasks. Add the rest again.") and in the outcome. A failure of the first create is thrown.
QCoro::Task<QuickAddTaskOutcome> submitQuickAddTask(QuickAddTaskInput input, QuickAddCreateContext context);

// The title that asks for the tasks of `dates` alone: the date phrases `parse` found in `title` (with
// the commas and "and" between them) give way, where the first stood, to the dates as the parser
// reads them ("2027-01-06, 2027-01-08", then " at 09:00" for a timed task).
QString titleForRemainingDates(const QString &title, const TitleParseResult &parse,
                               const QList<DateTime> &dates, bool hasTime);
QCoro::Task<bool> submitQuickAddNote(QuickAddNoteInput input, QuickAddCreateContext context);

// Replaces the item's tags; never fails: a refusal is logged and shown with a "Retry" (false). Nothing
// is sent for an empty list.
QCoro::Task<bool> assignQuickAddTagsIfAny(LiveContainer container, QString entityKind, QString entityId,
                                      QStringList tagIds);

} // namespace quellory
