/*
 * Turns the input of a quick add into create requests, sends them and tells the user how it went.
 * A submit first builds its request, checking the chosen area, project, section, goal and tags
 * against the loaded data, then creates the item, then assigns its tags in a separate call,
 * because the tags need the id of an item that exists. A task with extra dates is created once per
 * date, one after the other, and stops at the first failure. The container may go away during any
 * await, so the coroutines hold a LiveContainer and fetch the raw pointer from it again after
 * suspending. A failed create reaches the caller as an exception, while a failed tag write ends in
 * a toast with a retry and leaves the item in place.
 */
#include "features/tasks/quick_add/quick_add_create.h"

#include "core/api/api_error.h"
#include "core/api/api_providers.h"
#include "core/api/api_request.h"
#include "core/api/handlers/offline_queue_interceptor.h"
#include "core/store/collections/collection_descriptor.h"
#include "platform/async/detach.h"
#include "core/time/calendar_dates.h"
#include "core/time/date_labels.h"
#include "features/organisation/public/destination_lookups.h"
#include "features/organisation/public/sections.h"
#include "features/organisation/public/tag_collections.h"
#include "features/organisation/public/tag_mutations.h"
#include "ui/actions/task_action_seams.h"
#include "ui/actions/composer_tags.h"
#include "features/tasks/public/task_json.h"
#include "features/tasks/public/task_mutations.h"
#include "features/tasks/parsing/title_cleaning.h"
#include "features/tasks/quick_add/quick_add_drafts.h"
#include "platform/http/http_client.h"
#include "platform/log/log.h"
#include "ui/toast/failure_toast.h"
#include "ui/toast/toast_controller.h"

#include <QRegularExpression>
#include <QUuid>

#include <algorithm>

#include <set>

