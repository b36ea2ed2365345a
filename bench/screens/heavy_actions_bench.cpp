// What a heavy user does in the signed-in main window, timed to the frame that shows it: completing a
// task in Today and in the project of 2,000 tasks, typing into the note of 5,000 blocks, quick find
// over everything, dragging a card across the big project's board; and the memory the process holds
// after visiting every screen once. The account is the heavy-account generator's at 10,000 and at
// 100,000 tasks (its other counts scaled alike), served by a stand-in service in this process (in
// a process of its own for the keystroke and the memory measures); the window runs here, offscreen with the software
// renderer and no idle delay before a frame, as the window tests run it.
//
// Each figure has its floor measured in turn with it, in the same process:
//   completion   the click to the first frame showing the row checked; floor: the completion
//                request alone through the window's own service client (one round trip and the
//                service's write)
//   keystroke    a key to the next frame in the note's focused block, the service in a process of
//                its own; floor: the same key into a bare TextEdit in a window of the same size
//   quick find   the last key of the query to the first frame listing the expected task (this holds
//                the search's 300 ms pause after typing); floor: the same search request alone
//   board        each pointer step of a drag to its frame, and the drop to the frame showing the card
//                in its new column; floor: the same drag over plain rectangles in the same columns
//   memory       resident and peak memory of the window's process after every screen was visited
//                once, in a fresh process per size, with the service in a process of its own;
//                floor: an empty Qt Quick window's peak, in a fresh process of its own
// Every measure checks that it did the real thing (the task stored completed, the typed text saved,
// the expected hit listed, the card stored in its new section) and stops with an error otherwise.
//
// Usage: heavy_actions_bench [--runs N] [--sizes 10000,100000] [--only completion|keystroke|find|board]
//                            [--no-memory | --memory-only]
// ("--only" runs one measure and no memory probe: for a profiler's run. HEAVY_BENCH_MARKS=1 prints each
// key's span on the monotonic clock, for perf -k CLOCK_MONOTONIC.)
//        heavy_actions_bench --memory-probe TASKS [--steps] [--settle SECONDS]
// (one probe by itself, as the memory measure runs it: for heaptrack; "--steps" prints the memory
// after each screen, with the window's most numerous item types; the probe waits for the account's
// first download to land whole before the first screen, and "--settle" waits that long after the
// last screen before measuring.)
//        heavy_actions_bench --serve-account TASKS
// (the probe's service: Ada's account of TASKS tasks on a stand-in service; prints "serving URL" once
// it listens, and runs until it is stopped or the process that started it ends.)

#include "app/palette/window_palettes.h"
#include "app/search/search_providers.h"
#include "app/search/search_repository.h"
#include "bench/bench_stats.h"
#include "bench/bench_targets.h"
#include "bench/organisation/board_drag.h"
#include "bench/screens/account_service.h"
#include "core/api/api_providers.h"
#include "tests/app/wiring/shown_items.h"
#include "tests/app/wiring/stand_in_window.h"
#include "tools/stand-in-service/heavy_account.h"

#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QRegularExpression>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

using namespace quellory;
using namespace quellory::bench;
using namespace quellory::testing;

// Writes the record of the functions run, in a build that records them (scripts/start-up-order).
extern "C" void quellory_write_function_record() __attribute__((weak));

namespace {

double monotonicSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// A measure failed to do what it measures: the run stops with this.
struct NotMeasured : std::runtime_error {
    using std::runtime_error::runtime_error;
};

void require(bool holds, const QString &what)
{
    if (!holds)
        throw NotMeasured(what.toStdString());
}

double median(std::vector<double> values)
{
    return percentile(std::move(values), 0.5);
}

// The milliseconds from `act` to the first frame after which `shows` holds, the state drawn being
// the one `shows` reads (the software renderer draws on this thread, between events); negative when
// none came within `limit`.
double msToFrameShowing(QQuickWindow *window, const std::function<void()> &act,
                        const std::function<bool()> &shows, std::chrono::milliseconds limit = 10s)
{
    QElapsedTimer clock;
    std::optional<qint64> shownNs;
    const auto connection = QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] {
        if (!shownNs && shows())
            shownNs = clock.nsecsElapsed();
    });
    clock.start();
    act();
    while (!shownNs && clock.elapsed() < limit.count())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    QObject::disconnect(connection);
    return shownNs ? double(*shownNs) / 1e6 : -1;
}

// Scrolls the list `item` is in until the item stands in the upper third of its view, away from the
// toasts at the bottom of the window (as far as the list scrolls).
void raiseIntoUpperPart(QQuickItem *item)
{
    QQuickItem *view = item->parentItem();
    while (view && !(view->inherits("QQuickFlickable") && view->property("interactive").toBool()))
        view = view->parentItem();
    if (!view)
        return;
    const qreal top = item->mapToItem(view, QPointF(0, 0)).y();
    const qreal origin = view->property("originY").toReal();
    const qreal lowest =
        origin + std::max<qreal>(0, view->property("contentHeight").toReal() - view->height());
    const qreal contentY =
        std::clamp<qreal>(view->property("contentY").toReal() + top - view->height() / 3, origin, lowest);
    view->setProperty("contentY", contentY);
    QTest::qWait(50); // the moved rows are laid out again
}

// The items under a window point that take mouse buttons, topmost first: where a click there may go
// (each may still refuse it and pass it on).
void collectMouseTargets(QQuickItem *item, QPointF scenePoint, std::vector<QQuickItem *> &found)
{
    if (!item->isVisible() || !item->isEnabled())
        return;
    const QList<QQuickItem *> children = item->childItems();
    for (auto child = children.crbegin(); child != children.crend(); ++child)
        collectMouseTargets(*child, scenePoint, found);
    // The popup overlay passes clicks on while no popup shows.
    const bool idleOverlay =
        item->inherits("QQuickOverlay") &&
        std::ranges::none_of(children, [](QQuickItem *child) { return child->isVisible(); });
    if (!idleOverlay && item->acceptedMouseButtons() != Qt::NoButton &&
        item->contains(item->mapFromScene(scenePoint)))
        found.push_back(item);
}

