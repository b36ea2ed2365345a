/*
 * Builds channel errors, joining code and message into UTF-8 once so what() can return a pointer
 * that lasts as long as the error.
 */
#include "platform/channels/channel_error.h"

namespace quellory {

// m_what reads the members, not the moved-from parameters, so it must stay declared after them.
ChannelError::ChannelError(QString code, QString message, QCborValue details)
    : m_code(std::move(code)), m_message(std::move(message)), m_details(std::move(details)),
      m_what((m_code + QStringLiteral(": ") + m_message).toUtf8())
{
}

MethodChannelError MethodChannelError::notImplemented(QCborValue details)
{
    return MethodChannelError(QString::fromLatin1(channel_error_codes::notImplemented),
                              QStringLiteral("not implemented"), std::move(details));
}

} // namespace quellory
