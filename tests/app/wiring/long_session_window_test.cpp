// A long session: one main window over the stand-in service, driven by a scripted user (seeded) who
// moves between the main screens, adds tasks from the header, completes them and sometimes takes a
// completion back with Undo, drags a subtask on a task page and types into a note, while the service
// now and then answers late, answers 503, drops a connection after applying a write or times out.
// Each step stands for 10 s of the user's time. Afterwards every task added is at the service once,
// every completion kept is there and every undone one is not, the subtasks stand at the service in
// the order their page shows, every word typed is in the note or kept as a conflict, the QML engine
// warned of nothing, and (in the full run) the memory the process holds grew by at most a fifth after the
// first five minutes.
// QUELLORY_LONG_SESSION_STEPS=<n> sets the steps (180 is 30 minutes; scripts/long-session runs that).
#include "tests/app/wiring/recorded_toasts.h"
#include "tests/app/wiring/stand_in_window.h"
#include "tests/app/wiring/subtask_drag.h"
#include "tools/stand-in-service/fault_injection.h"

#include "app/window_context.h"
#include "core/sync/outbox/offline_queue_service.h"
#include "core/sync/wiring/sync_overrides.h"
#include "features/tasks/completion/completing_task_ids.h"
#include "features/tasks/public/task_row_controller.h"
#include "ui/toast/toast_controller.h"

#include <QCoreApplication>
#include <QFile>
#include <QQmlApplicationEngine>
#include <QTest>

#include <gtest/gtest.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/allocator_interface.h>
#define QUELLORY_ADDRESS_CHECKED 1
#endif
#endif

#include <algorithm>
#include <array>
#include <iostream>
#include <map>
#include <mutex>
#include <random>
#include <set>

namespace quellory::testing {
namespace {

constexpr int kSecondsPerStep = 10;
constexpr int kFullSessionSteps = 30 * 60 / kSecondsPerStep;
constexpr int kShortSessionSteps = 40;
const QString kNoteId = QStringLiteral("c1b2d3e4-0000-4000-8000-00000000000a");
const QString kParentId = QStringLiteral("c1b2d3e4-0000-4000-8000-00000000000b");
// The parent's subtasks, in the order they are stored at first.
constexpr std::array kSubtaskIds = {"c1b2d3e4-0000-4000-8000-0000000000c1",
                                    "c1b2d3e4-0000-4000-8000-0000000000c2",
                                    "c1b2d3e4-0000-4000-8000-0000000000c3"};

// The memory the allocator holds for blocks still in use, in KiB; 0 when the address checker, which
// can tell, is not built in.
long liveHeapKiB()
{
#ifdef QUELLORY_ADDRESS_CHECKED
    return long(__sanitizer_get_current_allocated_bytes() / 1024);
#else
    return 0;
#endif
}

// The resident memory of this process, in KiB.
long residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return 0;
}

// The resident memory of the script engine's own heap and compiled code, in KiB: the engine maps
// them itself, outside the allocator.
long scriptEngineKiB()
{
    QFile maps(QStringLiteral("/proc/self/smaps"));
    if (!maps.open(QIODevice::ReadOnly))
        return 0;
    long total = 0;
    bool engineMapping = false;
    for (const QByteArray &line : maps.readAll().split('\n')) {
        if (line.startsWith("Rss:")) {
            if (engineMapping)
                total += line.mid(4).trimmed().split(' ').value(0).toLong();
        } else if (!line.isEmpty() && !line.endsWith(" kB")) {
            engineMapping = line.contains("memfd:JSGCHeap") || line.contains("memfd:JITCode");
        }
    }
    return total;
}

// The QML engine's warnings while the session runs.
class QmlWarnings {
public:
    QmlWarnings()
    {
        s_self = this;
        m_previous = qInstallMessageHandler(&QmlWarnings::handle);
    }
    ~QmlWarnings()
    {
        qInstallMessageHandler(m_previous);
        s_self = nullptr;
    }
    QStringList taken()
    {
        const std::lock_guard lock(m_mutex);
        return m_warnings;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        const bool fromQml = QByteArray(context.category ? context.category : "").startsWith("qt.qml") ||
                             message.contains(QLatin1String(".qml:"));
        if (s_self && (type == QtWarningMsg || type == QtCriticalMsg) && fromQml) {
            const std::lock_guard lock(s_self->m_mutex);
            s_self->m_warnings << message;
        }
        if (s_self && s_self->m_previous)
            s_self->m_previous(type, context, message);
    }

