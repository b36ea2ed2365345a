// Opening the main screens of a heavy account in the signed-in main window: Today, the inbox, a project
// of 2,000 tasks, the notes list, people, the calendar's month, a saved filter that a quarter of the
// tasks match, the note of 5,000 blocks, the connections map and the statistics. The account is the
// heavy-account generator's at 10,000 and at 100,000 tasks (its other counts scaled alike), served by a
// stand-in service in a process of its own (this program, started to serve), so that its answers are not
// counted as the window's work; the window runs here, offscreen, as the window tests run it.
//
// The screens are visited once the account's first download has come in whole (the line "cached
// tasks N of M" tells how many tasks landed and when). Each visit is timed from the route change to the
// window's first frame showing the screen (and, to see what follows, to the last frame before the window
// stays still for a quarter second: lists filling in, rows measured). The first visit of a screen reads what
// it shows for the first time (from the cache for the tasks and notes, otherwise from the service); the later
// ones show what the window holds. Beside each visit the floor, measured in turn with it: the same route
// change to an empty page of the same shell (the page for an unknown address), which is the router's, the
// page stack's and one frame's own cost. From the first frame until the window is still, the longest time the
// window's thread went without turning its event loop (sampled by a 2 ms timer) shows the longest frame held
// back as the screen filled in.
//
// Usage: screens_bench [--runs N] [--sizes 10000,100000] [--screens OpenToday,OpenPeople]
//        (SCREENS_BENCH_MARKS=1 prints each visit's span, its longest stall and every hold of 20 ms or
//        more on the monotonic clock, for perf -k CLOCK_MONOTONIC) screens_bench --serve-account TASKS   (the
//        service process it starts)

#include "bench/bench_targets.h"
#include "bench/screens/account_service.h"
#include "tests/app/wiring/stand_in_window.h"
#include "tools/stand-in-service/heavy_account.h"

#include <QGuiApplication>
#include <QProcess>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

using namespace quellory;
using namespace quellory::bench;
using namespace quellory::testing;

namespace {

struct Screen {
    const char *name;  // the figure's name
    const char *route; // where the window goes
};

const std::vector<Screen> kScreens{
    {"OpenToday", "/tasks/today"}, {"OpenInbox", "/tasks/inbox"}, {"OpenBigProject", "/projects/project-0"},
    {"OpenNotesList", "/notes"},   {"OpenPeople", "/people"},     {"OpenCalendarMonth", "/calendar"},
    {"OpenSavedFilter", "/filters/filter-high"}, {"OpenBigNote", "/notes/note-0"}, {"OpenMap", "/graph"},
    {"OpenStatistics", "/statistics"},
};
constexpr const char *kFloorName = "OpenEmptyPage";
constexpr const char *kFloorRoute = "/bench/empty-page";

// A screen's first frame within this of the route change reads as an immediate answer.
constexpr double kFirstFrameGoalMs = 100;

struct Visit {
    double firstFrameMs = -1;
    double settledMs = -1;
    double longestStallMs = -1; // after the first frame
    double longestStallEndMs = -1; // when it ended, from the route change
};

// The longest gap between the turns of the event loop from `start()` on: a timer of 2 ms that
// cannot run while the window's thread is busy.
class StallWatch {
public:
    StallWatch()
    {
        m_ticker.setInterval(2);
        QObject::connect(&m_ticker, &QTimer::timeout, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            if (now - m_lastNs >= kLongGapNs)
                m_longGaps.emplace_back(m_lastNs, now);
            if (now - m_lastNs > m_longestNs) {
                m_longestNs = now - m_lastNs;
                m_longestEndNs = now;
            }
            m_lastNs = now;
        });
    }
    void start()
    {
        m_clock.start();
        m_lastNs = 0;
        m_ticker.start();
    }
    double longestMs() const { return double(m_longestNs) / 1e6; }
    // When the longest gap ended, from `start()`.
    double longestEndMs() const { return double(m_longestEndNs) / 1e6; }
    // Every gap of kLongGapNs or more, as (start, end) from `start()`.
    const std::vector<std::pair<qint64, qint64>> &longGaps() const { return m_longGaps; }
    static constexpr qint64 kLongGapNs = 20'000'000;

private:
    std::vector<std::pair<qint64, qint64>> m_longGaps;
    QTimer m_ticker;
    QElapsedTimer m_clock;
    qint64 m_lastNs = 0;
    qint64 m_longestNs = 0;
    qint64 m_longestEndNs = 0;
};

