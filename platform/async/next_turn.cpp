#include "platform/async/next_turn.h"

#include <QTimer>

#include <deque>
#include <utility>

namespace quellory::detail {

namespace {

struct Waiting {
    std::coroutine_handle<> awaiting;
    std::shared_ptr<bool> stillWaiting;
};

// The coroutines waiting for a turn on this thread, resumed one a turn in the order they came.
// Waits begun in one turn (every list waiting for one large decode) would otherwise all go on in
// the next one, together, with no frame between them.
struct WaitingTurns {
    std::deque<Waiting> waiting;
    bool timerStarted = false;
};

thread_local WaitingTurns t_turns;

void resumeOne();

// A timer of its own, not QTimer::singleShot: that one, at no delay, posts an event, which the loop
// still delivers in the turn that is handing out the posted events. Started once the turn before
// has ended, it falls due after the timers that fell due during that turn (the next frame's).
void startTurnTimer()
{
    t_turns.timerStarted = true;
    auto *timer = new QTimer;
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, [timer] {
        timer->deleteLater();
        resumeOne();
    });
    timer->start(0);
}

void resumeOne()
{
    while (!t_turns.waiting.empty()) {
        const Waiting next = std::move(t_turns.waiting.front());
        t_turns.waiting.pop_front();
        if (*next.stillWaiting) {
            next.awaiting.resume();
            break;
        }
    }
    t_turns.timerStarted = false;
    if (!t_turns.waiting.empty())
        startTurnTimer();
}

} // namespace

void resumeInALaterTurn(std::coroutine_handle<> awaiting, std::shared_ptr<bool> waiting)
{
    t_turns.waiting.push_back({awaiting, std::move(waiting)});
    if (!t_turns.timerStarted)
        startTurnTimer();
}

} // namespace quellory::detail