std::vector<QQuickItem *> mouseTargetsAt(QQuickWindow *window, QPointF scenePoint)
{
    std::vector<QQuickItem *> found;
    collectMouseTargets(window->contentItem(), scenePoint, found);
    return found;
}

// The popups (menus, dialogs, tooltips) the window shows now.
int popupsShown(QQuickWindow *window)
{
    int shown = 0;
    for (QQuickItem *item : window->contentItem()->childItems()) {
        if (item->inherits("QQuickOverlay"))
            shown += int(std::ranges::count_if(item->childItems(),
                                               [](QQuickItem *child) { return child->isVisible(); }));
    }
    return shown;
}

QString namesOf(const std::vector<QQuickItem *> &items)
{
    QStringList names;
    for (QQuickItem *item : items)
        names << (item->objectName().isEmpty() ? QString::fromLatin1(item->metaObject()->className())
                                               : item->objectName());
    return names.mid(0, 6).join(QStringLiteral(", "));
}

template <typename Work> double msOf(Work &&work)
{
    QElapsedTimer clock;
    clock.start();
    work();
    return double(clock.nsecsElapsed()) / 1e6;
}

// Every shown item whose name begins with `prefix`.
void collectByPrefix(QQuickItem *item, const QString &prefix, std::vector<QQuickItem *> &found)
{
    if (!item->isVisible() || StandInWindow::isLeaving(item))
        return;
    if (item->objectName().startsWith(prefix))
        found.push_back(item);
    for (QQuickItem *child : item->childItems())
        collectByPrefix(child, prefix, found);
}

std::vector<QQuickItem *> shownByPrefix(StandInWindow &window, const QString &prefix)
{
    std::vector<QQuickItem *> found;
    collectByPrefix(window.context->window()->contentItem(), prefix, found);
    return found;
}

// What one figure kept per run, and its floor's.
struct Samples {
    std::vector<double> figure;
    std::vector<double> floor;
};

