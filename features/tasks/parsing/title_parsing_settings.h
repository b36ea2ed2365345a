#pragma once

#include "core/session/local_preferences.h"
#include "features/tasks/parsing/title_parsing_options.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <optional>

namespace quellory {

// The per-user scoped preference store as the title parsing options use it: texts by key (the prefix
// included). Reads and writes may throw; the store logs its own failures under the label given.
class TitleParsingPreferenceStore {
public:
    virtual ~TitleParsingPreferenceStore() = default;

    virtual QCoro::Task<std::optional<QString>> read(QString key, QString label) = 0;
    virtual QCoro::Task<> write(QString key, QString value, QString label) = 0;
};

// One preference read (nothing when it fails: the store logged it) and one logged write. Both run apart from
// their caller, which may be gone by the time they finish.
QCoro::Task<std::optional<QString>>
readTitleParsingPreference(std::shared_ptr<TitleParsingPreferenceStore> store, QString key, QString label);
QCoro::Task<> writeTitleParsingPreference(std::shared_ptr<TitleParsingPreferenceStore> store, QString key,
                                          QString value, QString label);

// The title parsing texts of one user in the local preference store: "title_parsing_enabled" is kept
// as "title_parsing_u_<user>_enabled", so every account on the device has its own choices. A failed
// read answers nothing and a failed write is dropped; both are logged under the label given.
class ScopedTitleParsingStore final : public TitleParsingPreferenceStore {
public:
    ScopedTitleParsingStore(std::shared_ptr<LocalPreferences> preferences, QString userId);

    QCoro::Task<std::optional<QString>> read(QString key, QString label) override;
    QCoro::Task<> write(QString key, QString value, QString label) override;

    // The stored key of a title parsing key (the prefix included).
    QString scopedKey(const QString &key) const;

private:
    std::shared_ptr<LocalPreferences> m_preferences;
    QString m_userId;
};

} // namespace quellory
