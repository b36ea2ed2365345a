// Start-up time: from process start to the first frame of the signed-in main window, over a warm cache
// of 1,000, 10,000 and 100,000 tasks, and the process's own peak memory at that frame.
//
// The parent runs a stand-in service in-process (seeded with one account per size), prepares once
// per size a data folder with that user signed in (a file key store, the preference file the boot
// reads, the per-user cache holding the service's task rows as the app's own first download left
// them), then starts a fresh child process per measured run. The parent reads the monotonic clock
// just before it starts the child; the child measures from that reading to QQuickWindow::frameSwapped,
// so dynamic loading, QML type registration and the boot all count. The floor is the same measure
// for a bare QGuiApplication with an empty QQuickWindow, its runs interleaved with the app's. Memory
// is the child's own high-water mark (VmHWM): the rusage figure would carry the parent's peak over
// the fork.
//
// Usage: startup_bench [--runs N] [--platform offscreen|xcb] [--sizes 1000,10000,100000]
#include "app/window_context.h"
#include "core/session/auth/auth_state_core.h"
#include "core/session/auth/auth_state_notifier.h"
#include "core/store/entity_cache.h"
#include "core/sync/connectivity/connectivity_probe.h"
#include "core/sync/service/sync_service.h"
#include "core/sync/service/sync_service_providers.h"
#include "core/sync/wiring/sync_overrides.h"
#include "platform/log/log.h"
#include "tests/core/sync/crash/file_key_store.h"
#include "tools/stand-in-service/preference_routes.h"
#include "tools/stand-in-service/stand_in_service.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <iostream>

using namespace quellory;

namespace {

constexpr auto kPassword = "correct horse battery";
const char *const kStartVariable = "QUELLORY_BENCH_START_NS";

qint64 monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// Milliseconds since the parent started this process.
double sinceStartMs()
{
    static const qint64 start = qEnvironmentVariable(kStartVariable).toLongLong();
    return double(monotonicNs() - start) / 1e6;
}

// This process's own resident high-water mark, in kB.
qint64 peakRssKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

QString emailFor(int tasks)
{
    return QStringLiteral("startup-%1@example.org").arg(tasks);
}

bool waitUntil(const std::function<bool()> &done, std::chrono::milliseconds limit)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > limit.count())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

template <typename T> T finish(QCoro::Task<T> task)
{
    return QCoro::waitFor(std::move(task));
}

void say(const QJsonObject &line)
{
    std::cout << QJsonDocument(line).toJson(QJsonDocument::Compact).toStdString() << std::endl;
}

// ---------------------------------------------------------------- child: the floor

