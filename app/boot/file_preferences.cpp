#include "app/boot/file_preferences.h"

#include "platform/async/detach.h"
#include "platform/files/private_files.h"
#include "platform/json/json.h"
#include "platform/log/log.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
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

Json valueJson(const PreferenceStore::Value &value)
{
    return std::visit(
        [](const auto &held) -> Json {
            using T = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<T, QString>) {
                return toJson(held);
            } else if constexpr (std::is_same_v<T, QStringList>) {
                Json list = Json::array();
                for (const QString &text : held)
                    list.push_back(toJson(text));
                return list;
            } else {
                return held;
            }
        },
        value);
}

std::optional<QStringList> textList(const Json &json)
{
    QStringList texts;
    for (const Json &item : json) {
        if (!item.is_string())
            return std::nullopt;
        texts.append(jsonString(item));
    }
    return texts;
}

// A value of the older untyped file: its JSON type decides (a whole number is an integer).
std::optional<PreferenceStore::Value> inferredValue(const Json &json)
{
    if (json.is_boolean())
        return json.get<bool>();
    if (json.is_string())
        return jsonString(json);
    if (json.is_number_integer())
        return json.get<qint64>();
    if (json.is_number_float())
        return json.get<double>();
    if (json.is_array()) {
        if (auto texts = textList(json))
            return *texts;
    }
    return std::nullopt;
}

std::optional<PreferenceStore::Value> typedValue(const Json &entry)
{
    if (!entry.is_object() || !entry.contains("type") || !entry.contains("value") || !entry["type"].is_string())
        return std::nullopt;
    const std::string type = entry["type"].get<std::string>();
    const Json &value = entry["value"];
    if (type == "bool" && value.is_boolean())
        return value.get<bool>();
    if (type == "string" && value.is_string())
        return jsonString(value);
    if (type == "int" && value.is_number_integer())
        return value.get<qint64>();
    if (type == "real" && value.is_number())
        return value.get<double>();
    if (type == "string list" && value.is_array()) {
        if (auto texts = textList(value))
            return *texts;
    }
    return std::nullopt;
}

} // namespace

QByteArray FilePreferences::encode(const Values &values)
{
    Json entries = Json::object();
    for (const auto &[key, value] : values)
        entries[key.toStdString()] = Json{{"type", typeName(value).toStdString()}, {"value", valueJson(value)}};
    return dumpJson(Json{{"format", kFormat}, {"values", std::move(entries)}});
}

PreferenceStore::Values FilePreferences::decode(const QByteArray &bytes)
{
    Json document;
    try {
        document = parseJson(bytes);
    } catch (const std::exception &error) {
        throw MalformedPreferences(error.what());
    }
    if (!document.is_object())
        throw MalformedPreferences("the preferences are not a JSON object");
    Values values;
    const bool typed = document.contains("format") && document["format"] == kFormat && document.contains("values") &&
                       document["values"].is_object();
    // An entry of no type the store holds is dropped: nobody could have read it as that type.
    for (const auto &[key, json] : (typed ? document["values"] : document).items()) {
        if (auto value = typed ? typedValue(json) : inferredValue(json))
            values.emplace(QString::fromStdString(key), std::move(*value));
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
