/*
 * Decides from the multi-window facility's answer which kind of window an engine serves, and
 * converts a secondary window's argument to and from JSON text. The probe reads the definition,
 * checks its two texts and parses the argument; a missing or unusable part leaves a probe that
 * boots the main window.
 */
#include "app/boot/secondary_window_args.h"

#include "platform/log/log.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include <stdexcept>

namespace quellory {

std::optional<SecondaryWindowArgs> SecondaryWindowArgs::parse(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    // Valid JSON is not enough: "[]" parses without error but is not an object, so it gives none.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    const QJsonValue kind = object.value(QStringLiteral("kind"));
    if (!kind.isString() || kind.toString() != QLatin1String(scratchPadKind))
        return std::nullopt;

    SecondaryWindowArgs args;
    // Only a JSON true counts; a missing key, 1 or "true" leaves it false.
    args.alwaysOnTop = object.value(QStringLiteral("alwaysOnTop")) == QJsonValue(true);
    const QJsonValue payload = object.value(QStringLiteral("payload"));
    // Any other type, or no payload at all, leaves the map empty without rejecting the window.
    if (payload.isObject())
        args.payload = payload.toObject().toVariantMap();
    return args;
}

QJsonObject SecondaryWindowArgs::toJson() const
{
    return {{QStringLiteral("kind"), kind},
            {QStringLiteral("alwaysOnTop"), alwaysOnTop},
            {QStringLiteral("payload"), QJsonObject::fromVariantMap(payload)}};
}

QString SecondaryWindowArgs::toText() const
{
    // QJsonObject sorts its keys; the window argument keeps "kind", "alwaysOnTop", "payload".
    const auto compact = [](const QJsonValue &value) {
        // QJsonDocument holds only an array or object at the top, so the value is wrapped and the
        // brackets cut off: scratch_pad becomes ["scratch_pad"], then "scratch_pad" with its
        // quotes and escapes kept.
        return QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
    };
    return QStringLiteral("{\"kind\":") + compact(kind) + QStringLiteral(",\"alwaysOnTop\":") +
           (alwaysOnTop ? QStringLiteral("true") : QStringLiteral("false")) + QStringLiteral(",\"payload\":") +
           compact(QJsonObject::fromVariantMap(payload)) + u'}';
}

namespace {

// A missing key gives an empty string, while a present value of another type, such as the number
// 7, throws.
QString requireText(const QVariantMap &map, const QString &key)
{
    const QVariant value = map.value(key);
    if (value.isValid() && value.typeId() != QMetaType::QString)
        throw std::runtime_error(qPrintable(QStringLiteral("%1 is not a text").arg(key)));
    return value.toString();
}

} // namespace

WindowProbe probeWindowDefinition(const ReadWindowDefinition &read)
{
    try {
        if (!read)
            throw std::runtime_error("no multi-window facility");
        const QVariantMap map = read();
        WindowDefinition definition{requireText(map, QStringLiteral("windowId")),
                                    requireText(map, QStringLiteral("windowArgument"))};
        WindowProbe probe;
        // Parsed before the definition is moved from. An argument that does not parse still leaves
        // the definition set, and isSecondaryWindow is then false.
        probe.args = SecondaryWindowArgs::parse(definition.windowArgument);
        probe.definition = std::move(definition);
        return probe;
    } catch (...) {
        logLine(QStringLiteral("[SEC] probe failed: ") + exceptionMessage(std::current_exception()) + u'\n');
        return {};
    }
}

} // namespace quellory