// The measures of one account size over `Window`: a StandInWindow, whose service answers on the
// window's own thread and can be read directly, or a ServiceWindow over a service process.
template <typename Window> struct SizeRun {
    Window &window;
    int runs;
    std::string size;
    std::vector<BenchFigure> &figures;

    QQuickWindow *shown() const { return window.context->window(); }

    void keep(const std::string &name, const std::vector<double> &samples,
              const std::map<std::string, double> &counters = {})
    {
        if (samples.empty())
            throw NotMeasured(name + " kept no sample");
        const auto [low, high] = std::minmax_element(samples.begin(), samples.end());
        BenchFigure figure{name, size, median(samples), {}, false};
        figure.counters["min_ms"] = *low;
        figure.counters["max_ms"] = *high;
        figure.counters["p95_ms"] = percentile(samples, 0.95);
        for (const auto &[counter, value] : counters)
            figure.counters[counter] = value;
        std::printf("  %-28s median %8.2f ms  min %8.2f  max %8.2f  p95 %8.2f  (%zu samples)\n", name.c_str(),
                    figure.milliseconds, *low, *high, figure.counters["p95_ms"].value, samples.size());
        figures.push_back(std::move(figure));
    }

    void go(const QString &route, const QString &ready, std::chrono::milliseconds limit = 180s)
    {
        window.context->router()->go(route);
        require(waitUntil([&] { return window.location() == QUrl(route).path() && window.shownItem(ready); },
                          limit),
                route + QStringLiteral(" did not show ") + ready);
        QTest::qWait(500); // the screen comes to rest
    }

    std::shared_ptr<HttpClient> client() { return window.context->providers().read(apiClientProvider); }

    bool storedCompleted(const QString &id) { return !window.storedTaskText(id, "completed_at").isEmpty(); }
    // Completing a repeating task moves it to its next date instead of storing it completed.
    bool storedRepeating(const QString &id)
    {
        const auto stored = window.storedTask(id);
        return stored && stored->value("is_recurring", false);
    }

    // An open task of the account's far from `place`'s screen: the floor completes these.
    QString openTaskNotShown(int &next)
    {
        for (;; ++next) {
            const QString id = QStringLiteral("task-%1").arg(next);
            const auto stored = window.storedTask(id);
            require(stored.has_value(), QStringLiteral("no open task left for the floor"));
            if (!storedCompleted(id) && !storedRepeating(id) &&
                stored->value("due_date", nlohmann::ordered_json()).is_null() &&
                stored->value("project_id", nlohmann::ordered_json()) != "project-0") {
                ++next;
                return id;
            }
        }
    }

    // On `route`, completes a shown open task's row per run: the click to the frame that shows it
    // checked, and the task stored completed; in turn, the completion request of another open task.
    void completion(const std::string &name, const QString &route, int &floorNext)
    {
        go(route, QStringLiteral("completionCheck"));
        Samples samples;
        std::vector<double> stored;
        for (int run = 0; run < runs; ++run) {
            QQuickItem *check = nullptr;
            QPointer<QQuickItem> circle;
            QString id;
            // The pointer comes from where the last action left it: a tooltip it raised there goes
            // as it moves over the list, as a user's pointer does on its way to a row.
            QTest::mouseMove(shown(), QPoint(shown()->width() / 2, shown()->height() / 2));
            waitUntil([&] { return popupsShown(shown()) == 0; }, 3s);
            window.drawPendingFrame();
            // What stands above the list (a long overdue heading, cards) can push the rows below
            // the fold: the first is scrolled into view, as a user scrolls to it.
            if (const auto rows = shownByPrefix(window, QStringLiteral("taskRow_")); !rows.empty()) {
                StandInWindow::bringIntoView(rows.front());
                raiseIntoUpperPart(rows.front());
                window.drawPendingFrame();
            }
            for (QQuickItem *row : shownByPrefix(window, QStringLiteral("taskRow_"))) {
                const QPointF at = row->mapToScene(QPointF(0, row->height() / 2));
                if (at.y() < 60 || at.y() > shown()->height() - 30)
                    continue;
                const QString rowId = row->objectName().mid(8);
                QQuickItem *area = StandInWindow::shownItem(row, QStringLiteral("checkArea"));
                QQuickItem *circleItem = StandInWindow::shownItem(row, QStringLiteral("completionCheck"));
                QObject *controller = circleItem ? circleItem->property("row").value<QObject *>() : nullptr;
                // Only the row and what lies over it (its selection area) stand above the check: a
                // toast there would take the click.
                bool reachable = false;
                if (area) {
                    for (QQuickItem *target : mouseTargetsAt(shown(), StandInWindow::centreOf(area))) {
                        reachable = target == area;
                        if (reachable || !row->parentItem()->isAncestorOf(target))
                            break;
                    }
                }
                if (area && controller && reachable && !controller->property("checkValue").toBool() &&
                    !storedCompleted(rowId) && !storedRepeating(rowId)) {
                    check = area;
                    circle = circleItem;
                    id = rowId;
                    break;
                }
            }
            if (!check) {
                QStringList seen;
                for (QQuickItem *row : shownByPrefix(window, QStringLiteral("taskRow_")))
                    seen << QStringLiteral("%1@%2")
                                .arg(row->objectName())
                                .arg(row->mapToScene(QPointF(0, 0)).y());
                throw NotMeasured(name + ": no open task row in view (rows: " +
                                  seen.mid(0, 12).join(QLatin1Char(' ')).toStdString() + ")");
            }
            const QPoint at = StandInWindow::centreOf(check);
            QElapsedTimer sinceClick;
            sinceClick.start();
            const double toFrame = msToFrameShowing(
                shown(), [&] { QTest::mouseClick(shown(), Qt::LeftButton, {}, at); },
                [&] {
                    QObject *controller = circle ? circle->property("row").value<QObject *>() : nullptr;
                    return !circle || (controller && controller->property("checkValue").toBool());
                },
                30s);
            if (toFrame < 0) {
                QObject *controller = circle ? circle->property("row").value<QObject *>() : nullptr;
                throw NotMeasured(
                    name + ": no frame showed the row checked (" +
                    QStringLiteral("task %1, stored completed: %2, check %3, under the click: %4)")
                        .arg(id)
                        .arg(storedCompleted(id))
                        .arg(!circle       ? QStringLiteral("gone")
                             : !controller ? QStringLiteral("without a row")
                                           : controller->property("checkValue").toString())
                        .arg(namesOf(mouseTargetsAt(shown(), at)))
                        .toStdString());
            }
            require(waitUntil([&] { return storedCompleted(id); }, 10s),
                    QString::fromStdString(name) +
                        QStringLiteral(": task %1 was not stored completed").arg(id));
            stored.push_back(double(sinceClick.nsecsElapsed()) / 1e6);
            samples.figure.push_back(toFrame);
            QTest::qWait(1500); // the row plays its completion and leaves
            const QString floorId = openTaskNotShown(floorNext);
            samples.floor.push_back(msOf([&] {
                QCoro::waitFor(
                    client()->post(QStringLiteral("/tasks/") + floorId + QStringLiteral("/complete"),
                                   JsonBody{Json::object()}));
            }));
            require(storedCompleted(floorId), QStringLiteral("the floor's completion was not stored"));
        }
        keep(name, samples.figure, {{"stored_ms_median", median(stored)}});
        keep(name + "RequestOnly", samples.floor);
    }

    // Keys typed into the first shown block of the long note, a frame waited for after each; in
    // turn, the same keys into a bare TextEdit. The typed text must reach the block and the saved note.
    void keystroke(const QString &noteId)
    {
        window.context->router()->go(QStringLiteral("/notes/") + noteId);
        require(
            waitUntil([&] { return !shownItemsTopDown(window, QStringLiteral("blockText")).empty(); }, 60s),
            QStringLiteral("the long note shows no block"));
        QTest::qWait(1000);
        const auto blocks = shownItemsTopDown(window, QStringLiteral("blockText"));
        QPointer<QQuickItem> edit;
        for (QQuickItem *block : blocks)
            if (block->mapToScene(QPointF(0, 0)).y() > 100 && !block->property("text").toString().isEmpty()) {
                edit = block;
                break;
            }
        require(edit != nullptr, QStringLiteral("no text block of the long note in view"));
        window.click(edit);
        require(waitUntil([&] { return edit && edit->hasActiveFocus(); }, 60s),
                QStringLiteral("the block took no focus"));
        // The end of the block's text, where the typing goes.
        QTest::keyClick(shown(), Qt::Key_End);
        QTest::qWait(200);

        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData(R"(
import QtQuick
Window {
    width: 1280
    height: 800
    visible: true
    TextEdit {
        objectName: "bareText"
        focus: true
        width: 780
        font.pixelSize: 16
        text: "Paragraph 0 of the note"
    }
}
)",
                          QUrl(QStringLiteral("qrc:/bench/BareText.qml")));
        std::unique_ptr<QQuickWindow> bare(qobject_cast<QQuickWindow *>(component.create()));
        require(bare && QTest::qWaitForWindowExposed(bare.get()),
                QStringLiteral("the bare TextEdit did not show"));
        QQuickItem *bareEdit = StandInWindow::shownItem(bare->contentItem(), QStringLiteral("bareText"));
        require(bareEdit != nullptr, QStringLiteral("no bare TextEdit"));

        const QString word = QStringLiteral("quillwort");
        Samples samples;
        QString typed;
        // Types the word into `edit` of `into`, a frame waited for after each key.
        const auto typeWord = [&](QQuickWindow *into, QQuickItem *target, std::vector<double> &kept) {
            into->requestActivate();
            require(QTest::qWaitForWindowActive(into), QStringLiteral("a window did not become active"));
            target->forceActiveFocus();
            require(waitUntil([&] { return target->hasActiveFocus(); }, 5s),
                    QStringLiteral("the text took no focus"));
            for (const QChar letter : word) {
                const int before = target->property("text").toString().size();
                const double startS = monotonicSeconds();
                kept.push_back(msToFrameShowing(
                    into, [&] { QTest::keyClick(into, letter.toLatin1()); },
                    [&] { return target->property("text").toString().size() > before; }));
                require(kept.back() >= 0, QStringLiteral("no frame showed the typed letter"));
                // For a profile of the keys: each key's span on the monotonic clock perf records by.
                if (qEnvironmentVariableIsSet("HEAVY_BENCH_MARKS"))
                    std::fprintf(stderr, "keystroke %s %.6f %.6f\n", into == shown() ? "note" : "bare", startS,
                                 startS + kept.back() / 1000.0);
                QTest::qWait(40);
            }
        };
        for (int run = 0; run < runs; ++run) {
            require(edit != nullptr, QStringLiteral("the block went away"));
            typeWord(shown(), edit, samples.figure);
            typeWord(bare.get(), bareEdit, samples.floor);
            typed += word;
        }
        require(edit && edit->property("text").toString().endsWith(typed),
                QStringLiteral("the block does not hold the typed text"));
        const std::string saved = typed.toStdString();
        // The note as the service has it, asked for as any client would.
        const auto storedContent = [&] {
            try {
                const Response response = QCoro::waitFor(client()->get(QStringLiteral("/notes/") + noteId));
                return response.json().value("content_delta", std::string());
            } catch (const std::exception &) {
                return std::string();
            }
        };
        const bool stored = waitUntil(
            [&] {
                if (storedContent().find(saved) != std::string::npos)
                    return true;
                QTest::qWait(200);
                return false;
            },
            20s);
        // The typed letters were drawn in the block (checked per key); a note that never reaches the
        // service is the app's fault to report, not a reason to throw the timings away. The page's
        // save status says why a save was not sent ("Not saved: too long").
        if (!stored)
            std::printf("  NOT SAVED: %s\n",
                        qPrintable(QStringLiteral("the typed text was not saved to the note (the block reads "
                                                  "\"%1\"; the page says \"%2\")")
                                       .arg(edit ? edit->property("text").toString().right(60) : QString())
                                       .arg(saveStatusText(window, QStringLiteral("noteSaveStatus")))));
        keep("KeystrokeInLongNote", samples.figure);
        keep("KeystrokeInBareTextEdit", samples.floor);
    }

    // Quick find opened with its shortcut, the title of an open task typed; from the last key to the
    // frame listing that task. In turn, the same search request alone.
    void quickFind(int tasks)
    {
        go(QStringLiteral("/tasks/inbox"), QStringLiteral("routedPage"));
        // The account's last note, whose title no other title holds.
        const int notes = std::max(1, tasks / 5);
        const auto note = window.service.entities().current(QStringLiteral("notes"), window.adaId,
                                                            QStringLiteral("note-%1").arg(notes - 1));
        require(note.has_value(), QStringLiteral("no note to find"));
        const QString title = QString::fromStdString(note->value("title", std::string()));
        static const QRegularExpression kMarkup(QStringLiteral("<[^>]*>"));
        // The result rows are named by their entry's place among the headings and rows.
        const auto resultTitles = [&] {
            QStringList titles;
            for (QQuickItem *item : shownByPrefix(window, QStringLiteral("quickFindRow"))) {
                bool numbered = false;
                item->objectName().mid(12).toInt(&numbered);
                if (!numbered)
                    continue;
                if (QQuickItem *shownTitle =
                        StandInWindow::shownItem(item, QStringLiteral("quickFindRowTitle")))
                    titles << shownTitle->property("text").toString().remove(kMarkup); // the match is bold
            }
            return titles;
        };
        const auto listed = [&] { return resultTitles().contains(title); };
        Samples samples;
        for (int run = 0; run < runs; ++run) {
            window.press(Qt::Key_K, Qt::ControlModifier);
            require(
                waitUntil([&] { return window.shownItem(QStringLiteral("quickFindPanel")) != nullptr; }, 5s),
                QStringLiteral("quick find did not open"));
            QTest::qWait(300);
            window.type(title.chopped(1));
            samples.figure.push_back(msToFrameShowing(
                shown(), [&] { QTest::keyClick(shown(), title.back().toLatin1()); }, listed, 20s));
            if (samples.figure.back() < 0) {
                QStringList shownTitles = resultTitles();
                if (QQuickItem *message = window.shownItem(QStringLiteral("quickFindMessageText")))
                    shownTitles << QStringLiteral("message: ") + message->property("text").toString();
                QQuickItem *field = shown()->activeFocusItem();
                throw NotMeasured(
                    QStringLiteral("quick find did not list \"%1\" (the field reads \"%2\"; %4 searches "
                                   "asked; rows: %3)")
                        .arg(title, field ? field->property("text").toString() : QString(),
                             shownTitles.join(QStringLiteral(" | ")))
                        .arg(window.requestsTo(QStringLiteral("GET"), QStringLiteral("/search")))
                        .toStdString());
            }
            // Escape empties the field first where it holds text, then closes.
            for (int press = 0; press < 3 && window.shownItem(QStringLiteral("quickFindPanel")); ++press) {
                window.press(Qt::Key_Escape);
                waitUntil([&] { return window.shownItem(QStringLiteral("quickFindPanel")) == nullptr; }, 1s);
            }
            require(window.shownItem(QStringLiteral("quickFindPanel")) == nullptr,
                    QStringLiteral("quick find did not close"));
            QTest::qWait(300);
            int found = 0;
            samples.floor.push_back(msOf([&] {
                const Response response =
                    QCoro::waitFor(client()->get(QStringLiteral("/search/hybrid"),
                                                 hybridSearchQuery(title, QStringLiteral("active"), false)));
                found = int(response.json().at("results").size());
            }));
            require(found > 0, QStringLiteral("the search request found nothing"));
        }
        keep("QuickFindResults", samples.figure,
             {{"after_typing_pause_ms", median(samples.figure) - double(kSearchDebounce.count())}});
        keep("QuickFindRequestOnly", samples.floor);
    }

    // The big project opened as a board; per run a card of its first column dragged across the
    // columns and dropped on the last one in view. In turn, the same drag over plain rectangles.
    void boardDrag(const QString &project)
    {
        go(QStringLiteral("/projects/") + project, QStringLiteral("projectViewOptions"));
        window.click(window.shownItem(QStringLiteral("projectViewOptions")));
        QQuickItem *layout = nullptr;
        require(
            waitUntil([&] { return (layout = window.shownItem(QStringLiteral("layout_board"))) != nullptr; }),
            QStringLiteral("the view options do not offer the board"));
        window.click(layout);
        window.click(window.shownItem(QStringLiteral("projectOptionsScrim")));
        require(waitUntil([&] { return !shownByPrefix(window, QStringLiteral("boardCard_")).empty(); }, 60s),
                QStringLiteral("the board shows no card"));
        QTest::qWait(1000);
        const auto columnsInOrder = [&] {
            std::vector<QQuickItem *> columns = shownByPrefix(window, QStringLiteral("boardColumn_"));
            std::sort(columns.begin(), columns.end(), [](QQuickItem *a, QQuickItem *b) {
                return a->mapToScene({0, 0}).x() < b->mapToScene({0, 0}).x();
            });
            return columns;
        };
        const auto columns = columnsInOrder();
        require(columns.size() >= 2, QStringLiteral("the board has fewer than two columns"));
        int cards = 0;
        for (QQuickItem *card : shownByPrefix(window, QStringLiteral("boardCard_")))
            cards += card->isVisible() ? 1 : 0;
        int openCards = 0;
        for (int n = 0;; ++n) {
            const auto stored = window.storedTask(QStringLiteral("task-%1").arg(n));
            if (!stored || stored->value("project_id", nlohmann::ordered_json()) != project.toStdString())
                break;
            openCards += storedCompleted(QStringLiteral("task-%1").arg(n)) ? 0 : 1;
        }
        PlainBoard plain;
        QString failure;
        require(plain.open(int(columns.size()), std::max(1, openCards / int(columns.size())), failure),
                failure);
        const DragSweep sweep{30, 3}; // ends over the last column

        Samples steps;
        std::vector<double> drops;
        int missed = 0;
        int plainMissed = 0;
        for (int run = 0; run < runs; ++run) {
            const auto shownColumns = columnsInOrder();
            DragPath path;
            require(sweepColumns(path, shown(), int(shownColumns.size()),
                                 [&](int index) { return shownColumns[std::size_t(index)]; }),
                    QStringLiteral("no column of the board wholly in view past the first"));
            QQuickItem *lastColumn = nullptr;
            for (QQuickItem *column : shownColumns)
                if (StandInWindow::centreOf(column) == path.last)
                    lastColumn = column;
            // The column of cards without a section is "none"; a card dropped there keeps no section.
            const QString columnId = lastColumn->objectName().mid(12);
            const QString targetSection = columnId == QLatin1String("none") ? QString() : columnId;
            // The first card of the first column, by its grip.
            QQuickItem *card = nullptr;
            for (QQuickItem *candidate : shownByPrefix(window, QStringLiteral("boardCard_"))) {
                const QPointF centre =
                    candidate->mapToScene(QPointF(candidate->width() / 2, candidate->height() / 2));
                const QRectF first = shownColumns.front()->mapRectToScene(
                    QRectF(0, 0, shownColumns.front()->width(), shownColumns.front()->height()));
                if (first.contains(centre) && centre.y() < shown()->height() - 60 &&
                    (!card || centre.y() < card->mapToScene(QPointF(0, 0)).y()))
                    card = candidate;
            }
            require(card != nullptr, QStringLiteral("no card in the first column"));
            const QString taskId = card->objectName().mid(10);
            window.hover(card);
            QTest::qWait(250); // the grip fades in
            QQuickItem *grip = window.shownItem(QStringLiteral("dragHandle_") + taskId);
            require(grip != nullptr, QStringLiteral("the card shows no grip"));
            path.grip = StandInWindow::centreOf(grip);

            QPoint at;
            std::vector<double> step = sweepFrameTimes(shown(), path, sweep, missed, at);
            steps.figure.insert(steps.figure.end(), step.begin(), step.end());
            const QRectF target =
                lastColumn->mapRectToScene(QRectF(0, 0, lastColumn->width(), lastColumn->height()));
            drops.push_back(msToFrameShowing(
                shown(), [&] { QTest::mouseRelease(shown(), Qt::LeftButton, {}, at); },
                [&] {
                    QQuickItem *moved = window.shownItem(QStringLiteral("boardCard_") + taskId);
                    return moved && target.contains(StandInWindow::centreOf(moved));
                }));
            if (drops.back() < 0) {
                // Still checked below through what the service stored; the figure keeps no sample.
                std::printf("  DROP NOT SHOWN: no frame within 10 s showed %s in its new column\n",
                            qPrintable(taskId));
                drops.pop_back();
            }
            require(
                waitUntil([&] { return window.storedTaskText(taskId, "section_id") == targetSection; }, 10s),
                QStringLiteral("task %1 was not stored in section %2").arg(taskId, targetSection));
            QTest::qWait(500);

            std::vector<double> plainSteps = dragFrameTimes(plain.window, plain.path, sweep, plainMissed);
            steps.floor.insert(steps.floor.end(), plainSteps.begin(), plainSteps.end());
            QTest::qWait(300);
        }
        std::printf(
            "  board of %d open cards in %zu columns (%d cards drawn); steps without a frame: %d, plain %d\n",
            openCards, columns.size(), cards, missed, plainMissed);
        keep("BoardDragStep", steps.figure, {{"no_frame_steps", double(missed)}});
        if (!drops.empty())
            keep("BoardDrop", drops);
        keep("PlainBoardDragStep", steps.floor, {{"no_frame_steps", double(plainMissed)}});
    }
};

