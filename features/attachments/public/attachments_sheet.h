#pragma once

// An item's attachments in a sheet of their own, titled "Attachments", as an item's menu opens it.

#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>

namespace quellory {

class Surfaces;

// Completes when the sheet closes. Read-only (no adding or removing) unless `editable`.
QCoro::Task<> showAttachmentsSheetOn(QPointer<Surfaces> surfaces, ProviderContainer *providers, QString entityType,
                                     QString entityId, bool editable);

} // namespace quellory
