/*
 * Opens the quick-add composer as a surface and waits until it closes. The composer state and two
 * trigger controllers travel to the overlay component as properties, and popup choices return to
 * the composer through signals. A provider flag marks the composer as open from before the push
 * until after the close, so a second call in between is refused. The overlay id sits in a shared
 * integer, because the composer's callbacks are built before the push that yields the id.
 */
#include "features/tasks/quick_add/quick_add_surface.h"

#include "features/tasks/public/inline_trigger_controller.h"
#include "platform/ui/overlay_stack.h"
#include "ui/surfaces/surfaces.h"

namespace quellory {

const StateProvider<bool> quickAddComposerOpenProvider(QStringLiteral("quickAddComposerOpenProvider"),
                                                       [](Ref &) { return false; }, KeepAlive::yes);

namespace {

// The title's "#", "!", "/" and ">" popups, their choices handed to the composer; ">" lists the
// sections of the composer's project while it has one.
InlineTriggerController *titleTriggersOf(ProviderContainer &container, QuickAddComposerState *composer)
{
    auto *triggers = new InlineTriggerController(container, composer);
    triggers->setProperty("tagEnabled", true);
    triggers->setProperty("priorityEnabled", true);
    triggers->setProperty("locationEnabled", true);
    triggers->setProperty("sectionEnabled", true);
    // Runs once now for the starting project, then on each composer change. Without a project the
    // controller gets an empty id, so a project removed later is cleared here too.
    const auto followProject = [triggers, composer] { triggers->setProjectId(composer->projectId().value_or(QString())); };
    followProject();
    QObject::connect(composer, &QuickAddComposerState::changed, triggers, followProject);
    QObject::connect(triggers, &InlineTriggerController::tagChosen, composer, &QuickAddComposerState::chooseTag);
    // A newly typed tag has no id yet, so the composer gets an empty id together with the name.
    QObject::connect(triggers, &InlineTriggerController::tagCreateChosen, composer,
                     [composer](const QString &name) { composer->chooseTag(QString(), name); });
    QObject::connect(triggers, &InlineTriggerController::priorityChosen, composer,
                     [composer](int priority) { composer->setPriority(TaskPriority(priority)); });
    QObject::connect(triggers, &InlineTriggerController::locationChosen, composer,
                     &QuickAddComposerState::chooseLocation);
    QObject::connect(triggers, &InlineTriggerController::sectionChosen, composer,
                     [composer](const QString &sectionId) { composer->chooseSection(sectionId); });
    return triggers;
}

} // namespace

QCoro::Task<bool> openQuickAddComposer(QPointer<Surfaces> surfaces, QuickAddComposerServices services,
                                       QuickAddOpening opening)
{
    ProviderContainer *container = services.container;
    if (!surfaces || !surfaces->stack() || !container || container->isDisposed() ||
        container->read(quickAddComposerOpenProvider))
        co_return false;
    // Set before the first suspension, so a second call made while this one waits already reads
    // true and returns false.
    container->notifier(quickAddComposerOpenProvider).set(true);
    QPointer<OverlayStack> stack = surfaces->stack();
    // Known once the surface is pushed, before anything can ask.
    auto overlayId = std::make_shared<int>(0);
    // Reads the id at call time: it is 0 until the push below fills it in.
    services.isTopmost = [stack, overlayId] { return stack && stack->isTopmost(*overlayId); };
    QPointer<QuickAddComposerState> composer =
        new QuickAddComposerState(std::move(services), std::move(opening), surfaces);
    SurfaceOptions options;
    options.width = kQuickAddComposerWidth;
    options.dialogMaxWidth = kQuickAddComposerWidth;
    SharedFuture<OverlayResult> closing = surfaces->showSurface(
        {QString::fromLatin1(kQuickAddComposerComponent),
         QVariantMap{
             {QStringLiteral("composer"), QVariant::fromValue(static_cast<QObject *>(composer.data()))},
             {QStringLiteral("triggers"),
              QVariant::fromValue(static_cast<QObject *>(titleTriggersOf(*container, composer)))},
             // The description's "@" (its only trigger).
             {QStringLiteral("descriptionTriggers"),
              QVariant::fromValue(
                  static_cast<QObject *>(new InlineTriggerController(*container, composer)))}}},
        SurfaceIntent::compose, std::move(options));
    *overlayId = stack->topId();
    // The composer only signals that it is done; closing the overlay here is what lets the wait
    // below complete.
    QObject::connect(composer, &QuickAddComposerState::finished, composer, [stack, overlayId] {
        if (stack)
            stack->close(*overlayId);
    });
    co_await closing.task();
    bool created = false;
    // The composer may be gone after the wait, which counts as nothing created. Its result is read
    // before it is handed over for deletion.
    if (composer) {
        created = composer->created();
        deleteAfterExit(stack, *overlayId, composer.data());
    }
    if (!container->isDisposed())
        container->notifier(quickAddComposerOpenProvider).set(false);
    co_return created;
}

} // namespace quellory