// Whether an item under `item` that shows a screen's loading state ("notesLoading", "todayLoading")
// is visible.
bool showsLoading(const QQuickItem *item)
{
    if (!item->isVisible())
        return false;
    if (item->objectName().endsWith(QLatin1String("Loading")))
        return true;
    const QList<QQuickItem *> children = item->childItems();
    return std::ranges::any_of(children, [](const QQuickItem *child) { return showsLoading(child); });
}

// Goes to `route` and times the first frame after the window shows it, then the last frame before
// it stays still. A screen that shows it is loading is waited for (at most two minutes): a screen left
// before its rows came may read them anew at its next visit, and never show them.
Visit visit(ServiceWindow &window, const QString &route)
{
    QQuickWindow *shown = window.context->window();
    QElapsedTimer clock;
    std::optional<qint64> firstFrameNs;
    qint64 lastFrameNs = 0;
    const QString matched = QUrl(route).path();
    // Watched from the first frame on: work that the same turn of the loop goes on to (a reply that
    // came meanwhile) counts, though the wait for the frame ends only after it.
    StallWatch stalls;
    const auto connection = QObject::connect(shown, &QQuickWindow::frameSwapped, shown, [&] {
        const qint64 now = clock.nsecsElapsed();
        if (!firstFrameNs && window.location() == matched) {
            firstFrameNs = now;
            stalls.start();
        }
        lastFrameNs = now;
    });
    clock.start();
    window.context->router()->go(route);
    Visit result;
    if (waitUntil([&] { return firstFrameNs.has_value(); }, 30s)) {
        result.firstFrameMs = double(*firstFrameNs) / 1e6;
        // Still once no frame came for a quarter second (at most 30 s in all, or two minutes while
        // the screen shows it is loading).
        qint64 seenLast = -1;
        const auto loading = [&] { return showsLoading(shown->contentItem()); };
        while ((clock.elapsed() < 30'000 || (loading() && clock.elapsed() < 120'000)) &&
               (seenLast != lastFrameNs || loading())) {
            seenLast = lastFrameNs;
            QTest::qWait(250);
        }
        result.settledMs = double(lastFrameNs) / 1e6;
        result.longestStallMs = stalls.longestMs();
        result.longestStallEndMs = result.firstFrameMs + stalls.longestEndMs();
    }
    QObject::disconnect(connection);
    // For a profile of the visits: each visit's span on the monotonic clock perf records by.
    if (qEnvironmentVariableIsSet("SCREENS_BENCH_MARKS") && firstFrameNs) {
        const auto startNs = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                 std::chrono::steady_clock::now().time_since_epoch())
                                 .count() -
                             clock.nsecsElapsed();
        std::fprintf(stderr, "visit %s %.6f %.6f stall %.1f ms ending %.6f\n", qPrintable(route),
                     double(startNs) / 1e9, double(startNs + *firstFrameNs) / 1e9, result.longestStallMs,
                     double(startNs) / 1e9 + result.longestStallEndMs / 1e3);
        for (const auto &[from, to] : stalls.longGaps())
            std::fprintf(stderr, "  held %.1f ms from %.6f\n", double(to - from) / 1e6,
                         double(startNs + *firstFrameNs + from) / 1e9);
    }
    return result;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Samples {
    Visit first;
    std::vector<double> frames;  // later visits
    std::vector<double> settled; // later visits
    std::vector<double> stalls;  // later visits
};

void printSamples(const char *name, const Samples &samples)
{
    const auto [low, high] = std::minmax_element(samples.frames.begin(), samples.frames.end());
    const auto longest = std::max_element(samples.stalls.begin(), samples.stalls.end());
    std::printf(
        "  %-18s first visit: frame %7.1f ms, still %7.1f ms, stall %6.1f ms   later visits: frame median"
        " %6.1f ms (%.1f-%.1f), still median %7.1f ms, stall median %6.1f ms (longest %.1f)\n",
        name, samples.first.firstFrameMs, samples.first.settledMs, samples.first.longestStallMs,
        median(samples.frames), samples.frames.empty() ? -1.0 : *low, samples.frames.empty() ? -1.0 : *high,
        median(samples.settled), median(samples.stalls), samples.stalls.empty() ? -1.0 : *longest);
}