    static inline QmlWarnings *s_self = nullptr;
    QtMessageHandler m_previous = nullptr;
    std::mutex m_mutex;
    QStringList m_warnings;
};

// A second completion of a task within 1.5 s of the last one started is taken as a double tap and
// ignored, by the row (from its tap) and by the completion guard (from the completion's start, once
// the row has played it); the user here taps again only after both.
void waitOutTheCompletionGuard(StandInWindow &window, const QString &taskId)
{
    QTest::qWait(int(RowTiming::checkGuardMs) + 100);
    waitUntil([&] { return !window.context->providers().read(completingTaskIdsProvider).contains(taskId); },
              std::chrono::seconds(5));
}

class LongSession {
public:
    explicit LongSession(unsigned seed) : m_rng(seed) {}

    int roll(int below) { return std::uniform_int_distribution<int>(0, below - 1)(m_rng); }

    bool start()
    {
        window.service.entities().create(
            QStringLiteral("notes"), window.adaId,
            {{"id", kNoteId.toStdString()},
             {"title", "Session notes"},
             {"content_delta",
              R"({"document":{"type":"page","children":[{"type":"paragraph","data":{"delta":[{"insert":"Start"}]}}]}})"}});
        if (!window.boot() || !window.signIn())
            return false;
        window.seedTask(kParentId, QStringLiteral("Session parent"));
        seedOrderedSubtasks(window, kParentId, {kSubtaskIds[0], kSubtaskIds[1], kSubtaskIds[2]});
        window.context->window()->resize(1280, 800);
        toasts.emplace(window);
        return true;
    }

    // The parent's subtask rows as its page shows them, top first; empty until all are shown.
    std::vector<QQuickItem *> shownSubtasks()
    {
        std::vector<QQuickItem *> rows;
        for (const char *id : kSubtaskIds) {
            if (QQuickItem *row = window.shownItem(QStringLiteral("subtaskRow_") + QLatin1String(id)))
                rows.push_back(row);
        }
        if (rows.size() != kSubtaskIds.size())
            return {};
        std::ranges::sort(rows, {}, [](QQuickItem *row) { return row->mapToScene(QPointF(0, 0)).y(); });
        return rows;
    }

    // The subtasks' ids in the order the parent's page shows them.
    QStringList shownSubtaskOrder()
    {
        go(QStringLiteral("/tasks/") + kParentId);
        std::vector<QQuickItem *> rows;
        waitUntil([&] { return !(rows = shownSubtasks()).empty(); });
        QTest::qWait(700); // the page has risen into place
        QStringList order;
        for (QQuickItem *row : shownSubtasks())
            order << row->objectName().mid(int(qstrlen("subtaskRow_")));
        return order;
    }

    // On the parent's page, the top subtask dragged below the bottom one.
    void dragASubtask()
    {
        go(QStringLiteral("/tasks/") + kParentId);
        std::vector<QQuickItem *> rows;
        if (!waitUntil([&] { return !(rows = shownSubtasks()).empty(); }))
            return;
        QTest::qWait(700);
        rows = shownSubtasks();
        if (rows.empty())
            return;
        const std::size_t before = reorderBodies(window).size();
        log += "drag " + rows.front()->objectName().toStdString() + " below the last\n";
        dragRowDown(window, rows.front(),
                    distanceBelow(rows.front(), rows.back())); // the rows are built anew
        if (waitUntil([&] { return reorderBodies(window).size() > before; }, std::chrono::seconds(3)))
            ++drags;
    }

