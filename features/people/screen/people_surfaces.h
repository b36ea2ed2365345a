#pragma once

// The create-person dialog and the organisation picker on the window's surfaces: modal dialogs whose
// content is the overlay component "CreatePersonDialog" or "SelectOrganizationSheet" (qml/) with its
// form under the content property "form".

#include "core/model/people_links.h"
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

} // namespace quellory
