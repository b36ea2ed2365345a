#pragma once

// A key store kept in one JSON file, so that a driver process killed and started again restores
// the session it saved. Test use only: the values are written in the clear.

#include "core/session/key_store.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace quellory::testing {

class FileKeyStore final : public KeyStore {
public:
    explicit FileKeyStore(QString path) : m_path(std::move(path)) {}

    QCoro::Task<std::optional<QString>> read(QString key) override
    {
        const QJsonObject entries = load();
        if (!entries.contains(key))
            co_return std::nullopt;
        co_return entries.value(key).toString();
    }

    QCoro::Task<> write(QString key, QString value) override
    {
        QJsonObject entries = load();
        entries.insert(key, value);
        save(entries);
        co_return;
    }

    QCoro::Task<> remove(QString key) override
    {
        QJsonObject entries = load();
        entries.remove(key);
        save(entries);
        co_return;
    }

    QCoro::Task<std::map<QString, QString>> readAll(QString prefix) override
    {
        std::map<QString, QString> found;
        const QJsonObject entries = load();
        for (auto entry = entries.begin(); entry != entries.end(); ++entry) {
            if (entry.key().startsWith(prefix))
                found[entry.key()] = entry.value().toString();
        }
        co_return found;
    }

private:
    QJsonObject load() const
    {
        QFile file(m_path);
        if (!file.exists())
            return {};
        if (!file.open(QIODevice::ReadOnly))
            throw KeyStoreError(QStringLiteral("cannot read ") + m_path);
        return QJsonDocument::fromJson(file.readAll()).object();
    }

    // Whole or not at all: the process may be killed at any moment.
    void save(const QJsonObject &entries) const
    {
        QSaveFile file(m_path);
        if (!file.open(QIODevice::WriteOnly))
            throw KeyStoreError(QStringLiteral("cannot write ") + m_path);
        file.write(QJsonDocument(entries).toJson(QJsonDocument::Compact));
        if (!file.commit())
            throw KeyStoreError(QStringLiteral("cannot save ") + m_path);
    }

    QString m_path;
};

} // namespace quellory::testing
