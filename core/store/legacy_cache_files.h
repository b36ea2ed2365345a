#pragma once

// The JSON cache that older releases kept before the SQLite store: one "<kind>.json" file per
// kind and a "_meta.json" with each kind's fetch time, under root/entity_cache/s_<scope>/u_<user>.
// These are the reading and sweeping halves of its one-time import; writing the rows into the
// store is the entity cache's part.

#include "platform/json/json.h"

#include <QString>

#include <map>
#include <optional>
#include <vector>

namespace quellory {

struct LegacyRow {
    QString id;
    QString data; // the row's JSON text
    std::optional<qint64> version;

    friend bool operator==(const LegacyRow &, const LegacyRow &) = default;
};

struct LegacyCache {
    std::map<QString, std::vector<LegacyRow>> rowsByKind;
    std::map<QString, qint64> fetchedAtByKind; // milliseconds since the epoch

    friend bool operator==(const LegacyCache &, const LegacyCache &) = default;
};

// The rows of one kind file: the object members of the file (or of "_sync_checkpoint"."previous_rows"
// when that is an object), never "_sync_checkpoint" itself.
std::vector<LegacyRow> readLegacyCheckpointRows(const Json &kindFile);
// Kind → fetch time; a value that is not date-time text is ignored.
std::map<QString, qint64> readLegacyMeta(const Json &metaFile);
// Reads every "*.json" file directly in `directory`; a file that cannot be read or is not a JSON
// object is skipped. Blocking: run it off the event loop.
LegacyCache readLegacyCacheDirectory(const QString &directory);

// After an import: removes the legacy cache of every user of the scope (the parent of
// `legacyDirectory`), then user folders and stray ".json" files of the older layout beside it, and
// the "entity_cache" folder itself once empty. Failures are logged ("[EntityCache] legacy sweep
// failed: ...").
void sweepLegacyFiles(const QString &legacyDirectory);

} // namespace quellory
