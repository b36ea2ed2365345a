#include "core/store/legacy_cache_files.h"

#include "core/time/date_time.h"
#include "platform/log/log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <limits>

namespace quellory {

namespace {

const QString kMetaKind = QStringLiteral("_meta");
constexpr const char *kCheckpointKey = "_sync_checkpoint";

std::optional<qint64> numberAsInteger(const Json &value)
{
    if (value.is_number_integer()) {
        if (value.is_number_unsigned() &&
            value.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return value.get<qint64>();
    }
    if (!value.is_number_float())
        return std::nullopt;
    const double truncated = std::trunc(value.get<double>());
    if (!(truncated >= -9.2e18 && truncated <= 9.2e18))
        return std::nullopt;
    return qint64(truncated);
}

const Json &rowsObject(const Json &kindFile)
{
    const auto checkpoint = kindFile.find(kCheckpointKey);
    if (checkpoint != kindFile.end() && checkpoint->is_object()) {
        const auto previous = checkpoint->find("previous_rows");
        if (previous != checkpoint->end() && previous->is_object())
            return *previous;
    }
    return kindFile;
}

std::optional<Json> readJsonObject(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    Json json = Json::parse(bytes.constData(), bytes.constData() + bytes.size(), nullptr, false);
    if (json.is_discarded() || !json.is_object())
        return std::nullopt;
    return json;
}

void logSweepFailure(const QString &path)
{
    logLine(QStringLiteral("[EntityCache] legacy sweep failed: could not remove ") + path);
}

void removeDirectory(const QString &path)
{
    if (QFileInfo(path).isDir() && !QDir(path).removeRecursively())
        logSweepFailure(path);
}

} // namespace

std::vector<LegacyRow> readLegacyCheckpointRows(const Json &kindFile)
{
    std::vector<LegacyRow> rows;
    if (!kindFile.is_object())
        return rows;
    for (const auto &[key, value] : rowsObject(kindFile).items()) {
        if (key == kCheckpointKey || !value.is_object())
            continue;
        const auto version = value.find("version");
        rows.push_back({QString::fromStdString(key), QString::fromStdString(value.dump()),
                        version == value.end() ? std::nullopt : numberAsInteger(*version)});
    }
    return rows;
}

std::map<QString, qint64> readLegacyMeta(const Json &metaFile)
{
    std::map<QString, qint64> fetchedAt;
    if (!metaFile.is_object())
        return fetchedAt;
    for (const auto &[kind, value] : metaFile.items()) {
        if (!value.is_string())
            continue;
        if (const auto time = DateTime::tryParse(std::string_view(value.get_ref<const std::string &>())))
            fetchedAt[QString::fromStdString(kind)] = time->millisecondsSinceEpoch();
    }
    return fetchedAt;
}

LegacyCache readLegacyCacheDirectory(const QString &directory)
{
    LegacyCache cache;
    const QDir dir(directory);
    for (const auto &name : dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
        const QString kind = name.chopped(5);
        const auto json = readJsonObject(dir.filePath(name));
        if (!json)
            continue;
        if (kind == kMetaKind)
            cache.fetchedAtByKind = readLegacyMeta(*json);
        else
            cache.rowsByKind[kind] = readLegacyCheckpointRows(*json);
    }
    return cache;
}

void sweepLegacyFiles(const QString &legacyDirectory)
{
    const QFileInfo legacy(QDir::cleanPath(legacyDirectory));
    const QString scopeDirectory = legacy.path();                    // entity_cache/s_<scope>
    const QString cacheDirectory = QFileInfo(scopeDirectory).path(); // entity_cache
    removeDirectory(scopeDirectory);

    QDir cache(cacheDirectory);
    if (!cache.exists())
        return;
    for (const auto &entry :
         cache.entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (entry.isDir() && entry.fileName().startsWith(QStringLiteral("u_")))
            removeDirectory(entry.filePath());
        else if (entry.isFile() && entry.fileName().endsWith(QStringLiteral(".json")) &&
                 !QFile::remove(entry.filePath()))
            logSweepFailure(entry.filePath());
    }
    if (cache.isEmpty() && !QDir().rmdir(cacheDirectory))
        logSweepFailure(cacheDirectory);
}

} // namespace quellory