namespace quellory {

namespace {

std::optional<QString> nonEmpty(const QString &text)
{
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

// A date-only value travels as the UTC midnight of its day.
DateTime dateOnly(const DateTime &value) { return DateTime::utc(value.year(), value.month(), value.day()); }

// Without a time, only the calendar day counts: 5 March 18:30 with hasTime false becomes 5 March
// 00:00 UTC.
DateTime dueValue(const DateTime &date, bool hasTime)
{
    return hasTime ? dueDateForService(date, true) : dateOnly(date);
}

QStringList knownTags(ProviderContainer &container, const QStringList &tagIds)
{
    // Stays unset when there is no complete tag list, which is different from a loaded list that
    // is empty: only with a loaded list can an id be called unknown.
    std::optional<QSet<QString>> known;
    if (const auto list = completeListOrNull(container.notifier(tagsProvider))) {
        known.emplace();
        for (const auto &tag : *list)
            known->insert(tag->id);
    }
    return knownTagIdsOnly(known, tagIds);
}

// An empty goal list may just mean that nothing has loaded, so the chosen goal is then kept rather
// than dropped.
std::optional<QString> checkedGoal(ProviderContainer &container, const std::optional<QString> &goalId)
{
    const std::vector<Goal> goals = container.read(activeGoalsProvider);
    if (goals.empty())
        return goalId; // no goal list to tell from
    return openGoalIdOrNull(goalId, QList<Goal>(goals.begin(), goals.end()));
}

std::optional<std::vector<Section>> loadedSections(ProviderContainer &container)
{
    // A reload in progress counts as not loaded even if an older value is still there, so a
    // section is not judged by a list that may be out of date.
    const auto &state = container.notifier(sectionsProvider).state();
    if (!state.hasValue() || state.isLoading())
        return std::nullopt;
    std::vector<Section> sections;
    for (const auto &section : state.value())
        sections.push_back(*section);
    return sections;
}

// Null once the container is gone. The pointer belongs to the container, so use it at once and
// don't keep it across an await.
ToastController *toasts(const LiveContainer &live)
{
    ProviderContainer *container = live.get();
    return container ? &container->notifier(toastControllerProvider) : nullptr;
}

void showViewToast(QuickAddCreateContext context, const QString &message, const QString &route)
{
    ToastController *controller = toasts(context.container);
    if (!controller)
        return;
    Toast toast;
    toast.message = message;
    toast.tone = ToastTone::success;
    // The action holds its own copies of the callback and the route, since the toast can be tapped
    // long after the submit has ended. The callback may be unset, and the tap then does nothing.
    toast.action = ToastLabelledAction{QStringLiteral("View"), [push = context.pushRoute, route] {
                                           if (push)
                                               push(route);
                                       }};
    controller->present(std::move(toast));
}

struct CreatedTask {
    Task task;
    // The tag write was refused; its toast, with "Retry", is the one to leave showing.
    bool tagsFailed = false;
};

// Empty means the container was already gone and nothing was sent; a refused create is thrown. The
// parameters are taken by value because the coroutine's frame must own them while it is suspended.
QCoro::Task<std::optional<CreatedTask>> createQuickAddTask(LiveContainer live, CreateTaskRequest request,
                                                           QStringList tagIds)
{
    ProviderContainer *container = live.get();
    if (!container)
        co_return std::nullopt;
    const Task task = co_await container->notifier(taskMutationsProvider).createTaskOptimistically(request);
    // A tag failure comes back as false instead of an exception, so a task that exists is not
    // reported as a failed create.
    const bool tagged = co_await assignQuickAddTagsIfAny(live, QStringLiteral("task"), task.id, tagIds);
    co_return CreatedTask{task, !tagged};
}

// What became of the extra dates. Since they are made in order and the first failure ends the run,
// `created` is also the index of the first date not made.
struct ExtraTasks {
    int created = 0;
    bool failed = false;
    bool tagsFailed = false;
};

// One date after the other; the first failure stops the rest.
QCoro::Task<ExtraTasks> createExtraQuickAddTasks(LiveContainer container, CreateTaskRequest first,
                                                 QList<DateTime> dates, bool hasTime, QStringList tagIds)
{
    ExtraTasks result;
    for (const DateTime &date : dates) {
        CreateTaskRequest copy = first;
        // Each copy differs from the first task only in its due date; the id is cleared so that no
        // two tasks can share one.
        copy.id.reset();
        copy.dueDate = dueValue(date, hasTime);
        try {
            const std::optional<CreatedTask> made = co_await createQuickAddTask(container, copy, tagIds);
            if (!made)
                co_return result;
            result.tagsFailed = result.tagsFailed || made->tagsFailed;
        } catch (...) {
            logLine(QStringLiteral("QuickAddCreate: extra task for ") + date.toIso8601String() +
                    QStringLiteral(" failed: ") + failureText(std::current_exception()));
            result.failed = true;
            co_return result;
        }
        // Counted only after the create succeeded, as the caller uses this number to cut the made
        // dates off the list.
        ++result.created;
    }
    co_return result;
}

} // namespace

// Builds the request for the main date only. The extra dates and the tags are not part of it: the
// submit handles both itself.
CreateTaskRequest quickAddTaskRequest(const QuickAddTaskInput &input, ProviderContainer &container)
{
    CreateTaskRequest request;
    const std::set<NaturalLanguageTokenType> dismissed(input.dismissed.begin(), input.dismissed.end());
    request.title = composerTitleMarkup(input.title, input.titleTokens, input.lastParse, dismissed);
    // A description of nothing but white space is left unset, because the trim comes before the
    // empty check.
    request.description = nonEmpty(replaceInlineTokens(input.description, input.descriptionTokens).trimmed());
    if (input.scheduleDate)
        request.dueDate = dueValue(*input.scheduleDate, input.hasTime);
    // A time without a date means nothing, so hasTime counts only when a schedule date is set.
    request.hasDueTime = input.scheduleDate && input.hasTime;
    request.durationMinutes = input.durationMinutes;
    request.priority = input.priority;
    request.areaId = validAreaIdOrNull(container, input.areaId);
    request.projectId = validProjectIdOrNull(container, input.projectId);
    // Checked against the request's project, not the input's, so the project must be validated
    // first: a section can't outlive a project that was dropped.
    request.sectionId = sectionInProject(input.sectionId, request.projectId, loadedSections(container));
    request.reminderOffsets = input.reminderOffsets;
    if (input.deadline)
        request.deadline = dateOnly(*input.deadline);
    request.goalId = checkedGoal(container, input.goalId);
    request.recurrence = input.recurrence;
    request.attachmentIds = input.attachmentIds;
    // Set as soon as there is an attachment list, even an empty one.
    request.neverQueueOffline = input.attachmentIds.has_value();
    return request;
}

// Rewrites the title so that it asks only for the given dates. For "Gym Mon, Wed and Fri" the
// three phrases at 4-7, 9-12 and 17-20 join into one list, 4-20; with Wed and Fri remaining, the
// result reads "Gym" followed by those two days as ISO dates. The spans of `parse` are offsets
// into `title`, so both must belong to the same text.
QString titleForRemainingDates(const QString &title, const TitleParseResult &parse,
                               const QList<DateTime> &dates, bool hasTime)
{
    std::vector<NaturalLanguageToken> phrases;
    for (const NaturalLanguageToken &span : parse.spans)
        if (span.kind == NaturalLanguageTokenType::date && span.start >= 0 && span.end <= title.size() &&
            span.start < span.end)
            phrases.push_back(span);
    // The joining below compares each phrase only with the last list, which works only in order of
    // position.
    std::sort(phrases.begin(), phrases.end(), [](const auto &a, const auto &b) { return a.start < b.start; });
    // Phrases with only commas, spaces or "and" between them are one list.
    static const QRegularExpression joiner(QStringLiteral("^[\\s,]*(?:and|&)?[\\s,]*$"),
                                           QRegularExpression::CaseInsensitiveOption);
    std::vector<std::pair<qsizetype, qsizetype>> lists;
    for (const NaturalLanguageToken &phrase : phrases) {
        // Phrases that touch join too, as the pattern matches empty text. A phrase that starts
        // inside the last list matches neither branch and is skipped, so the lists never overlap.
        if (!lists.empty() && phrase.start >= lists.back().second &&
            joiner.match(title.mid(lists.back().second, phrase.start - lists.back().second)).hasMatch())
            lists.back().second = phrase.end;
        else if (lists.empty() || phrase.start >= lists.back().second)
            lists.emplace_back(phrase.start, phrase.end);
    }
    QStringList written;
    for (const DateTime &date : dates)
        written << date.toLocal().toQDateTime().date().toString(Qt::ISODate);
    QString asked = written.join(QStringLiteral(", "));
    // The time is written once, after the last date, and is taken from the first date for all of
    // them.
    if (hasTime && !dates.isEmpty())
        asked += QStringLiteral(" at ") +
                 dates.first().toLocal().toQDateTime().time().toString(QStringLiteral("HH:mm"));
    QString result = title;
    // Goes from the last list to the first, so that a replacement doesn't shift the offsets still
    // to be used. Only the leftmost list receives the dates; later ones are cut out.
    for (auto list = lists.rbegin(); list != lists.rend(); ++list) {
        const bool first = std::next(list) == lists.rend();
        result.replace(list->first, list->second - list->first, first ? asked : QString());
    }
    if (lists.empty())
        result += QLatin1Char(' ') + asked;
    // Collapses the double spaces that cut phrases leave behind.
    return result.simplified();
}

CreateNoteRequest quickAddNoteRequest(const QuickAddNoteInput &input, ProviderContainer &container)
{
    CreateNoteRequest request;
    // The id is made here rather than awaited from the service, so tags and the "View" route can
    // refer to the note even when its create was only queued.
    request.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    request.title = input.title.trimmed();
    request.content = nonEmpty(input.description.trimmed());
    request.areaId = validAreaIdOrNull(container, input.areaId);
    request.projectId = validProjectIdOrNull(container, input.projectId);
    request.attachmentIds = input.attachmentIds;
    request.neverQueueOffline = input.attachmentIds.has_value();
    return request;
}

// Nothing is sent for a blank title or a container that is gone. Failure of the first task is
// thrown to the caller; once that task exists, failures of the others show only in `datesNotMade`
// and the toast.
QCoro::Task<QuickAddTaskOutcome> submitQuickAddTask(QuickAddTaskInput input, QuickAddCreateContext context)
{
    QuickAddTaskOutcome outcome;
    ProviderContainer *container = context.container.get();
    if (input.title.trimmed().isEmpty() || !container)
        co_return outcome;
    const CreateTaskRequest request = quickAddTaskRequest(input, *container);
    const QStringList tagIds = knownTags(*container, input.tagIds);
    const std::optional<CreatedTask> first = co_await createQuickAddTask(context.container, request, tagIds);
    if (!first)
        co_return outcome;
    outcome.created = true;
    ExtraTasks extra;
    if (!input.extraDates.isEmpty())
        extra = co_await createExtraQuickAddTasks(context.container, request, input.extraDates, input.hasTime,
                                                  tagIds);
    // With extra dates Tue, Wed and Thu and a failure at Wed, `created` is 1, so Wed and Thu are
    // left. The toast below then says 2 of 4, as the main date counts as well.
    outcome.datesNotMade = input.extraDates.mid(extra.created);
    container = context.container.get();
    if (!container)
        co_return outcome;
    const int made = 1 + extra.created;
    const int total = 1 + int(input.extraDates.size());
    // Uses the validated ids of the request, so the toast names where the task really went, not
    // what was picked.
    const QString place = destinationLabel(*container, request.areaId, request.projectId);
    // Tasks not made weigh more than tags not saved: this toast takes the tags' place.
    if (made < total) {
        showErrorToast(container->notifier(toastControllerProvider),
                       QStringLiteral("Added %1 of %2 tasks. Add the rest again.").arg(made).arg(total));
        co_return outcome;
    }
    if (first->tagsFailed || extra.tagsFailed)
        co_return outcome; // the toast that the tags were not saved stays
    // The day is named only for a single task, since several tasks have different days. "View"
    // opens the first one.
    const QString message = made == 1
                                ? QStringLiteral("Task added to ") + place + forDayLabel(input.scheduleDate)
                                : QString::number(made) + QStringLiteral(" tasks added to ") + place;
    showViewToast(context, message, QStringLiteral("/tasks/") + first->task.id);
    co_return outcome;
}

// A title or a description is enough for a note. True means created or waiting in the outbox, even
// if its tags failed; false means nothing was sent. Other failures are thrown.
QCoro::Task<bool> submitQuickAddNote(QuickAddNoteInput input, QuickAddCreateContext context)
{
    ProviderContainer *container = context.container.get();
    if ((input.title.trimmed().isEmpty() && input.description.trimmed().isEmpty()) || !container)
        co_return false;
    const CreateNoteRequest request = quickAddNoteRequest(input, *container);
    const QStringList tagIds = knownTags(*container, input.tagIds);
    Json body = Json::object();
    body["id"] = request.id->toStdString();
    body["title"] = request.title.toStdString();
    if (request.content)
        body["content"] = request.content->toStdString();
    // Area and project are sent as an explicit null when unset, whereas content and attachments
    // are left out of the body.
    body["area_id"] = request.areaId ? Json(request.areaId->toStdString()) : Json(nullptr);
    body["project_id"] = request.projectId ? Json(request.projectId->toStdString()) : Json(nullptr);
    body["is_pinned"] = request.isPinned;
    if (request.attachmentIds) {
        Json ids = Json::array();
        for (const QString &id : *request.attachmentIds)
            ids.push_back(id.toStdString());
        body["attachment_ids"] = ids;
    }
    RequestOptions options = offlineQueueRequestOptions(request.neverQueueOffline);
    options.method = HttpMethod::post;
    options.path = QStringLiteral("/notes");
    options.body = JsonBody{body};
    try {
        co_await sendApiRequestForJson(container->read(apiClientProvider), std::move(options));
    } catch (...) {
        // Kept in the outbox: the note is made once the service is reached again.
        if (!ApiError::isOfflineQueued(std::current_exception()))
            throw;
    }
    const bool tagged = co_await assignQuickAddTagsIfAny(context.container, QStringLiteral("note"), *request.id, tagIds);
    container = context.container.get();
    // After a tag failure the toast with its retry must stay, so no success toast follows; the
    // answer is still true because the note exists.
    if (!container || !tagged)
        co_return true;
    showViewToast(context,
                  QStringLiteral("Note added to ") + destinationLabel(*container, request.areaId, request.projectId),
                  QStringLiteral("/notes/") + *request.id);
    co_return true;
}

// False only when the tag write failed. With no tags or no container left there is nothing to
// write, and the answer is true. An entity kind other than "note" is treated as a task.
QCoro::Task<bool> assignQuickAddTagsIfAny(LiveContainer live, QString entityKind, QString entityId,
                                          QStringList tagIds)
{
    ProviderContainer *container = live.get();
    if (tagIds.isEmpty() || !container)
        co_return true;
    const TaggableEntityType kind =
        entityKind == QLatin1String("note") ? TaggableEntityType::note : TaggableEntityType::task;
    try {
        co_await container->notifier(tagMutationsProvider).setEntityTags(kind, entityId, tagIds);
        co_return true;
    } catch (...) {
        logLine(QStringLiteral("QuickAddCreate: tag assignment failed: ") +
                failureText(std::current_exception()));
        ToastController *controller = toasts(live);
        if (!controller)
            co_return false;
        const QString what = kind == TaggableEntityType::note ? QStringLiteral("Note") : QStringLiteral("Task");
        showErrorToast(*controller, what + QStringLiteral(" added, but its tags were not saved."),
                       ToastCallback([live, entityKind, entityId, tagIds] {
                           // The callback can't await, so the retry runs detached with its own
                           // copies of the arguments. It goes through this same function, so
                           // another failure offers the retry again.
                           detach(assignQuickAddTagsIfAny(live, entityKind, entityId, tagIds),
                                  QStringLiteral("QuickAddCreate"));
                       }));
    }
    co_return false;
}

} // namespace quellory