    // The subtasks' ids in the service's order.
    QStringList servedSubtaskOrder()
    {
        std::vector<std::pair<double, QString>> ordered;
        for (const char *id : kSubtaskIds) {
            const auto row = window.service.entities().current(QStringLiteral("tasks"), window.adaId,
                                                               QString::fromLatin1(id));
            ordered.emplace_back(row ? row->value("sort_order", 0.0) : 0.0, QString::fromLatin1(id));
        }
        std::ranges::stable_sort(ordered, {}, &std::pair<double, QString>::first);
        QStringList order;
        for (const auto &[sortOrder, id] : ordered)
            order << id;
        return order;
    }

    void go(const QString &route)
    {
        window.context->router()->go(route);
        if (waitUntil([&] { return window.location() == route; }))
            visited.insert(route);
    }

    void visitAScreen() { go(screens()[roll(int(screens().size()))]); }

    static const QStringList &screens()
    {
        static const QStringList routes = {
            QStringLiteral("/tasks/today"), QStringLiteral("/tasks/inbox"),     QStringLiteral("/tasks/upcoming"),
            QStringLiteral("/notes"),       QStringLiteral("/calendar"),        QStringLiteral("/habits"),
            QStringLiteral("/goals"),       QStringLiteral("/people"),          QStringLiteral("/graph"),
            QStringLiteral("/settings"),    QStringLiteral("/tasks/completed"), QStringLiteral("/analytics"),
        };
        return routes;
    }

    void addATask(int step)
    {
        go(QStringLiteral("/tasks/today"));
        if (!waitUntil([&] { return window.shownItem(QStringLiteral("headerAddTask")) != nullptr; }))
            return;
        window.click(window.shownItem(QStringLiteral("headerAddTask")));
        if (!waitUntil([&] { return window.shownItem(QStringLiteral("composerTextEdit")) != nullptr; }))
            return;
        const QString title = QStringLiteral("Session task %1").arg(step);
        // A composer left with Escape kept its text as a draft: the user types over it.
        window.press(Qt::Key_A, Qt::ControlModifier);
        window.press(Qt::Key_Delete);
        window.type(title);
        window.press(Qt::Key_Return);
        if (waitUntil([&] { return window.shownItem(QStringLiteral("composerTextEdit")) == nullptr; })) {
            added << title;
            log += "add \"" + title.toStdString() + "\"\n";
        } else
            window.press(Qt::Key_Escape);
    }

    // The open tasks added in the session that today's list shows with their check.
    QStringList openTasksOnToday()
    {
        go(QStringLiteral("/tasks/today"));
        QStringList shown;
        waitUntil([&] {
            for (const QString &title : added) {
                const QString candidate = idOf(title);
                if (!candidate.isEmpty() && !done.contains(candidate) && checkOf(candidate))
                    shown << candidate;
            }
            return !shown.isEmpty();
        }, std::chrono::seconds(2));
        return shown;
    }

    QQuickItem *checkOf(const QString &taskId)
    {
        QQuickItem *row = window.shownItem(QStringLiteral("taskRow_") + taskId);
        return row ? StandInWindow::shownItem(row, QStringLiteral("completionCheck")) : nullptr;
    }

