/*
 * Sends a report about a reply and holds the state of the sheet that collects it.
 * ReportReplyModel::send() starts run() detached, and run() awaits the Send function given to the
 * constructor. On success the message identifier joins the set in chatReportsProvider; on failure
 * reportOutcomeMessage picks the sentence to show. reportChatMessage sorts HTTP failures into the
 * ChatReportError kinds that this choice rests on. A reason must be chosen before sending, and the
 * reason and note cannot change while a report is under way.
 */
#include "features/chat/assistant/chat_reports.h"

#include "core/api/api_error.h"
#include "core/api/api_request.h"
#include "platform/async/detach.h"
#include "platform/http/http_client.h"
#include "platform/http/http_error.h"
#include "ui/toast/toast_controller.h"

namespace quellory {

namespace {

// The order here is the order of the rows in the sheet. m_chosen is an index into this array, so
// reasons(), choose() and send() all depend on it.
constexpr ChatReportReason kReasons[] = {ChatReportReason::offensive, ChatReportReason::harmful,
                                         ChatReportReason::inaccurate, ChatReportReason::other};

} // namespace

QString chatReportReasonLabel(ChatReportReason reason)
{
    switch (reason) {
    case ChatReportReason::offensive:
        return QStringLiteral("Offensive");
    case ChatReportReason::harmful:
        return QStringLiteral("Harmful or unsafe");
    case ChatReportReason::inaccurate:
        return QStringLiteral("Wrong or misleading");
    // Leaves the switch for the last return, which also covers a value outside the listed reasons.
    case ChatReportReason::other:
        break;
    }
    return QStringLiteral("Something else");
}

Json chatReportBody(ChatReportReason reason, const QString &note)
{
    Json body{{"reason", enumName(reason).toStdString()}};
    const QString trimmed = note.trimmed();
    // A note of nothing but whitespace is left out of the body instead of being sent as an empty
    // text.
    if (!trimmed.isEmpty())
        body["note"] = toJson(trimmed);
    return body;
}

// The arguments are taken by value because the coroutine still needs them after it has been
// suspended. Only HttpError is sorted into kinds; other exceptions pass through unchanged and get
// the general sentence from reportOutcomeMessage.
QCoro::Task<> reportChatMessage(std::shared_ptr<HttpClient> client, QString messageId,
                                ChatReportReason reason, QString note)
{
    std::optional<ChatReportError> refused;
    try {
        co_await client->request(apiRequest(HttpMethod::post,
                                            QStringLiteral("/chat/messages/") + encodePathSegment(messageId) +
                                                QStringLiteral("/report"),
                                            chatReportBody(reason, note)));
        co_return;
    } catch (const HttpError &failure) {
        const std::optional<Response> &response = failure.response();
        // No data, a JSON null and bytes that are only whitespace all count as no body.
        const bool bodyless =
            response &&
            (std::holds_alternative<std::monostate>(response->data) ||
             (std::holds_alternative<Json>(response->data) && std::get<Json>(response->data).is_null()) ||
             response->bytes().trimmed().isEmpty());
        // Has to come before the general branch, where a 404 means that the message is gone.
        if (response && response->statusCode == 404 && bodyless) {
            refused = ChatReportError(ChatReportError::Kind::unavailable);
        } else {
            const ApiError error = ApiError::fromHttpFailure(failure);
            // A request queued while offline is recognised by a code carried in the message, not
            // by the network flag, so both are tested.
            if (error.isNetworkFailure || error.message == QLatin1String(ApiError::offlineQueuedCode))
                refused = ChatReportError(ChatReportError::Kind::offline);
            else if (error.statusCode == 404)
                refused = ChatReportError(ChatReportError::Kind::messageGone);
            else
                refused = ChatReportError(ChatReportError::Kind::failed,
                                          QString::number(error.statusCode.value_or(0)) +
                                              QStringLiteral(": ") + error.message);
        }
    }
    throw *refused;
}

// Needs a real exception, since rethrowing a null pointer is undefined. Kind::failed and
// exceptions of other types share the last sentence.
QString reportOutcomeMessage(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const ChatReportError &error) {
        switch (error.kind) {
        case ChatReportError::Kind::unavailable:
            return QStringLiteral("Reporting isn't available yet. Try again later.");
        case ChatReportError::Kind::messageGone:
            return QStringLiteral("This reply was deleted, so it can't be reported.");
        case ChatReportError::Kind::offline:
            return QStringLiteral(
                "You're offline. Your report is still here, so send it once you reconnect.");
        case ChatReportError::Kind::failed:
            break;
        }
    } catch (...) {
    }
    return QStringLiteral("The report didn't go through. Try again.");
}