// One size: the account written, the window booted and signed in, every screen visited `runs`
// times after its first visit, each visit after one of the floor.
bool measureSize(int tasks, int runs, const std::vector<Screen> &screens, std::vector<BenchFigure> &figures)
{
    QProcess service;
    const auto serviceUrl = startHeavyAccountService(service, tasks);
    if (!serviceUrl) {
        std::fprintf(stderr, "the service over %d tasks did not start\n", tasks);
        return false;
    }
    const struct StopService {
        QProcess &service;
        ~StopService()
        {
            service.kill();
            service.waitForFinished();
        }
    } stopService{service};
    ServiceWindow window(*serviceUrl);
    if (!signInOverHeavyAccount(window, heavyAccountSize(tasks).tasks))
        return false;
    std::map<std::string, Samples> samples;
    for (int run = 0; run <= runs; ++run) {
        for (const Screen &screen : screens) {
            const Visit floor = visit(window, QString::fromLatin1(kFloorRoute));
            const Visit opened = visit(window, QString::fromLatin1(screen.route));
            if (opened.firstFrameMs < 0 || floor.firstFrameMs < 0) {
                std::fprintf(stderr, "%s drew no frame over %d tasks\n", screen.route, tasks);
                return false;
            }
            Samples &kept = samples[screen.name];
            Samples &floorKept = samples[kFloorName];
            if (run == 0) {
                kept.first = opened;
                if (floorKept.first.firstFrameMs < 0)
                    floorKept.first = floor;
                continue;
            }
            kept.frames.push_back(opened.firstFrameMs);
            kept.settled.push_back(opened.settledMs);
            kept.stalls.push_back(opened.longestStallMs);
            floorKept.frames.push_back(floor.firstFrameMs);
            floorKept.settled.push_back(floor.settledMs);
            floorKept.stalls.push_back(floor.longestStallMs);
        }
    }
    const HeavyAccountSize written = heavyAccountSize(tasks);
    std::printf("%d tasks (%d notes, %d people, %d calendar events), %d later visits per screen:\n", tasks,
                written.notes, written.people, written.calendarEvents, runs);
    const std::string size = "tasks:" + std::to_string(tasks);
    for (const auto &[name, kept] : samples) {
        printSamples(name.c_str(), kept);
        BenchFigure later{name, size, median(kept.frames), {}, false};
        later.counters["first_visit_ms"] = kept.first.firstFrameMs;
        later.counters["still_ms"] = median(kept.settled);
        later.counters["stall_ms"] = median(kept.stalls);
        figures.push_back(later);
        if (name != kFloorName)
            figures.push_back(BenchFigure{name + "FirstVisit", size, kept.first.firstFrameMs, {}, false});
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (app.arguments().size() == 3 && app.arguments()[1] == QLatin1String("--serve-account"))
        return serveHeavyAccount(app.arguments()[2].toInt());
    int runs = 5;
    std::vector<int> sizes{10'000, 100'000};
    std::vector<Screen> screens = kScreens;
    const QStringList arguments = app.arguments();
    for (qsizetype i = 1; i + 1 < arguments.size(); i += 2) {
        if (arguments[i] == QLatin1String("--runs")) {
            runs = std::max(1, arguments[i + 1].toInt());
        } else if (arguments[i] == QLatin1String("--sizes")) {
            sizes.clear();
            for (const QString &size : arguments[i + 1].split(QLatin1Char(','), Qt::SkipEmptyParts))
                sizes.push_back(std::clamp(size.toInt(), 1, HeavyAccountSize{}.tasks));
        } else if (arguments[i] == QLatin1String("--screens")) {
            const QStringList names = arguments[i + 1].split(QLatin1Char(','), Qt::SkipEmptyParts);
            std::erase_if(screens,
                          [&](const Screen &screen) { return !names.contains(QLatin1String(screen.name)); });
        }
    }
    std::vector<BenchFigure> figures;
    bool everySize = true;
    for (const int tasks : sizes)
        everySize = measureSize(tasks, runs, screens, figures) && everySize;
    // Sizes grow along one axis: each name's figures in the order of the sizes.
    std::stable_sort(figures.begin(), figures.end(),
                     [](const BenchFigure &a, const BenchFigure &b) { return a.name < b.name; });
    std::vector<BenchTarget> targets;
    for (const Screen &screen : screens) {
        targets.push_back({.figure = screen.name, .floor = kFloorName, .goal = kFirstFrameGoalMs});
        targets.push_back({.figure = std::string(screen.name) + "FirstVisit",
                           .floor = kFloorName,
                           .goal = kFirstFrameGoalMs});
    }
    std::printf("\nfigure, floor measured in the same run, ratio, goal:\n");
    for (const std::string &line : benchSummaryLines(targets, figures))
        std::printf("%s\n", line.c_str());
    // The figures reach a file or pipe even when the window's teardown crashes on the way out.
    std::fflush(stdout);
    return everySize ? 0 : 1;
}
