#pragma once

// Typed reads of a block's data for the exporters: a key of the wrong JSON kind reads as absent.

#include "platform/editor/node.h"

#include <QString>

#include <optional>

namespace quellory {

QString dataString(const editor::Node &block, const char *key);
bool hasStringKey(const editor::Node &block, const char *key);
bool dataTrue(const editor::Node &block, const char *key);
std::optional<qint64> dataInteger(const editor::Node &block, const char *key);

} // namespace quellory
