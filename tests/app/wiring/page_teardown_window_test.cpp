// A page the page stack takes down keeps its items, and the model made for it, until Qt's
// deferred delete; the engine may already be letting go of the page's QML contexts then. From the
// moment the page is taken down its model's changes must no longer reach its view: a binding
// re-run in that gap crashed inside the engine now and then.
#include "tests/app/wiring/stand_in_window.h"

#include "app/host/window_pages.h"
#include "app/pages/page_table.h"
#include "app/router/route_redirect.h"
#include "features/tasks/public/today_screen_model.h"
#include "platform/router/router.h"
#include "platform/ui/page_stack.h"
#include "ui/widgets/skeleton_loader.h"

#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlContext>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <malloc.h>

#include <barrier>
#include <cstdio>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace quellory {
namespace {

using namespace testing;

// Many threads allocating at once, each as busy as a decode on a worker.
void allocateOnManyThreadsAtOnce()
{
    constexpr int kThreads = 16;
    std::barrier start(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&start] {
            start.arrive_and_wait();
            std::vector<void *> held;
            for (int i = 0; i < 20'000; ++i) {
                held.push_back(std::malloc(64 + i % 512));
                if (held.size() > 64) {
                    std::free(held.front());
                    held.erase(held.begin());
                }
            }
            for (void *block : held)
                std::free(block);
        });
    }
    for (std::thread &thread : threads)
        thread.join();
}

// The allocator's heaps, as it reports them.
int allocatorHeaps()
{
    char *text = nullptr;
    std::size_t size = 0;
    std::FILE *out = open_memstream(&text, &size);
    malloc_info(0, out);
    std::fclose(out);
    const std::string report(text, size);
    std::free(text);
    int heaps = 0;
    for (std::size_t at = report.find("<heap nr="); at != std::string::npos; at = report.find("<heap nr=", at + 1))
        ++heaps;
    return heaps;
}

// Freed memory spread over a heap per busy thread stays with the process; the process keeps to two
// heaps however many threads allocated before the window and after.
TEST(PageTeardownWindowTest, TheProcessKeepsToTwoAllocatorHeaps)
{
    allocateOnManyThreadsAtOnce();
    StandInWindow window;
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    allocateOnManyThreadsAtOnce();
    EXPECT_LE(allocatorHeaps(), 2);
}

// The page's model and what it owns: its list of rows is a model of its own, which the page's list
// follows.
TEST(PageTeardownWindowTest, ATakenDownPagesModelNoLongerReachesItsView)
{
    StandInWindow window;
    window.seedTask(QStringLiteral("t-1"), QStringLiteral("Errand"));
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    QQuickItem *page = nullptr;
    QQuickItem *list = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        page = window.shownItem(QStringLiteral("todayPage"));
        list = window.shownItem(QStringLiteral("todayList"));
        return page && list && window.shownItem(QStringLiteral("taskRow_t-1"));
    }));
    const QPointer<TodayScreenModel> model = page->property("screenModel").value<TodayScreenModel *>();
    ASSERT_TRUE(model);
    const QPointer<QQuickItem> shownList = list;

    // Changes that arrive while the page is being taken down, as a task list answer can bring.
    QSignalSpy changes(model.data(), &TodayScreenModel::changed);
    std::optional<qsizetype> changesWhileGoing;
    std::optional<int> rowsWhileGoing;
    // The window's page repeater has taken the Today page down when the stack's row goes.
    QObject::connect(window.context->pageStack(), &QAbstractItemModel::rowsRemoved, model.data(), [&] {
        if (changesWhileGoing || !shownList)
            return;
        const qsizetype before = changes.count();
        model->setNarrowWindow(!model->narrowWindow());
        changesWhileGoing = changes.count() - before;
        const int rowsBefore = shownList->property("count").toInt();
        model->items()->setItems({});
        rowsWhileGoing = shownList->property("count").toInt() - rowsBefore;
    });

    window.context->router()->go(QStringLiteral("/tasks/completed"));
    ASSERT_TRUE(waitUntil([&] { return changesWhileGoing.has_value(); }));
    EXPECT_EQ(*changesWhileGoing, 0);
    EXPECT_EQ(rowsWhileGoing, 0) << "the taken-down page's list followed its rows";
    // The model still goes with its page, and the next page shows.
    EXPECT_TRUE(waitUntil([&] { return model.isNull(); }));
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("completedPage")) != nullptr; }));
}

