#include "bench/screens/account_service.h"

#include "tests/app/wiring/stand_in_window.h"

#include <QCoreApplication>
#include <QDate>

#include <sys/prctl.h>

#include <csignal>
#include <cstdio>

namespace quellory::bench {

HeavyAccountSize heavyAccountSize(int tasks)
{
    return HeavyAccountSize{}.dividedBy(HeavyAccountSize{}.tasks / tasks);
}

int serveHeavyAccount(int tasks)
{
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    StandInService service;
    const QString adaId = testing::registerAda(service);
    if (tasks > 0)
        fillHeavyAccount(service, adaId, heavyAccountSize(tasks), 1, QDate::currentDate());
    std::printf("serving %s\n", qPrintable(service.start().toString()));
    std::fflush(stdout);
    return QCoreApplication::exec();
}

std::optional<QUrl> startHeavyAccountService(QProcess &service, int tasks)
{
    service.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    service.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--serve-account"), QString::number(tasks)});
    QByteArray line;
    while (!line.endsWith('\n') && service.waitForReadyRead(15 * 60 * 1000))
        line += service.readLine();
    if (!line.startsWith("serving "))
        return std::nullopt;
    return QUrl(QString::fromUtf8(line.mid(8).trimmed()));
}

} // namespace quellory::bench
