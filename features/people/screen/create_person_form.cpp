/*
 * Runs the create-person dialog and supplies the toasts that submitCreate() shows for both create
 * dialogs. Only the organisation's id is held; its name and colour are looked up in the active
 * list on each read, and a watch on that list emits changed() to refresh them. The picker runs
 * detached and writes the id back if the form still exists. submit() copies the fields into a
 * request, and submitCreate() ends in settle(), which either finishes the dialog or returns it to
 * editing.
 */
#include "features/people/screen/create_person_form.h"

#include "features/people/public/people_lists.h"
#include "features/people/public/people_mutations.h"
#include "features/people/screen/organization_list_rules.h"
#include "platform/async/detach.h"
#include "ui/theme/material_icons.h"
#include "ui/toast/failure_toast.h"
#include "ui/toast/toast_controller.h"

namespace quellory {

namespace {

// Blank input becomes no value instead of an empty string: "  " gives none, " a@b " gives "a@b".
std::optional<QString> trimmedOrNone(const QString &text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional(trimmed);
}

} // namespace

void showAddedToast(ProviderContainer &container, const QString &name, const QString &route,
                    std::function<void(const QString &)> push)
{
    Toast toast;
    toast.message = QStringLiteral("Added ") + name;
    toast.tone = ToastTone::success;
    // The action owns copies of push and route because the toast can outlive the dialog that
    // raised it. Without a push, View does nothing.
    toast.action = ToastLabelledAction{QStringLiteral("View"), [push, route] {
                                           if (push)
                                               push(route);
                                       }};
    container.notifier(toastControllerProvider).present(std::move(toast));
}

void showCreateFailure(ProviderContainer &container, const std::exception_ptr &failure)
{
    showFailureToast(container.notifier(toastControllerProvider), failure);
}

CreatePersonForm::CreatePersonForm(ProviderContainer &container, std::optional<QString> organizationId,
                                   std::function<bool()> shown, std::function<void(const QString &)> push,
                                   PickOrganization pickOrganization, QObject *parent)
    : QObject(parent), m_container(container), m_organizationId(std::move(organizationId)), m_shown(std::move(shown)),
      m_push(std::move(push)), m_pickOrganization(std::move(pickOrganization))
{
    // The callback captures this, so the subscription is kept in a member and goes with the form.
    // shared_ptr<void> hides its type yet still runs the right destructor.
    auto watch = m_container.listen(activeOrganizationsProvider, [this](const auto &, const auto &) { emit changed(); });
    m_watches.push_back(std::make_shared<decltype(watch)>(std::move(watch)));
}

QString CreatePersonForm::glyph(const QString &name) const
{
    return materialIconTextNamed(name);
}

QString CreatePersonForm::label(const QString &key) const
{
    static const QHash<QString, QString> labels{{QStringLiteral("namePlaceholder"), QStringLiteral("Name")},
                                                {QStringLiteral("emailPlaceholder"), QStringLiteral("Email (optional)")},
                                                {QStringLiteral("confirm"), QStringLiteral("Add person")},
                                                {QStringLiteral("cancel"), QStringLiteral("Cancel")},
                                                {QStringLiteral("kind"), QStringLiteral("Person")}};
    // An unknown key gives an empty string.
    return labels.value(key);
}

void CreatePersonForm::setName(const QString &name)
{
    if (name == m_name)
        return;
    m_name = name.left(nameLimit);
    emit changed();
}

void CreatePersonForm::setEmail(const QString &email)
{
    if (email == m_email)
        return;
    m_email = email.left(emailLimit);
    emit changed();
}

std::optional<Organization> CreatePersonForm::chosenOrganization() const
{
    if (!m_organizationId)
        return std::nullopt;
    // An id missing from the list, for instance while it still loads, gives none here but stays in
    // m_organizationId, so the chip fills in once the organisation appears.
    for (const auto &organization : m_container.read(activeOrganizationsProvider)) {
        if (organization->id == *m_organizationId)
            return *organization;
    }
    return std::nullopt;
}

QString CreatePersonForm::organizationText() const
{
    const std::optional<Organization> organization = chosenOrganization();
    return organization ? organization->name : QStringLiteral("Organization");
}

bool CreatePersonForm::organizationShown() const
{
    return chosenOrganization().has_value();
}

QColor CreatePersonForm::organizationColor() const
{
    const std::optional<Organization> organization = chosenOrganization();
    // With none chosen, the tint is that of a default-constructed organisation.
    return organizationTint(organization.value_or(Organization{}));
}

void CreatePersonForm::chooseOrganization()
{
    if (m_pickOrganization)
        detach(runChooseOrganization(this, m_pickOrganization, m_organizationId),
               QStringLiteral("CreatePersonDialog.organization"));
}

QCoro::Task<> CreatePersonForm::runChooseOrganization(QPointer<CreatePersonForm> self, PickOrganization pick,
                                                      std::optional<QString> current)
{
    // Both pick and current are the coroutine's own, so the picker stays alive even if the form is
    // destroyed while it is open.
    const std::optional<QString> picked = co_await pick(std::move(current));
    if (!picked || !self)
        co_return;
    // Three answers are told apart: no value left above with the choice unchanged, an empty id
    // clears the organisation, and any other id replaces it.
    self->m_organizationId = picked->isEmpty() ? std::nullopt : picked;
    emit self->changed();
}

void CreatePersonForm::cancel()
{
    m_created.reset();
    emit finished();
}

void CreatePersonForm::submit()
{
    if (m_busy || (m_shown && !m_shown()))
        return;
    // Has to precede the detached task, which can run through to settle() at once when the name is
    // blank; settle() then clears the flag and no toast appears.
    m_busy = true;
    emit changed();
    CreatePersonRequest request;
    request.name = m_name.trimmed();
    request.email = trimmedOrNone(m_email);
    request.organizationId = m_organizationId;
    // The lambda captures the container and a copy of the request, not the form, so the create
    // does not depend on the dialog staying open and later edits do not alter what is sent.
    ProviderContainer *container = &m_container;
    const bool named = !request.name.isEmpty();
    detach(submitCreate<CreatePersonForm, Person>(
               this, container, m_push, QStringLiteral("/people/"), named,
               [container, request] { return container->notifier(personMutationsProvider).create(request); }),
           QStringLiteral("CreatePersonDialog.submit"));
}

void CreatePersonForm::settle(std::optional<Person> created)
{
    m_busy = false;
    emit changed();
    // Without a record the typed fields are left alone and the dialog stays open for another try.
    // With one, m_created is filled before finished() is emitted, as its listeners may read
    // created().
    if (created) {
        m_created = std::move(created);
        emit finished();
    }
}

} // namespace quellory
