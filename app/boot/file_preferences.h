#pragma once

#include "core/session/preference_store.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>

namespace quellory {

// The process's preference store kept in one JSON file, each value with its type. The changes of one
// event-loop turn are written together, atomically, so a crash leaves the previous or the new content,
// never half of it. A file of the older untyped form (a plain object) is read with the types its
// values show, and written in the typed form at the next change.
class FilePreferences final : public PreferenceStore {
public:
    // "<AppDataLocation>/preferences.json"; needs the application name set first.
    static QString defaultPath();

    // Reads the file; a missing file is an empty store, an unreadable or malformed one throws.
    static QCoro::Task<std::shared_ptr<FilePreferences>> open(QString path);
    // What a window starts with: the file's store, never a failure. A malformed file (not a JSON
    // object) is moved aside beside it ("unreadable-<time>-<name>") and the store starts empty on
    // the same path; a file that cannot be read at all is left alone and this run keeps its
    // preferences in memory. Either is logged under `logTag`.
    static QCoro::Task<std::shared_ptr<PreferenceStore>> openOrStartFresh(QString path, QString logTag);

    // The file's content for `values`, and back; `decode` throws on anything but a JSON object.
    static QByteArray encode(const Values &values);
    static Values decode(const QByteArray &bytes);

private:
    FilePreferences(QString path, Values values);
};

} // namespace quellory
