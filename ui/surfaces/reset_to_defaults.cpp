/*
 * Supplies the texts of the reset question and runs it: a tap starts a detached coroutine that
 * awaits the confirm dialog and, on a yes, plays the haptic and emits resetConfirmed. The model
 * resets nothing itself; that is left to whoever is connected to the signal. Weak pointers carry
 * the model and the surfaces across the wait, since either may be destroyed meanwhile.
 */
#include "ui/surfaces/reset_to_defaults.h"

#include "platform/async/detach.h"
#include "ui/surfaces/confirm_dialogs.h"
#include "ui/surfaces/surfaces.h"

namespace quellory {

ResetToDefaultsTexts resetToDefaultsTexts(ResetToDefaultsPage page)
{
    switch (page) {
    case ResetToDefaultsPage::bottomBar:
        return {QStringLiteral("Reset the bottom bar?"),
                QStringLiteral("The bar goes back to its default tabs. What you added, removed or reordered is "
                               "forgotten, and there is no undo.")};
    case ResetToDefaultsPage::quickAddButtons:
        return {QStringLiteral("Show every button again?"),
                QStringLiteral("Every button you hid comes back to the composer. There is no undo.")};
    case ResetToDefaultsPage::sidebar:
        return {QStringLiteral("Reset the sidebar?"),
                QStringLiteral("Every item you hid and every section you collapsed goes back to the way Quellory "
                               "ships. There is no undo.")};
    }
    return {};
}

// Parameters are taken by value so that they live in the coroutine's frame through the wait. An
// empty haptic or reset is skipped, and the answer is still true.
QCoro::Task<bool> runResetToDefaults(ResetConfirm confirm, ResetToDefaultsTexts texts, std::function<void()> haptic,
                                     std::function<void()> reset)
{
    const bool confirmed = co_await confirm(texts.title, texts.message);
    if (!confirmed)
        co_return false;
    if (haptic)
        haptic();
    if (reset)
        reset();
    co_return true;
}

ResetToDefaultsButtonModel::ResetToDefaultsButtonModel(Surfaces *surfaces, ResetToDefaultsTexts texts,
                                                       std::function<void()> haptic, QObject *parent)
    : QObject(parent), m_surfaces(surfaces), m_texts(std::move(texts)), m_haptic(std::move(haptic))
{
}

void ResetToDefaultsButtonModel::tap()
{
    detach(ask(this), QStringLiteral("ResetToDefaults"));
}

// Static with a weak pointer, because a member coroutine would keep a raw `this` after the page
// closed. The task starts eagerly, so the lines before the first wait still run inside tap(),
// while the model exists.
QCoro::Task<> ResetToDefaultsButtonModel::ask(QPointer<ResetToDefaultsButtonModel> self)
{
    const QPointer<Surfaces> surfaces = self->m_surfaces;
    ResetConfirm confirm = [surfaces](QString title, QString message) {
        return showConfirmDialog(surfaces.data(), QString::fromLatin1(kResetToDefaultsConfirmLabel), std::move(message),
                                 std::move(title), true);
    };
    // The page may close while the dialog is open: nothing is reset then.
    const auto stillShown = [self] { return !self.isNull(); };
    co_await runResetToDefaults(
        std::move(confirm), self->m_texts,
        [self] {
            if (self && self->m_haptic)
                self->m_haptic();
        },
        [self, stillShown] {
            if (stillShown())
                emit self->resetConfirmed();
        });
}

} // namespace quellory
