#pragma once

// "Move" on a "Needs a home" row of the Connections page: the item gets a project or an area and
// leaves the list at once; a failed move puts it back and shows the failure.

#include "ui/actions/task_action_seams.h"
#include "platform/providers/providers.h"
#include "ui/toast/failure_toast.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>

namespace quellory {

struct UnfiledItem {
    QString kind; // "task" or "note"
    QString id;
};

// Opens the location picker at `anchor` with nothing chosen. Choosing the Inbox, dismissing it or
// leaving the page (`shown` false) moves nothing.
QCoro::Task<> moveUnfiledItem(ProviderContainer *providers, UnfiledItem item, MenuAnchor anchor,
                              std::function<bool()> shown, ErrorSnackbarTargets snackbar);

} // namespace quellory
