/*
 * Carries a provider sign-in through its e-mail confirmation and stores the pending step so that a
 * later controller can restore it. The controller holds one step at a time, publishes its state,
 * and asks the repository for a code and then for its confirmation, which runs through
 * completeSignIn. The store keeps one record per server and performs its writes one after another.
 * Late request results are recognised by the identity of the step, a late restore by the
 * generation counter. The coroutines refer to the controller weakly, so a running request does not
 * keep it alive.
 */
#include "features/account/auth/email_step.h"

#include "core/api/api_config.h"
#include "core/session/key_store.h"
#include "features/account/public/account_auth_repository.h"
#include "features/account/auth/complete_sign_in.h"
#include "features/account/auth/sign_in_device_key.h"
#include "features/account/public/sign_in_notices.h"
#include "platform/async/detach.h"
#include "platform/json/json.h"
#include "platform/log/log.h"

namespace quellory {

namespace {

QDateTime systemNow()
{
    return QDateTime::currentDateTimeUtc();
}

// None is written as null, not left out, because decode insists on the "confirm_email" key for
// google.
Json optionalText(const std::optional<QString> &text)
{
    return text ? Json(text->toStdString()) : Json(nullptr);
}

// A text or null; anything else makes the record invalid.
bool readOptionalText(const Json &object, const char *key, std::optional<QString> &out)
{
    const auto found = object.find(key);
    if (found == object.end() || found->is_null())
        return true;
    if (!found->is_string())
        return false;
    out = QString::fromStdString(found->get<std::string>());
    return true;
}

} // namespace

// ---- EmailStepStore

EmailStepStore::EmailStepStore(std::shared_ptr<KeyStore> store, std::function<QString()> baseUrl,
                               std::function<QDateTime()> now)
    : m_store(std::move(store)), m_baseUrl(std::move(baseUrl)), m_now(now ? std::move(now) : systemNow)
{
}

std::shared_ptr<EmailStepStore> EmailStepStore::create(std::shared_ptr<KeyStore> store,
                                                       std::function<QString()> baseUrl,
                                                       std::function<QDateTime()> now)
{
    // read() relies on weak_from_this(), which needs an instance owned by a shared_ptr.
    return std::shared_ptr<EmailStepStore>(new EmailStepStore(std::move(store), std::move(baseUrl), std::move(now)));
}

QString EmailStepStore::storageKey() const
{
    return QString::fromLatin1(storageKeyPrefix) + ApiConfig::serverScopeKey(m_baseUrl ? m_baseUrl() : QString());
}

QString EmailStepStore::encode(const StoredEmailStep &record)
{
    const Json json = {
        {"provider", oauthProviderWord(record.step.provider).toStdString()},
        {"pending_token", record.step.pendingToken.toStdString()},
        {"confirm_email", optionalText(record.step.confirmEmail)},
        {"email", optionalText(record.sentTo)},
        {"expires_at", record.expiresAt.toUTC().toString(Qt::ISODateWithMs).toStdString()},
    };
    return dumpJsonString(json);
}

std::optional<StoredEmailStep> EmailStepStore::decode(const QString &text)
{
    // Parsing without exceptions: malformed text gives a discarded value, which is no object, and
    // so ends as none like the other misfits below.
    const Json json = Json::parse(text.toStdString(), nullptr, false);
    if (!json.is_object())
        return std::nullopt;
    const auto provider = json.find("provider");
    if (provider == json.end() || !provider->is_string())
        return std::nullopt;
    const auto kind = oauthProviderFromWord(QString::fromStdString(provider->get<std::string>()));
    if (!kind)
        return std::nullopt;
    std::optional<QString> confirmEmail;
    std::optional<QString> sentTo;
    if (!readOptionalText(json, "confirm_email", confirmEmail) || !readOptionalText(json, "email", sentTo))
        return std::nullopt;
    if (*kind == OAuthProvider::google && !json.contains("confirm_email"))
        return std::nullopt;
    const auto token = json.find("pending_token");
    const auto expires = json.find("expires_at");
    if (token == json.end() || !token->is_string() || expires == json.end() || !expires->is_string())
        return std::nullopt;
    const QDateTime expiresAt = QDateTime::fromString(QString::fromStdString(expires->get<std::string>()), Qt::ISODateWithMs);
    if (!expiresAt.isValid())
        return std::nullopt;
    return StoredEmailStep{
        std::move(sentTo), expiresAt.toUTC(),
        PendingEmailStep(*kind, QString::fromStdString(token->get<std::string>()), std::move(confirmEmail))};
}

SharedFuture<> EmailStepStore::enqueue(std::optional<QString> value)
{
    // Each operation awaits the previous tail, so a save followed by a clear reaches the key store
    // in that order. The storage key is computed now, not when the turn comes, so a server change
    // in between does not redirect a waiting write.
    m_tail = SharedFuture<>(runAfter(m_tail, m_store, storageKey(), std::move(value)));
    return m_tail;
}

QCoro::Task<> EmailStepStore::runAfter(SharedFuture<> previous, std::shared_ptr<KeyStore> store, QString key,
                                       std::optional<QString> value)
{
    // The coroutine owns the key store pointer and the key, so a queued write does not depend on
    // the EmailStepStore still existing.
    co_await previous;
    std::exception_ptr failure;
    try {
        if (value)
            co_await store->write(key, *value);
        else
            co_await store->remove(key);
    } catch (...) {
        failure = std::current_exception();
    }
    // The failure ends here, in the log, so operations queued behind this one still run; save()
    // and clear() do not report it to their callers.
    if (failure)
        logLine(QString::fromLatin1("[EmailStepStore] write failed: ") + failureTypeName(failure));
}

QCoro::Task<> EmailStepStore::save(StoredEmailStep record)
{
    return enqueue(encode(record)).task();
}

QCoro::Task<> EmailStepStore::clear()
{
    return enqueue(std::nullopt).task();
}

QCoro::Task<std::optional<StoredEmailStep>> EmailStepStore::read()
{
    return readAfter(weak_from_this(), m_tail, m_store, storageKey(), m_now());
}

QCoro::Task<std::optional<StoredEmailStep>> EmailStepStore::readAfter(std::weak_ptr<EmailStepStore> weak,
                                                                      SharedFuture<> tail,
                                                                      std::shared_ptr<KeyStore> store, QString key,
                                                                      QDateTime now)
{
    // Waiting for the tail lets the read see the saves queued before it.
    co_await tail;
    std::optional<QString> text;
    std::exception_ptr failure;
    try {
        text = co_await store->read(key);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        logLine(QString::fromLatin1("[EmailStepStore] read failed: ") + failureTypeName(failure));
        co_return std::nullopt;
    }
    if (!text)
        co_return std::nullopt;
    std::optional<StoredEmailStep> record = decode(*text);
    // The comparison is strict: a record that expires at 10:00:00.000 is already too old for a
    // read at that very millisecond.
    if (record && record->expiresAt > now)
        co_return record;
    // Undecodable or expired: the stored text is removed, and the reader waits until that is done.
    if (const auto self = weak.lock()) {
        const SharedFuture<> cleared = self->enqueue(std::nullopt);
        co_await cleared;
    }
    co_return std::nullopt;
}

// ---- EmailStepController

EmailStepController::EmailStepController(Dependencies dependencies) : m_deps(std::move(dependencies))
{
    if (!m_deps.now)
        m_deps.now = systemNow;
}

std::shared_ptr<EmailStepController> EmailStepController::create(Dependencies dependencies)
{
    std::shared_ptr<EmailStepController> controller(new EmailStepController(std::move(dependencies)));
    // Restoring starts here, not in the constructor, because it takes a weak pointer, which is
    // available only once a shared_ptr owns the controller.
    controller->m_restore = SharedFuture<>(restore(controller));
    return controller;
}

QCoro::Task<> EmailStepController::restore(std::weak_ptr<EmailStepController> weak)
{
    std::shared_ptr<EmailStepStore> store;
    int generation = 0;
    if (const auto self = weak.lock()) {
        store = self->m_deps.store;
        generation = self->m_generation;
    }
    if (!store)
        co_return;
    const std::optional<StoredEmailStep> record = co_await store->read();
    const auto self = weak.lock();
    // start() and cancel() raise the generation. If it went from 0 to 1 during the read, the newer
    // state wins and the stored record is not shown.
    if (!record || !self || self->m_generation != generation)
        co_return;
    // A step makes sense only while signed out; with another status the stored record is cleared
    // instead of shown.
    if (self->m_deps.handOff->status() != AuthStatus::unauthenticated) {
        detach(store->clear(), QString::fromLatin1("EmailStepStore"));
        co_return;
    }
    self->m_expiry = record->expiresAt;
    EmailStepState state;
    state.pending = std::make_shared<const PendingEmailStep>(record->step);
    state.sentTo = record->sentTo;
    self->setState(std::move(state));
}

void EmailStepController::setState(EmailStepState state)
{
    m_state = std::move(state);
    if (m_deps.publish)
        m_deps.publish(m_state);
}

void EmailStepController::persist()
{
    // The deadline in m_expiry is written again unchanged, so sending a code or changing the
    // address does not prolong the step.
    if (!m_state.pending || !m_expiry || !m_deps.store)
        return;
    detach(m_deps.store->save(StoredEmailStep{m_state.sentTo, *m_expiry, *m_state.pending}),
           QStringLiteral("EmailStepStore"));
}

bool EmailStepController::isStillCurrent(const std::shared_ptr<const PendingEmailStep> &step) const
{
    // Compares pointers, not contents: a step begun again with equal fields is a new object, so
    // answers meant for the earlier one are still refused.
    return m_state.pending == step;
}

void EmailStepController::onAuthStatusChanged(AuthStatus status)
{
    if (status != AuthStatus::unauthenticated)
        cancel();
}

void EmailStepController::start(PendingEmailStep step)
{
    // A step already pending is not replaced; cancel() has to come first.
    if (m_deps.handOff->status() != AuthStatus::unauthenticated || m_state.pending)
        return;
    ++m_generation;
    m_expiry = m_deps.now().addSecs(stepLifetimeSeconds);
    EmailStepState state;
    state.pending = std::make_shared<const PendingEmailStep>(std::move(step));
    setState(std::move(state));
    persist();
}

void EmailStepController::cancel()
{
    // Has an effect even with nothing pending: it outdates a running restore and clears the stored
    // record.
    ++m_generation;
    m_expiry.reset();
    setState(EmailStepState{});
    if (m_deps.store)
        detach(m_deps.store->clear(), QStringLiteral("EmailStepStore"));
}

void EmailStepController::changeEmail()
{
    // An address fixed by the provider's answer cannot be changed, and a busy step is left alone
    // until its request ends.
    if (!m_state.pending || m_state.busy || m_state.pending->confirmEmail)
        return;
    EmailStepState state = m_state;
    state.sentTo.reset();
    state.error.reset();
    setState(std::move(state));
    persist();
}

QCoro::Task<bool> EmailStepController::sendCode(QString address)
{
    // The refusals go through the coroutine with a null step, which yields false at once without
    // sending or touching the state.
    if (!m_state.pending || m_state.busy)
        return runSendCode({}, nullptr, QString());
    // A confirmEmail that came with the step overrides the address passed in.
    const QString target = m_state.pending->confirmEmail.value_or(address);
    if (target.isEmpty())
        return runSendCode({}, nullptr, QString());
    EmailStepState busy = m_state;
    busy.busy = true;
    busy.error.reset();
    // Busy is set and published before the request begins, so a second call made meanwhile is
    // refused.
    setState(std::move(busy));
    return runSendCode(weak_from_this(), m_state.pending, target);
}

QCoro::Task<bool> EmailStepController::runSendCode(std::weak_ptr<EmailStepController> weak,
                                                   std::shared_ptr<const PendingEmailStep> step, QString address)
{
    if (!step)
        co_return false;
    // Only the repository is held during the request; the controller is looked up again
    // afterwards, as it may be gone by then.
    std::shared_ptr<AccountAuthRepository> repository;
    if (const auto self = weak.lock())
        repository = self->m_deps.repository;
    if (!repository)
        co_return false;
    std::exception_ptr failure;
    try {
        co_await repository->requestSignupCode(step->provider, step->pendingToken, address);
    } catch (...) {
        failure = std::current_exception();
    }
    const auto self = weak.lock();
    // A result for a cancelled or replaced step is dropped without touching the state that
    // followed it.
    if (!self || !self->isStillCurrent(step))
        co_return false;
    EmailStepState state = self->m_state;
    state.busy = false;
    if (failure) {
        state.error = emailStepErrorMessage(failure, step->provider);
        self->setState(std::move(state));
        co_return false;
    }
    // The address is recorded only after the request succeeded, so a failed one leaves the earlier
    // sentTo in place.
    state.sentTo = address;
    state.error.reset();
    self->setState(std::move(state));
    self->persist();
    co_return true;
}

QCoro::Task<bool> EmailStepController::confirmCode(QString code)
{
    if (!m_state.pending || m_state.busy)
        return runConfirmCode({}, nullptr, QString());
    EmailStepState busy = m_state;
    busy.busy = true;
    busy.error.reset();
    setState(std::move(busy));
    return runConfirmCode(weak_from_this(), m_state.pending, std::move(code));
}

namespace {

// The request completeSignIn sends; a free coroutine so that nothing captured dies with a lambda.
QCoro::Task<FederatedSignInResult> confirmRequest(std::shared_ptr<AccountAuthRepository> repository,
                                         std::shared_ptr<const PendingEmailStep> step, QString code)
{
    FederatedSignInResult response = co_await repository->confirmSignupCode(step->provider, step->pendingToken, code);
    co_return response;
}

} // namespace

QCoro::Task<bool> EmailStepController::runConfirmCode(std::weak_ptr<EmailStepController> weak,
                                                      std::shared_ptr<const PendingEmailStep> step, QString code)
{
    if (!step)
        co_return false;
    std::shared_ptr<AccountAuthRepository> repository;
    std::shared_ptr<SessionHandOff> handOff;
    if (const auto self = weak.lock()) {
        repository = self->m_deps.repository;
        handOff = self->m_deps.handOff;
    }
    if (!repository || !handOff)
        co_return false;
    const SignInRequest request = [repository, step, code] { return confirmRequest(repository, step, code); };
    // A destroyed controller counts as not current, so completeSignIn revokes a session whose
    // answer arrives after that instead of adopting it.
    const std::function<bool()> isCurrent = [weak, step] {
        const auto self = weak.lock();
        return self && self->isStillCurrent(step);
    };
    std::optional<FederatedSignInResult> response;
    std::exception_ptr failure;
    try {
        response = co_await completeSignIn(handOff, request, isCurrent);
    } catch (...) {
        failure = std::current_exception();
    }
    const auto self = weak.lock();
    // A status change during adoption can cancel the step through onAuthStatusChanged, so a step
    // that is no longer current does not mean failure: the result decides.
    if (!self || !self->isStillCurrent(step))
        co_return !failure && response.has_value();
    if (failure) {
        EmailStepState state = self->m_state;
        state.busy = false;
        state.error = emailStepErrorMessage(failure, step->provider);
        self->setState(std::move(state));
        co_return false;
    }
    // Without an exception the step is over, even if no session was adopted; a failure, handled
    // above, keeps it pending for another try.
    self->cancel();
    co_return response.has_value();
}

} // namespace quellory