    // Taps the check once it stands still in view and takes the press, as a user waits for a row
    // put back by an undo to settle. A check that stays under something drawn over the list (the
    // toast at the foot of the window) or out of the list's view is not tapped: false.
    bool tapAtRest(QQuickItem *check)
    {
        const QPointer<QQuickItem> target(check);
        QQuickWindow *shown = window.context->window();
        for (int look = 0; look < 20 && target; ++look) {
            window.bringIntoView(target);
            const QPoint before = StandInWindow::centreOf(target);
            QTest::qWait(50);
            if (!target || StandInWindow::centreOf(target) != before)
                continue;
            QTest::mousePress(shown, Qt::LeftButton, {}, before);
            QQuickItem *grabber = shown->mouseGrabberItem();
            const bool taken = grabber && (grabber == target || target->isAncestorOf(grabber));
            QTest::mouseRelease(shown, Qt::LeftButton, {}, taken ? before : QPoint(-50, -50));
            if (taken)
                return true;
        }
        return false;
    }

    // Taps the check of the first task it can; a task taken back before waits out the guard first.
    QString tapAnOpenTask()
    {
        for (const QString &id : openTasksOnToday()) {
            if (takenBack.contains(id))
                waitOutTheCompletionGuard(window, id);
            if (QQuickItem *check = checkOf(id); check && tapAtRest(check))
                return id;
        }
        return {};
    }

    void completeATask()
    {
        ToastController &toasts = window.context->providers().notifier(toastControllerProvider);
        const std::optional<Toast> shownBefore = toasts.current();
        const QString id = tapAnOpenTask();
        if (id.isEmpty())
            return;
        done.insert(id);
        ++completions;
        log += "complete " + id.toStdString() + '\n';
        // Now and then the user takes it back from the toast.
        if (roll(3) != 0)
            return;
        // This completion's own toast, not one an earlier completion left showing.
        if (!waitUntil(
                [&] {
                    return toasts.current() && toasts.current()->hasUndo() && toasts.current() != shownBefore;
                },
                std::chrono::seconds(2)))
            return;
        const UndoAction undo = std::get<ToastUndoAction>(toasts.current()->action).undo;
        log += "undo (toast: " + toasts.current()->message.toStdString() + ")\n";
        QCoro::waitFor(undo());
        done.erase(id);
        takenBack.insert(id);
        ++undone;
    }

    void typeInTheNote(int step)
    {
        go(QStringLiteral("/notes/") + kNoteId);
        if (!waitUntil([&] { return window.shownItem(QStringLiteral("blockText")) != nullptr; }))
            return;
        window.click(window.shownItem(QStringLiteral("blockText")));
        window.press(Qt::Key_End);
        const QString words = QStringLiteral(" w%1;").arg(step);
        window.type(words);
        // Only what the note shows was typed: a click that left the focus elsewhere typed nothing.
        const bool shown = waitUntil(
            [&] {
                QQuickItem *block = window.shownItem(QStringLiteral("blockText"));
                return block && block->property("text").toString().contains(words.trimmed());
            },
            std::chrono::seconds(1));
        log += "type \"" + words.toStdString() + (shown ? "\"\n" : "\" (not shown)\n");
        if (shown)
            typed << words;
    }

    void armAFault()
    {
        static const FaultKind kinds[] = {FaultKind::Delay, FaultKind::Unavailable, FaultKind::DropAfterApply,
                                          FaultKind::RequestTimeout};
        FaultRule rule;
        rule.kind = kinds[roll(4)];
        rule.count = 1;
        rule.method = roll(2) == 0 ? QStringLiteral("POST") : QStringLiteral("PUT");
        rule.delay = std::chrono::milliseconds(200 + roll(400));
        window.service.faults().arm(rule);
    }

    void step(int at)
    {
        if (at % 5 == 0)
            armAFault();
        // The user first looks round every screen once, so that what the session holds five minutes
        // in already includes what each screen keeps.
        if (at < int(screens().size())) {
            go(screens()[at]);
            return;
        }
        const int choice = roll(10);
        if (choice < 3)
            visitAScreen();
        else if (choice < 6)
            addATask(at);
        else if (choice < 8)
            completeATask();
        else if (choice < 9)
            typeInTheNote(at);
        else
            dragASubtask();
        QTest::qWait(20);
    }

