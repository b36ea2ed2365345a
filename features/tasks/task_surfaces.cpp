// The task screens' surfaces as a window binds them: the action and priority menus open as the
// window's anchored choice menu, the open-subtasks question as a dialog, the schedule picker as a
// popover with its own date and time dialogs, a task opens as the window opens items and a row's
// location chip pushes its route.
#include "features/tasks/task_surfaces.h"

#include "core/store/collections/collection_providers.h"
#include "core/time/date_labels.h"
#include "ui/actions/task_action_seams.h"
#include "features/tasks/bulk/move_to_picker.h"
#include "ui/actions/task_list_dialogs.h"
#include "features/tasks/public/task_mutations.h"
#include "features/tasks/public/task_reminders.h"
#include "features/tasks/public/picker_surfaces.h"
#include "features/tasks/quick_add/quick_add_seams.h"
#include "features/tasks/public/task_repository.h"
#include "features/tasks/row/completion_controls.h"
#include "features/tasks/public/task_row_extras.h"
#include "features/tasks/public/today_screen_model.h"
#include "ui/audio/audio_providers.h"
#include "ui/audio/sound_effect_player.h"
#include "ui/pickers/picker_dialogs.h"
#include "ui/pickers/schedule_picker_surface.h"
#include "ui/surfaces/confirm_dialogs.h"
#include "ui/surfaces/surfaces.h"
#include "ui/theme/material_icons.h"
#include "ui/toast/failure_toast.h"
#include "ui/toast/toast_controller.h"

#include <QPointer>