HeavyAccountRows fill(StandInService &service, const QString &userId, int tasks)
{
    return fillHeavyAccount(service, userId, heavyAccountSize(tasks), 1, QDate::currentDate());
}

// A key in the long note, over the account served from a process of its own as the app's service
// is: between keys the window's thread does the window's work only, not the service's answers to the
// note's saves.
bool measureKeystroke(int tasks, int runs, std::vector<BenchFigure> &figures)
{
    QProcess service;
    const auto serviceUrl = startHeavyAccountService(service, tasks);
    if (!serviceUrl) {
        std::fprintf(stderr, "the keystroke's service did not start over %d tasks\n", tasks);
        return false;
    }
    const auto measured = [&] {
        ServiceWindow window(*serviceUrl);
        if (!signInOverHeavyAccount(window, heavyAccountSize(tasks).tasks))
            return false;
        std::printf("%d tasks, the service in its own process, %d runs of the word:\n", tasks, runs);
        try {
            SizeRun<ServiceWindow>{window, runs, "tasks:" + std::to_string(tasks), figures}.keystroke(
                QStringLiteral("note-0"));
        } catch (const NotMeasured &failure) {
            std::fprintf(stderr, "over %d tasks: %s\n", tasks, failure.what());
            return false;
        }
        return true;
    }();
    service.kill();
    service.waitForFinished();
    return measured;
}

