// The task screens' surfaces as this window binds them: the action and priority menus open as the
// window's anchored choice menu, the open-subtasks question as a dialog, a task opens through the
// item opener and a row's location chip pushes its route.
#include "app/window_context.h"

#include "app/navigation/item_opener.h"
#include "app/router/app_router_provider.h"
#include "features/tasks/bulk/task_list_dialogs.h"
#include "features/tasks/today/today_screen_model.h"
#include "platform/router/router.h"
#include "ui/surfaces/confirm_dialogs.h"
#include "ui/surfaces/surfaces.h"
#include "ui/theme/material_icons.h"

#include <QPointer>

namespace quellory {

namespace {

// Converts the task features' menu options into the items the window's surfaces draw, in the same
// order. The option's name becomes the item's value.
QList<ChoiceMenuItem> choiceMenuItems(const std::vector<ChoiceMenuOption> &options)
{
    QList<ChoiceMenuItem> items;
    for (const ChoiceMenuOption &option : options) {
        ChoiceMenuItem item;
        item.value = option.name;
        item.label = option.label;
        item.icon = materialIconTextNamed(option.icon);
        item.destructive = option.destructive;
        // HexArgb writes the alpha first: opaque red becomes "#ffff0000". An option without a
        // colour leaves the item's icon colour untouched.
        if (option.color)
            item.iconColor = option.color->name(QColor::HexArgb);
        items.append(std::move(item));
    }
    return items;
}

// A free coroutine with by-value parameters, so its frame owns the options, selection and title
// while the menu is open.
QCoro::Task<std::optional<QString>> showChoiceMenuIn(QPointer<Surfaces> surfaces, MenuAnchor anchor,
                                                     std::vector<ChoiceMenuOption> options,
                                                     std::optional<QString> selected, QString title)
{
    if (!surfaces)
        co_return std::nullopt;
    // An empty title is passed on as "no title" rather than as a title with no text.
    std::optional<QString> shownTitle;
    if (!title.isEmpty())
        shownTitle = std::move(title);
    co_return co_await surfaces->showChoiceMenu(anchor, choiceMenuItems(options), std::move(selected),
                                                std::move(shownTitle));
}

// "Cancel", "Complete anyway" and the primary "Complete all", which has the focus.
AlertDialogContent completeSubtasksDialogContent(int openSubtasks, int selectedTasks)
{
    const CompleteSubtasksDialogTexts texts = completeSubtasksDialogTexts(openSubtasks, selectedTasks);
    // The choice's enum name goes into the button as text. askCompleteSubtasks gets a string back
    // from the dialog and turns it into the choice again, so both sides must use the same enum
    // names.
    const auto button = [](const QString &label, ParentCompletionChoice choice, bool accent, bool secondary) {
        return DialogButton{label, enumName(choice), enumName(choice), accent, secondary};
    };
    const DialogButton cancel = button(texts.cancelLabel, ParentCompletionChoice::cancel, false, true);
    const DialogButton parentOnly = button(texts.parentOnlyLabel, ParentCompletionChoice::parentOnly, false, false);
    const DialogButton all = button(texts.allLabel, ParentCompletionChoice::all, true, false);
    // The trailing 2 is a zero-based position in the button list and points at "all". Reordering
    // the buttons means changing it too.
    return {texts.title, texts.message, {cancel, parentOnly, all}, 2};
}

// Gives an empty result when there are no surfaces or the dialog ends without a string. That
// differs from pressing Cancel, which comes back as the choice named cancel.
QCoro::Task<std::optional<ParentCompletionChoice>> askCompleteSubtasks(QPointer<Surfaces> surfaces, int openSubtasks,
                                                                       int selectedTasks)
{
    if (!surfaces)
        co_return std::nullopt;
    const AlertDialogContent content = completeSubtasksDialogContent(openSubtasks, selectedTasks);
    const OverlayResult result = co_await surfaces->showAppDialog(content.toSurfaceContent());
    // The first test must stay in front, since an absent result has no type to look at.
    if (!result || result->typeId() != QMetaType::QString)
        co_return std::nullopt;
    co_return enumFromName<ParentCompletionChoice>(result->toString());
}

} // namespace

// Binds the task features' four surface providers to this window. The two dialogs need only the
// surfaces and are given as ready values; the other two are built from the Ref, because they need
// the container that reads them.
std::vector<Override> WindowContext::taskSurfaceOverrides()
{
    std::vector<Override> overrides;
    const QPointer<Surfaces> surfaces(qobject_cast<Surfaces *>(m_surfaces.get()));
    overrides.push_back(showChoiceMenuProvider.overrideWithValue(
        ShowChoiceMenu([surfaces](MenuAnchor anchor, std::vector<ChoiceMenuOption> options,
                                  std::optional<QString> selected, QString title) {
            // The lambda is not a coroutine itself: it copies its captured pointer into the
            // coroutine's parameters, so the pending menu does not depend on the lambda staying
            // alive.
            return showChoiceMenuIn(surfaces, anchor, std::move(options), std::move(selected), std::move(title));
        })));
    overrides.push_back(confirmCompleteSubtasksProvider.overrideWithValue(
        ConfirmCompleteSubtasks([surfaces](int openSubtasks, int selectedTasks) {
            return askCompleteSubtasks(surfaces, openSubtasks, selectedTasks);
        })));
    overrides.push_back(openTaskProvider.overrideWith([](Ref &ref) {
        ProviderContainer *container = &ref.container();
        return OpenTask([container](const QString &taskId) { openItem(*container, QStringLiteral("task"), taskId); });
    }));
    overrides.push_back(pushRouteProvider.overrideWith([](Ref &ref) {
        // The router is held weakly, so a stored callback does not prolong its life, and a push
        // after it is gone is ignored.
        const std::weak_ptr<Router> router = ref.read(appRouterProvider);
        return PushRoute([router](const QString &route) {
            if (const auto shown = router.lock())
                shown->push(route);
        });
    }));
    return overrides;
}

} // namespace quellory