// A page left while it loads: its skeleton belongs to the page's model, not to the page's QML, and
// went on signalling into the taken-down page's bindings (as it revealed, as it was dropped when
// the answer came) until the page's deferred delete. Taken down, the page hears no more of it.
TEST(PageTeardownWindowTest, ATakenDownPagesLoadingSkeletonNoLongerReachesItsView)
{
    StandInWindow window;
    window.armTaskReads({.kind = FaultKind::Delay, .delay = std::chrono::milliseconds(1500)});
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    QPointer<TodayScreenModel> model;
    QPointer<SkeletonLoader> skeleton;
    ASSERT_TRUE(waitUntil([&] {
        QQuickItem *page = window.shownItem(QStringLiteral("todayPage"));
        model = page ? page->property("screenModel").value<TodayScreenModel *>() : nullptr;
        skeleton = model ? model->loadingSkeleton() : nullptr;
        return skeleton != nullptr;
    }));

    QSignalSpy heard(skeleton.data(), &SkeletonLoader::reducedMotionChanged);
    std::optional<qsizetype> heardWhileGoing;
    QObject::connect(window.context->pageStack(), &QAbstractItemModel::rowsRemoved, model.data(), [&] {
        if (heardWhileGoing || !skeleton)
            return;
        skeleton->setReducedMotion(!skeleton->reducedMotion());
        heardWhileGoing = heard.count();
    });
    window.context->router()->go(QStringLiteral("/tasks/completed"));
    ASSERT_TRUE(waitUntil([&] { return heardWhileGoing.has_value(); }));
    EXPECT_EQ(*heardWhileGoing, 0);
    // The answer comes after the page went, and the next page shows it.
    window.service.faults().clear();
    EXPECT_TRUE(waitUntil([&] { return model.isNull(); }));
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("completedPage")) != nullptr; }));
    window.settleRequests();
}

// What runs by itself, made inside `parent` in its context: an endless animation and a repeating
// timer, and another of each that waits until `revealed` (as a skeleton's sweep waits for its
// reveal, which its own model times).
QQuickItem *runSomethingInside(QQmlEngine &engine, QQuickItem *parent)
{
    QQmlComponent component(&engine);
    component.setData(
        "import QtQuick\n"
        "Item {\n"
        "    property real phase\n"
        "    property real sweep\n"
        "    property bool revealed: false\n"
        "    NumberAnimation on phase { from: 0; to: 1; duration: 500; loops: Animation.Infinite }\n"
        "    Timer { interval: 50; repeat: true; running: true }\n"
        "    NumberAnimation on sweep { from: 0; to: 1; duration: 500; loops: Animation.Infinite; running: "
        "revealed }\n"
        "    Timer { interval: 50; repeat: true; running: revealed }\n"
        "}",
        QUrl(QStringLiteral("qrc:/page_teardown_test/Runner.qml")));
    auto *runner = qobject_cast<QQuickItem *>(component.create(qmlContext(parent)));
    if (!runner)
        return nullptr;
    runner->setParent(parent);
    runner->setParentItem(parent);
    return runner;
}

// The names of `runner`'s animations and timers that run now.
QStringList runningIn(QObject *runner)
{
    QStringList running;
    for (QObject *object : runner->findChildren<QObject *>()) {
        if (object->property("running").toBool())
            running << QString::fromLatin1(object->metaObject()->className());
    }
    return running;
}

// A page waiting for its deferred delete kept its animations and timers going (a skeleton's shimmer
// when the page was left while loading): each tick ran the page's bindings while the engine let go
// of their contexts, a crash inside the engine. Taken down, the page stops them, its rows' too, and
// they stay stopped: a skeleton's model lives outside the page's quietened models, and its reveal
// after the page was left started the sweep again through the sweep's `running` binding.
TEST(PageTeardownWindowTest, ATakenDownPagesAnimationsAndTimersStopAndStayStopped)
{
    StandInWindow window;
    window.seedTask(QStringLiteral("t-1"), QStringLiteral("Errand"));
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    QQuickItem *page = nullptr;
    QQuickItem *row = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        page = window.shownItem(QStringLiteral("todayPage"));
        row = window.shownItem(QStringLiteral("taskRow_t-1"));
        return page && row;
    }));
    const std::vector<QPointer<QQuickItem>> runners = {runSomethingInside(window.context->engine(), page),
                                                       runSomethingInside(window.context->engine(), row)};
    for (const QPointer<QQuickItem> &runner : runners) {
        ASSERT_TRUE(runner);
        ASSERT_EQ(runningIn(runner).size(), 2) << "an animation and a timer in each, two more waiting";
    }

    std::optional<QStringList> stillRunning;
    QObject::connect(window.context->pageStack(), &QAbstractItemModel::rowsRemoved, page, [&] {
        if (stillRunning)
            return;
        stillRunning.emplace();
        for (const QPointer<QQuickItem> &runner : runners) {
            if (!runner)
                continue;
            runner->setProperty("revealed", true);
            *stillRunning += runningIn(runner);
        }
    });
    window.context->router()->go(QStringLiteral("/tasks/completed"));
    ASSERT_TRUE(waitUntil([&] { return stillRunning.has_value(); }));
    EXPECT_TRUE(stillRunning->isEmpty()) << stillRunning->join(u' ').toStdString();
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("completedPage")) != nullptr; }));
}

