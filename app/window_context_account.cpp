// The account dialogs over this window, and the sign-out every sign-out control goes through.
#include "app/window_context.h"

#include "core/session/auth/auth_state_notifier.h"
#include "core/store/entity_cache.h"
#include "core/sync/outbox/offline_queue_service.h"
#include "core/sync/wiring/sync_overrides.h"
#include "features/account/account_dialogs.h"
#include "features/account/profile/account_texts.h"
#include "features/account/profile/data_transfer_form.h"
#include "features/account/profile/delete_account_form.h"
#include "features/account/profile/password_dialog_form.h"
#include "features/notes/data/note_export.h"
#include "features/tasks/quick_add/file_pick_dialog.h"
#include "platform/async/detach.h"
#include "platform/ui/overlay_stack.h"
#include "ui/links/external_link.h"
#include "ui/surfaces/confirm_dialogs.h"
#include "ui/surfaces/surfaces.h"

namespace quellory {

namespace {

// What happens to the unsynced changes on sign-out. Backing out has no value here: it travels as
// an empty optional, so test the optional before reading the choice.
enum class SignOutChoice { keep, discard };

// Where the user removes an application's access to a Google account.
constexpr auto kGooglePermissionsAddress = "https://myaccount.google.com/permissions";

// Gives null both when the window is gone and when its container is disposed, so one test covers
// both. The pointer holds good until the next suspension; a coroutine that needs the container
// after a co_await has to call this again.
ProviderContainer *liveContainer(const QPointer<WindowContext> &self)
{
    if (!self)
        return nullptr;
    ProviderContainer &container = self->providers();
    return container.isDisposed() ? nullptr : &container;
}

// Looks the container up afresh at each call, so a toast shown long after its dialog opened gets
// either a usable container or null.
LiveContainer liveOf(QPointer<WindowContext> self)
{
    return [self] { return liveContainer(self); };
}

// Cancel (focused), "Discard and sign out", "Keep and sign out"; any other close is no choice.
QCoro::Task<std::optional<SignOutChoice>> askAboutUnsyncedWork(QPointer<Surfaces> surfaces, int count)
{
    AlertDialogContent content;
    content.title = QStringLiteral("Sign out with changes waiting?");
    content.message = unsyncedSignOutMessage(count);
    const QString discard = QStringLiteral("discard");
    const QString keep = QStringLiteral("keep");
    // Cancel carries the bool false while the other two carry strings; the type check after the
    // dialog relies on that difference.
    content.buttons = {DialogButton{QStringLiteral("Cancel"), QStringLiteral("cancel"), false, false, true},
                       DialogButton{QStringLiteral("Discard and sign out"), discard, discard, true, false},
                       DialogButton{QStringLiteral("Keep and sign out"), keep, keep, false, false}};
    content.focusedButton = 0;
    // The caller waits on the cache and the queue before asking, so the surfaces may be gone by
    // now. With nowhere to ask, the answer is none and the sign-out stops.
    if (!surfaces)
        co_return std::nullopt;
    const OverlayResult result = co_await surfaces->showAppDialog(content.toSurfaceContent());
    if (!result || result->typeId() != QMetaType::QString)
        co_return std::nullopt;
    if (result->toString() == discard)
        co_return SignOutChoice::discard;
    if (result->toString() == keep)
        co_return SignOutChoice::keep;
    co_return std::nullopt;
}

// Gathers the unsynced work, asks, discards if told to, and last requests the sign-out. It is a
// free coroutine taking guarded pointers by value, so the window may be destroyed during any wait
// without the frame reaching into it.
QCoro::Task<> runConfirmSignOut(QPointer<WindowContext> self, QPointer<Surfaces> surfaces, bool confirm)
{
    ProviderContainer *container = liveContainer(self);
    if (!container)
        co_return;
    // The queue is read only if it already exists, so asking to sign out doesn't create the
    // service just to count its entries. The shared pointer keeps it alive through the waits
    // below.
    const std::shared_ptr<OfflineQueueService> queue = container->exists(offlineQueueServiceProvider)
                                                           ? container->read(offlineQueueServiceProvider)
                                                           : nullptr;
    EntityCache *cache = container->read(syncEntityCacheProvider);
    // The cache alone decides whether the unsynced question is asked; the count below just feeds
    // its text. No cache counts as nothing unsynced.
    const bool unsynced = cache ? co_await cache->hasUnsyncedWork() : false;
    int count = 0;
    if (queue) {
        // Waiting entries and conflicts are added up: 3 queued and 2 in conflict pass 5 to the
        // message.
        count = int(queue->queue().size());
        count += int((co_await queue->conflicts()).size());
    }
    if (!liveContainer(self))
        co_return;
    // Starting from keep lets a call with nothing unsynced and confirm false sign out without a
    // question. The unsynced question replaces the plain confirmation, so the user meets one
    // dialog at most.
    std::optional<SignOutChoice> choice = SignOutChoice::keep;
    if (unsynced)
        choice = co_await askAboutUnsyncedWork(surfaces, count);
    else if (confirm && !co_await showConfirmDialog(surfaces, QStringLiteral("Sign out"),
                                                    QStringLiteral("Are you sure you want to sign out?"),
                                                    QStringLiteral("Sign out"), true))
        choice = std::nullopt;
    // A dialog can stay open for long, so the window is checked again before anything is
    // discarded.
    if (!choice || !liveContainer(self))
        co_return;
    // Awaited so that the discard is over before the sign-out begins. Keep leaves the queue
    // untouched, and without a queue discard goes straight on to signing out.
    if (*choice == SignOutChoice::discard && queue)
        co_await queue->discardUnsynced();
    // Looked up once more because the discard may have suspended; the container from the top may
    // be gone.
    if (ProviderContainer *live = liveContainer(self))
        co_await live->notifier(authStateProvider).requestSignOut();
}

QCoro::Task<> forgetAccountStore(QPointer<WindowContext> self, QString userId)
{
    ProviderContainer *container = liveContainer(self);
    EntityCache *cache = container ? container->read(syncEntityCacheProvider) : nullptr;
    if (cache)
        co_await cache->forgetAccount(std::move(userId));
}

} // namespace

// Returns before the user has answered. Passing false for confirm drops the plain question but not
// the one about unsynced work.
void WindowContext::confirmSignOut(bool confirm)
{
    detach(
        runConfirmSignOut(QPointer<WindowContext>(this), qobject_cast<Surfaces *>(m_surfaces.get()), confirm),
        QStringLiteral("WindowContext.confirmSignOut"));
}

void WindowContext::showPasswordDialog()
{
    const QPointer<Surfaces> surfaces(qobject_cast<Surfaces *>(m_surfaces.get()));
    if (!surfaces)
        return;
    PasswordDialogForm::Seams seams;
    seams.showToast = accountSuccessToasts(liveOf(QPointer<WindowContext>(this)));
    // The desktop offers Apple sign-in through the browser.
    seams.appleSignInAvailable = [] { return true; };
    QPointer<PasswordDialogForm> form = new PasswordDialogForm(providers(), std::move(seams), surfaces);
    // The final true lets the user close this dialog by other means than its buttons; the delete
    // and transfer dialogs pass false.
    detach(runFormDialog<PasswordDialogForm>(surfaces, QStringLiteral("PasswordDialog"), form, true),
           QStringLiteral("PasswordDialog"));
}

void WindowContext::showDeleteAccountDialog()
{
    const QPointer<WindowContext> self(this);
    const QPointer<Surfaces> surfaces(qobject_cast<Surfaces *>(m_surfaces.get()));
    if (!surfaces)
        return;
    DeleteAccountForm::Seams seams;
    seams.openGooglePermissions = [self] {
        if (ProviderContainer *container = liveContainer(self))
            openExternalLink(*container, QString::fromLatin1(kGooglePermissionsAddress));
    };
    // Captures the flag's pointer rather than the window, so the reset doesn't depend on the
    // window still being there.
    seams.forgetSignIns = [flag = m_deviceHasSignedIn] { *flag = false; };
    seams.openExport = [self] {
        if (self)
            self->showDataTransferDialog(false);
    };
    // The task finishes without doing anything when the window, its container or the cache is
    // gone.
    seams.forgetAccountStore = [self](QString userId) { return forgetAccountStore(self, std::move(userId)); };
    QPointer<DeleteAccountForm> form = new DeleteAccountForm(providers(), std::move(seams), surfaces);
    // Only its own buttons close it.
    detach(runFormDialog<DeleteAccountForm>(surfaces, QStringLiteral("DeleteAccountDialog"), form, false),
           QStringLiteral("DeleteAccountDialog"));
}

void WindowContext::showDataTransferDialog(bool import)
{
    const QPointer<WindowContext> self(this);
    const QPointer<Surfaces> surfaces(qobject_cast<Surfaces *>(m_surfaces.get()));
    if (!surfaces)
        return;
    DataTransferForm::Seams seams;
    seams.askSavePath = providers().read(fileSaveDialogProvider);
    // A picker supplied by the shell takes precedence; the file dialog is the fallback.
    seams.pickFile = m_shell.pickFile;
    if (!seams.pickFile)
        seams.pickFile = [self] {
            // Engine and window are looked up when the user picks, not when the dialog opens. With
            // the window gone the picker gets null pointers, so the form still receives a task to
            // await.
            return self ? pickFileWithDialog(QPointer<QQmlEngine>(self->m_engine.get()),
                                             QPointer<QQuickWindow>(self->window()))
                        : pickFileWithDialog({}, {});
        };
    seams.showToast = accountSuccessToasts(liveOf(self));
    const auto kind = import ? DataTransferForm::Kind::importData : DataTransferForm::Kind::exportData;
    QPointer<DataTransferForm> form = new DataTransferForm(providers(), kind, std::move(seams), surfaces);
    // Only its own buttons close it: Cancel also stops the transfer.
    detach(runFormDialog<DataTransferForm>(surfaces, QStringLiteral("DataTransferDialog"), form, false),
           QStringLiteral("DataTransferDialog"));
}

} // namespace quellory
