/*
 * Opens the people forms as modal dialogs and returns what the user settled on. Each show function
 * checks that the surfaces and their stack exist, creates its form and awaits `runDialog`, which
 * opens the overlay, waits for it to close and reads the answer out of the form. The id of the
 * open overlay travels in a shared int, because a form may need to ask whether it is topmost
 * although it is built before its overlay exists. Surfaces, stack and form are held as `QPointer`,
 * since they can disappear during the wait.
 */
#include "features/people/screen/people_surfaces.h"

#include "features/people/screen/create_organization_form.h"
#include "features/people/screen/create_person_form.h"
#include "features/people/screen/select_organization_form.h"
#include "platform/ui/overlay_stack.h"
#include "ui/surfaces/surfaces.h"

namespace quellory {

namespace {

// Whether the overlay is still open and the topmost one.
std::function<bool()> topmost(QPointer<OverlayStack> stack, std::shared_ptr<int> overlayId)
{
    // The id is read on each call, not when the check is made: it is still -1 at that point and
    // gets its real value in `runDialog`. A stack that has gone answers false.
    return [stack, overlayId] { return stack && stack->topId() == *overlayId; };
}

// Opens the form in a modal dialog as `component`'s "form"; the form's finished() closes it. Answers
// once it has closed, with what `result` reads from the form then (none when it has gone).
template <typename Form, typename Result>
QCoro::Task<Result> runDialog(QPointer<Surfaces> surfaces, const char *component, QPointer<Form> form,
                              std::shared_ptr<int> overlayId, Result (*result)(const Form &))
{
    // Dereferenced without a check: callers must have made sure that `surfaces` and its stack
    // exist. The stack gets its own pointer because it is needed again after the wait, when
    // `surfaces` may have gone.
    QPointer<OverlayStack> stack = surfaces->stack();
    SharedFuture<OverlayResult> closing = surfaces->showAppDialog(
        {QString::fromLatin1(component), QVariantMap{{QStringLiteral("form"), QVariant::fromValue<QObject *>(form.data())}}});
    // The push is synchronous: the new overlay is the topmost one now.
    *overlayId = stack->topId();
    // Closes by id, so the right overlay goes even if another one lies above it. The form is also
    // the connection's context, which ends the connection with the form.
    QObject::connect(form, &Form::finished, form, [stack, id = *overlayId] {
        if (stack)
            stack->close(id);
    });
    // The overlay's own result is ignored; the answer comes from the form's state, so a dismissal
    // and a cancel both yield whatever the form holds then.
    co_await closing.task();
    // Stays the default value if the form was destroyed during the wait, which is none for the
    // optional results.
    Result answer{};
    if (form) {
        // Read by value before the form is handed over for deletion, so the answer does not depend
        // on the form's life.
        answer = result(*form);
        deleteAfterExit(stack, *overlayId, form.data());
    }
    co_return answer;
}

// A plain function, as are the readers below, because `runDialog` takes a function pointer and
// deduces its `Result` from it; a lambda would not fit that deduction.
std::optional<Person> createdOf(const CreatePersonForm &form)
{
    return form.created();
}

std::optional<Organization> createdOrganizationOf(const CreateOrganizationForm &form)
{
    return form.created();
}

// Hands on the form's value untouched, so an empty text and none remain different answers.
std::optional<QString> pickedOf(const SelectOrganizationForm &form)
{
    return form.picked();
}

std::optional<PersonWithOrg> personPickedOf(const AddExistingPersonForm &form)
{
    return form.picked();
}

// `ParentChoice` goes through whole, without being reduced to an id here.
ParentChoice parentChoiceOf(const OrganizationParentForm &form)
{
    return form.choice();
}

std::optional<OrganizationLook> lookSavedOf(const CustomizeOrganizationForm &form)
{
    return form.saved();
}

} // namespace

QCoro::Task<std::optional<QString>> showSelectOrganizationSheet(QPointer<Surfaces> surfaces,
                                                                ProviderContainer *container,
                                                                std::optional<QString> currentId)
{
    // Without a place to show the dialog the answer is none, which the caller cannot tell from
    // closing it without a choice. `container` is dereferenced further on and must not be null.
    if (!surfaces || !surfaces->stack())
        co_return std::nullopt;
    auto overlayId = std::make_shared<int>(-1);
    QPointer<SelectOrganizationForm> form = new SelectOrganizationForm(*container, std::move(currentId), surfaces);
    std::optional<QString> picked =
        co_await runDialog(surfaces, kSelectOrganizationSheetComponent, form, overlayId, &pickedOf);
    co_return picked;
}

QCoro::Task<std::optional<Person>> showCreatePersonDialog(QPointer<Surfaces> surfaces, ProviderContainer *container,
                                                          std::function<void(const QString &)> push,
                                                          std::optional<QString> organizationId)
{
    if (!surfaces || !surfaces->stack())
        co_return std::nullopt;
    // Shared by the form's topmost check, which reads it, and `runDialog`, which writes it once
    // the overlay is open.
    auto overlayId = std::make_shared<int>(-1);
    // The picker opens on the same stack, above this dialog, so the dialog's topmost check answers
    // false until the picker closes. If the surfaces have gone by then, the call simply gives
    // none.
    const auto pickOrganization = [surfaces, container](std::optional<QString> current) {
        return showSelectOrganizationSheet(surfaces, container, std::move(current));
    };
    QPointer<CreatePersonForm> form =
        new CreatePersonForm(*container, std::move(organizationId), topmost(surfaces->stack(), overlayId),
                             std::move(push), pickOrganization, surfaces);
    std::optional<Person> created =
        co_await runDialog(surfaces, kCreatePersonDialogComponent, form, overlayId, &createdOf);
    co_return created;
}

QCoro::Task<std::optional<Organization>> showCreateOrganizationDialog(QPointer<Surfaces> surfaces,
                                                                      ProviderContainer *container,
                                                                      std::function<void(const QString &)> push)
{
    if (!surfaces || !surfaces->stack())
        co_return std::nullopt;
    auto overlayId = std::make_shared<int>(-1);
    // A coroutine lambda: its captures live in the lambda object and not in the coroutine's frame,
    // so `surfaces` is used before the wait and not after it. The arguments are taken by value for
    // the same reason, as they are then kept in the frame.
    const auto showMenu = [surfaces](QRectF anchor, QList<ChoiceMenuItem> entries,
                                     std::optional<QString> selected) -> QCoro::Task<std::optional<QString>> {
        if (!surfaces)
            co_return std::nullopt;
        co_return co_await surfaces->showChoiceMenu(anchor, std::move(entries), std::move(selected));
    };
    QPointer<CreateOrganizationForm> form = new CreateOrganizationForm(
        *container, topmost(surfaces->stack(), overlayId), std::move(push), showMenu, surfaces);
    std::optional<Organization> created =
        co_await runDialog(surfaces, kCreateOrganizationDialogComponent, form, overlayId, &createdOrganizationOf);
    co_return created;
}

QCoro::Task<std::optional<PersonWithOrg>>
showAddExistingPersonSheet(QPointer<Surfaces> surfaces, ProviderContainer *container, QString organizationId)
{
    if (!surfaces || !surfaces->stack())
        co_return std::nullopt;
    // No topmost check is passed to this form, so the id serves `runDialog` alone; the same goes
    // for the two sheets below.
    auto overlayId = std::make_shared<int>(-1);
    QPointer<AddExistingPersonForm> form =
        new AddExistingPersonForm(*container, std::move(organizationId), surfaces);
    std::optional<PersonWithOrg> picked =
        co_await runDialog(surfaces, kAddExistingPersonSheetComponent, form, overlayId, &personPickedOf);
    co_return picked;
}

QCoro::Task<ParentChoice> showParentPicker(QPointer<Surfaces> surfaces, ProviderContainer *container,
                                           QString organizationId, std::optional<QString> currentParentId)
{
    // The none returned here converts to a `ParentChoice`, the same type the form answers with.
    if (!surfaces || !surfaces->stack())
        co_return std::nullopt;
    auto overlayId = std::make_shared<int>(-1);
    QPointer<OrganizationParentForm> form = new OrganizationParentForm(*container, std::move(organizationId),
                                                                       std::move(currentParentId), surfaces);
    ParentChoice choice =
        co_await runDialog(surfaces, kOrganizationParentSheetComponent, form, overlayId, &parentChoiceOf);
    co_return choice;
}

QCoro::Task<std::optional<OrganizationLook>> showCustomizeOrganizationSheet(QPointer<Surfaces> surfaces,
                                                                            Organization organization)
{
    if (!surfaces || !surfaces->stack())
        co_return std::nullopt;
    auto overlayId = std::make_shared<int>(-1);
    // Needs no container: the form works from the organisation it is given, and the caller
    // receives the look it saved.
    QPointer<CustomizeOrganizationForm> form = new CustomizeOrganizationForm(organization, surfaces);
    std::optional<OrganizationLook> saved =
        co_await runDialog(surfaces, kCustomizeOrganizationSheetComponent, form, overlayId, &lookSavedOf);
    co_return saved;
}

} // namespace quellory
