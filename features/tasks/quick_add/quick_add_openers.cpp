/*
 * Runs the composer's steps that wait for the user or for a create. Values are read from the
 * composer before a wait; after it the QPointer is tested again, because the composer may have
 * been destroyed meanwhile. openComposerAttribute sends an attribute to its picker, and a picker's
 * answer goes back through the composer's setters. runComposerSubmit first settles the pending
 * tags through addComposerTagTo, then submits a snapshot of the values, queues the draft update
 * and last hands the result to finishSubmit.
 */
#include "features/tasks/quick_add/quick_add_openers.h"

#include "features/organisation/public/tag_mutations.h"
#include "features/tasks/quick_add/composer_attachments.h"
#include "features/tasks/public/attribute_actions.h"
#include "ui/actions/task_action_seams.h"
#include "features/tasks/bulk/bulk_action_handlers.h"
#include "features/tasks/quick_add/quick_add_composer_state.h"
#include "features/tasks/quick_add/quick_add_seams.h"
#include "ui/errors/error_toast.h"
#include "ui/toast/failure_toast.h"
#include "ui/toast/toast_controller.h"

#include <memory>

namespace quellory {

namespace {

// The composer as the title's tag resolution sees it.
class ComposerTags final : public ComposerTagTarget {
public:
    ComposerTags(QPointer<QuickAddComposerState> composer, ProviderContainer *container)
        : m_composer(std::move(composer)), m_container(container)
    {
    }
    bool isShown() const override { return !m_composer.isNull(); }
    void showErrorToast(const QString &message) override
    {
        // The qualified name is needed: inside this class the plain one finds the member, which
        // takes only a message.
        if (m_container && !m_container->isDisposed())
            quellory::showErrorToast(m_container->notifier(toastControllerProvider), message);
    }
    QStringList tagIds() const override { return m_composer ? m_composer->tagIds() : QStringList(); }
    void setTagIds(const QStringList &ids) override
    {
        if (m_composer)
            m_composer->setTagIds(ids);
    }

private:
    QPointer<QuickAddComposerState> m_composer;
    ProviderContainer *m_container;
};

// Null when the composer is gone, has no container, or its container is disposed, so one test of
// the result covers all three.
ProviderContainer *containerOf(const QPointer<QuickAddComposerState> &composer)
{
    ProviderContainer *container = composer ? composer->container() : nullptr;
    return container && !container->isDisposed() ? container : nullptr;
}

// Like the other openers below, uses the composer and container unchecked until its first wait;
// openComposerAttribute has tested both just before.
QCoro::Task<> openSchedule(QPointer<QuickAddComposerState> composer, QRectF anchor)
{
    ProviderContainer *container = containerOf(composer);
    SchedulePickerSeed seed;
    seed.anchor = anchor;
    // A reference into the composer, so it may be used only before the wait below; the seed takes
    // its own copies.
    const ParsedTitleAttributes &values = composer->attributes();
    seed.dueDate = values.schedule.value.value;
    seed.hasDueTime = values.schedule.value.hasTime;
    seed.durationMinutes = composer->durationMinutes();
    seed.rule = values.rule;
    seed.isRecurring = values.rule.has_value();
    seed.reminderOffsets = std::make_shared<const QList<qint64>>(composer->reminderOffsets());
    const auto show = container->read(showSchedulePickerProvider);
    // The callback holds the QPointer by value and tests it first, since the picker can answer
    // after the composer has closed.
    co_await show(seed, [composer](ScheduleChoice choice) {
        if (!composer)
            return;
        if (choice.cleared) {
            composer->clearSchedule();
            return;
        }
        std::optional<DateTime> date = choice.dueDate;
        const bool hasTime = choice.hasDueTime.value_or(false);
        // The picker answers a day as its UTC midnight; the composer keeps local days.
        if (date && !hasTime)
            date = DateTime::local(date->year(), date->month(), date->day());
        // Reminders missing from the answer are applied as an empty list, which replaces those the
        // composer had.
        composer->applySchedule(date, hasTime, choice.durationMinutes, choice.rule,
                                choice.reminderOffsets ? *choice.reminderOffsets : QList<qint64>());
    });
}

QCoro::Task<> openDeadline(QPointer<QuickAddComposerState> composer, QRectF anchor)
{
    ProviderContainer *container = containerOf(composer);
    const std::optional<DateTime> current = composer->attributes().deadline;
    const auto show = container->read(showDeadlinePickerProvider);
    const std::optional<DeadlinePick> picked = co_await show(anchor, current);
    // No answer leaves the deadline as it was; only an answer that is cleared or has no date
    // removes it.
    if (!composer || !picked)
        co_return;
    if (picked->cleared || !picked->date)
        composer->setDeadline(std::nullopt);
    else
        composer->setDeadline(DateTime::local(picked->date->year(), picked->date->month(), picked->date->day()));
}

QCoro::Task<> openPriority(QPointer<QuickAddComposerState> composer, QRectF anchor)
{
    ProviderContainer *container = containerOf(composer);
    const BulkActionContext menu{container, anchor, composer->palette()};
    const std::optional<TaskPriority> picked = co_await pickPriority(menu, composer->attributes().priority);
    if (composer && picked)
        composer->setPriority(*picked);
}

QCoro::Task<> openGoal(QPointer<QuickAddComposerState> composer, QRectF anchor)
{
    ProviderContainer *container = containerOf(composer);
    // The options are built from the goals as they are at this moment; later changes to the goals
    // do not reach the open menu.
    const auto options = goalMenuOptions(container->read(activeGoalsProvider));
    const auto show = container->read(showChoiceMenuProvider);
    const std::optional<QString> chosen =
        co_await show(anchor, options, composer->goalId().value_or(QString()), QStringLiteral("Goal"));
    if (!composer || !chosen)
        co_return;
    // Empty text is the answer for "no goal" and clears it, unlike a missing answer, which has
    // already returned above. The current goal is passed to the menu in the same form.
    composer->setGoalId(chosen->isEmpty() ? std::nullopt : std::optional<QString>(*chosen));
}

QCoro::Task<> openTags(QPointer<QuickAddComposerState> composer, QRectF anchor)
{
    ProviderContainer *container = containerOf(composer);
    const auto pick = container->read(pickComposerTagsProvider);
    co_await pick(anchor, composer->tagIds(), [composer](QStringList ids) {
        if (composer)
            composer->setTagIds(std::move(ids));
    });
}

QCoro::Task<> openLocation(QPointer<QuickAddComposerState> composer, QRectF anchor)
{
    ProviderContainer *container = containerOf(composer);
    const auto show = container->read(showLocationPickerProvider);
    const std::optional<TaskLocation> picked =
        co_await show(anchor, TaskLocation{composer->areaId(), composer->projectId()}, QString());
    // An area or project missing from the pick is handed on as empty text, so one call sets both
    // parts of the place.
    if (composer && picked)
        composer->chooseLocation(picked->areaId.value_or(QString()), picked->projectId.value_or(QString()));
}

} // namespace

// The test at the top is what lets each opener use the composer and its container without checks
// of its own: a QCoro task starts running at once, so nothing comes between the test and the
// opener's first lines.
QCoro::Task<> openComposerAttribute(QPointer<QuickAddComposerState> composer, QuickAddAttribute attribute,
                                    QRectF anchor)
{
    if (!containerOf(composer))
        co_return;
    switch (attribute) {
    case QuickAddAttribute::schedule:
        co_await openSchedule(composer, anchor);
        break;
    case QuickAddAttribute::deadline:
        co_await openDeadline(composer, anchor);
        break;
    case QuickAddAttribute::priority:
        co_await openPriority(composer, anchor);
        break;
    case QuickAddAttribute::goal:
        co_await openGoal(composer, anchor);
        break;
    case QuickAddAttribute::tags:
        co_await openTags(composer, anchor);
        break;
    case QuickAddAttribute::location:
        co_await openLocation(composer, anchor);
        break;
    case QuickAddAttribute::attachments:
        // Attachments are filed under the draft key, the same key runComposerSubmit later uses to
        // drop those that went with the item.
        co_await openComposerAttachments(LiveContainer(containerOf(composer)), composer->draftKey());
        break;
    }
}

// Gives addComposerTag two things: a view of the composer that tolerates its closing, and a
// function that creates a tag in this container. Does nothing when there is no usable container.
QCoro::Task<> addComposerTagTo(QPointer<QuickAddComposerState> composer, TagPick pick)
{
    ProviderContainer *container = containerOf(composer);
    if (!container)
        co_return;
    auto target = std::make_shared<ComposerTags>(composer, container);
    CreateTagNow create = [container](CreateTagRequest request) {
        return container->notifier(tagMutationsProvider).createTag(std::move(request), true);
    };
    co_await addComposerTag(target, std::move(create), std::move(pick));
}

QuickAddDraft remainingDatesDraft(QuickAddDraft typed, const TitleParseResult &parse,
                                  const QList<DateTime> &dates, bool hasTime)
{
    const QString title = titleForRemainingDates(typed.title, parse, dates, hasTime);
    // Must run before the title is replaced, since the rebase needs both the old and the new text
    // to move the token positions.
    typed.titleTokens = rebaseMentionTokens(typed.titleTokens, {typed.title}, {title});
    typed.title = title;
    return typed;
}

QCoro::Task<> runComposerSubmit(QPointer<QuickAddComposerState> composer)
{
    if (!containerOf(composer))
        co_return;
    // The new tags chosen are made now, and a "#name" left in the title is the tag it names, as if
    // picked from the popup.
    for (TagPick &pick : composer->takeUnsavedTags()) {
        // Tags are settled one after another, each waited for, so the next one starts from the tag
        // list the previous one left.
        co_await addComposerTagTo(composer, std::move(pick));
        if (!composer)
            co_return;
    }
    // Looked up again, because the container may have been disposed during the waits above.
    ProviderContainer *container = containerOf(composer);
    if (!container)
        co_return;
    // Read only now, after the tag loop, so that the tags it set are in the input. From here on
    // the draft steps use these copies, as the composer may close while the create runs.
    const bool task = composer->isTask();
    const QString draftKey = composer->draftKey();
    const auto attachedIds = task ? composer->taskInput().attachmentIds : composer->noteInput().attachmentIds;
    const QuickAddDraft typed = composer->draft();
    const QuickAddTaskInput taskInput = composer->taskInput();
    const LiveContainer live(container);
    QuickAddCreateContext context{live, composer->services().pushRoute};
    bool created = false;
    QList<DateTime> datesNotMade;
    std::exception_ptr failure;
    try {
        if (task) {
            // The input is passed as a copy, because its parse and time flag are needed again for
            // the remaining dates.
            const QuickAddTaskOutcome outcome = co_await submitQuickAddTask(taskInput, context);
            created = outcome.created;
            datesNotMade = outcome.datesNotMade;
        } else {
            created = co_await submitQuickAddNote(composer->noteInput(), context);
        }
    } catch (...) {
        // Kept for finishSubmit at the end. As created is still false here, the draft step is
        // skipped and the user's text stays.
        failure = std::current_exception();
    }
    // The dates not made stay as a draft that asks for them alone, for "Add the rest again".
    std::optional<QuickAddDraft> rest;
    // With three dates of which only the first was made, the outcome lists two and the new title
    // asks for those two. Without a parse there are no phrases to replace, so no such draft is
    // built and the old one is removed.
    if (!datesNotMade.isEmpty() && taskInput.lastParse)
        rest = remainingDatesDraft(typed, *taskInput.lastParse, datesNotMade, taskInput.hasTime);
    if (ProviderContainer *still = live.get(); created && still)
        // Also when the composer was closed while the create ran: the draft its closing left is of
        // the item just made.
        still->scheduler().microtask([live, draftKey, attachedIds, rest] {
            // Asked for again, since the container may go away between queueing and running. Being
            // queued, this runs after finishSubmit below, so a draft written under this key while
            // the composer closes is replaced or removed too.
            if (ProviderContainer *container = live.get()) {
                if (rest)
                    saveQuickAddDraft(*container, draftKey, *rest);
                else
                    removeQuickAddDraft(*container, draftKey);
                // Drops only the attachments read at submit time; those added under the same key
                // afterwards are not in the list.
                if (attachedIds)
                    dropAttachedEntries(*container, draftKey, *attachedIds);
            }
        });
    // With the composer closed there is nothing left to update; the draft step is already queued
    // and does not depend on it.
    if (!composer)
        co_return;
    composer->finishSubmit(created, failure);
}

} // namespace quellory
