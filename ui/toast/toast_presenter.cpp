/*
 * Turns the controller's current toast into one timed view that QML reads through properties. A
 * provider subscription feeds onToastChanged(), which replaces the view and starts its expiry
 * timer. Leaving takes two steps: dismiss() marks the view and starts the exit timer, then
 * finishExit() asks the controller to drop the toast, and the resulting state change removes the
 * view. Until then the toast is still the controller's current one. Timers and button presses
 * compare identities, so work begun for one toast does not dismiss its successor.
 */
#include "ui/toast/toast_presenter.h"

#include "ui/toast/bottom_overlay_inset.h"
#include "ui/toast/toast_controller.h"

#include "ui/theme/material_icons.h"

#include "platform/async/detach.h"

#include <algorithm>

namespace quellory {

namespace {

constexpr double kSideMargin = 16;
constexpr double kMaxWidth = 400;
constexpr double kGapAboveBottom = 24;

} // namespace

ToastToneIcon toastToneIcon(ToastTone tone)
{
    switch (tone) {
    case ToastTone::success:
        return {0xE15A, "success"};
    case ToastTone::destructive:
        return {0xE1BB, "accent"};
    case ToastTone::info:
        return {0xE33D, "info"};
    case ToastTone::warning:
        return {0xF4AE, "warning"};
    case ToastTone::error:
        return {0xE238, "accent"};
    }
    // Reached only by a value outside the listed tones, which is drawn like an error.
    return {0xE238, "accent"};
}

// Gives only what is drawn; the callbacks stay in the action. pressAction() serves the last
// button, so "Undo" has to come after the secondary one. A toast without an action gives an empty
// list.
std::vector<ToastButton> toastActionButtons(const ToastAction &action)
{
    if (std::holds_alternative<ToastRetryAction>(action))
        return {{QStringLiteral("Retry"), {}}};
    if (const auto *labelled = std::get_if<ToastLabelledAction>(&action))
        return {{labelled->label, {}}};
    if (const auto *undo = std::get_if<ToastUndoAction>(&action)) {
        std::vector<ToastButton> buttons;
        if (undo->secondary)
            buttons.push_back({QStringLiteral("Wrong person"), {}});
        // Linux labels the command key as Control.
        buttons.push_back({QStringLiteral("Undo"), QStringLiteral("Ctrl+Z")});
        return buttons;
    }
    return {};
}

double toastBottomOffset(double keyboardInset, double bottomSafeArea, double bottomOverlayInset)
{
    // The keyboard and the safe area overlap, so the larger one counts, not their sum: keyboard
    // 300, safe area 34 and overlay 56 give 300 + 56 + 24 = 380.
    return std::max(keyboardInset, bottomSafeArea) + bottomOverlayInset + kGapAboveBottom;
}

double toastWidth(double windowWidth)
{
    // A window 360 wide gives 328, one 1000 wide gives the 400 cap, and one narrower than both
    // margins gives 0 instead of a negative width.
    return std::clamp(windowWidth - 2 * kSideMargin, 0.0, kMaxWidth);
}

bool isUndoShortcut(int key, Qt::KeyboardModifiers modifiers)
{
    // Other modifier bits, such as the keypad flag, are masked out so that they don't block the
    // shortcut.
    const auto relevant = modifiers & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    return key == Qt::Key_Z && relevant == Qt::ControlModifier;
}

ToastPresenter::ToastPresenter(ProviderContainer &container, Scheduler &scheduler, bool reduceMotion,
                               QObject *parent)
    : QObject(parent), m_container(container), m_scheduler(scheduler), m_reduceMotion(reduceMotion)
{
    // Firing immediately picks up a toast that was already current before this presenter existed;
    // the inset below gets its starting value the same way.
    m_subscription = m_container.listen(
        toastControllerProvider,
        [this](const std::optional<std::optional<Toast>> &, const std::optional<Toast> &next) {
            onToastChanged(next);
        },
        ListenOptions{.fireImmediately = true});
    m_insetSubscription = m_container.listen(
        bottomOverlayInsetProvider,
        [this](const std::optional<double> &, double inset) {
            m_bottomOverlayInset = inset;
            emit bottomOverlayInsetChanged();
        },
        ListenOptions{.fireImmediately = true});
}

ToastPresenter::~ToastPresenter() = default;

ToastController &ToastPresenter::controller() const
{
    return m_container.notifier(toastControllerProvider);
}

void ToastPresenter::onToastChanged(const std::optional<Toast> &toast)
{
    // The same toast published again keeps its view, so its expiry timer and countdown don't start
    // over.
    if (m_view && toast && m_view->toast.identity == toast->identity)
        return;
    // The old view goes at once, without its exit; its timers die with it.
    m_view.reset();
    if (toast) {
        m_view.emplace(View{.toast = *toast, .shownAt = m_scheduler.now()});
        const ToastIdentity identity = toast->identity;
        // The identity is captured by value and checked again on firing, so this timer can only
        // dismiss the toast it was started for.
        m_view->expiry = m_scheduler.singleShot(toast->duration, [this, identity] {
            if (m_view && m_view->toast.identity == identity)
                dismiss();
        });
    }
    emit changed();
}

void ToastPresenter::dismiss()
{
    // A second trigger during the exit, such as a fling after a button press, must not restart the
    // exit timer.
    if (!m_view || m_view->dismissing)
        return;
    m_view->dismissing = true;
    m_view->expiry.cancel();
    // countdownRemaining() measures up to this moment from now on, which holds the undo ring still
    // while the toast leaves.
    m_view->countdownStoppedAt = m_scheduler.now();
    const ToastIdentity identity = m_view->toast.identity;
    m_view->exit = m_scheduler.singleShot(kToastExitDuration, [this, identity] { finishExit(identity); });
    emit changed();
}

void ToastPresenter::finishExit(ToastIdentity identity)
{
    // The controller ignores an identity that is no longer current.
    controller().dismiss(identity);
}

void ToastPresenter::actThenDismiss(const std::function<void(const Toast &)> &work)
{
    if (!m_view || m_view->dismissing)
        return;
    // A copy, because the work may publish another toast, which destroys m_view while the callback
    // is still running from this action.
    const Toast toast = m_view->toast;
    work(toast);
    // The work may have shown a newer toast; that one is not this button's to dismiss.
    if (m_view && m_view->toast.identity == toast.identity)
        dismiss();
}

void ToastPresenter::pressAction()
{
    // The action is picked by its variant type, and an empty callback is skipped; the toast is
    // dismissed either way.
    actThenDismiss([this](const Toast &toast) {
        if (const auto *retry = std::get_if<ToastRetryAction>(&toast.action)) {
            if (retry->callback)
                retry->callback();
        } else if (const auto *labelled = std::get_if<ToastLabelledAction>(&toast.action)) {
            if (labelled->callback)
                labelled->callback();
        } else if (const auto *undo = std::get_if<ToastUndoAction>(&toast.action)) {
            // The toast leaves without waiting for the undo. If the undo fails later, runUndo()
            // shows a new toast.
            detach(controller().runUndo(undo->undo), QStringLiteral("Toast"));
        }
    });
}

void ToastPresenter::pressSecondary()
{
    actThenDismiss([](const Toast &toast) {
        const auto *undo = std::get_if<ToastUndoAction>(&toast.action);
        if (undo && undo->secondary && *undo->secondary)
            (*undo->secondary)();
    });
}

void ToastPresenter::endDrag(double velocityY)
{
    // Upward drags have a negative velocity and never pass; exactly 100 doesn't either.
    if (velocityY > kToastDismissFlingSpeed)
        dismiss();
}

bool ToastPresenter::handleKey(int key, int modifiers)
{
    if (!isUndoShortcut(key, Qt::KeyboardModifiers(modifiers)))
        return false;
    return controller().runUndoShortcut();
}

QString ToastPresenter::message() const
{
    return m_view ? m_view->toast.message : QString();
}

QString ToastPresenter::toneName() const
{
    return m_view ? enumName(m_view->toast.tone) : QString();
}

int ToastPresenter::maxLines() const
{
    // 0 stands both for no limit and for no toast.
    return m_view ? m_view->toast.maxLines.value_or(0) : 0;
}

int ToastPresenter::durationMs() const
{
    if (!m_view)
        return 0;
    return int(std::chrono::duration_cast<std::chrono::milliseconds>(m_view->toast.duration).count());
}

QString ToastPresenter::toneIcon() const
{
    if (!m_view)
        return {};
    // The design's code points are not the installed font's own; the icon table maps them.
    const auto glyph = materialIcon(toastToneIcon(m_view->toast.tone).codePoint);
    // A code point missing from the icon table gives an empty string, so no icon is drawn.
    return glyph ? QString::fromUcs4(&glyph->glyph, 1) : QString();
}

QString ToastPresenter::toneColorToken() const
{
    return m_view ? QString::fromLatin1(toastToneIcon(m_view->toast.tone).paletteToken) : QString();
}

QString ToastPresenter::toastKey() const
{
    // Passed as text because a QML number is a double and can't hold every 64-bit value exactly.
    return m_view ? QString::number(m_view->toast.identity.value()) : QString();
}

std::vector<ToastButton> ToastPresenter::buttons() const
{
    return m_view ? toastActionButtons(m_view->toast.action) : std::vector<ToastButton>{};
}

QStringList ToastPresenter::buttonLabels() const
{
    QStringList labels;
    for (const ToastButton &button : buttons())
        labels << button.label;
    return labels;
}

QString ToastPresenter::undoShortcutHint() const
{
    // Only "Undo" carries a hint, so other toasts give an empty string.
    for (const ToastButton &button : buttons())
        if (!button.shortcutHint.isEmpty())
            return button.shortcutHint;
    return {};
}

// Computed from the scheduler's clock on each call; no signal is emitted as time passes, so a
// caller has to ask again for each frame. A 4 s toast gives 0.75 after 1 s, and if dismissed then
// it stays at 0.75 through the exit.
double ToastPresenter::countdownRemaining() const
{
    if (!m_view || !m_view->toast.hasUndo())
        return 0;
    const TimePoint at = m_view->countdownStoppedAt.value_or(m_scheduler.now());
    const double elapsed = std::chrono::duration<double>(at - m_view->shownAt).count();
    const double total = std::chrono::duration<double>(m_view->toast.duration).count();
    // Avoids dividing by zero for a toast without a duration.
    if (total <= 0)
        return 0;
    return std::clamp(1.0 - elapsed / total, 0.0, 1.0);
}

} // namespace quellory
