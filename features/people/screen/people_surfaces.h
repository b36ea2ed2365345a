#pragma once

// The create-person dialog and the organisation picker on the window's surfaces: modal dialogs whose
// content is the overlay component "CreatePersonDialog" or "SelectOrganizationSheet" (qml/) with its
// form under the content property "form".

#include "core/model/people_links.h"
#include "features/people/screen/organization_pickers.h"
#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>
#include <QPointer>

#include <functional>
#include <optional>

namespace quellory {

class Surfaces;

inline constexpr auto kCreatePersonDialogComponent = "CreatePersonDialog";
inline constexpr auto kSelectOrganizationSheetComponent = "SelectOrganizationSheet";
inline constexpr auto kCreateOrganizationDialogComponent = "CreateOrganizationDialog";
inline constexpr auto kAddExistingPersonSheetComponent = "AddExistingPersonSheet";
inline constexpr auto kOrganizationParentSheetComponent = "OrganizationParentSheet";
inline constexpr auto kCustomizeOrganizationSheetComponent = "CustomizeOrganizationSheet";

// "Select Organization": the picked organisation's id, the empty text for "No organization", none
// when closed without a choice.
QCoro::Task<std::optional<QString>> showSelectOrganizationSheet(QPointer<Surfaces> surfaces,
                                                                ProviderContainer *container,
                                                                std::optional<QString> currentId);

// The created person; none when the dialog was cancelled or dismissed. `push` opens the toast's View.
QCoro::Task<std::optional<Person>> showCreatePersonDialog(QPointer<Surfaces> surfaces, ProviderContainer *container,
                                                          std::function<void(const QString &)> push,
                                                          std::optional<QString> organizationId = std::nullopt);

// The created organisation; none when the dialog was cancelled or dismissed. `push` opens the
// toast's View.
QCoro::Task<std::optional<Organization>> showCreateOrganizationDialog(QPointer<Surfaces> surfaces,
                                                                      ProviderContainer *container,
                                                                      std::function<void(const QString &)> push);

// "Add Existing Person" for the organisation: the person picked, none when closed without one.
QCoro::Task<std::optional<PersonWithOrg>>
showAddExistingPersonSheet(QPointer<Surfaces> surfaces, ProviderContainer *container, QString organizationId);

// "Choose parent organization" for the organisation.
QCoro::Task<ParentChoice> showParentPicker(QPointer<Surfaces> surfaces, ProviderContainer *container,
                                           QString organizationId, std::optional<QString> currentParentId);

// "Customize organization": the colour and icon saved, none when cancelled or dismissed.
QCoro::Task<std::optional<OrganizationLook>> showCustomizeOrganizationSheet(QPointer<Surfaces> surfaces,
                                                                            Organization organization);

} // namespace quellory
