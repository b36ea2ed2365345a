/*
 * Gives the shared-native tests an isolated environment: a temporary container, a credential map
 * in place of the real store, and a captured log. SetUp installs all three through process-wide
 * setters and TearDown takes them out again, so tests in one process must run one after another.
 * The token helpers build unsigned tokens that carry just the claims a test needs.
 */
#pragma once

#include "shared-native/credential_backend.h"
#include "shared-native/native_log.h"
#include "shared-native/shared_auth_manager.h"
#include "shared-native/shared_session_store.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <mutex>

namespace quellory {

// The credential store of the tests: a map, with switches that make writes or deletions fail.
class InMemoryCredentialBackend final : public CredentialBackend {
public:
    // The contains check keeps a stored empty string apart from a missing account, which value()
    // alone would not.
    std::optional<QString> read(const QString &account) override
    {
        std::lock_guard lock(m_mutex);
        if (!items.contains(account))
            return std::nullopt;
        return items.value(account);
    }
    // A failed write leaves the old value in place. The 7 is expected again in the log lines of
    // the auth manager tests.
    int write(const QString &account, const QString &value) override
    {
        std::lock_guard lock(m_mutex);
        if (failWrites)
            return 7;
        items.insert(account, value);
        return success;
    }
    // Removing an absent account succeeds. With failRemovals set the result is false even when
    // there was nothing to remove.
    bool remove(const QString &account) override
    {
        std::lock_guard lock(m_mutex);
        if (failRemovals)
            return false;
        items.remove(account);
        return true;
    }

    // Tests read and change the map directly, without m_mutex, so they must not do so while
    // another thread is inside a backend call.
    QMap<QString, QString> items;
    bool failWrites = false;
    bool failRemovals = false;

private:
    std::mutex m_mutex;
};

// A three-part token whose payload is `claims`; the signature is never read.
inline QString tokenWith(const QJsonObject &claims)
{
    const auto payload = QJsonDocument(claims)
                             .toJson(QJsonDocument::Compact)
                             .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    return QStringLiteral("eyJhbGciOiJub25lIn0.") + QString::fromLatin1(payload) + QStringLiteral(".sig");
}

// Without an explicit expiry, two calls for one user give the same token. Tests that need a
// different token for that user pass another expiresAt.
inline QString tokenFor(const QString &userId, qint64 expiresAt = 4102444800)
{
    return tokenWith({{QStringLiteral("sub"), userId}, {QStringLiteral("exp"), double(expiresAt)}});
}

// A private container and an in-memory credential store per test; log lines are collected.
class SharedNativeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Only the path is chosen here. The directory itself is left to the code under test, whose
        // permissions on it are checked.
        containerPath = dir.path() + QStringLiteral("/container");
        SharedSessionStore::useDirectoryForTesting(containerPath);
        SharedAuthManager::setCredentialBackend(credentials);
        NativeLog::setSink([this](const QString &line) { logLines.append(line); });
    }

    void TearDown() override
    {
        // The sink captures this, so it has to be gone before the fixture is destroyed.
        NativeLog::setSink({});
        SharedAuthManager::setCredentialBackend(nullptr);
        SharedSessionStore::useDirectoryForTesting(std::nullopt);
    }

    // Dereferences shared() without a check, so a test may use store() and path() only while a
    // directory is set.
    SharedSessionStore &store() { return *SharedSessionStore::shared(); }
    QString path(const char *name) { return store().filePath(name); }

    // Gives a null QString when the account is missing. Use items to tell missing from empty.
    QString accessToken() const
    {
        return credentials->items.value(QLatin1String(SharedAuthManager::accessTokenAccount));
    }
    QString refreshToken() const
    {
        return credentials->items.value(QLatin1String(SharedAuthManager::refreshTokenAccount));
    }

    QTemporaryDir dir;
    QString containerPath;
    // Shared with the manager, so a test can look into the map and flip the failure switches while
    // the manager uses it.
    std::shared_ptr<InMemoryCredentialBackend> credentials = std::make_shared<InMemoryCredentialBackend>();
    QStringList logLines;
};

} // namespace quellory

// Readable QString values in assertion messages.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}