    QString idOf(const QString &title)
    {
        for (const auto &row : window.service.entities().all(QStringLiteral("tasks"), window.adaId)) {
            if (row.value("title", std::string()) == title.toStdString())
                return QString::fromStdString(row.value("id", std::string()));
        }
        return {};
    }

    // A long body shows its start and its end, where the latest words are.
    static std::string shortened(const QByteArray &body)
    {
        constexpr qsizetype kShown = 120;
        if (body.size() <= 2 * kShown)
            return body.toStdString();
        return body.left(kShown).toStdString() + " … " + body.right(kShown).toStdString();
    }

    // The writes naming `text` in their path or body (and those naming the id such a write created),
    // and the failures the window showed.
    std::string requestsFor(const QString &text) const
    {
        std::string out;
        for (const Toast &toast : toasts->shown) {
            if (toast.tone == ToastTone::error)
                out += "  shown: " + toast.message.toStdString() + '\n';
        }
        QStringList names{text};
        for (const auto &request : window.service.requestLog()) {
            if (request.method == QLatin1String("GET"))
                continue;
            const bool named = std::ranges::any_of(names, [&](const QString &name) {
                return request.path.contains(name) || request.body.contains(name.toUtf8());
            });
            if (!named)
                continue;
            const auto body = nlohmann::ordered_json::parse(request.body.toStdString(), nullptr, false);
            if (body.is_object() && body.contains("id") && body["id"].is_string())
                names << QString::fromStdString(body["id"].get<std::string>());
            out += "  " + request.method.toStdString() + ' ' + request.path.toStdString() + " -> " +
                   std::to_string(request.status) + ' ' + shortened(request.body) + '\n';
        }
        return out;
    }

    struct Memory {
        long residentKiB = 0;
        // Blocks in use plus the script engine's heap: what the session holds, where the address
        // checker can tell (0 otherwise).
        long heldKiB = 0;
    };
    // What the session holds at rest: on one screen, with the script engine's garbage collected and
    // the objects deleted later gone, so that the figures compare like with like. The screen is one
    // whose content does not grow with the tasks the session adds (today's list builds a row for
    // each one that fits its view), so growth there is the session's own.
    Memory settledMemory()
    {
        go(QStringLiteral("/settings"));
        window.context->engine().collectGarbage();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTest::qWait(1500);
        const long liveHeap = liveHeapKiB();
        return {residentKiB(), liveHeap > 0 ? liveHeap + scriptEngineKiB() : 0};
    }

    // The window has nothing left to send.
    bool settled()
    {
        window.service.faults().clear();
        const auto queue = window.context->providers().read(offlineQueueServiceProvider);
        return waitUntil([&] { return queue->queue().empty() && !queue->inFlight(); }, std::chrono::seconds(60));
    }

    StandInWindow window;
    std::optional<RecordedToasts> toasts;
    std::set<QString> visited;
    QStringList added;
    std::set<QString> done;
    std::set<QString> takenBack;
    QStringList typed;
    std::string log;
    int completions = 0;
    int undone = 0;
    int drags = 0;

private:
    std::mt19937 m_rng;
};

// A completion tapped on a row and left at once, before the row has played it, still reaches the
// service.
TEST(LongSessionWindowTest, ACompletionTappedJustBeforeLeavingTheScreenIsKept)
{
    StandInWindow window;
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    window.seedTask(QStringLiteral("t1"), QStringLiteral("Buy milk"));
    window.context->router()->go(QStringLiteral("/tasks/today"));
    QQuickItem *check = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        QQuickItem *row = window.shownItem(QStringLiteral("taskRow_t1"));
        check = row ? StandInWindow::shownItem(row, QStringLiteral("completionCheck")) : nullptr;
        return check != nullptr;
    }));
    window.click(check);
    window.context->router()->go(QStringLiteral("/notes"));
    EXPECT_TRUE(waitUntil([&] {
        return !window.storedTaskText(QStringLiteral("t1"), "completed_at").isEmpty();
    })) << "the completion reached the service";
}

