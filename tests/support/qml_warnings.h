#pragma once

// Collects the warnings a test's QML logs while an instance lives, those whose text contains
// `source` (a file path or just ".qml"); every message still reaches the handler before it.

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace quellory::testing {

class QmlWarnings {
public:
    explicit QmlWarnings(QString source = QStringLiteral(".qml"))
    {
        s_source = std::move(source);
        s_previous = qInstallMessageHandler(&QmlWarnings::handle);
    }
    ~QmlWarnings() { qInstallMessageHandler(s_previous); }
    QmlWarnings(const QmlWarnings &) = delete;
    QmlWarnings &operator=(const QmlWarnings &) = delete;

    static QStringList &messages()
    {
        static QStringList list;
        return list;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (type != QtDebugMsg && type != QtInfoMsg && message.contains(s_source))
            messages().append(message);
        if (s_previous)
            s_previous(type, context, message);
    }
    static inline QtMessageHandler s_previous = nullptr;
    static inline QString s_source;
};

} // namespace quellory::testing