bool measureSize(int tasks, int runs, const QString &only, std::vector<BenchFigure> &figures)
{
    const auto wanted = [&](const char *measure) { return only.isEmpty() || only == QLatin1String(measure); };
    if (wanted("keystroke") && !measureKeystroke(tasks, runs, figures))
        return false;
    if (only == QLatin1String("keystroke"))
        return true;
    StandInWindow window;
    const HeavyAccountRows written = fill(window.service, window.adaId, tasks);
    if (!window.boot() || !window.signIn()) {
        std::fprintf(stderr, "the window did not sign in over %d tasks\n", tasks);
        return false;
    }
    window.context->window()->resize(1280, 800);
    awaitCachedTasks(window, written.at(QStringLiteral("tasks")));
    std::printf("%d tasks (%d notes, %d people), %d runs of each:\n", tasks,
                written.at(QStringLiteral("notes")), written.at(QStringLiteral("people")), runs);
    SizeRun<StandInWindow> size{window, runs, "tasks:" + std::to_string(tasks), figures};
    int floorNext = 0;
    try {
        if (wanted("completion")) {
            size.completion("CompleteInToday", QStringLiteral("/tasks/today"), floorNext);
            size.completion("CompleteInBigProject", QStringLiteral("/projects/project-0"), floorNext);
        }
        if (wanted("find"))
            size.quickFind(tasks);
        if (wanted("board"))
            size.boardDrag(QStringLiteral("project-0"));
    } catch (const NotMeasured &failure) {
        std::fprintf(stderr, "over %d tasks: %s\n", tasks, failure.what());
        return false;
    }
    return true;
}