// Completed from its row, taken back with the toast's Undo, then completed again from the same row:
// the second completion reaches the service too, whatever the first completion's request met.
TEST(LongSessionWindowTest, ATaskTakenBackWithUndoCanBeCompletedAgainFromItsRow)
{
    const std::optional<FaultKind> firstCompletionMeets[] = {
        std::nullopt,
        FaultKind::Delay,
        FaultKind::Unavailable,
        FaultKind::DropAfterApply,
        FaultKind::RequestTimeout,
    };
    const QString kTaskId = QStringLiteral("c1b2d3e4-0000-4000-8000-0000000000b1");
    for (const std::optional<FaultKind> fault : firstCompletionMeets) {
        SCOPED_TRACE(fault ? FaultInjection::nameOf(*fault) : "no fault");
        StandInWindow window;
        ASSERT_TRUE(window.boot());
        ASSERT_TRUE(window.signIn());
        window.seedTask(kTaskId, QStringLiteral("Buy milk"));
        window.context->router()->go(QStringLiteral("/tasks/today"));
        const auto shownCheck = [&] {
            QQuickItem *row = window.shownItem(QStringLiteral("taskRow_") + kTaskId);
            return row ? StandInWindow::shownItem(row, QStringLiteral("completionCheck")) : nullptr;
        };
        const auto completedAtService = [&] {
            return !window.storedTaskText(kTaskId, "completed_at").isEmpty();
        };
        ASSERT_TRUE(waitUntil([&] { return shownCheck() != nullptr; }));
        if (fault) {
            FaultRule rule;
            rule.kind = *fault;
            rule.method = QStringLiteral("POST");
            rule.delay = std::chrono::milliseconds(800);
            window.service.faults().arm(rule);
        }
        window.click(shownCheck());
        ToastController &toasts = window.context->providers().notifier(toastControllerProvider);
        ASSERT_TRUE(waitUntil([&] { return toasts.current() && toasts.current()->hasUndo(); }));
        const UndoAction undo = std::get<ToastUndoAction>(toasts.current()->action).undo;
        QCoro::waitFor(undo());
        ASSERT_TRUE(waitUntil([&] { return !completedAtService(); })) << "the undo holds at the service";
        waitOutTheCompletionGuard(window, kTaskId);
        ASSERT_TRUE(waitUntil([&] { return shownCheck() != nullptr; })) << "the row is shown again";
        window.click(shownCheck());
        EXPECT_TRUE(waitUntil(completedAtService, std::chrono::seconds(20)))
            << "the second completion reached the service";
    }
}

