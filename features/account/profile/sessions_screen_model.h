#pragma once

// The active-sessions page ("/profile/sessions"): the account's sessions with the device each runs
// on, this device's marked, and the revokes. The page keeps only its newest load.
#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quellory {

class ProviderContainer;
struct SessionSummary;

struct SessionsScreenSeams {
    std::function<void(const QString &route)> go;
    // showConfirmDialog(title, message, confirm label) with the destructive style.
    std::function<QCoro::Task<bool>(QString title, QString message, QString confirmLabel)> confirm;
    std::function<void(std::exception_ptr)> showErrorToastFor;
};

// One card's lines.
QVariantMap sessionCardOf(const SessionSummary &session);

class SessionsScreenModel : public QObject {
    Q_OBJECT
    // "loading", "failed", "empty" or "ready".
    Q_PROPERTY(QString state READ state NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    // {id, device, current, ip, lastUsed, expires}, in the service's order.
    Q_PROPERTY(QVariantList sessions READ sessions NOTIFY changed)

public:
    SessionsScreenModel(ProviderContainer &providers, SessionsScreenSeams seams, QObject *parent = nullptr);
    ~SessionsScreenModel() override;

    const QString &state() const { return m_state; }
    const QString &errorText() const { return m_errorText; }
    const QVariantList &sessions() const { return m_sessions; }

    // "Refresh" and "Retry": a new load in place of the pending one.
    Q_INVOKABLE void reload();
    Q_INVOKABLE void revoke(int index);
    Q_INVOKABLE void signOutEverywhere();
    Q_INVOKABLE void back();

signals:
    void changed();

private:
    QCoro::Task<> runLoad(int generation);
    QCoro::Task<> runRevoke(QString id, bool current);
    QCoro::Task<> runSignOutEverywhere();
    void showFailure(std::exception_ptr failure);

    ProviderContainer &m_providers;
    SessionsScreenSeams m_seams;
    int m_generation = 0;
    QString m_state = QStringLiteral("loading");
    QString m_errorText;
    QVariantList m_sessions;
};

} // namespace quellory
