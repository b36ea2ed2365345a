/*
 * Builds and parses the one-line request sent over the widget socket; both directions share one
 * word, so they agree on the format.
 */
#include "shared-native/widget_reload_socket.h"

#include "shared-native/user_socket.h"

namespace quellory::widget_reload {

namespace {

constexpr auto reloadWord = "reload";

} // namespace

QString socketPath()
{
    return user_socket::path(QLatin1String(socketName));
}

QByteArray encode(const std::optional<QString> &kind)
{
    QByteArray line(reloadWord);
    if (kind && !kind->isEmpty())
        line += ' ' + kind->toUtf8();
    return line + '\n';
}

std::optional<std::optional<QString>> decode(const QByteArray &line)
{
    const auto text = line.trimmed();
    if (text == reloadWord)
        return std::optional<QString>();
    // The space belongs to the prefix, so "reloaded" is refused while "reload x" yields "x"; a
    // bare "reload" was already accepted above.
    if (!text.startsWith(QByteArray(reloadWord) + ' '))
        return std::nullopt;
    const auto kind = QString::fromUtf8(text.mid(qsizetype(qstrlen(reloadWord)) + 1)).trimmed();
    if (kind.isEmpty())
        return std::optional<QString>();
    return std::optional<QString>(kind);
}

} // namespace quellory::widget_reload