// Every screen of the sidebar and the long note, once each, to its first frame and a second more.
const char *const kEveryScreen[] = {
    "/tasks/today", "/tasks/inbox",  "/tasks/next7days", "/tasks/someday", "/projects/project-0",
    "/notes",       "/notes/note-0", "/people",          "/graph",         "/calendar",
    "/goals",       "/habits",       "/journal",         "/statistics",    "/tags",
    "/settings",
};

// A memory field of /proc/<process>/status in megabytes; -1 when it cannot be read.
double statusMegabytes(const char *field, const QString &process = QStringLiteral("self"))
{
    QFile status(QStringLiteral("/proc/%1/status").arg(process));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').front().toDouble() / 1024;
    return -1;
}

double mallocMegabytes()
{
    return double(mallinfo2().uordblks) / (1024 * 1024);
}

// The large blocks the allocator maps one by one, which its figure in use leaves out.
double mappedBlockMegabytes()
{
    return double(mallinfo2().hblkhd) / (1024 * 1024);
}

// The QML engine's own heap as its collector reports it, when it does (the collector's statistics
// are on): the last "used" figure it logs after a collection, in megabytes.
double g_jsHeapMegabytes = -1;
QtMessageHandler g_previousHandler = nullptr;
void keepGcStatistics(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (context.category && qstrcmp(context.category, "qt.qml.gc.statistics") == 0) {
        if (message.contains(QLatin1String("Used memory after GC"), Qt::CaseInsensitive) ||
            message.contains(QLatin1String("Total memory after GC"), Qt::CaseInsensitive)) {
            const QString number =
                message.section(QLatin1Char(':'), -1).trimmed().section(QLatin1Char(' '), 0, 0);
            bool ok = false;
            const double bytes = number.toDouble(&ok);
            if (ok && message.contains(QLatin1String("Used"), Qt::CaseInsensitive))
                g_jsHeapMegabytes = bytes / (1024 * 1024);
        }
        return;
    }
    g_previousHandler(type, context, message);
}

// The window's items, and of them the router rows' pages: a page left stays only while it plays its
// exit. Items are tallied by their type too (a QML type's generated suffix left off), which names the
// delegates a screen over a large account builds by the thousand.
void countItems(QQuickItem *item, int &items, int &pages, std::map<QByteArray, int> &types)
{
    ++items;
    if (item->objectName() == QLatin1String("routedPage"))
        ++pages;
    QByteArray type = item->metaObject()->className();
    if (const qsizetype generated = type.indexOf("_QML"); generated > 0)
        type.truncate(generated);
    ++types[type];

    for (QQuickItem *child : item->childItems())
        countItems(child, items, pages, types);
}

