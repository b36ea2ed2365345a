// The desktop widgets' reloads over the shell's widgets channel: one per kind 2 s after the last
// change of that kind, every kind at once at sign-out, and a shell without widgets ignored.
#include "app/root/home_widgets.h"

#include "platform/channels/method_channel.h"
#include "tests/support/run_task.h"
#include "tests/support/wait_until.h"

#include <QCborMap>
#include <QCoreApplication>

#include <gtest/gtest.h>

#include <stdexcept>

namespace quellory {
namespace {

using namespace std::chrono_literals;

struct ShellWidgets {
    MethodChannelRegistry registry;
    QStringList kinds; // "" for a reload of every kind

    ShellWidgets()
    {
        registry.setSyncHandler(widgetsChannelName,
                                [this](const QString &method, const QCborValue &arguments) {
                                    EXPECT_EQ(method, QStringLiteral("reloadWidgets"));
                                    kinds << arguments.toMap().value(QStringLiteral("kind")).toString();
                                    return QCborValue();
                                });
    }
    void settle() { QCoreApplication::processEvents(); }
};

const QString kToday = QString::fromLatin1(kTodayWidgetKind);
const QString kTodayNote = QString::fromLatin1(kTodayNoteWidgetKind);

TEST(HomeWidgets, ABurstOfChangesReloadsEachKindOnce2sAfterItsLast)
{
    ShellWidgets shell;
    VirtualScheduler scheduler;
    HomeWidgets widgets(shell.registry, scheduler);
    for (int i = 0; i < 10; ++i) {
        widgets.reload(kToday);
        scheduler.advance(100ms);
    }
    widgets.reload(kTodayNote);
    scheduler.advance(1900ms); // 2 s after the last task change
    shell.settle();
    EXPECT_EQ(shell.kinds, QStringList{kToday});
    scheduler.advance(100ms);
    shell.settle();
    EXPECT_EQ(shell.kinds, (QStringList{kToday, kTodayNote}));
    scheduler.advance(10s);
    shell.settle();
    EXPECT_EQ(shell.kinds.size(), 2);
    // A later change starts a new wait.
    widgets.reload(kToday);
    scheduler.advance(2s);
    shell.settle();
    EXPECT_EQ(shell.kinds.size(), 3);
}

TEST(HomeWidgets, SignOutDropsThePendingReloadsAndReloadsEveryKind)
{
    ShellWidgets shell;
    VirtualScheduler scheduler;
    HomeWidgets widgets(shell.registry, scheduler);
    widgets.reload(kToday);
    widgets.reloadAllNow();
    shell.settle();
    scheduler.advance(5s);
    shell.settle();
    EXPECT_EQ(shell.kinds, QStringList{QString()});
}

TEST(HomeWidgets, AnErrorReplyOrAMissingChannelIsIgnored)
{
    MethodChannelRegistry empty;
    EXPECT_NO_THROW(testing::runToEnd(HomeWidgets::requestWidgetReload(&empty, kToday)));
    MethodChannelRegistry failing;
    failing.setSyncHandler(widgetsChannelName, [](const QString &, const QCborValue &) -> QCborValue {
        throw MethodChannelError(QStringLiteral("FAILED"), QStringLiteral("no widget host"));
    });
    EXPECT_NO_THROW(testing::runToEnd(HomeWidgets::requestWidgetReload(&failing, std::nullopt)));
}

} // namespace
} // namespace quellory
