#include "app/boot/file_preferences.h"

#include "platform/async/detach.h"
#include "platform/files/private_files.h"
#include "platform/log/log.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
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

constexpr int kFormat = 2;

QJsonValue valueJson(const PreferenceStore::Value &value)
{
    return std::visit(
        [](const auto &held) -> QJsonValue {
            using T = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<T, QStringList>)
                return QJsonArray::fromStringList(held);
            else
                return QJsonValue(held);
        },
        value);
}

std::optional<QStringList> textList(const QJsonArray &array)
{
    QStringList texts;
    for (const QJsonValue &item : array) {
        if (!item.isString())
            return std::nullopt;
        texts.append(item.toString());
    }
    return texts;
}

// A value of the older untyped file: its JSON type decides (a number written without a fraction or
// exponent is an integer).
std::optional<PreferenceStore::Value> inferredValue(const QJsonValue &json)
{
    if (json.isBool())
        return json.toBool();
    if (json.isString())
        return json.toString();
    if (json.isDouble()) {
        const QVariant number = json.toVariant();
        if (number.typeId() == QMetaType::LongLong)
            return number.toLongLong();
        return json.toDouble();
    }
    if (json.isArray()) {
        if (auto texts = textList(json.toArray()))
            return *texts;
    }
    return std::nullopt;
}

std::optional<PreferenceStore::Value> typedValue(const QJsonObject &entry)
{
    const QString type = entry.value(QLatin1String("type")).toString();
    const QJsonValue value = entry.value(QLatin1String("value"));
    if (type == QLatin1String("bool") && value.isBool())
        return value.toBool();
    if (type == QLatin1String("string") && value.isString())
        return value.toString();
    if (type == QLatin1String("int") && value.isDouble())
        return value.toInteger();
    if (type == QLatin1String("real") && value.isDouble())
        return value.toDouble();
    if (type == QLatin1String("string list") && value.isArray()) {
        if (auto texts = textList(value.toArray()))
            return *texts;
    }
    return std::nullopt;
}

} // namespace

// The file is only ever ours, read once at start; Qt's reader keeps a start with thousands of keys
// within a few milliseconds. The entries are a list, so none of them is looked up while reading.
QByteArray FilePreferences::encode(const Values &values)
{
    QJsonArray entries;
    for (const auto &[key, value] : values) {
        entries.append(QJsonObject{{QStringLiteral("key"), key},
                                   {QStringLiteral("type"), typeName(value)},
                                   {QStringLiteral("value"), valueJson(value)}});
    }
    return QJsonDocument(QJsonObject{{QStringLiteral("format"), kFormat}, {QStringLiteral("entries"), entries}})
        .toJson(QJsonDocument::Compact);
}

PreferenceStore::Values FilePreferences::decode(const QByteArray &bytes)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        throw MalformedPreferences("the preferences are not a JSON object");
    const QJsonObject root = document.object();
    Values values;
    // An entry of no type the store holds is dropped: nobody could have read it as that type.
    if (root.value(QLatin1String("format")) == QJsonValue(kFormat) && root.value(QLatin1String("entries")).isArray()) {
        for (const QJsonValue &item : root.value(QLatin1String("entries")).toArray()) {
            const QJsonObject entry = item.toObject();
            const QJsonValue key = entry.value(QLatin1String("key"));
            if (!key.isString())
                continue;
            // Written in key order: each entry goes in at the end without a search.
            if (auto value = typedValue(entry))
                values.insert_or_assign(values.end(), key.toString(), std::move(*value));
        }
        return values;
    }
    for (auto it = root.begin(); it != root.end(); ++it) {
        if (auto value = inferredValue(it.value()))
            values.emplace(it.key(), std::move(*value));
    }
    return values;
}

FilePreferences::FilePreferences(QString path, Values values)
    : PreferenceStore(std::move(values), [path](const Values &content) {
          // Sign-in history, the last user and the server live here: readable by the user alone.
          writePrivateFile(path, encode(content));
      })
{
}

QCoro::Task<std::shared_ptr<FilePreferences>> FilePreferences::open(QString path)
{
    Values values;
    QFile file(path);
    if (file.exists()) {
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error(qPrintable(QString::fromLatin1("cannot read ") + path));
        try {
            values = decode(file.readAll());
        } catch (const MalformedPreferences &) {
            throw MalformedPreferences(qPrintable(QString::fromLatin1("malformed preferences in ") + path));
        }
    }
    co_return std::shared_ptr<FilePreferences>(new FilePreferences(path, std::move(values)));
}

QCoro::Task<std::shared_ptr<PreferenceStore>> FilePreferences::openOrStartFresh(QString path, QString logTag)
{
    std::shared_ptr<PreferenceStore> preferences;
    try {
        preferences = co_await open(path);
    } catch (const MalformedPreferences &) {
        // Kept, not deleted: whoever looks into the damage finds the bytes as they were.
        try {
            const QString aside = setFileAside(path, {}, QDateTime::currentDateTimeUtc());
            logLine(QLatin1Char('[') + logTag + QStringLiteral("] malformed preferences moved aside to ") +
                    QFileInfo(aside).fileName() + QStringLiteral("; starting fresh"));
            preferences = std::shared_ptr<FilePreferences>(new FilePreferences(path, {}));
        } catch (...) {
            logTaskFailure(logTag, std::current_exception());
        }
    } catch (...) {
        logTaskFailure(logTag, std::current_exception());
    }
    if (!preferences)
        preferences = std::make_shared<PreferenceStore>();
    co_return preferences;
}

} // namespace quellory
