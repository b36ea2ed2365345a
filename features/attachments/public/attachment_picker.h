#pragma once

// The window's file picker for attachments: one file of any type, no filter, no start folder.

#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <optional>

namespace quellory {

// The picked file's local path; none when cancelled.
using PickAttachmentFile = std::function<QCoro::Task<std::optional<QString>>()>;
extern const Provider<PickAttachmentFile> pickAttachmentFileProvider;

} // namespace quellory
