/*
 * Builds a board card's menu and carries out the entry picked from it. runCardMenu waits for the
 * project's sections, shows the options from cardMenuOptions, then maps the chosen value back to a
 * hook, the priority picker or a section move. The option values are the link between the two
 * halves, so a value changed in one must change in the other. Each wait can outlast the card,
 * which is why hooks.shown() is asked again after one before the card is used.
 */
#include "features/tasks/today/task_card.h"

#include "core/items/lookups/item_lookups.h"
#include "features/tasks/bulk/bulk_action_handlers.h"
#include "features/tasks/public/task_organizer.h"
#include "features/tasks/public/task_mutations.h"
#include "ui/toast/failure_toast.h"

namespace quellory {

namespace {

ChoiceMenuOption entry(QString value, QString label, bool enabled = true, bool muted = false)
{
    ChoiceMenuOption option{std::move(value), QString(), std::move(label), std::nullopt, false};
    option.enabled = enabled;
    option.muted = muted;
    return option;
}

// A separator is an option with only its flag set; it carries no value of its own to act on.
ChoiceMenuOption divider()
{
    ChoiceMenuOption line;
    line.divider = true;
    return line;
}

// The project's sections once their first load settles (the menu opens before any screen may have
// asked for them); a failed load offers the latest list known.
QCoro::Task<std::vector<Section>> sectionsOfProject(ProviderContainer *container, Task task)
{
    // A task without a project gives an empty id. There is nothing to load then, so the wait is
    // skipped and the sections are read at once.
    const QString projectId = task.projectId.value_or(QString());
    if (!projectId.isEmpty()) {
        try {
            co_await container->readFuture(projectSectionsProvider(projectId));
        } catch (const std::exception &) {
        }
    }
    // Copied out of the shared list, so the menu keeps its own sections while it stands open and
    // the provider's list changes.
    std::vector<Section> sections;
    for (const auto &section : container->read(projectSectionsOrEmptyProvider(projectId)))
        sections.push_back(*section);
    co_return sections;
}

// An empty sectionId takes the task out of its section. The arguments are taken by value so that
// they live in the coroutine across the wait.
QCoro::Task<> moveToSection(ProviderContainer *container, Task task, std::optional<QString> sectionId)
{
    co_await container->notifier(taskOrganizationProvider).moveTaskToSection(std::move(task), std::move(sectionId));
}

QCoro::Task<> pickCardPriority(TaskActionContext context, Task task, CardMenuHooks hooks)
{
    const BulkActionContext menu{context.container, context.anchor, context.palette};
    const std::optional<TaskPriority> picked = co_await pickPriority(menu, task.priority);
    // Dismissing the picker and picking the priority the task already has both end here, without a
    // write.
    if (!picked || *picked == task.priority || !hooks.shown())
        co_return;
    ProviderContainer *container = context.container;
    UpdateTaskRequest request;
    request.priority = picked;
    // This lambda is itself a coroutine, so its captures stay in the closure and not in the
    // coroutine's frame. The closure must live until the write ends, which the local variable sees
    // to.
    const GuardedAction action = [container, taskId = task.id, request]() -> QCoro::Task<> {
        co_await container->notifier(taskMutationsProvider).updateTask(taskId, request);
    };
    co_await ErrorSnackbar::guard(context.snackbar, action);
}

} // namespace

std::vector<ChoiceMenuOption> cardMenuOptions(const Task &task, const std::optional<QString> &standingSection,
                                              const std::vector<Section> &sections)
{
    // "No Section" is enabled only when the card stands in a section's column. With no standing
    // section it is disabled, while the comparison below leaves each named section enabled.
    std::vector<ChoiceMenuOption> options{
        entry(QStringLiteral("complete"), task.completedAt ? QStringLiteral("Reopen") : QStringLiteral("Complete")),
        entry(QStringLiteral("open"), QStringLiteral("Open")),
        entry(QStringLiteral("priority"), QStringLiteral("Priority")),
        divider(),
        entry(QString::fromLatin1(kCardMoveUnsectioned), QStringLiteral("No Section"), standingSection.has_value(),
              true),
    };
    for (const Section &section : sections)
        options.push_back(entry(QString::fromLatin1(kCardMoveToSectionPrefix) + section.id, section.name,
                                section.id != standingSection));
    return options;
}

QCoro::Task<> runCardMenu(TaskActionContext context, Task task, std::optional<QString> standingSection,
                          CardMenuHooks hooks)
{
    ProviderContainer *container = context.container;
    const std::vector<Section> sections = co_await sectionsOfProject(container, task);
    // The sections may have taken a while to load; a card that left the screen meanwhile has no
    // place to open a menu at.
    if (!hooks.shown())
        co_return;
    const auto show = container->read(showChoiceMenuProvider);
    const std::optional<QString> chosen =
        co_await show(context.anchor, cardMenuOptions(task, standingSection, sections), std::nullopt, QString());
    if (!chosen)
        co_return;
    // The task may have changed while the menu was open (a drop, a sync): the writes start from the
    // list's copy, whose version the service expects.
    task = loadedTask(*container, task.id).value_or(std::move(task));
    const QString prefix = QString::fromLatin1(kCardMoveToSectionPrefix);
    if (*chosen == u"complete") {
        hooks.toggleCompletion();
    } else if (*chosen == u"open") {
        if (hooks.shown())
            hooks.open();
    } else if (*chosen == u"priority") {
        if (hooks.shown())
            co_await pickCardPriority(context, std::move(task), hooks);
    } else if (chosen->startsWith(prefix) && hooks.shown()) {
        // Both kinds of move share the prefix, so the full value tells them apart: "move_s1" loses
        // its first five characters and gives section "s1", while "move_unsectioned" leaves the
        // section empty.
        std::optional<QString> section;
        if (*chosen != QString::fromLatin1(kCardMoveUnsectioned))
            section = chosen->mid(prefix.size());
        const GuardedAction action = [container, task, section] { return moveToSection(container, task, section); };
        co_await ErrorSnackbar::guard(context.snackbar, action);
    }
}

} // namespace quellory
