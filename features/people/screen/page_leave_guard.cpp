/*
 * Holds back a move off a page until its edits are saved; the guard and the save coroutine share
 * one LeaveState, whose saving flag lets one save run at a time.
 */
#include "features/people/screen/page_leave_guard.h"

#include "platform/async/detach.h"

#include <memory>

namespace quellory {

namespace {

struct LeaveState {
    std::function<bool()> hasEdits;
    std::function<QCoro::Task<bool>()> save;
    std::function<void()> leave; // the last move asked for while saving
    bool saving = false;
};

QCoro::Task<> saveThenLeave(std::shared_ptr<LeaveState> state)
{
    state->saving = true;
    bool saved = false;
    try {
        saved = co_await state->save();
    } catch (...) {
        // Cleared on a throw too, or later moves would wait for a save that has already ended.
        state->saving = false;
        throw;
    }
    state->saving = false;
    // Empties the slot before leave() runs, so a save that answers false also drops the move.
    std::function<void()> leave = std::exchange(state->leave, {});
    if (saved && leave)
        leave();
}

} // namespace

void guardLeavingBySaving(const GuardLeaving &guardLeaving, QObject *owner, std::function<bool()> hasEdits,
                          std::function<QCoro::Task<bool>()> save)
{
    if (!guardLeaving)
        return;
    auto state = std::make_shared<LeaveState>(LeaveState{std::move(hasEdits), std::move(save), {}, false});
    guardLeaving(owner, [state](std::function<void()> leave) {
        if (!state->saving && !state->hasEdits()) {
            leave();
            return;
        }
        // Stored before the save starts, since the coroutine may finish without suspending; during
        // a save it replaces the move already waiting.
        state->leave = std::move(leave);
        if (!state->saving)
            detach(saveThenLeave(state), QStringLiteral("PageLeaveGuard.save"));
    });
}

} // namespace quellory
