/*
 * Keeps the state of the assistant's floating button and of its approval notice in step with the
 * chat stream, the availability switch and the review statistics. Listeners set up in the
 * constructor emit changed(), and the getters then read the providers afresh. Whether the panel is
 * open is told from outside through setPanelOpen; openChat and toggle merely emit requests.
 */
#include "features/chat/assistant/assistant_float_model.h"

#include "features/chat/assistant/approval_prompt_model.h"
#include "features/chat/assistant/chat_stream_notifier.h"
#include "features/knowledge/public/knowledge_providers.h"
#include "features/preferences/public/bool_preference.h"
#include "ui/theme/layout_tokens.h"
#include "ui/toast/toast_controller.h"

#include <QPointer>

namespace quellory {

QString assistantButtonLabel(bool panelOpen, qint64 pendingReviews)
{
    if (panelOpen)
        return QStringLiteral("Close AI assistant");
    if (pendingReviews > 0)
        return QStringLiteral("Open AI assistant, ") + QString::number(pendingReviews) +
               QStringLiteral(" pending reviews");
    return QStringLiteral("Open AI assistant");
}

// Defined here so the header can do without the provider and response types.
struct AssistantFloatModel::Subscriptions {
    std::optional<ProviderSubscription<ChatState>> state;
    std::optional<ProviderSubscription<AsyncValue<PatchStatsResponse>>> reviews;
    std::optional<ProviderSubscription<bool>> available;
};

AssistantFloatModel::AssistantFloatModel(ProviderContainer &providers, QObject *parent)
    : QObject(parent), m_providers(providers), m_subscriptions(std::make_unique<Subscriptions>())
{
    // The callbacks hold this guarded pointer and do nothing once the model is gone.
    const QPointer<AssistantFloatModel> self(this);
    // Has to exist before the listener below, which fires during the constructor and calls
    // setApproval on it.
    m_approval = makeReplyApprovalPrompt(providers);
    m_subscriptions->state.emplace(providers.listen(chatStreamProvider,
                                                    [self](const auto &, const ChatState &next) {
                                                        if (!self)
                                                            return;
                                                        // A reply may have learned something: the count of
                                                        // changes to review is asked again.
                                                        const bool ended =
                                                            self->m_streaming && !next.isStreaming;
                                                        // Updated after "ended" has compared the old flag.
                                                        // As m_streaming starts false, the first immediate
                                                        // call cannot count as the end of a reply.
                                                        self->m_streaming = next.isStreaming;
                                                        self->m_approval->setApproval(next.pendingApproval);
                                                        if (ended)
                                                            self->refreshReviews();
                                                        emit self->changed();
                                                    },
                                                    {.fireImmediately = true}));
    m_subscriptions->available.emplace(
        providers.listen(aiAssistantAvailableProvider, [self](const auto &, const auto &) {
            if (self)
                emit self->changed();
        }));
    m_subscriptions->reviews.emplace(providers.listen(patchStatsProvider, [self](const auto &, const auto &) {
        if (self)
            emit self->changed();
    }));
}

// Stands here because the header merely declares Subscriptions and ApprovalPromptModel, and
// unique_ptr needs complete types to delete them.
AssistantFloatModel::~AssistantFloatModel() = default;

void AssistantFloatModel::setPanelOpen(bool open)
{
    // Setting the same value again neither asks for the count anew nor emits changed().
    if (open == m_panelOpen)
        return;
    m_panelOpen = open;
    if (open)
        refreshReviews();
    emit changed();
}

void AssistantFloatModel::refreshReviews()
{
    // The patchStatsProvider listener from the constructor reports the new count through
    // changed().
    m_providers.invalidate(patchStatsProvider);
}

bool AssistantFloatModel::available() const
{
    return m_providers.read(aiAssistantAvailableProvider);
}

int AssistantFloatModel::pendingReviews() const
{
    const AsyncValue<PatchStatsResponse> stats = m_providers.read(patchStatsProvider);
    const PatchStatsResponse *value = stats.valueOrNull();
    // Until a value has loaded the count is 0, so the button neither pulses nor names a number.
    return value ? int(value->pendingCount) : 0;
}

QString AssistantFloatModel::tooltip() const
{
    const QString key = QStringLiteral(" (") + shortcutLabel(QStringLiteral("J")) + QLatin1Char(')');
    return (m_panelOpen ? QStringLiteral("Close chat") : QStringLiteral("Ask Quellory")) + key;
}

bool AssistantFloatModel::noticeShown() const
{
    return !m_panelOpen && m_approval->shown();
}

QObject *AssistantFloatModel::approval() const
{
    return m_approval.get();
}

void AssistantFloatModel::openChat()
{
    if (!available()) {
        showToast(m_providers.notifier(toastControllerProvider),
                  QStringLiteral("The AI assistant is off. Turn it on in Settings."), ToastTone::info);
        return;
    }
    const ChatState state = m_providers.read(chatStreamProvider);
    // Set before the panel is asked to open, so that it comes up on the conversation of the
    // waiting reply. Without a session id in the stream the panel keeps its own selection.
    if (state.sessionId)
        m_providers.notifier(aiPanelSessionIdProvider).set(state.sessionId);
    emit openPanelRequested();
}

void AssistantFloatModel::toggle()
{
    // m_panelOpen is left alone here; it changes when setPanelOpen is called.
    emit togglePanelRequested();
}

} // namespace quellory
