#include "shell/channels/shared_state_store.h"

namespace quellory {

bool InMemorySharedStateStore::saveTokens(const QString &accessToken, const QString &refreshToken)
{
    const QMutexLocker lock(&m_mutex);
    if (m_failSaves)
        return false;
    m_tokens = StoredTokens{accessToken, refreshToken};
    return true;
}

std::optional<StoredTokens> InMemorySharedStateStore::loadTokens()
{
    const QMutexLocker lock(&m_mutex);
    return m_tokens;
}

bool InMemorySharedStateStore::clearTokens()
{
    const QMutexLocker lock(&m_mutex);
    if (m_failClears)
        return false;
    m_tokens.reset();
    return true;
}

void InMemorySharedStateStore::setServerUrl(const QString &url)
{
    const QMutexLocker lock(&m_mutex);
    if (url != m_serverUrl)
        m_tokens.reset(); // tokens belong to the server they were issued by
    m_serverUrl = url;
}

void InMemorySharedStateStore::setFailSaves(bool fail)
{
    const QMutexLocker lock(&m_mutex);
    m_failSaves = fail;
}

void InMemorySharedStateStore::setFailClears(bool fail)
{
    const QMutexLocker lock(&m_mutex);
    m_failClears = fail;
}

std::optional<StoredTokens> InMemorySharedStateStore::tokens() const
{
    const QMutexLocker lock(&m_mutex);
    return m_tokens;
}

QString InMemorySharedStateStore::serverUrl() const
{
    const QMutexLocker lock(&m_mutex);
    return m_serverUrl;
}

} // namespace quellory
