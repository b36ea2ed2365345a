#include "app/boot/file_preferences.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>

#include <stdexcept>

namespace quellory {

QString FilePreferences::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/preferences.json");
}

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
            throw std::runtime_error(qPrintable(QString::fromLatin1("malformed preferences in ") + path));
        const QVariantMap values = document.object().toVariantMap();
        for (auto it = values.begin(); it != values.end(); ++it)
            preferences->m_values[it.key()] = it.value();
    }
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
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(QJsonDocument(QJsonObject::fromVariantMap(values)).toJson()) < 0 || !file.commit())
        throw std::runtime_error(qPrintable(QString::fromLatin1("cannot write ") + m_path));
}

} // namespace quellory
