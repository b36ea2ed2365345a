#pragma once

#include "platform/channels/channel_error.h"

#include <QByteArray>
#include <QCborMap>
#include <QCborValue>

#include <exception>

// Internal helpers shared by method channels and the window bus.
namespace quellory::channel_detail {

// Every payload crosses a channel as bytes, so sender and receiver never share memory.
inline QByteArray encode(const QCborValue &value)
{
    return value.toCbor();
}
inline QCborValue decode(const QByteArray &bytes)
{
    return QCborValue::fromCbor(bytes);
}

// A handler's failure as bytes: {code, message, details}. Anything that is not a ChannelError
// becomes code "error" with its what() text.
inline QByteArray encodeError(std::exception_ptr failure)
{
    QCborMap map;
    try {
        std::rethrow_exception(failure);
    } catch (const ChannelError &e) {
        map.insert(QStringLiteral("code"), e.code());
        map.insert(QStringLiteral("message"), e.message());
        map.insert(QStringLiteral("details"), e.details());
    } catch (const std::exception &e) {
        map.insert(QStringLiteral("code"), QString::fromLatin1(channel_error_codes::error));
        map.insert(QStringLiteral("message"), QString::fromUtf8(e.what()));
    } catch (...) {
        map.insert(QStringLiteral("code"), QString::fromLatin1(channel_error_codes::error));
        map.insert(QStringLiteral("message"), QStringLiteral("unknown error"));
    }
    return encode(map);
}

template <typename Error> Error decodeError(const QByteArray &bytes)
{
    const QCborMap map = decode(bytes).toMap();
    return Error(map.value(QStringLiteral("code")).toString(),
                 map.value(QStringLiteral("message")).toString(), map.value(QStringLiteral("details")));
}

} // namespace quellory::channel_detail
