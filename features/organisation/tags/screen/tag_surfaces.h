#pragma once

// The tag editor and the merge dialog on the window's surfaces, as plain modal dialogs whose
// contents are the overlay components "TagEditor" and "MergeTagDialog" (see qml/) with their form
// under the content property "form".

#include "core/model/organisation.h"
#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>
#include <QPointer>

#include <optional>

namespace quellory {

class Surfaces;

inline constexpr auto kTagEditorComponent = "TagEditor";
inline constexpr auto kMergeTagDialogComponent = "MergeTagDialog";

// The created tag; none for an edit, a create kept in the outbox, a cancel or a dismissal.
QCoro::Task<std::optional<Tag>> showTagEditor(QPointer<Surfaces> surfaces, ProviderContainer *container,
                                              std::optional<Tag> tag);
// True when a merge happened; false when the dialog was cancelled or dismissed.
QCoro::Task<bool> showMergeTagDialog(QPointer<Surfaces> surfaces, ProviderContainer *container, Tag source);

} // namespace quellory
