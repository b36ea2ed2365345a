#pragma once

// Reporting an assistant reply: the reasons, the request, what a failure tells the user, the replies
// reported during this run, and the sheet that collects a reason and a note.

#include "core/types/enums.h"
#include "platform/json/json.h"
#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QVariantList>

#include <exception>
#include <functional>

namespace quellory {

class HttpClient;

// "Offensive", "Harmful or unsafe", "Wrong or misleading", "Something else".
QString chatReportReasonLabel(ChatReportReason reason);
// {"reason"} plus "note" when the trimmed note is not empty.
Json chatReportBody(ChatReportReason reason, const QString &note);

// The failures of a report, each with the sentence the sheet shows.
class ChatReportError : public std::exception {
public:
    enum class Kind { failed, unavailable, messageGone, offline };
    ChatReportError(Kind kind, QString detail = {}) : kind(kind), detail(std::move(detail)) {}
    const char *what() const noexcept override { return "ChatReportError"; }

    Kind kind;
    QString detail;
};

// POST /chat/messages/<id>/report; a 404 without a body means the service cannot take reports yet.
QCoro::Task<> reportChatMessage(std::shared_ptr<HttpClient> client, QString messageId,
                                ChatReportReason reason, QString note);
// The sentence of a report's failure.
QString reportOutcomeMessage(const std::exception_ptr &failure);

// The replies reported during this run; not stored.
extern const StateProvider<QSet<QString>> chatReportsProvider;

// The "Report this reply" sheet: a reason, an optional note, "Send report".
class ReportReplyModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariantList reasons READ reasons NOTIFY changed)
    Q_PROPERTY(int chosen READ chosen NOTIFY changed)
    Q_PROPERTY(QString note READ note WRITE setNote NOTIFY changed)
    Q_PROPERTY(bool sending READ sending NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(bool canSend READ canSend NOTIFY changed)

public:
    using Send = std::function<QCoro::Task<>(QString messageId, ChatReportReason reason, QString note)>;

    ReportReplyModel(ProviderContainer &providers, QString messageId, Send send, QObject *parent = nullptr);

    QVariantList reasons() const;
    int chosen() const { return m_chosen; }
    QString note() const { return m_note; }
    void setNote(const QString &note);
    bool sending() const { return m_sending; }
    QString error() const { return m_error; }
    bool canSend() const { return m_chosen >= 0 && !m_sending; }

    Q_INVOKABLE void choose(int index);
    Q_INVOKABLE void send();

signals:
    void changed();
    // Sent: the sheet closes.
    void finished();

private:
    static QCoro::Task<> run(QPointer<ReportReplyModel> self, ProviderContainer *providers, Send send,
                             QString messageId, ChatReportReason reason, QString note);

    ProviderContainer &m_providers;
    QString m_messageId;
    Send m_send;
    int m_chosen = -1;
    QString m_note;
    bool m_sending = false;
    QString m_error;
};

} // namespace quellory
