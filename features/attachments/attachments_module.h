#pragma once

#include "ui/pages/feature_module.h"

#include <QString>

#include <memory>

namespace quellory {

class WindowImageCaches;

// A window's private images on disk: a folder per user under the user's private area, named for
// the user and `ownerLabel` (PrivateImageCaches::primaryOwner() or windowOwner(id)).
std::shared_ptr<WindowImageCaches> makeWindowImageCaches(const QString &ownerLabel);

// The attachments section of a task or note ("attachments"), which other features' pages show.
FeatureModule attachmentsModule();

} // namespace quellory