int runFloor(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QQuickWindow window;
    window.resize(1200, 800);
    QJsonObject result;
    QObject::connect(&window, &QQuickWindow::frameSwapped, &app, [&] {
        if (result.isEmpty()) {
            result = {{"first_frame_ms", sinceStartMs()}, {"rss_kb", peakRssKb()}};
            QCoreApplication::quit();
        }
    });
    window.show();
    QTimer::singleShot(10'000, &app, &QCoreApplication::quit);
    QCoreApplication::exec();
    say(result);
    return result.isEmpty() ? 1 : 0;
}

// ---------------------------------------------------------------- child: the app

// Always online: the measured start must not wait on the machine's network information.
class OnlineNetwork final : public ConnectivityProbe {
public:
    Stream<ConnectivityResults> changes() const override { return m_changes; }
    QCoro::Task<ConnectivityResults> check() override
    {
        co_return ConnectivityResults{ConnectivityResult::wifi};
    }

private:
    Stream<ConnectivityResults> m_changes;
};

// The main window over the data folder, as the shell opens it but with a key store in a file.
struct AppWindow {
    QString folder;
    WindowContext context;

    AppWindow(QString dataFolder, const QUrl &serviceUrl)
        : folder(std::move(dataFolder)), context(serviceUrl, QStringLiteral("main"))
    {
    }

    bool boot()
    {
        MainWindowBoot::Window window;
        window.preferencesPath = folder + QStringLiteral("/preferences.json");
        window.storeRoot = folder + QStringLiteral("/store");
        window.keyStore = std::make_shared<testing::FileKeyStore>(folder + QStringLiteral("/keys.json"));
        window.network = std::make_shared<OnlineNetwork>();
        return finish(context.bootMainWindow({}, std::move(window)));
    }

    bool signedIn() { return context.providers().read(authStateProvider).isSignedIn(); }
    EntityCache *cache() { return context.providers().read(syncEntityCacheProvider); }
};

// Whether a task row is shown under `item`: the first screen's rows are drawn.
bool showsTaskRow(QQuickItem *item)
{
    if (!item->isVisible())
        return false;
    if (item->objectName().startsWith(QLatin1String("taskRow_")) && item->objectName().size() > 8)
        return true;
    const QList<QQuickItem *> children = item->childItems();
    return std::any_of(children.begin(), children.end(), showsTaskRow);
}

// Times of the first frame of the window, of the first frame with the signed-in shell shown and of
// the first frame with task rows drawn.
class FrameWatch {
public:
    explicit FrameWatch(WindowContext &context) : m_context(context)
    {
        QObject::connect(&context.engine(), &QQmlApplicationEngine::objectCreated, &context,
                         [this](QObject *object) {
                             if (auto *window = qobject_cast<QQuickWindow *>(object)) {
                                 if (!rootCreatedMs)
                                     rootCreatedMs = sinceStartMs();
                                 watch(window);
                             }
                         });
    }

    std::optional<double> rootCreatedMs;
    std::optional<double> firstFrameMs;
    std::optional<double> shellFrameMs;
    std::optional<double> tasksFrameMs;
    qint64 rssAtShellFrameKb = 0;

private:
    void watch(QQuickWindow *window)
    {
        QObject::connect(window, &QQuickWindow::frameSwapped, &m_context, [this, window] {
            const double now = sinceStartMs();
            if (!firstFrameMs)
                firstFrameMs = now;
            if (!shellFrameMs && m_context.shellShown()) {
                shellFrameMs = now;
                rssAtShellFrameKb = peakRssKb();
            }
            if (shellFrameMs && !tasksFrameMs && showsTaskRow(window->contentItem()))
                tasksFrameMs = now;
        });
    }

    WindowContext &m_context;
};

// The boot's own log lines, stamped with the time since process start.
class TimedLog {
public:
    TimedLog()
        : m_sink(addLogSink([this](const QString &line) {
              m_lines.append(QStringLiteral("%1 ms  %2").arg(sinceStartMs(), 0, 'f', 1).arg(line));
          }))
    {
        setLogToStderr(false);
    }
    ~TimedLog() { removeLogSink(m_sink); }
    QJsonArray lines() const { return QJsonArray::fromStringList(m_lines); }

private:
    QStringList m_lines;
    int m_sink;
};

int runApp(int argc, char **argv, const QString &folder, const QUrl &serviceUrl)
{
    const double mainMs = sinceStartMs();
    QApplication app(argc, argv);
    const double applicationMs = sinceStartMs();
    TimedLog log;
    AppWindow window(folder, serviceUrl);
    FrameWatch frames(window.context);
    const bool booted = window.boot();
    const double bootedMs = sinceStartMs();
    waitUntil([&] { return frames.tasksFrameMs.has_value(); }, std::chrono::seconds(15));
    std::optional<std::vector<CachedRow>> tasks;
    if (EntityCache *cache = window.cache())
        tasks = finish(cache->readRowList(QStringLiteral("task")));
    say({{"booted", booted},
         {"signed_in", window.signedIn()},
         {"main_ms", mainMs},
         {"application_ms", applicationMs},
         {"root_page_created_ms", frames.rootCreatedMs ? *frames.rootCreatedMs : -1.0},
         {"boot_returned_ms", bootedMs},
         {"first_frame_ms", frames.firstFrameMs ? *frames.firstFrameMs : -1.0},
         {"shell_frame_ms", frames.shellFrameMs ? *frames.shellFrameMs : -1.0},
         {"tasks_frame_ms", frames.tasksFrameMs ? *frames.tasksFrameMs : -1.0},
         {"rss_kb", frames.rssAtShellFrameKb},
         {"cached_tasks", tasks ? qint64(tasks->size()) : -1},
         {"log", log.lines()}});
    return frames.shellFrameMs ? 0 : 1;
}

// Signs the seeded user in and lets the app download the service's tasks into that user's cache.
int runPrepare(int argc, char **argv, const QString &folder, const QUrl &serviceUrl, const QString &email)
{
    QApplication app(argc, argv);
    setLogToStderr(false);
    AppWindow window(folder, serviceUrl);
    if (!window.boot())
        return say({{"error", "the boot failed"}}), 1;
    auto &auth = window.context.providers().notifier(authStateProvider).core();
    if (!finish(auth.signIn(email, QString::fromLatin1(kPassword))))
        return say({{"error", "cannot sign in"}}), 1;
    EntityCache *cache = window.cache();
    if (!cache || !waitUntil([&] { return cache->userId().has_value(); }, std::chrono::seconds(10)))
        return say({{"error", "no per-user cache"}}), 1;
    // The app's own first download of the tasks, to its end, so that the cache holds them with the
    // collection's cursor as a normal session leaves it: the next start asks only for what changed.
    const auto downloaded = [cache] {
        const std::optional<CollectionMeta> meta = cache->collectionMeta(QStringLiteral("task"));
        return meta && meta->complete.value_or(false) && meta->cursor.has_value();
    };
    if (!waitUntil(downloaded, std::chrono::seconds(120)))
        return say({{"error", "the first download of the tasks did not finish"}}), 1;
    // One sync cycle, so that the feed cursor is stored as after a normal session.
    if (auto sync = window.context.providers().read(syncServiceProvider))
        waitUntil([&] { return sync->completedCycles() >= 1; }, std::chrono::seconds(30));
    finish(cache->pendingWrites());
    const auto stored = finish(cache->readSnapshot(QStringLiteral("task")));
    say({{"prepared", stored ? qint64(stored->size()) : -1}});
    return 0;
}

// ---------------------------------------------------------------- parent

struct Sample {
    double frameMs = 0;
    double tasksFrameMs = -1; // the app's first frame with task rows; -1 when none came
    double rssMb = 0;
    QJsonObject line;
};

struct Parent {
    QString program;
    QString platform;
    QTemporaryDir directory;
    StandInService service; // in memory, for the whole benchmark
    QUrl serviceUrl;

    QString folder(int tasks) const { return directory.filePath(QStringLiteral("data-%1").arg(tasks)); }

    QProcessEnvironment childEnvironment(qint64 startNs) const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Nothing the desktop start writes (autostart entries, logs) may reach the real home.
        const QString home = directory.filePath(QStringLiteral("home"));
        environment.insert(QStringLiteral("HOME"), home);
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/.runtime"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
        environment.insert(QString::fromLatin1(kStartVariable), QString::number(startNs));
        return environment;
    }

    // Runs one child to its end while this process keeps serving the stand-in; its last JSON line.
    QJsonObject runChild(const QStringList &arguments)
    {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QEventLoop loop;
        QObject::connect(&child, &QProcess::finished, &loop, &QEventLoop::quit);
        QObject::connect(&child, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
        QTimer::singleShot(300'000, &loop, &QEventLoop::quit);
        child.setProcessEnvironment(childEnvironment(monotonicNs()));
        // QUELLORY_BENCH_APP_WRAPPER, say "heaptrack -o /tmp/startup", runs each app run under a tool.
        QStringList command =
            qEnvironmentVariable("QUELLORY_BENCH_APP_WRAPPER").split(u' ', Qt::SkipEmptyParts);
        if (arguments.value(0) != QLatin1String("--app"))
            command.clear();
        command << program << arguments;
        child.start(command.takeFirst(), command);
        loop.exec();
        if (child.state() != QProcess::NotRunning) {
            child.kill();
            child.waitForFinished();
        }
        QJsonObject last;
        for (const QByteArray &line : child.readAllStandardOutput().split('\n')) {
            const QJsonDocument document = QJsonDocument::fromJson(line);
            if (document.isObject())
                last = document.object();
        }
        return last;
    }

    bool start()
    {
        serviceUrl = service.start();
        const QString runtime = directory.filePath(QStringLiteral("home/.runtime"));
        QDir().mkpath(runtime);
        return QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ExeOwner);
    }

    // An account of its own holding `tasks` tasks, and their rows in the size's data folder.
    bool seed(int tasks)
    {
        const IssuedTokens account = service.accounts().registerUser(
            emailFor(tasks), QString::fromLatin1(kPassword), QStringLiteral("Ada"), QStringLiteral("UTC"));
        const QString userId = QString::fromStdString(account.user.at("id").get<std::string>());
        // A returning user: past the welcome, so the start lands in the shell.
        service.preferences().setDocument(userId, {{"sidebar_config", {{"onboarding_completed", true}}}});
        // A third of the tasks are overdue, so the first screen, Today, lists them.
        const std::string overdueDay = QDate::currentDate().addDays(-14).toString(Qt::ISODate).toStdString();
        for (int i = 0; i < tasks; ++i) {
            service.entities().create(
                QStringLiteral("tasks"), userId,
                {{"title", "Quarterly report section " + std::to_string(i)},
                 {"description", std::string(200, 'x')},
                 {"due_date", i % 3 == 0 ? nlohmann::ordered_json(overdueDay) : nlohmann::ordered_json()},
                 {"priority", i % 4}});
        }
        return QDir().mkpath(folder(tasks));
    }

    bool prepare(int tasks)
    {
        const QJsonObject prepared =
            runChild({QStringLiteral("--prepare"), folder(tasks), serviceUrl.toString(), emailFor(tasks)});
        if (prepared.value(QLatin1String("prepared")).toInt() == tasks)
            return true;
        std::cerr << "preparing the data folder of " << tasks
                  << " tasks failed: " << QJsonDocument(prepared).toJson(QJsonDocument::Compact).toStdString()
                  << '\n';
        return false;
    }

    std::optional<Sample> measureOnce(const QStringList &arguments, const char *frameKey)
    {
        const QJsonObject line = runChild(arguments);
        const double frame = line.value(QLatin1String(frameKey)).toDouble(-1);
        if (frame < 0) {
            std::cerr << arguments.value(0).toStdString() << " drew no frame: "
                      << QJsonDocument(line).toJson(QJsonDocument::Compact).toStdString() << '\n';
            return std::nullopt;
        }
        return Sample{frame, line.value(QLatin1String("tasks_frame_ms")).toDouble(-1),
                      line.value(QLatin1String("rss_kb")).toDouble() / 1024.0, line};
    }

    // Floor and app runs taken in turn, so both see the same machine load.
    std::pair<std::vector<Sample>, std::vector<Sample>> measure(int tasks, int runs)
    {
        std::vector<Sample> floor;
        std::vector<Sample> app;
        for (int run = 0; run < runs; ++run) {
            if (auto sample = measureOnce({QStringLiteral("--floor")}, "first_frame_ms"))
                floor.push_back(*sample);
            if (auto sample = measureOnce({QStringLiteral("--app"), folder(tasks), serviceUrl.toString()},
                                          "shell_frame_ms"))
                app.push_back(*sample);
        }
        return {std::move(floor), std::move(app)};
    }
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Figures {
    double frameMs = 0;
    std::optional<double> tasksFrameMs; // median over the runs that drew task rows
    double minFrameMs = 0;
    double maxFrameMs = 0;
    double rssMb = 0;
    double maxRssMb = 0;
};

std::optional<Figures> figuresOf(const std::vector<Sample> &samples)
{
    if (samples.empty())
        return std::nullopt;
    std::vector<double> frames;
    std::vector<double> tasksFrames;
    std::vector<double> rss;
    for (const Sample &sample : samples) {
        frames.push_back(sample.frameMs);
        if (sample.tasksFrameMs >= 0)
            tasksFrames.push_back(sample.tasksFrameMs);
        rss.push_back(sample.rssMb);
    }
    return Figures{median(frames),
                   tasksFrames.empty() ? std::nullopt : std::optional(median(tasksFrames)),
                   *std::min_element(frames.begin(), frames.end()),
                   *std::max_element(frames.begin(), frames.end()),
                   median(rss),
                   *std::max_element(rss.begin(), rss.end())};
}

void report(const char *name, const std::optional<Figures> &figures)
{
    if (!figures) {
        std::printf("  %-28s no run drew a frame\n", name);
        return;
    }
    std::printf(
        "  %-28s first frame median %7.1f ms  min %7.1f ms  max %7.1f ms  peak RSS median %6.1f MB  max "
        "%6.1f MB\n",
        name, figures->frameMs, figures->minFrameMs, figures->maxFrameMs, figures->rssMb, figures->maxRssMb);
    if (figures->tasksFrameMs)
        std::printf("  %-28s first tasks drawn median %7.1f ms\n", "", *figures->tasksFrameMs);
}

// Where the median run spent its time: the child's own milestones and its boot log.
void printProfile(std::vector<Sample> samples)
{
    if (samples.empty())
        return;
    std::sort(samples.begin(), samples.end(),
              [](const Sample &a, const Sample &b) { return a.frameMs < b.frameMs; });
    const QJsonObject &line = samples[samples.size() / 2].line;
    std::printf("\nmedian app run (ms since process start):\n");
    for (const char *key : {"main_ms", "application_ms", "root_page_created_ms", "boot_returned_ms",
                            "first_frame_ms", "shell_frame_ms", "tasks_frame_ms"})
        std::printf("  %-18s %8.1f\n", key, line.value(QLatin1String(key)).toDouble());
    std::printf("  signed in %s, cached tasks %lld\n",
                line.value(QLatin1String("signed_in")).toBool() ? "yes" : "NO",
                qint64(line.value(QLatin1String("cached_tasks")).toDouble()));
    for (const QJsonValue &entry : line.value(QLatin1String("log")).toArray())
        std::printf("  %s\n", qPrintable(entry.toString()));
}

// The goal of the signed-in first frame at a size: 250 ms up to 10,000 cached tasks, 350 ms above.
double frameGoalMs(int tasks)
{
    return tasks <= 10'000 ? 250 : 350;
}
constexpr double kMemoryGoalMb = 130;
// The goal of the whole process to its first frame with task rows, at 10,000 cached tasks.
constexpr double kTasksDrawnGoalMs = 300;
constexpr int kTasksDrawnGoalSize = 10'000;

struct SizeResult {
    int tasks = 0;
    std::optional<Figures> floor;
    std::optional<Figures> app;
};

// One line per size: figure, floor, ratio and goal for time and memory, and the growth from the size
// before.
void printSummary(const std::vector<SizeResult> &results)
{
    std::printf("\nfigure, floor measured in the same run, ratio, goal:\n");
    const SizeResult *before = nullptr;
    for (const SizeResult &result : results) {
        if (!result.app || !result.floor) {
            std::printf("  %7d tasks  failed\n", result.tasks);
            continue;
        }
        const Figures &app = *result.app;
        const Figures &floor = *result.floor;
        std::printf("  %7d tasks  first frame %7.1f ms  floor %6.1f ms  ratio %5.1fx  goal %3.0f ms %-6s"
                    "  peak RSS %6.1f MB  floor %6.1f MB  ratio %4.1fx  goal %3.0f MB %s",
                    result.tasks, app.frameMs, floor.frameMs, app.frameMs / floor.frameMs,
                    frameGoalMs(result.tasks), app.frameMs <= frameGoalMs(result.tasks) ? "met" : "MISSED",
                    app.rssMb, floor.rssMb, app.rssMb / floor.rssMb, kMemoryGoalMb,
                    app.rssMb <= kMemoryGoalMb ? "met" : "MISSED");
        if (before && before->app)
            std::printf("  grew %.2fx for %.0fx the size", app.frameMs / before->app->frameMs,
                        double(result.tasks) / before->tasks);
        std::printf("\n");
        if (!app.tasksFrameMs) {
            std::printf("  %7s        no run drew a task row\n", "");
        } else {
            std::printf("  %7s        first tasks drawn %7.1f ms  floor %6.1f ms  ratio %5.1fx", "",
                        *app.tasksFrameMs, floor.frameMs, *app.tasksFrameMs / floor.frameMs);
            if (result.tasks == kTasksDrawnGoalSize)
                std::printf("  goal %3.0f ms %s", kTasksDrawnGoalMs,
                            *app.tasksFrameMs <= kTasksDrawnGoalMs ? "met" : "MISSED");
            std::printf("\n");
        }
        before = &result;
    }
}

int runParent(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int runs = 10;
    QString platform = QStringLiteral("offscreen");
    std::vector<int> sizes{1'000, 10'000, 100'000};
    const QStringList arguments = app.arguments();
    for (qsizetype i = 1; i + 1 < arguments.size(); i += 2) {
        if (arguments[i] == QLatin1String("--runs")) {
            runs = std::max(1, arguments[i + 1].toInt());
        } else if (arguments[i] == QLatin1String("--platform")) {
            platform = arguments[i + 1];
        } else if (arguments[i] == QLatin1String("--sizes")) {
            sizes.clear();
            for (const QString &size : arguments[i + 1].split(QLatin1Char(','), Qt::SkipEmptyParts))
                sizes.push_back(std::max(1, size.toInt()));
        }
    }
    Parent parent;
    parent.program = QCoreApplication::applicationFilePath();
    parent.platform = platform;
    if (!parent.directory.isValid() || !parent.start()) {
        std::cerr << "cannot start the stand-in service\n";
        return 1;
    }
    std::printf("platform %s, %d runs per size, floor and app runs in turn\n", qPrintable(platform), runs);
    std::vector<SizeResult> results;
    std::vector<Sample> lastApp;
    for (const int tasks : sizes) {
        if (!parent.seed(tasks) || !parent.prepare(tasks))
            return 1;
        auto [floor, appRuns] = parent.measure(tasks, runs);
        std::printf("%d tasks cached:\n", tasks);
        results.push_back({tasks, figuresOf(floor), figuresOf(appRuns)});
        report("floor (empty QQuickWindow)", results.back().floor);
        report("signed-in main window", results.back().app);
        lastApp = std::move(appRuns);
    }
    printProfile(lastApp);
    printSummary(results);
    const bool everySize = std::all_of(results.begin(), results.end(),
                                       [](const SizeResult &result) { return result.app.has_value(); });
    return everySize ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    const QString mode = argc > 1 ? QString::fromLatin1(argv[1]) : QString();
    if (mode == QLatin1String("--floor"))
        return runFloor(argc, argv);
    if (mode == QLatin1String("--app") && argc >= 4)
        return runApp(argc, argv, QString::fromLocal8Bit(argv[2]), QUrl(QString::fromLocal8Bit(argv[3])));
    if (mode == QLatin1String("--prepare") && argc >= 5)
        return runPrepare(argc, argv, QString::fromLocal8Bit(argv[2]), QUrl(QString::fromLocal8Bit(argv[3])),
                          QString::fromLocal8Bit(argv[4]));
    return runParent(argc, argv);
}
