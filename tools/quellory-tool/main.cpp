/*
 * Hands the arguments after the program name to a dispatcher filled with the standard commands and
 * exits with the code it returns.
 */
#include "tools/quellory-tool/command_dispatcher.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    quellory::CommandDispatcher dispatcher(QStringLiteral("quellory-tool"), QStringLiteral(QUELLORY_VERSION));
    quellory::addStandardCommands(dispatcher);
    return dispatcher.run(app.arguments().mid(1), out, err);
}