namespace quellory {

namespace {

// Each row is identified by the option's name rather than its label, so rewording a label does not
// change which option it stands for.
QList<ChoiceMenuItem> choiceMenuItems(const std::vector<ChoiceMenuOption> &options)
{
    QList<ChoiceMenuItem> items;
    for (const ChoiceMenuOption &option : options) {
        ChoiceMenuItem item;
        item.value = option.name;
        item.label = option.label;
        item.icon = materialIconTextNamed(option.icon);
        item.destructive = option.destructive;
        item.divider = option.divider;
        item.enabled = option.enabled;
        item.muted = option.muted;
        item.depth = option.depth;
        // HexArgb keeps the alpha, which the default name() would drop: half-transparent red
        // becomes "#80ff0000". Without a colour of its own, the item keeps its default icon
        // colour.
        if (option.color)
            item.iconColor = option.color->name(QColor::HexArgb);
        items.append(std::move(item));
    }
    return items;
}

// A coroutine, so its arguments are taken by value: they then live in its frame while the menu is
// open, where references to the caller's temporaries would dangle.
QCoro::Task<std::optional<QString>> showChoiceMenuIn(QPointer<Surfaces> surfaces, MenuAnchor anchor,
                                                     std::vector<ChoiceMenuOption> options,
                                                     std::optional<QString> selected, QString title)
{
    // The QPointer turns null when the Surfaces object is destroyed, for instance with its window;
    // the caller then simply gets no choice.
    if (!surfaces)
        co_return std::nullopt;
    // An empty title is passed on as no title at all.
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
    // The choice travels as its enum name, because the dialog's answer is a string that
    // askCompleteSubtasks turns back into the enum. Renaming a value is harmless as long as both
    // directions use the same names.
    const auto button = [](const QString &label, ParentCompletionChoice choice, bool accent, bool secondary) {
        return DialogButton{label, enumName(choice), enumName(choice), accent, secondary};
    };
    const DialogButton cancel = button(texts.cancelLabel, ParentCompletionChoice::cancel, false, true);
    const DialogButton parentOnly =
        button(texts.parentOnlyLabel, ParentCompletionChoice::parentOnly, false, false);
    const DialogButton all = button(texts.allLabel, ParentCompletionChoice::all, true, false);
    // The 2 is the zero-based position of `all` in this list, so it has to change along with the
    // order of the buttons.
    return {texts.title, texts.message, {cancel, parentOnly, all}, 2};
}

QCoro::Task<std::optional<ParentCompletionChoice>> askCompleteSubtasks(QPointer<Surfaces> surfaces,
                                                                       int openSubtasks, int selectedTasks)
{
    if (!surfaces)
        co_return std::nullopt;
    const AlertDialogContent content = completeSubtasksDialogContent(openSubtasks, selectedTasks);
    const OverlayResult result = co_await surfaces->showAppDialog(content.toSurfaceContent());
    // Checks the type before reading, since toString() would also turn a number or a bool into
    // text. A dialog closed without an answer gives nullopt, which differs from the Cancel
    // button's own ParentCompletionChoice::cancel.
    if (!result || result->typeId() != QMetaType::QString)
        co_return std::nullopt;
    co_return enumFromName<ParentCompletionChoice>(result->toString());
}

ScheduleInputs scheduleInputsOf(const SchedulePickerSeed &seed)
{
    ScheduleInputs inputs;
    inputs.dateTime = seed.dueDate;
    inputs.hasTime = seed.hasDueTime;
    inputs.durationMinutes = seed.durationMinutes;
    inputs.rule = seed.rule;
    // The seed's list may be null; the inputs then keep their default offsets. Otherwise the
    // picker gets its own copy, and the shared list stays as the reference for the comparison in
    // scheduleChoiceOf.
    if (seed.reminderOffsets)
        inputs.reminderOffsets = *seed.reminderOffsets;
    inputs.isRecurring = seed.isRecurring;
    inputs.showRepeat = seed.allowRecurrence;
    return inputs;
}

// A day without a time goes as the UTC midnight of that day, as every all-day value is stored, so
// an unchanged day compares equal to the task's; unchanged reminders hand back the list the picker
// opened with.
ScheduleChoice scheduleChoiceOf(const ScheduleSelection &selection,
                                const std::shared_ptr<const QList<qint64>> &openedWith)
{
    ScheduleChoice choice;
    if (selection.dateTime && !selection.hasTime) {
        const DateTime &day = *selection.dateTime;
        // Builds the value from the day's own year, month and day instead of converting the
        // instant. In a zone two hours ahead of UTC, local midnight of the 9th is 22:00 UTC on the
        // 8th, so a conversion would store the day before.
        choice.dueDate = DateTime::utc(day.year(), day.month(), day.day());
    } else {
        // Reached with a time, which is kept exactly, and also with no date, where the due date
        // stays empty.
        choice.dueDate = selection.dateTime;
    }
    choice.hasDueTime = selection.hasTime;
    choice.durationMinutes = selection.durationMinutes;
    choice.rule = selection.rule;
    // Compares the contents but hands back the pointer, so a caller that compares pointers sees no
    // change either. When the picker opened without a list, a new one is made even if no reminder
    // is selected, so the choice's pointer is not null.
    choice.reminderOffsets = openedWith && *openedWith == selection.reminderOffsets
                                 ? openedWith
                                 : std::make_shared<const QList<qint64>>(selection.reminderOffsets);
    choice.cleared = selection.cleared;
    return choice;
}

// Translates in both directions: the seed becomes the picker's inputs, and a reported selection
// becomes a ScheduleChoice before `onChoice` sees it. The container is a raw pointer read from a
// callback, so it must outlive the picker.
QCoro::Task<> openSchedulePicker(QPointer<Surfaces> surfaces, ProviderContainer *container,
                                 SchedulePickerSeed seed, ScheduleChoiceCallback onChoice)
{
    // Shared with the report callback, which keeps the opening list alive for comparison for as
    // long as the picker can report.
    const std::shared_ptr<const QList<qint64>> openedWith = seed.reminderOffsets;
    const auto report = [onChoice, openedWith](const ScheduleSelection &selection) {
        onChoice(scheduleChoiceOf(selection, openedWith));
    };
    // Read when a task first gets a time, not before.
    const auto defaultReminders = [container] { return container->read(defaultReminderOffsetsProvider); };
    co_await showSchedulePicker(surfaces, seed.anchor, scheduleInputsOf(seed), report, defaultReminders);
}

// The deadline picker in a popover at the anchor; a choice gives the soft tick before it is saved.
QCoro::Task<std::optional<DeadlinePick>> showDeadlinePickerIn(QPointer<Surfaces> surfaces,
                                                              ProviderContainer *container, MenuAnchor anchor,
                                                              std::optional<DateTime> current)
{
    // Checked before the popover opens; `surfaces` is not used again after the wait.
    if (!surfaces)
        co_return std::nullopt;
    SurfaceOptions options;
    options.width = 300;
    options.anchor = anchor;
    SharedFuture<OverlayResult> closing = surfaces->showSurface(
        SurfaceContent{QStringLiteral("DeadlinePicker"),
                       QVariantMap{{QStringLiteral("current"), deadlinePickerDay(current)}}},
        SurfaceIntent::pick, options);
    const OverlayResult result = co_await closing.task();
    // No result means the popover closed without a pick, so the deadline should be left alone.
    if (!result)
        co_return std::nullopt;
    // Text that does not parse gives nullopt as well, and then there is no tick. The container is
    // read after the wait, so it has to stay alive until the popover has closed.
    const std::optional<DeadlinePick> pick = deadlinePickFromText(result->toString());
    if (pick)
        container->read(taskFeedbackProvider)(HapticKind::soft, false);
    co_return pick;
}

} // namespace

// Binds the providers behind the task screens to one window. Functions that need just the surfaces
// are bound as plain values; those that also read providers are built from a Ref, which gives them
// the container they run in. The callbacks keep copies of what they need and never `window`
// itself, a reference that may be gone when they run.
std::vector<Override> taskSurfaceOverrides(const WindowServices &window)
{
    std::vector<Override> overrides;
    // Copied as a QPointer into the callbacks, so they can outlast the surfaces and notice that
    // they are gone.
    const QPointer<Surfaces> surfaces = window.surfaces;
    overrides.push_back(showChoiceMenuProvider.overrideWithValue(
        ShowChoiceMenu([surfaces](MenuAnchor anchor, std::vector<ChoiceMenuOption> options,
                                  std::optional<QString> selected, QString title) {
            return showChoiceMenuIn(surfaces, anchor, std::move(options), std::move(selected),
                                    std::move(title));
        })));
    overrides.push_back(confirmCompleteSubtasksProvider.overrideWithValue(
        ConfirmCompleteSubtasks([surfaces](int openSubtasks, int selectedTasks) {
            return askCompleteSubtasks(surfaces, openSubtasks, selectedTasks);
        })));
    overrides.push_back(showSchedulePickerProvider.overrideWith([surfaces](Ref &ref) {
        // Keeps the container's address and not `ref`, which is just the argument of this build
        // call, while the returned function runs later.
        ProviderContainer *container = &ref.container();
        return ShowSchedulePicker(
            [surfaces, container](SchedulePickerSeed seed, ScheduleChoiceCallback onChoice) {
                return openSchedulePicker(surfaces, container, std::move(seed), std::move(onChoice));
            });
    }));
    overrides.push_back(moveToPickerOverride(surfaces));
    overrides.push_back(showDeadlinePickerProvider.overrideWith([surfaces](Ref &ref) {
        ProviderContainer *container = &ref.container();
        return ShowDeadlinePicker([surfaces, container](MenuAnchor anchor, std::optional<DateTime> current) {
            return showDeadlinePickerIn(surfaces, container, anchor, std::move(current));
        });
    }));
    // The anchor is left unnamed because the date is asked for in a dialog, which is not placed
    // beside a control.
    overrides.push_back(showDatePickerProvider.overrideWithValue(
        ShowDatePicker([surfaces](MenuAnchor, DueDatePickerRange range) {
            return showDateDialog(surfaces, DateDialogRange{range.initial, range.first, range.last});
        })));
    // The rows' ticks and the completion sound, over the application's one sound service.
    overrides.push_back(audioServiceProvider.overrideWithValue(applicationAudio()));
    // Built from watched providers, so it follows a change of the audio or haptics service.
    // showDeadlinePickerIn reads this same provider for its tick.
    overrides.push_back(taskFeedbackProvider.overrideWith([](Ref &ref) {
        return TaskFeedback(rowFeedback(ref.watch(audioServiceProvider), ref.watch(hapticsProvider)));
    }));
    overrides.push_back(boundTaskPickersProvider.overrideWithValue(TaskPickers{true, true}));
    // Moves the pickers' own overrides into this list, so the caller receives a single one.
    for (Override &picker : pickerSurfaceOverrides(surfaces))
        overrides.push_back(std::move(picker));
    // Works on tag ids: the composer passes its current ones in and hears of changes through
    // `onChange`, without a stored task being involved here.
    overrides.push_back(pickComposerTagsProvider.overrideWith([surfaces](Ref &ref) {
        ProviderContainer *container = &ref.container();
        return PickComposerTags([surfaces, container](MenuAnchor anchor, QStringList current,
                                                      std::function<void(QStringList)> onChange) {
            return showTagPickerForIds(surfaces, container, anchor, std::move(current), std::move(onChange));
        });
    }));
    // The window's openItem is copied into the callback. A window that supplies none ignores the
    // request instead of calling an empty function.
    overrides.push_back(
        openTaskProvider.overrideWithValue(OpenTask([openItem = window.openItem](const QString &taskId) {
            if (openItem)
                openItem(QStringLiteral("task"), taskId);
        })));
    overrides.push_back(taskRowExtrasSourceProvider.overrideWith(
        [](Ref &ref) { return providerTaskRowExtrasSource(ref.container()); }));
    // The pusher is taken now, while `window` is at hand; the provider then holds a ready function
    // and needs no access to the window.
    overrides.push_back(pushRouteProvider.overrideWithValue(PushRoute(window.navigator.pusher())));
    return overrides;
}

} // namespace quellory
