#pragma once

// What the quick-add composer asks of pickers that live elsewhere.

#include "ui/actions/task_list_dialogs.h"
#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>
#include <QStringList>

#include <functional>

namespace quellory {

// The tag picker over a list of tag ids (the composer's item does not exist yet): every change is
// reported with the whole new list; completes when the picker closes. Unbound: the composer offers
// no tags chip.
using PickComposerTags =
    std::function<QCoro::Task<>(MenuAnchor anchor, QStringList current, std::function<void(QStringList)> onChange)>;
extern const Provider<PickComposerTags> pickComposerTagsProvider;

} // namespace quellory