TEST(LongSessionWindowTest, NothingKeptIsLostTheEngineStaysQuietAndMemoryLevelsOff)
{
    const int steps = qEnvironmentVariableIsSet("QUELLORY_LONG_SESSION_STEPS")
                          ? qEnvironmentVariableIntValue("QUELLORY_LONG_SESSION_STEPS")
                          : kShortSessionSteps;
    const int fiveMinutes = 5 * 60 / kSecondsPerStep;
    QmlWarnings warnings;
    LongSession session(7);
    ASSERT_TRUE(session.start());

    LongSession::Memory atFiveMinutes;
    for (int at = 0; at < steps; ++at) {
        session.step(at);
        if (at + 1 == std::min(fiveMinutes, steps))
            atFiveMinutes = session.settledMemory();
    }
    ASSERT_TRUE(session.settled()) << "the outbox drains once the faults stop";
    // A save refused while the note was open stays on the device and goes when the note opens again,
    // as its message said: the user opens it once more.
    session.go(QStringLiteral("/tasks/today"));
    session.go(QStringLiteral("/notes/") + kNoteId);
    ASSERT_TRUE(session.settled()) << "the reopened note's save drains too";
    const LongSession::Memory atEnd = session.settledMemory();

    // Every task added is at the service once; every completion kept holds, every undone one not.
    std::map<std::string, int> titles;
    for (const auto &row : session.window.service.entities().all(QStringLiteral("tasks"), session.window.adaId))
        ++titles[row.value("title", std::string())];
    for (const QString &title : session.added)
        EXPECT_EQ(titles[title.toStdString()], 1) << title.toStdString() << '\n'
                                                  << session.requestsFor(title) << session.log;
    for (const QString &title : session.added) {
        const QString id = session.idOf(title);
        const auto completedAtService = [&] {
            const auto row =
                session.window.service.entities().current(QStringLiteral("tasks"), session.window.adaId, id);
            return row && !row->value("completed_at", nlohmann::ordered_json()).is_null();
        };
        // The last completion may still be playing on its row when the steps end.
        waitUntil([&] { return completedAtService() == session.done.contains(id); }, std::chrono::seconds(5));
        EXPECT_EQ(completedAtService(), session.done.contains(id)) << title.toStdString() << '\n'
                                                                   << session.requestsFor(id) << session.log;
    }
    // Every word typed is in the note, in a conflict copy of it, or in a save set aside as a conflict
    // that waits among the window's conflicts for the user.
    std::string setAside;
    for (const ConflictEntry &conflict :
         QCoro::waitFor(session.window.context->providers().read(offlineQueueServiceProvider)->conflicts()))
        setAside += conflict.local.dump();
    const auto notesHold = [&](const QString &words) {
        for (const auto &note :
             session.window.service.entities().all(QStringLiteral("notes"), session.window.adaId)) {
            const bool ours = note.value("id", std::string()) == kNoteId.toStdString() ||
                              note.value("title", std::string()).ends_with(" (conflict)");
            if (ours &&
                note.value("content_delta", std::string()).find(words.toStdString()) != std::string::npos)
                return true;
        }
        return setAside.find(words.toStdString()) != std::string::npos;
    };
    for (const QString &words : session.typed)
        EXPECT_TRUE(waitUntil([&] { return notesHold(words); }))
            << "typed \"" << words.toStdString() << "\"\n"
            << session.requestsFor(words) << "the note's writes:\n"
            << session.requestsFor(kNoteId) << session.log;
    // The subtasks stand at the service in the order their page shows after the drags.
    EXPECT_EQ(session.shownSubtaskOrder(), session.servedSubtaskOrder()) << session.log;
    EXPECT_EQ(warnings.taken(), QStringList{}) << "the QML engine warned";

    std::cerr << "long session: " << steps << " steps (" << steps * kSecondsPerStep / 60 << " min), "
              << session.visited.size() << " screens visited, " << session.added.size() << " tasks added, "
              << session.completions << " completions (" << session.undone << " undone), " << session.drags
              << " subtask drags, " << session.typed.join(QString()).size() << " characters typed; memory "
              << atFiveMinutes.residentKiB / 1024 << " MiB at "
              << std::min(fiveMinutes, steps) * kSecondsPerStep / 60 << " min, " << atEnd.residentKiB / 1024
              << " MiB at the end (held " << atFiveMinutes.heldKiB / 1024 << " and " << atEnd.heldKiB / 1024
              << " MiB)\n";
    // Under the address checker the resident figure is mostly the checker's own: it keeps the pages
    // of freed blocks and their shadow. There the blocks still in use tell what the session holds.
    const auto memoryOf = [](const LongSession::Memory &memory) {
        return memory.heldKiB > 0 ? memory.heldKiB : memory.residentKiB;
    };
    if (steps >= kFullSessionSteps)
        EXPECT_LE(memoryOf(atEnd), memoryOf(atFiveMinutes) + memoryOf(atFiveMinutes) / 5)
            << "memory after the run within 20% of 5 minutes in";
}

} // namespace
} // namespace quellory::testing