// A page being made or taken down has no width yet. Today and the area page read that as a
// narrow window and laid their lists out again, for taller rows, as they left (Today over 10,000
// tasks: 70 to 150 ms of the next page's opening) and while they opened: on a wide window they stay
// wide throughout.
TEST(PageTeardownWindowTest, PagesLeftOnAWideWindowAreNotLaidOutAgainAsNarrow)
{
    const struct {
        const char *route;
        const char *page;
    } pages[] = {{"/tasks/today", "todayPage"}, {"/areas/home", "areaPage"}};
    for (const auto &[route, pageName] : pages) {
        SCOPED_TRACE(route);
        StandInWindow window;
        window.service.entities().create(QStringLiteral("areas"), window.adaId,
                                         {{"id", "home"}, {"name", "Home"}, {"sort_order", 0}});
        for (int i = 0; i < 12; ++i)
            window.seedTask(QStringLiteral("t-%1").arg(i), QStringLiteral("Errand %1").arg(i));
        ASSERT_TRUE(window.boot());
        ASSERT_TRUE(window.signIn());
        window.context->window()->resize(1280, 800);
        window.context->router()->go(QString::fromLatin1(route));
        QQuickItem *page = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (page = window.shownItem(QString::fromLatin1(pageName))) != nullptr; }));
        const QPointer<QObject> model = page->property("screenModel").value<QObject *>();
        ASSERT_TRUE(model);
        ASSERT_TRUE(waitUntil([&] { return page->width() > 0; }));
        ASSERT_FALSE(model->property("narrowWindow").toBool());

        // Read as the page stack takes the page down, after its exit.
        std::optional<bool> narrowAtTakeDown;
        QObject::connect(window.context->pageStack(), &QAbstractItemModel::rowsRemoved, model.data(), [&] {
            if (!narrowAtTakeDown)
                narrowAtTakeDown = model->property("narrowWindow").toBool();
        });
        // A page outside the shell: the shell's page area, the leaving page's included, loses its width.
        window.context->router()->go(QStringLiteral("/no/such/page"));
        ASSERT_TRUE(waitUntil([&] { return narrowAtTakeDown.has_value(); }));
        EXPECT_FALSE(*narrowAtTakeDown);
        EXPECT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("notFoundPage")) != nullptr; }));
    }
}

// Going back to a screen shown lately, or to the home screen, is not held up by reading and linking
// its files again: those stay compiled. Once the window has settled on a page, the files of every
// other screen go, and such a screen still opens, its files read anew.
TEST(PageTeardownWindowTest, OnlyTheHomeScreenAndTheScreensShownLastStayCompiled)
{
    StandInWindow window;
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("todayPage")) != nullptr; }));
    const struct {
        const char *route;
        const char *page;
    } screens[] = {{"/habits", "habitsPage"},
                   {"/goals", "goalsPage"},
                   {"/people", "peoplePage"},
                   {"/notes", "notesPage"},
                   {"/tags", "tagsPage"}};
    const auto go = [&window](const char *route, const char *page) {
        window.context->router()->go(QString::fromLatin1(route));
        return waitUntil([&] { return window.shownItem(QString::fromLatin1(page)) != nullptr; });
    };
    const auto fileOf = [](const char *route) { return featurePageSourceAt(QString::fromLatin1(route)); };
    WindowPages *pages = window.context->pages();
    const auto compiled = [pages] {
        const std::vector<QUrl> held = pages->compiledPages();
        return std::set<QUrl>(held.begin(), held.end());
    };
    const QUrl home = featurePageSourceAt(signedInHomeLocation());
    ASSERT_FALSE(home.isEmpty());
    std::set<QUrl> files{home};
    for (const auto &[route, page] : screens) {
        ASSERT_TRUE(go(route, page)) << route;
        files.insert(fileOf(route));
    }
    ASSERT_EQ(files.size(), std::size(screens) + 1) << "each screen of the walk has a file of its own";
    static_assert(std::size(screens) == WindowPages::kPagesKeptCompiled + 2);

    const std::set<QUrl> kept{home, fileOf("/people"), fileOf("/notes"), fileOf("/tags")};
    EXPECT_TRUE(waitUntil([&] { return compiled() == kept; }));
    EXPECT_TRUE(window.shownItem(QStringLiteral("tagsPage")) != nullptr);

    // A screen whose files went opens again, and its files are held again.
    ASSERT_TRUE(go("/habits", "habitsPage"));
    EXPECT_TRUE(compiled().contains(fileOf("/habits")));
    ASSERT_TRUE(go("/tasks/today", "todayPage"));
    EXPECT_TRUE(compiled().contains(home));
}

} // namespace
} // namespace quellory