// The `count` most numerous of `types`, as "Type:N" words.
std::string mostNumerous(const std::map<QByteArray, int> &types, std::size_t count)
{
    std::vector<std::pair<int, QByteArray>> byCount;
    for (const auto &[type, number] : types)
        byCount.emplace_back(number, type);
    std::ranges::sort(byCount, std::greater{});
    std::string words;
    for (std::size_t i = 0; i < std::min(count, byCount.size()); ++i)
        words += " " + byCount[i].second.toStdString() + ":" + std::to_string(byCount[i].first);
    return words;
}

// Resident memory, the allocator's figure in use (in megabytes) and the items after `what`: for the
// probe's steps (on the error stream, so the line the parent reads stays the only one on the output).
void printStep(ServiceWindow &window, const char *what)
{
    int items = 0, pages = 0;
    std::map<QByteArray, int> types;
    if (window.context && window.context->window())
        countItems(window.context->window()->contentItem(), items, pages, types);
    std::fprintf(
        stderr,
        "memory-step %-22s rss %7.1f (anonymous %7.1f)  peak %7.1f  malloc in use %7.1f  mapped blocks "
        "%6.1f  free in the allocator %6.1f  items %6d  pages %d  most:%s\n",
        what, statusMegabytes("VmRSS:"), statusMegabytes("RssAnon:"), statusMegabytes("VmHWM:"),
        mallocMegabytes(), mappedBlockMegabytes(), double(mallinfo2().fordblks) / (1024 * 1024), items, pages,
        mostNumerous(types, 6).c_str());
}

// In a fresh process: -1, an empty Qt Quick window; otherwise the signed-in window over an account
// of `tasks` (none for 0) after every screen was visited once, the account served from a process of
// its own. Prints one line the parent reads, and with `steps` the memory after the sign-in and each
// screen too. The third figure is the service process's resident memory. The last is the resident
// memory once the allocator has handed back the free pages it keeps (malloc_trim): what the process
// holds less what glibc keeps for later allocations.
int memoryProbe(int tasks, bool steps, std::chrono::seconds settle)
{
    g_previousHandler = qInstallMessageHandler(keepGcStatistics);
    if (tasks < 0) {
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nWindow { width: 1280; height: 800; visible: true }",
                          QUrl(QStringLiteral("qrc:/bench/Empty.qml")));
        std::unique_ptr<QQuickWindow> empty(qobject_cast<QQuickWindow *>(component.create()));
        if (!empty || !QTest::qWaitForWindowExposed(empty.get()))
            return 1;
        QTest::qWait(500);
        engine.collectGarbage();
        const double rss = statusMegabytes("VmRSS:");
        malloc_trim(0);
        std::printf("memory-probe %f %f %f %f %f %f\n", rss, statusMegabytes("VmHWM:"), 0.0,
                    mallocMegabytes(), g_jsHeapMegabytes, statusMegabytes("VmRSS:"));
        return 0;
    }
    QProcess service;
    const auto serviceUrl = startHeavyAccountService(service, tasks);
    if (!serviceUrl) {
        std::fprintf(stderr, "the probe's service did not start\n");
        return 1;
    }
    const auto stopService = [&service] {
        service.kill();
        service.waitForFinished();
    };
    ServiceWindow window(*serviceUrl);
    bool visitedLast = false;
    const auto visited = [&] {
        if (!window.boot() || !window.signIn())
            return false;
        if (steps)
            printStep(window, "signed in");
        if (tasks > 0)
            awaitCachedTasks(window, heavyAccountSize(tasks).tasks);
        window.context->window()->resize(1280, 800);
        // QUELLORY_PROBE_LAST_SCREEN=/notes stops after that screen: a heap profile of what it holds.
        const QByteArray lastScreen = qgetenv("QUELLORY_PROBE_LAST_SCREEN");
        for (const char *route : kEveryScreen) {
            if (!lastScreen.isEmpty() && visitedLast)
                break;
            visitedLast = lastScreen == route;
            QQuickWindow *shown = window.context->window();
            const QString path = QString::fromLatin1(route);
            const double frame = msToFrameShowing(
                shown, [&] { window.context->router()->go(path); },
                [&] { return window.location() == QUrl(path).path(); }, 60s);
            if (frame < 0) {
                std::fprintf(stderr, "%s drew no frame\n", route);
                return false;
            }
            QTest::qWait(1000);
            if (steps)
                printStep(window, route);
        }
        return true;
    }();
    if (!visited) {
        stopService();
        return 1;
    }
    if (settle > 0s) {
        QTest::qWait(int(std::chrono::milliseconds(settle).count()));
        if (steps)
            printStep(window, "settled");
    }
    window.context->engine().collectGarbage();
    QTest::qWait(200);
    const double rss = statusMegabytes("VmRSS:");
    const double malloced = mallocMegabytes();
    const double serviceRss = statusMegabytes("VmRSS:", QString::number(service.processId()));
    malloc_trim(0);
    std::printf("memory-probe %f %f %f %f %f %f\n", rss, statusMegabytes("VmHWM:"), serviceRss, malloced,
                g_jsHeapMegabytes, statusMegabytes("VmRSS:"));
    std::fflush(stdout);
    stopService();
    // The window goes with the process, its files before it: nothing else would remove them.
    window.directory.remove();
    if (quellory_write_function_record) // an instrumented build (scripts/start-up-order)
        quellory_write_function_record();
    std::_Exit(0);
}

struct ProbeResult {
    bool ok = false;
    double rss = 0, peak = 0, serviceRss = 0, malloced = 0, jsHeap = -1, trimmedRss = 0;
};

ProbeResult runProbe(int tasks)
{
    QProcess probe;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("qt.qml.gc.statistics.debug=true"));
    probe.setProcessEnvironment(environment);
    probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    probe.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--memory-probe"), QString::number(tasks)});
    ProbeResult result;
    if (!probe.waitForFinished(15 * 60 * 1000))
        return result;
    for (const QByteArray &line : probe.readAllStandardOutput().split('\n')) {
        if (line.startsWith("cached tasks "))
            std::printf("  memory probe: %s\n", line.constData());
        if (!line.startsWith("memory-probe "))
            continue;
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() < 7)
            continue;
        result = {true,
                  parts[1].toDouble(),
                  parts[2].toDouble(),
                  parts[3].toDouble(),
                  parts[4].toDouble(),
                  parts[5].toDouble(),
                  parts[6].toDouble()};
    }
    return result;
}

