#include "shell/channels/shell_channel_codec.h"

namespace quellory {

MethodChannelError shellError(const char *code, const QString &message)
{
    return MethodChannelError(QString::fromLatin1(code), message);
}

MethodChannelError notImplementedReply()
{
    return MethodChannelError::notImplemented();
}

std::optional<QCborMap> stringOnlyMap(const QCborValue &arguments)
{
    if (!arguments.isMap())
        return std::nullopt;
    QCborMap map = arguments.toMap();
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        if (!it.key().isString() || !it.value().isString())
            return std::nullopt;
    }
    return map;
}

std::optional<QString> stringEntry(const QCborMap &map, const char *key)
{
    const QCborValue value = map.value(QString::fromLatin1(key));
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

std::optional<bool> boolArgument(const QCborValue &arguments, const char *key)
{
    if (!arguments.isMap())
        return std::nullopt;
    const QCborValue value = arguments.toMap().value(QString::fromLatin1(key));
    if (!value.isBool())
        return std::nullopt;
    return value.toBool();
}

std::optional<qint64> integerArgument(const QCborValue &arguments, const char *key)
{
    if (!arguments.isMap())
        return std::nullopt;
    const QCborValue value = arguments.toMap().value(QString::fromLatin1(key));
    if (!value.isInteger())
        return std::nullopt;
    return value.toInteger();
}

} // namespace quellory