const StateProvider<QSet<QString>> chatReportsProvider(
    QStringLiteral("chatReportsProvider"), [](Ref &) { return QSet<QString>(); }, KeepAlive::yes);

ReportReplyModel::ReportReplyModel(ProviderContainer &providers, QString messageId, Send send,
                                   QObject *parent)
    : QObject(parent), m_providers(providers), m_messageId(std::move(messageId)), m_send(std::move(send))
{
}

QVariantList ReportReplyModel::reasons() const
{
    QVariantList list;
    // While m_chosen is -1 no row is selected.
    for (std::size_t index = 0; index < std::size(kReasons); ++index)
        list << QVariantMap{{QStringLiteral("label"), chatReportReasonLabel(kReasons[index])},
                            {QStringLiteral("selected"), m_chosen == int(index)}};
    return list;
}

void ReportReplyModel::setNote(const QString &note)
{
    if (note == m_note || m_sending)
        return;
    // Cuts at 2000 UTF-16 units, so a character outside the basic plane, such as most emoji, uses
    // two. The signal lets the view read back the shortened text.
    m_note = note.left(2000);
    emit changed();
}

void ReportReplyModel::choose(int index)
{
    // The range check keeps m_chosen valid as an index into kReasons, which send() uses without
    // another test.
    if (m_sending || index < 0 || index >= int(std::size(kReasons)))
        return;
    m_chosen = index;
    emit changed();
}

void ReportReplyModel::send()
{
    if (!canSend() || !m_send)
        return;
    // Set before run() starts, so a second call is turned away by canSend(), which also guarantees
    // that a reason was chosen.
    m_sending = true;
    m_error.clear();
    emit changed();
    detach(run(this, &m_providers, m_send, m_messageId, kReasons[m_chosen], m_note),
           QStringLiteral("ReportReplyModel.send"));
}

// Static, with a guarded pointer and its own copies, because the sheet may be destroyed while the
// request runs. After the await, self is tested before each use.
QCoro::Task<> ReportReplyModel::run(QPointer<ReportReplyModel> self, ProviderContainer *providers, Send send,
                                    QString messageId, ChatReportReason reason, QString note)
{
    std::exception_ptr failure;
    try {
        co_await send(messageId, reason, note);
    } catch (...) {
        failure = std::current_exception();
    }
    if (providers->isDisposed())
        co_return;
    // The reply is recorded and the thanks shown even when the sheet is already gone; only
    // finished() needs it. m_sending stays true, so the same model cannot send again.
    if (!failure) {
        QSet<QString> reported = providers->read(chatReportsProvider);
        reported.insert(messageId);
        providers->notifier(chatReportsProvider).set(reported);
        if (self)
            emit self->finished();
        showToast(providers->notifier(toastControllerProvider),
                  QStringLiteral("Thanks. We read every report."));
        co_return;
    }
    if (!self)
        co_return;
    // Reason and note are left untouched and canSend() is true again, so the user can retry; the
    // offline sentence promises just that.
    self->m_sending = false;
    self->m_error = reportOutcomeMessage(failure);
    emit self->changed();
}

} // namespace quellory