void measureMemory(const std::vector<int> &sizes, std::vector<BenchFigure> &figures)
{
    const ProbeResult empty = runProbe(-1);
    const ProbeResult emptyAccount = runProbe(0);
    std::printf("memory, a fresh process each (MB):\n");
    const auto print = [](const char *what, const ProbeResult &probe) {
        std::printf("  %-36s rss %7.1f  peak %7.1f  malloc in use %7.1f  rss after trim %7.1f  QML heap %s  "
                    "(service, its own process: rss %.1f)\n",
                    what, probe.rss, probe.peak, probe.malloced, probe.trimmedRss,
                    probe.jsHeap < 0 ? "not reported" : qPrintable(QString::number(probe.jsHeap, 'f', 1)),
                    probe.serviceRss);
    };
    if (!empty.ok || !emptyAccount.ok) {
        std::fprintf(stderr, "a memory probe failed\n");
        return;
    }
    print("empty Qt Quick window", empty);
    print("signed in, empty account, every screen", emptyAccount);
    figures.push_back(BenchFigure{"EmptyWindowPeak", "", 0, {{"MB", empty.peak}}, false});
    figures.push_back(BenchFigure{"EmptyAccountEveryScreen", "", 0, {{"MB", emptyAccount.peak}}, false});
    for (const int tasks : sizes) {
        const ProbeResult heavy = runProbe(tasks);
        const std::string size = "tasks:" + std::to_string(tasks);
        if (!heavy.ok) {
            std::fprintf(stderr, "the memory probe over %d tasks failed\n", tasks);
            figures.push_back(BenchFigure{"PeakAfterEveryScreen", size, 0, {}, true});
            continue;
        }
        print(("signed in, " + std::to_string(tasks) + " tasks, every screen").c_str(), heavy);
        figures.push_back(BenchFigure{"PeakAfterEveryScreen", size, 0, {{"MB", heavy.peak}}, false});
        figures.push_back(BenchFigure{"ResidentAfterEveryScreen", size, 0, {{"MB", heavy.rss}}, false});
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    renderImmediately();
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // what was measured survives a crash in teardown
    QGuiApplication app(argc, argv);
    int runs = 5;
    std::vector<int> sizes{10'000, 100'000};
    bool memoryOnly = false;
    bool skipMemory = false;
    QString only;
    const QStringList arguments = app.arguments();
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString value = i + 1 < arguments.size() ? arguments[i + 1] : QString();
        if (arguments[i] == QLatin1String("--memory-probe")) {
            const qsizetype settleAt = arguments.indexOf(QLatin1String("--settle"));
            const int settle =
                settleAt > 0 && settleAt + 1 < arguments.size() ? arguments[settleAt + 1].toInt() : 0;
            return memoryProbe(value.toInt(), arguments.contains(QLatin1String("--steps")),
                               std::chrono::seconds(settle));
        }
        if (arguments[i] == QLatin1String("--serve-account"))
            return serveHeavyAccount(value.toInt());
        if (arguments[i] == QLatin1String("--runs")) {
            runs = std::max(1, value.toInt());
            ++i;
        } else if (arguments[i] == QLatin1String("--sizes")) {
            sizes.clear();
            for (const QString &size : value.split(QLatin1Char(','), Qt::SkipEmptyParts))
                sizes.push_back(std::clamp(size.toInt(), 1, HeavyAccountSize{}.tasks));
            ++i;
        } else if (arguments[i] == QLatin1String("--only")) {
            only = value;
            skipMemory = true;
            ++i;
        } else if (arguments[i] == QLatin1String("--memory-only")) {
            memoryOnly = true;
        } else if (arguments[i] == QLatin1String("--no-memory")) {
            skipMemory = true;
        }
    }
    std::vector<BenchFigure> figures;
    bool everySize = true;
    if (!memoryOnly)
        for (const int tasks : sizes)
            everySize = measureSize(tasks, runs, only, figures) && everySize;
    if (!skipMemory)
        measureMemory(sizes, figures);
    // Sizes grow along one axis: each name's figures in the order of the sizes.
    std::stable_sort(figures.begin(), figures.end(),
                     [](const BenchFigure &a, const BenchFigure &b) { return a.name < b.name; });
    const std::vector<BenchTarget> targets{
        {.figure = "CompleteInToday", .floor = "CompleteInTodayRequestOnly", .goal = 100},
        {.figure = "CompleteInBigProject", .floor = "CompleteInBigProjectRequestOnly", .goal = 100},
        {.figure = "KeystrokeInLongNote", .floor = "KeystrokeInBareTextEdit", .goal = 16},
        // The search waits 300 ms for typing to pause; a tenth of a second after it.
        {.figure = "QuickFindResults", .floor = "QuickFindRequestOnly", .goal = 400},
        {.figure = "BoardDragStep", .floor = "PlainBoardDragStep", .goal = 16},
        {.figure = "BoardDrop", .floor = "PlainBoardDragStep", .goal = 100},
        {.figure = "PeakAfterEveryScreen", .floor = "EmptyWindowPeak", .counter = "MB"},
        {.figure = "ResidentAfterEveryScreen", .floor = "EmptyWindowPeak", .goal = 120, .counter = "MB",
         .size = "tasks:10000"},
        {.figure = "ResidentAfterEveryScreen", .floor = "EmptyWindowPeak", .goal = 300, .counter = "MB",
         .size = "tasks:100000"},
        {.figure = "EmptyAccountEveryScreen", .floor = "EmptyWindowPeak", .counter = "MB"},
    };
    std::printf("\nfigure, floor measured in the same run, ratio, goal:\n");
    for (const std::string &line : benchSummaryLines(targets, figures))
        std::printf("%s\n", line.c_str());
    return everySize ? 0 : 1;
}
