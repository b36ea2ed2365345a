/*
 * Opens the two habit surfaces and turns the way each one closes into an optional result. Both
 * functions push an overlay, suspend until it has closed and only then read the outcome. The
 * editor's outcome comes from its model, the amount from the overlay result itself.
 */
#include "features/habits/screen/habit_surfaces.h"

#include "features/habits/screen/habit_editor_model.h"
#include "platform/ui/overlay_stack.h"
#include "ui/surfaces/surfaces.h"

namespace quellory {

QCoro::Task<std::optional<Habit>> openHabitEditor(QPointer<Surfaces> surfaces, ProviderContainer *container,
                                                  std::optional<Habit> habit)
{
    if (!surfaces || !surfaces->stack())
        co_return std::nullopt;
    QPointer<OverlayStack> stack = surfaces->stack();
    // The model needs shown before the overlay has an id, so the callback shares this int, which
    // is filled in right after the push.
    auto overlayId = std::make_shared<int>(-1);
    auto shown = [stack, overlayId] { return stack && stack->topId() == *overlayId; };
    QPointer<HabitEditorModel> form = new HabitEditorModel(*container, std::move(habit), shown, surfaces);
    SurfaceContent content{
        QString::fromLatin1(kHabitEditorComponent),
        QVariantMap{{QStringLiteral("form"), QVariant::fromValue(static_cast<QObject *>(form))}}};
    SharedFuture<OverlayResult> closing = surfaces->showAppDialog(std::move(content));
    // The push is synchronous: the new overlay is the topmost one now.
    *overlayId = stack->topId();
    QObject::connect(form, &HabitEditorModel::finished, form, [stack, id = *overlayId] {
        if (stack)
            stack->close(id);
    });
    co_await closing.task();
    std::optional<Habit> saved;
    // The model is a child of surfaces and may have gone with it during the wait. saved() is read
    // before the model is handed over for deletion, and keepDraft() runs whether the editor was
    // saved, cancelled or dismissed.
    if (form) {
        saved = form->saved();
        form->keepDraft();
        deleteAfterExit(stack, *overlayId, form.data());
    }
    co_return saved;
}

QCoro::Task<std::optional<QString>> askHabitAmount(QPointer<Surfaces> surfaces, QString title, QString unit)
{
    if (!surfaces || !surfaces->stack())
        co_return std::nullopt;
    SurfaceContent content{QString::fromLatin1(kHabitLogSheetComponent),
                           QVariantMap{{QStringLiteral("title"), title},
                                       {QStringLiteral("unit"), unit},
                                       {QStringLiteral("fieldLabel"), QStringLiteral("Amount")},
                                       {QStringLiteral("cancelLabel"), QStringLiteral("Cancel")},
                                       {QStringLiteral("logLabel"), QStringLiteral("Log")}}};
    SharedFuture<OverlayResult> closing = surfaces->showAppDialog(std::move(content));
    const OverlayResult closed = co_await closing.task();
    // An empty string still counts as a result and is returned as a value, distinct from none.
    if (!closed || !closed->canConvert<QString>())
        co_return std::nullopt;
    const QString text = closed->toString();
    co_return text;
}

} // namespace quellory
