#pragma once

#include <QByteArray>
#include <QCborValue>
#include <QString>

#include <exception>

namespace quellory {

// Error codes shared by method channels and the window bus.
namespace channel_error_codes {
inline constexpr auto notImplemented = "notImplemented"; // nobody answers the channel or the method
inline constexpr auto noSuchWindow = "noSuchWindow";     // the target window has no endpoint
inline constexpr auto noListener = "noListener";         // the target window does not answer the channel
inline constexpr auto windowClosed = "windowClosed";     // an endpoint went away while a request was pending
inline constexpr auto error = "error";                   // a handler failed with something else
} // namespace channel_error_codes

// A failed channel call: a code to branch on, a message for people and optional structured details.
// Errors cross channels as data, so the details are copied through the CBOR codec like any payload.
class ChannelError : public std::exception {
public:
    ChannelError(QString code, QString message, QCborValue details = {});

    const QString &code() const { return m_code; }
    const QString &message() const { return m_message; }
    const QCborValue &details() const { return m_details; }
    const char *what() const noexcept override { return m_what.constData(); }

private:
    QString m_code;
    QString m_message;
    QCborValue m_details;
    QByteArray m_what;
};

// A method channel call that failed: no handler, an unknown method, or the handler's own error.
class MethodChannelError : public ChannelError {
public:
    using ChannelError::ChannelError;
    // What a handler throws for a method it does not know.
    static MethodChannelError notImplemented(QCborValue details = {});
};

// A window bus request that failed.
class WindowBusError : public ChannelError {
public:
    using ChannelError::ChannelError;
};

} // namespace quellory
