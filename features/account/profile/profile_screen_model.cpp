/*
 * Backs the account page. The getters read the signed-in user from the auth state on each call, so
 * no copy of the user is kept here and userChanged only tells the view to ask again. The name
 * editor runs from startEditing() through saveName() to the detached runSave(). Name and picture
 * edits go to the repository first, and the user it answers with is then stored through the
 * session core. Both request coroutines hold a QPointer to the model, because the page may close
 * while they wait.
 */
#include "features/account/profile/profile_screen_model.h"

#include "core/model/statistics_account.h"
#include "core/session/auth/auth_state.h"
#include "core/session/auth/auth_state_notifier.h"
#include "core/session/auth/user_repository.h"
#include "features/account/auth/account_actions.h"
#include "features/account/public/auth_providers.h"
#include "features/account/public/auth_validation.h"
#include "features/account/profile/account_texts.h"
#include "features/account/public/verification_resender.h"
#include "platform/async/detach.h"
#include "platform/providers/held_subscription.h"

#include <QPointer>

namespace quellory {

namespace {

// The pointer is borrowed and is null when the state carries no user. Use it at once and don't
// hold it across a co_await, since the auth state can change meanwhile.
const User *userOf(const AuthState &state)
{
    return state.user.get();
}

} // namespace

// The resender's seams are copied from m_seams, not from the parameter, which has already been
// moved from. This relies on m_seams being declared before m_verification in the class.
ProfileScreenModel::ProfileScreenModel(ProviderContainer &providers, ProfileScreenSeams seams, QObject *parent)
    : QObject(parent), m_providers(providers), m_seams(std::move(seams)),
      m_verification(new VerificationResender(providers, {m_seams.showToast, m_seams.showErrorToastFor}, this))
{
    // The listener captures this, so the subscription is kept in a member and is tied to the
    // model's lifetime.
    m_watch = holdSubscription(
        m_providers.listen(authStateProvider, [this](const std::optional<AuthState> &, const AuthState &) {
            emit userChanged();
        }));
    // A change confirmed elsewhere in the meantime shows at once.
    if (const User *user = userOf(m_providers.read(authStateProvider)); user && user->pendingEmail)
        detach(m_providers.notifier(authStateProvider).refreshCurrentUser(1), QStringLiteral("ProfileScreen.refresh"));
}

ProfileScreenModel::~ProfileScreenModel() = default;

// Unlike displayName(), gives an empty string when nobody is signed in, so the "User" placeholder
// reaches neither the initials nor the editor.
QString ProfileScreenModel::currentDisplayName() const
{
    const User *user = userOf(m_providers.read(authStateProvider));
    return user ? user->displayName : QString();
}

QString ProfileScreenModel::displayName() const
{
    const User *user = userOf(m_providers.read(authStateProvider));
    return user ? user->displayName : QStringLiteral("User");
}

QString ProfileScreenModel::email() const
{
    const User *user = userOf(m_providers.read(authStateProvider));
    return user ? user->email : QString();
}

QString ProfileScreenModel::initials() const
{
    return profileInitials(currentDisplayName());
}

QString ProfileScreenModel::avatarSource() const
{
    const User *user = userOf(m_providers.read(authStateProvider));
    return user ? loadableAvatarAddress(user->avatarUrl) : QString();
}

QString ProfileScreenModel::memberSince() const
{
    const User *user = userOf(m_providers.read(authStateProvider));
    return user ? memberSinceText(user->createdAt) : QString();
}

// An unverified address outranks a pending change: a user with emailVerified false and a
// pendingEmail gets "verify", not "pending".
QString ProfileScreenModel::banner() const
{
    const User *user = userOf(m_providers.read(authStateProvider));
    if (!user)
        return {};
    if (!user->emailVerified)
        return QStringLiteral("verify");
    return user->pendingEmail ? QStringLiteral("pending") : QString();
}

// Depends on pendingEmail alone, so the text can be filled while banner() says "verify"; the view
// has to choose the card by banner().
QString ProfileScreenModel::pendingBannerText() const
{
    const User *user = userOf(m_providers.read(authStateProvider));
    if (!user || !user->pendingEmail)
        return {};
    return QStringLiteral("We sent a link to ") + *user->pendingEmail + QStringLiteral(". You keep using ") +
           user->email +
           QStringLiteral(" until you open it and tap Confirm new email. Signing in with Google or Apple at the new "
                          "address won't finish the change, and can start a separate account.");
}

void ProfileScreenModel::setNameText(const QString &text)
{
    // Writing back the same text must not clear an error that still applies to it, nor signal a
    // change that a two-way binding would answer again.
    if (text == m_nameText)
        return;
    m_nameText = text;
    m_nameError.clear();
    emit editorChanged();
}

void ProfileScreenModel::startEditing()
{
    m_editing = true;
    m_nameError.clear();
    m_nameText = currentDisplayName();
    emit editorChanged();
}

void ProfileScreenModel::saveName()
{
    if (m_saving)
        return;
    // A rejected name leaves the editor open with its text, and nothing is sent.
    if (const std::optional<QString> error = validateDisplayName(m_nameText)) {
        m_nameError = *error;
        emit editorChanged();
        return;
    }
    const QString name = m_nameText.trimmed();
    // Compares after trimming: with "Ana" stored, an accepted "Ana " becomes "Ana", so the editor
    // closes without a request.
    if (name == currentDisplayName()) {
        m_editing = false;
        emit editorChanged();
        return;
    }
    // Set before the coroutine starts, so a second Enter is turned away by the check at the top.
    m_saving = true;
    emit editorChanged();
    detach(runSave(name), QStringLiteral("ProfileScreen.saveName"));
}

QCoro::Task<> ProfileScreenModel::runSave(QString name)
{
    const QPointer<ProfileScreenModel> self(this);
    // Both handles are taken before the first co_await and live in the coroutine, so a save under
    // way can still reach the session core after the page is gone.
    const auto repository = m_providers.read(userRepositoryProvider);
    const auto core = m_providers.notifier(authStateProvider).coreHandle();
    std::exception_ptr failure;
    try {
        User user = co_await repository->updateDisplayName(std::move(name));
        co_await core->saveUser(std::move(user));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    m_saving = false;
    // On failure the editor stays open with the typed name, ready for another try.
    if (!failure)
        m_editing = false;
    emit editorChanged();
    if (failure && m_seams.showErrorToastFor)
        m_seams.showErrorToastFor(failure);
}

void ProfileScreenModel::cancelEditing()
{
    m_editing = false;
    emit editorChanged();
}

void ProfileScreenModel::escapeEditing()
{
    if (!m_saving)
        cancelEditing();
}

void ProfileScreenModel::editAvatar()
{
    // runAvatar() calls this seam unchecked, and calling an empty std::function throws.
    if (m_seams.askAvatarAddress)
        detach(runAvatar(), QStringLiteral("ProfileScreen.avatar"));
}

QCoro::Task<> ProfileScreenModel::runAvatar()
{
    const QPointer<ProfileScreenModel> self(this);
    const User *user = userOf(m_providers.read(authStateProvider));
    const QString current = user ? user->avatarUrl.value_or(QString()) : QString();
    const std::optional<QString> answer = co_await m_seams.askAvatarAddress(current);
    // The page may have closed behind the dialog, and m_providers is reached through this, so the
    // check comes before the reads below. An empty answer is not a cancel and goes on to the
    // repository.
    if (!self || !answer)
        co_return;
    const auto repository = m_providers.read(userRepositoryProvider);
    const auto core = m_providers.notifier(authStateProvider).coreHandle();
    std::exception_ptr failure;
    try {
        User updated = co_await repository->updateAvatarUrl(*answer);
        co_await core->saveUser(std::move(updated));
    } catch (...) {
        failure = std::current_exception();
    }
    if (self && failure && m_seams.showErrorToastFor)
        m_seams.showErrorToastFor(failure);
}

void ProfileScreenModel::changeEmail()
{
    // canChangeEmail() tests the same seam, so the call does nothing exactly when that property is
    // false.
    if (m_seams.changeEmail)
        m_seams.changeEmail();
}

void ProfileScreenModel::openSessions()
{
    if (m_seams.push)
        m_seams.push(QStringLiteral("/profile/sessions"));
}

void ProfileScreenModel::signOut()
{
    if (m_seams.confirmSignOut)
        m_seams.confirmSignOut();
}

void ProfileScreenModel::back()
{
    if (m_seams.go)
        m_seams.go(QStringLiteral("/settings"));
}

} // namespace quellory
