/*
 * Backs an editor that lists an owner's aliases and adds or removes them. The provider's list
 * flows through rebuild into m_aliases, which feeds the chips, the duplicate check and the lookup
 * on removal. Adding and removing run as detached coroutines that call the alias mutations and
 * report through toasts. They do not edit m_aliases themselves; the list changes when the provider
 * does.
 */
#include "features/people/aliases/alias_editor_model.h"

#include "core/api/api_error.h"
#include "platform/async/detach.h"
#include "ui/toast/failure_toast.h"
#include "ui/toast/toast_controller.h"

#include <chrono>

namespace quellory {

namespace {

// Holds a non-ASCII apostrophe, so it has to be turned into a QString with fromUtf8.
constexpr auto kDerivedTooltip = "Added automatically from your notes, can’t be removed";

QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

} // namespace

// Gives the text to send, a duplicate mark, or neither for blank input. Letter case is ignored
// when comparing but kept when sending: " Ops " is a duplicate if "ops" is listed, and is
// otherwise sent as "Ops".
AliasInput checkedAliasInput(const QString &input, const std::vector<EntityAlias> &listed)
{
    const QString trimmed = input.trimmed();
    if (trimmed.isEmpty())
        return {};
    const QString folded = trimmed.toLower();
    for (const EntityAlias &alias : listed) {
        if (alias.alias.toLower() == folded)
            return {std::nullopt, true};
    }
    return {trimmed, false};
}

AliasEditorModel::AliasEditorModel(ProviderContainer &container, AliasOwner owner, QObject *parent)
    : QObject(parent), m_container(container), m_owner(std::move(owner))
{
    using Subscription = ProviderSubscription<AsyncValue<std::vector<EntityAlias>>>;
    m_watch = std::make_shared<Subscription>(m_container.listen(
        entityAliasesProvider(m_owner), [this](const auto &, const auto &) { rebuild(); }));
    // Takes in the state the provider already has, without waiting for its next change.
    rebuild();
}

AliasEditorModel::~AliasEditorModel() = default;

void AliasEditorModel::rebuild()
{
    const auto listed = m_container.read(entityAliasesProvider(m_owner));
    // The value is asked for first, so a state that has both a value and an error still counts as
    // loaded.
    if (listed.hasValue()) {
        m_aliases = listed.value();
        m_state = QStringLiteral("loaded");
    } else if (listed.hasError()) {
        // Adding still works; duplicates then cannot be told.
        m_aliases.clear();
        m_state = QStringLiteral("error");
    } else {
        // m_aliases is left alone here, so aliases shown earlier stay while a new load runs.
        m_state = QStringLiteral("loading");
    }
    emit changed();
}

QVariantList AliasEditorModel::chips() const
{
    QVariantList chips;
    const auto append = [&chips](const EntityAlias &alias) {
        chips.append(QVariantMap{{QStringLiteral("id"), alias.id},
                                 {QStringLiteral("alias"), alias.alias},
                                 {QStringLiteral("derived"), alias.derived()},
                                 {QStringLiteral("tooltip"), alias.derived()
                                                                 ? QString::fromUtf8(kDerivedTooltip)
                                                                 : QStringLiteral("Remove ") + alias.alias}});
    };
    // Two passes put the removable aliases before the derived ones and keep the list order within
    // each group: derived A, own B, own C becomes B, C, A.
    for (const EntityAlias &alias : m_aliases) {
        if (!alias.derived())
            append(alias);
    }
    for (const EntityAlias &alias : m_aliases) {
        if (alias.derived())
            append(alias);
    }
    return chips;
}

void AliasEditorModel::setText(const QString &text)
{
    const QString limited = text.left(kAliasMaxLength);
    if (limited == m_text)
        return;
    m_text = limited;
    emit textChanged();
}

void AliasEditorModel::submit()
{
    if (m_text.trimmed().isEmpty() || m_busy)
        return;
    const AliasInput input = checkedAliasInput(m_text, m_aliases);
    if (input.duplicate) {
        showToast(m_container.notifier(toastControllerProvider),
                  quoted(m_text.trimmed()) + QStringLiteral(" is already listed"), ToastTone::info);
        setText(QString());
        return;
    }
    // Set before the coroutine starts, since runAdd clears it and could finish without suspending;
    // set afterwards, it would stay true and block later submits. The text to send is present
    // here, as blank and duplicate input have already returned.
    m_busy = true;
    detach(runAdd(this, &m_container, m_owner, *input.send), QStringLiteral("AliasEditor.add"));
}

QCoro::Task<> AliasEditorModel::runAdd(QPointer<AliasEditorModel> self, ProviderContainer *container,
                                       AliasOwner owner, QString alias)
{
    // Fetched before the await, so the toast below does not have to reach it through the editor.
    ToastController *toasts = &container->notifier(toastControllerProvider);
    bool added = false;
    std::exception_ptr failure;
    try {
        co_await container->notifier(aliasMutationsProvider).add(std::move(owner), std::move(alias));
        added = true;
    } catch (...) {
        failure = std::current_exception();
    }
    // The editor may have been closed during the await. Its members must not be touched then, and
    // no toast follows.
    if (!self)
        co_return;
    self->m_busy = false;
    // One kept in the outbox goes out later like any other change: the field is done with it.
    if (added || ApiError::isOfflineQueued(failure))
        self->setText(QString());
    // A failure that was not queued leaves the typed text in the field, so it can be submitted
    // again.
    if (failure)
        showFailureToast(*toasts, failure);
}

void AliasEditorModel::remove(const QString &aliasId)
{
    for (const EntityAlias &alias : m_aliases) {
        // Derived aliases and unknown ids are ignored. The coroutine gets its own copy of the
        // alias, because a rebuild may replace m_aliases while it runs.
        if (alias.id == aliasId && !alias.derived()) {
            detach(runRemove(&m_container, m_owner, alias), QStringLiteral("AliasEditor.remove"));
            return;
        }
    }
}

// Takes no pointer to the editor, so the removal and its undo work after the editor is closed; the
// container must still exist then.
QCoro::Task<> AliasEditorModel::runRemove(ProviderContainer *container, AliasOwner owner, EntityAlias alias)
{
    ToastController *toasts = &container->notifier(toastControllerProvider);
    try {
        // The owner is passed without a move because the undo below needs it again.
        co_await container->notifier(aliasMutationsProvider).remove(owner, alias.id);
    } catch (...) {
        showFailureToast(*toasts, std::current_exception());
        co_return;
    }
    // Offered only after the removal succeeded. Undo adds the same text again through the ordinary
    // add; the old alias id is not reused.
    toasts->showUndo(
        QStringLiteral("Removed ") + quoted(alias.alias),
        [container, owner, text = alias.alias]() -> QCoro::Task<> {
            return container->notifier(aliasMutationsProvider).add(owner, text);
        },
        ToastTone::destructive, std::chrono::seconds(6));
}

} // namespace quellory
