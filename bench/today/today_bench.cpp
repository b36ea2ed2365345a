// The Today screen with 10,000 cached tasks: the time from opening the screen (model and view
// built) to its first frame, and the frame time while 1,000 rows scroll. Beside each the floor: a
// bare ListView of one Text per row showing the same titles, opened and scrolled the same way.

#include "bench/bench_targets.h"
#include "tests/features/tasks/today/today_fixtures.h"

#include "ui/theme/theme.h"

#include <QElapsedTimer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <benchmark/benchmark.h>

Q_IMPORT_QML_PLUGIN(Quellory_Tasks_RowPlugin)
Q_IMPORT_QML_PLUGIN(Quellory_Tasks_TodayPlugin)

using namespace quellory;
using namespace quellory::testing;

namespace {

const char *const windowQml = R"(
import QtQuick
import Quellory.Tasks.Today

Window {
    id: window
    required property TodayScreenModel model
    required property QtObject screenTheme
    width: 720
    height: 900
    TodayScreen {
        anchors.fill: parent
        screen: window.model
        theme: window.screenTheme
    }
}
)";

const char *const plainListQml = R"(
import QtQuick

Window {
    required property var titles
    width: 720
    height: 900
    ListView {
        objectName: "todayList"
        anchors.fill: parent
        model: titles
        delegate: Text {
            required property string modelData
            width: ListView.view.width
            height: 44
            text: modelData
        }
    }
}
)";

// 10,000 open tasks: `dueToday` due today or overdue, the rest spread over the next 60 days or
// undated.
DecodedList<Task> cachedTasks(int dueToday)
{
    const QDate today = fixtureToday();
    DecodedList<Task> tasks;
    for (int i = 0; i < 10'000; ++i) {
        std::optional<QDate> due;
        if (i < dueToday)
            due = today.addDays(i % 10 == 0 ? -1 - i % 5 : 0);
        else if (i % 4 != 0)
            due = today.addDays(1 + i % 60);
        auto priority = TaskPriority(i % 4);
        tasks.push_back(std::make_shared<const Task>(
            fixtureTask(QStringLiteral("task-%1").arg(i, 5, 10, QLatin1Char('0')),
                        QStringLiteral("Task number %1 with a title of some length").arg(i), due, priority)));
    }
    return tasks;
}

// By object name through the visual tree (the list sits in a loaded body, not among QObject children).
QQuickItem *findItem(QQuickItem *root, const QString &name)
{
    if (root->objectName() == name)
        return root;
    for (auto *child : root->childItems()) {
        if (auto *found = findItem(child, name))
            return found;
    }
    return nullptr;
}

// The titles the Today list shows of those tasks: the ones due today or before.
QStringList dueTitles(const DecodedList<Task> &tasks)
{
    QStringList titles;
    for (const auto &task : tasks) {
        const std::optional<DateTime> &due = task->dueDate;
        if (due && QDate(due->year(), due->month(), due->day()) <= fixtureToday())
            titles << task->title;
    }
    return titles;
}

struct Screen {
    explicit Screen(ProviderContainer &container, Theme &theme)
    {
        model = std::make_unique<TodayScreenModel>(container);
        create(windowQml,
               {{QStringLiteral("model"), QVariant::fromValue(static_cast<QObject *>(model.get()))},
                {QStringLiteral("screenTheme"), QVariant::fromValue(static_cast<QObject *>(&theme))}});
    }
    // The floor's window: the bare list of `titles`.
    explicit Screen(const QStringList &titles) { create(plainListQml, {{QStringLiteral("titles"), titles}}); }

    void create(const char *qml, const QVariantMap &properties)
    {
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        component.setData(qml, QUrl(QStringLiteral("qrc:/today_bench.qml")));
        window.reset(qobject_cast<QQuickWindow *>(component.createWithInitialProperties(properties)));
        if (!window)
            qFatal("%s", qPrintable(component.errorString()));
    }

    // Shows the window and waits for the frame after the next change.
    bool nextFrame()
    {
        bool swapped = false;
        const auto connection = QObject::connect(window.get(), &QQuickWindow::afterRendering, [&] { swapped = true; });
        window->update();
        const bool ok = QTest::qWaitFor([&] { return swapped; }, 5000);
        QObject::disconnect(connection);
        return ok;
    }

    QQmlEngine engine;
    std::unique_ptr<TodayScreenModel> model;
    std::unique_ptr<QQuickWindow> window;
};

void BM_TodayFirstFrameWith10000CachedTasks(benchmark::State &state)
{
    const auto tasks = cachedTasks(int(state.range(0)));
    Theme theme;
    for (auto _ : state) {
        TodayFixture fixture(tasks, fixtureCompletedToday());
        QElapsedTimer timer;
        timer.start();
        Screen screen(fixture.container, theme);
        screen.window->show();
        if (!screen.nextFrame())
            state.SkipWithError("no frame");
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
}
BENCHMARK(BM_TodayFirstFrameWith10000CachedTasks)->Arg(100)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_PlainListFirstFrame(benchmark::State &state)
{
    const QStringList titles = dueTitles(cachedTasks(int(state.range(0))));
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        Screen screen(titles);
        screen.window->show();
        if (!screen.nextFrame())
            state.SkipWithError("no frame");
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
}
BENCHMARK(BM_PlainListFirstFrame)->Arg(100)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond);

// Scrolls the window's list by 60 px a frame, back and forth, timing each frame.
void scrollFrames(benchmark::State &state, Screen &screen)
{
    screen.window->show();
    screen.nextFrame();
    auto *list = findItem(screen.window->contentItem(), QStringLiteral("todayList"));
    if (!list) {
        state.SkipWithError("no list");
        return;
    }
    double y = 0;
    double direction = 1;
    for (auto _ : state) {
        const double end = list->property("contentHeight").toDouble() - list->height();
        y += direction * 60;
        if (y > end || y < 0) {
            direction = -direction;
            y += 2 * direction * 60;
        }
        QElapsedTimer timer;
        timer.start();
        list->setProperty("contentY", y);
        if (!screen.nextFrame())
            state.SkipWithError("no frame");
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
}

void BM_TodayFrameWhile1000RowsScroll(benchmark::State &state)
{
    Theme theme;
    TodayFixture fixture(cachedTasks(1000), fixtureCompletedToday());
    Screen screen(fixture.container, theme);
    scrollFrames(state, screen);
}
BENCHMARK(BM_TodayFrameWhile1000RowsScroll)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_PlainListFrameWhile1000RowsScroll(benchmark::State &state)
{
    Screen screen(dueTitles(cachedTasks(1000)));
    scrollFrames(state, screen);
}
BENCHMARK(BM_PlainListFrameWhile1000RowsScroll)->UseManualTime()->Unit(benchmark::kMillisecond);

// A screen's first frame within a tenth of a second of opening it reads as an immediate answer.
QUELLORY_BENCH_TARGET({.figure = "BM_TodayFirstFrameWith10000CachedTasks",
                       .floor = "BM_PlainListFirstFrame",
                       .goal = 100});
QUELLORY_BENCH_TARGET({.figure = "BM_TodayFrameWhile1000RowsScroll",
                       .floor = "BM_PlainListFrameWhile1000RowsScroll",
                       .goal = 16});

} // namespace
