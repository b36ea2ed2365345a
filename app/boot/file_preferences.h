#pragma once

#include "core/session/local_preferences.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <map>
#include <memory>

namespace quellory {

// The window's preferences kept as one JSON object in a file; every change rewrites the file
// atomically, so a crash leaves the previous or the new content, never half of it.
class FilePreferences final : public LocalPreferences {
public:
    // "<AppDataLocation>/preferences.json"; needs the application name set first.
    static QString defaultPath();

    // Reads the file; a missing file is an empty store, an unreadable or malformed one throws.
    static QCoro::Task<std::shared_ptr<FilePreferences>> open(QString path);
    // What a window starts with: the file's store, never a failure. A malformed file (not a JSON
    // object) is moved aside beside it ("unreadable-<time>-<name>") and the store starts empty on
    // the same path; a file that cannot be read at all is left alone and this run keeps its
    // preferences in memory. Either is logged under `logTag`.
    static QCoro::Task<std::shared_ptr<LocalPreferences>> openOrStartFresh(QString path, QString logTag);

    QCoro::Task<std::optional<QVariant>> get(QString key) override;
    QCoro::Task<> set(QString key, QVariant value) override;
    QCoro::Task<> remove(QString key) override;
    QCoro::Task<QStringList> keys() override;

private:
    explicit FilePreferences(QString path) : m_path(std::move(path)) {}
    void save() const; // throws std::runtime_error

    QString m_path;
    std::map<QString, QVariant> m_values;
};

} // namespace quellory
