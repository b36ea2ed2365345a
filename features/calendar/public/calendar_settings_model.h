#pragma once

// The Google Calendar block of the settings' Connections: the connection status, the connected
// accounts with Reconnect and Disconnect, "Add Google account" with its access level, and every
// calendar grouped by account with a visibility check box and a colour choice.

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quellory {

class ProviderContainer;
class Surfaces;
class ToastController;

inline constexpr auto calendarSettingFailedText =
    "Couldn't save that calendar setting, check your connection and try again.";

// Runs the change; when it throws, an error toast with Retry that runs the same guarded change again.
QCoro::Task<> guardCalendarSetting(QPointer<QObject> owner, ProviderContainer *container,
                                   std::function<QCoro::Task<>()> action);

class CalendarSettingsModel : public QObject {
    Q_OBJECT
    // "Checking…", "Unable to check status.", "Not connected." or "n account(s) connected."
    Q_PROPERTY(QString statusText READ statusText NOTIFY changed)
    // "neutral", "connected" or "error".
    Q_PROPERTY(QString statusTone READ statusTone NOTIFY changed)
    // "loading", "error" or "ready", for the accounts and for the calendars.
    Q_PROPERTY(QString accountsState READ accountsState NOTIFY changed)
    Q_PROPERTY(QString calendarsState READ calendarsState NOTIFY changed)
    // {id, email, readOnly, needsReauth} in list order.
    Q_PROPERTY(QVariantList accounts READ accounts NOTIFY changed)
    // {email, expanded, calendars: [{id, accountId, name, visible, swatch, choice}]}.
    Q_PROPERTY(QVariantList groups READ groups NOTIFY changed)
    // The colour menu: {value, label, swatch}, "Auto" first.
    Q_PROPERTY(QVariantList colorChoices READ colorChoices CONSTANT)

public:
    CalendarSettingsModel(ProviderContainer &container, QPointer<Surfaces> surfaces, QObject *parent = nullptr);
    ~CalendarSettingsModel() override;

    QString statusText() const;
    QString statusTone() const;
    QString accountsState() const;
    QString calendarsState() const;
    QVariantList accounts() const;
    QVariantList groups() const;
    QVariantList colorChoices() const;

    // "Full access" (false) or "Read-only" (true) in the access level dialog.
    Q_INVOKABLE void addAccount(bool readOnly);
    Q_INVOKABLE void reconnect(const QString &accountId);
    Q_INVOKABLE void disconnect(const QString &accountId);
    Q_INVOKABLE void toggleVisibility(const QString &accountId, const QString &calendarId);
    // "__auto__" restores Google's colour.
    Q_INVOKABLE void setColor(const QString &accountId, const QString &calendarId, const QString &value);
    Q_INVOKABLE void toggleGroup(const QString &email);

signals:
    void changed();

private:
    void connect(bool forceReauth, bool readOnly);

    ProviderContainer &m_container;
    QPointer<Surfaces> m_surfaces;
    QSet<QString> m_collapsed;
    std::vector<std::shared_ptr<void>> m_watches;
};

} // namespace quellory
