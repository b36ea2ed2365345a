#include "core/session/preference_store.h"

#include <QMetaType>

#include <exception>

namespace quellory {

PreferenceStore::PreferenceStore(Values initial, Persister persist, Scheduler &scheduler)
    : m_values(std::move(initial)), m_persist(std::move(persist)), m_scheduler(scheduler)
{
}

PreferenceStore::~PreferenceStore()
{
    *m_alive = false;
    // A change made just before quitting is still written.
    if (m_pendingWrite) {
        m_writeTimer.cancel();
        writeNow();
    }
}

std::optional<PreferenceStore::Value> PreferenceStore::value(const QString &key) const
{
    if (const auto it = m_values.find(key); it != m_values.end())
        return it->second;
    return std::nullopt;
}

QString PreferenceStore::typeName(const Value &value)
{
    static const char *const names[] = {"bool", "string", "int", "real", "string list"};
    return QString::fromLatin1(names[value.index()]);
}

template <class T> std::optional<T> PreferenceStore::typed(const QString &key, const char *expected) const
{
    const auto it = m_values.find(key);
    if (it == m_values.end())
        return std::nullopt;
    if (const T *held = std::get_if<T>(&it->second))
        return *held;
    throw PreferenceTypeError(qPrintable(QStringLiteral("the value of %1 is a %2, not a %3")
                                             .arg(key, typeName(it->second), QString::fromLatin1(expected))));
}

std::optional<bool> PreferenceStore::getBool(const QString &key) const { return typed<bool>(key, "bool"); }
std::optional<QString> PreferenceStore::getString(const QString &key) const
{
    return typed<QString>(key, "string");
}
std::optional<qint64> PreferenceStore::getInt(const QString &key) const { return typed<qint64>(key, "int"); }
std::optional<double> PreferenceStore::getReal(const QString &key) const { return typed<double>(key, "real"); }
std::optional<QStringList> PreferenceStore::getStringList(const QString &key) const
{
    return typed<QStringList>(key, "string list");
}

std::vector<std::pair<QString, PreferenceStore::Value>> PreferenceStore::withPrefix(const QString &prefix) const
{
    std::vector<std::pair<QString, Value>> found;
    for (auto it = m_values.lower_bound(prefix); it != m_values.end() && it->first.startsWith(prefix); ++it)
        found.emplace_back(it->first, it->second);
    return found;
}

SharedFuture<> PreferenceStore::scheduleWrite()
{
    if (!m_persist)
        return SharedFuture<>::ready();
    if (!m_pendingWrite) {
        m_pendingWrite.emplace();
        std::weak_ptr<bool> alive = m_alive;
        m_writeTimer = m_scheduler.singleShot(Duration::zero(), [this, alive] {
            if (alive.lock())
                writeNow();
        });
    }
    return m_pendingWrite->future();
}

void PreferenceStore::writeNow()
{
    auto completer = std::move(*m_pendingWrite);
    m_pendingWrite.reset();
    std::exception_ptr failure;
    try {
        m_persist(m_values);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        completer.completeError(failure);
    else
        completer.complete();
}

QCoro::Task<> PreferenceStore::setValue(QString key, Value value)
{
    const auto it = m_values.find(key);
    if (it != m_values.end() && it->second == value)
        co_return;
    m_values.insert_or_assign(std::move(key), std::move(value));
    const SharedFuture<> written = scheduleWrite();
    co_await written;
}

QCoro::Task<> PreferenceStore::removeKey(QString key)
{
    if (m_values.erase(key) == 0)
        co_return;
    const SharedFuture<> written = scheduleWrite();
    co_await written;
}

QCoro::Task<> PreferenceStore::flushed()
{
    if (!m_pendingWrite)
        co_return;
    const SharedFuture<> written = m_pendingWrite->future();
    co_await written;
}

PreferenceStore::Value PreferenceStore::fromVariant(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::QString:
        return value.toString();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return value.toLongLong();
    case QMetaType::Double:
    case QMetaType::Float:
        return value.toDouble();
    case QMetaType::QStringList:
        return value.toStringList();
    case QMetaType::QVariantList: {
        QStringList texts;
        for (const QVariant &item : value.toList()) {
            if (item.typeId() != QMetaType::QString)
                throw std::invalid_argument("a preference list holds text only");
            texts.append(item.toString());
        }
        return texts;
    }
    default:
        throw std::invalid_argument(std::string("a preference cannot hold a ") +
                                    (value.metaType().name() ? value.metaType().name() : "null"));
    }
}

QVariant PreferenceStore::toVariant(const Value &value)
{
    return std::visit([](const auto &held) { return QVariant::fromValue(held); }, value);
}

QCoro::Task<std::optional<QVariant>> PreferenceStore::get(QString key)
{
    std::optional<QVariant> found;
    if (const auto held = value(key))
        found = toVariant(*held);
    co_return found;
}

QCoro::Task<> PreferenceStore::set(QString key, QVariant value)
{
    co_await setValue(std::move(key), fromVariant(value));
}

QCoro::Task<> PreferenceStore::remove(QString key) { co_await removeKey(std::move(key)); }

QCoro::Task<QStringList> PreferenceStore::keys()
{
    QStringList names;
    for (const auto &entry : m_values)
        names.append(entry.first);
    co_return names;
}

} // namespace quellory
