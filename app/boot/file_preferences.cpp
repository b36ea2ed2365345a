#include "app/boot/file_preferences.h"

#include "platform/async/detach.h"
#include "platform/files/private_files.h"
#include "platform/log/log.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

#include <exception>
#include <stdexcept>

namespace quellory {

QString FilePreferences::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/preferences.json");
}

namespace {

class MalformedPreferences : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace

QCoro::Task<std::shared_ptr<FilePreferences>> FilePreferences::open(QString path)
{
    std::shared_ptr<FilePreferences> preferences(new FilePreferences(path));
    QFile file(path);
    if (file.exists()) {
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error(qPrintable(QString::fromLatin1("cannot read ") + path));
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
        if (error.error != QJsonParseError::NoError || !document.isObject())
            throw MalformedPreferences(qPrintable(QString::fromLatin1("malformed preferences in ") + path));
        const QVariantMap values = document.object().toVariantMap();
        for (auto it = values.begin(); it != values.end(); ++it)
            preferences->m_values[it.key()] = it.value();
    }
    co_return preferences;
}

QCoro::Task<std::shared_ptr<LocalPreferences>> FilePreferences::openOrStartFresh(QString path, QString logTag)
{
    std::shared_ptr<LocalPreferences> preferences;
    try {
        preferences = co_await open(path);
    } catch (const MalformedPreferences &) {
        // Kept, not deleted: whoever looks into the damage finds the bytes as they were.
        try {
            const QString aside = setFileAside(path, {}, QDateTime::currentDateTimeUtc());
            logLine(QLatin1Char('[') + logTag + QStringLiteral("] malformed preferences moved aside to ") +
                    QFileInfo(aside).fileName() + QStringLiteral("; starting fresh"));
            preferences = std::shared_ptr<FilePreferences>(new FilePreferences(path));
        } catch (...) {
            logTaskFailure(logTag, std::current_exception());
        }
    } catch (...) {
        logTaskFailure(logTag, std::current_exception());
    }
    if (!preferences)
        preferences = std::make_shared<InMemoryLocalPreferences>();
    co_return preferences;
}

QCoro::Task<std::optional<QVariant>> FilePreferences::get(QString key)
{
    std::optional<QVariant> value;
    if (const auto it = m_values.find(key); it != m_values.end())
        value = it->second;
    co_return value;
}

QCoro::Task<> FilePreferences::set(QString key, QVariant value)
{
    m_values[key] = std::move(value);
    save();
    co_return;
}

QCoro::Task<> FilePreferences::remove(QString key)
{
    if (m_values.erase(key) > 0)
        save();
    co_return;
}

QCoro::Task<QStringList> FilePreferences::keys()
{
    QStringList keys;
    for (const auto &entry : m_values)
        keys.append(entry.first);
    co_return keys;
}

void FilePreferences::save() const
{
    QVariantMap values;
    for (const auto &[key, value] : m_values)
        values.insert(key, value);
    // Sign-in history, the last user and the server live here: readable by the user alone.
    writePrivateFile(m_path, QJsonDocument(QJsonObject::fromVariantMap(values)).toJson());
}

} // namespace quellory
