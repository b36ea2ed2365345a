/*
 * Runs the benchmark's account in a second process and brings a window up over it.
 * startHeavyAccountService launches this same program, which ends up in serveHeavyAccount, and
 * blocks on its output for the address line. A window opened on that address goes through
 * signInOverHeavyAccount, which finishes with awaitCachedTasks.
 */
#include "bench/screens/account_service.h"

#include "core/store/entity_cache.h"
#include "core/sync/wiring/sync_overrides.h"
#include "tests/app/wiring/stand_in_window.h"

#include <QCoreApplication>
#include <QDate>

#include <sys/prctl.h>

#include <csignal>
#include <cstdio>

namespace quellory::bench {

HeavyAccountSize heavyAccountSize(int tasks)
{
    // The divisor is a whole number, so the resulting task count can differ from the one asked
    // for; callers expect heavyAccountSize(tasks).tasks rows. A count of 0 would divide by zero.
    return HeavyAccountSize{}.dividedBy(HeavyAccountSize{}.tasks / tasks);
}

int serveHeavyAccount(int tasks)
{
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    StandInService service;
    const QString adaId = testing::registerAda(service);
    if (tasks > 0)
        fillHeavyAccount(service, adaId, heavyAccountSize(tasks), 1, QDate::currentDate());
    // The address goes out only after the account is filled, so no client meets half of it.
    std::printf("serving %s\n", qPrintable(service.start().toString()));
    std::fflush(stdout);
    return QCoreApplication::exec();
}

bool signInOverHeavyAccount(testing::ServiceWindow &window, int accountTasks)
{
    if (!window.boot() || !window.signIn()) {
        std::fprintf(stderr, "the window did not sign in over %d tasks\n", accountTasks);
        return false;
    }
    window.context->window()->resize(1280, 800);
    // The result is not passed on: an unfinished download shows only in the printed line.
    awaitCachedTasks(window, accountTasks);
    return true;
}

bool awaitCachedTasks(testing::ServiceWindow &window, int accountTasks, std::chrono::seconds limit)
{
    EntityCache *cache = window.context->providers().read(syncEntityCacheProvider);
    const QString kind = QStringLiteral("task");
    const auto landed = [&] {
        const std::optional<CollectionMeta> meta = cache ? cache->collectionMeta(kind) : std::nullopt;
        return meta && meta->complete.value_or(false);
    };
    QElapsedTimer clock;
    clock.start();
    testing::waitUntil(landed, limit);
    const std::size_t cached =
        cache ? cache->rowsNow(kind).value_or(std::vector<CachedRow>()).size() : std::size_t(0);
    std::printf("cached tasks %zu of %d (%s after %.1f s)\n", cached, accountTasks,
                landed() ? "first download done" : "first download unfinished",
                double(clock.elapsed()) / 1000);
    std::fflush(stdout);
    return landed() && cached == std::size_t(accountTasks);
}

std::optional<QUrl> startHeavyAccountService(QProcess &service, int tasks)
{
    service.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    service.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--serve-account"), QString::number(tasks)});
    QByteArray line;
    // A read may bring part of a line, so pieces are joined up to the newline. The 15 minutes
    // bound each wait, not their sum.
    while (!line.endsWith('\n') && service.waitForReadyRead(15 * 60 * 1000))
        line += service.readLine();
    if (!line.startsWith("serving "))
        return std::nullopt;
    return QUrl(QString::fromUtf8(line.mid(8).trimmed()));
}

} // namespace quellory::bench
