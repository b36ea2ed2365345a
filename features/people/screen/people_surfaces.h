#pragma once

// The create-person dialog on the window's surfaces: a modal dialog whose content is the overlay
// component "CreatePersonDialog" (qml/) with its form under the content property "form".

#include "core/model/people_links.h"
#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>
#include <QPointer>

#include <functional>
#include <optional>

namespace quellory {

class Surfaces;

inline constexpr auto kCreatePersonDialogComponent = "CreatePersonDialog";

// The created person; none when the dialog was cancelled or dismissed. `push` opens the toast's View.
QCoro::Task<std::optional<Person>> showCreatePersonDialog(QPointer<Surfaces> surfaces, ProviderContainer *container,
                                                          std::function<void(const QString &)> push,
                                                          std::optional<QString> organizationId = std::nullopt);

} // namespace quellory
