#include "features/people/screen/people_surfaces.h"

#include "features/people/screen/create_person_form.h"
#include "platform/ui/overlay_stack.h"
#include "ui/surfaces/surfaces.h"

namespace quellory {

QCoro::Task<std::optional<Person>> showCreatePersonDialog(QPointer<Surfaces> surfaces, ProviderContainer *container,
                                                          std::function<void(const QString &)> push,
                                                          std::optional<QString> organizationId)
{
    if (!surfaces || !surfaces->stack())
        co_return std::nullopt;
    QPointer<OverlayStack> stack = surfaces->stack();
    auto overlayId = std::make_shared<int>(-1);
    const auto shown = [stack, overlayId] { return stack && stack->topId() == *overlayId; };
    QPointer<CreatePersonForm> form =
        new CreatePersonForm(*container, std::move(organizationId), shown, std::move(push), surfaces);
    SharedFuture<OverlayResult> closing = surfaces->showAppDialog(
        {QString::fromLatin1(kCreatePersonDialogComponent),
         QVariantMap{{QStringLiteral("form"), QVariant::fromValue<QObject *>(form.data())}}});
    // The push is synchronous: the new overlay is the topmost one now.
    *overlayId = stack->topId();
    QObject::connect(form, &CreatePersonForm::finished, form, [stack, id = *overlayId] {
        if (stack)
            stack->close(id);
    });
    co_await closing.task();
    std::optional<Person> created;
    if (form) {
        created = form->created();
        deleteAfterExit(stack, *overlayId, form.data());
    }
    co_return created;
}

} // namespace quellory
