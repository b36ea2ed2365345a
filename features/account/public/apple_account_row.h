#pragma once

// The "Sign in with Apple" row of the account settings: connect Apple to the signed-in account
// through the browser, disconnect it, or only say that it is connected when it is the account's
// only way in. Shown once both how Apple is offered and the account's sign-in methods are known.

#include "core/types/enums.h"
#include "features/account/auth/auth_records.h"
#include "features/account/web/web_sign_in_flow.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace quellory {

class AppleLinkController;

// What the row shows and what a tap does.
struct AppleAccountRow {
    enum class Action { none, connect, disconnect };

    bool shown = false;
    QString title;
    QString subtitle;
    // The small text at the end ("Connected"), or empty.
    QString trailing;
    Action action = Action::none;
    // A progress ring while a connection runs, with "Cancel" while it waits in the browser.
    bool busy = false;
    bool cancelShown = false;

    bool operator==(const AppleAccountRow &) const = default;
};

// `mode` none: Apple is not offered (no row). `methods` none: not known yet (no row). An address
// not verified yet cannot connect Apple: the row says so and does nothing.
AppleAccountRow appleAccountRow(std::optional<AppleSignInMode> mode, const std::optional<SignInMethods> &methods,
                                bool emailVerified, const ProviderFlowState &link);

class AppleAccountRowModel final : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(QString trailing READ trailing NOTIFY changed)
    Q_PROPERTY(bool actionable READ actionable NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(bool cancelShown READ cancelShown NOTIFY changed)

public:
    struct Sources {
        // How Apple is offered on this device (the provider's health); none: not offered.
        std::function<QCoro::Task<std::optional<AppleSignInMode>>()> mode;
        std::function<QCoro::Task<SignInMethods>()> methods;
        std::function<bool()> emailVerified;
    };

    AppleAccountRowModel(Sources sources, AppleLinkController &link, QObject *parent = nullptr);
    ~AppleAccountRowModel() override;

    bool shown() const { return m_row.shown; }
    QString title() const { return m_row.title; }
    QString subtitle() const { return m_row.subtitle; }
    QString trailing() const { return m_row.trailing; }
    bool actionable() const { return m_row.action != AppleAccountRow::Action::none && !m_row.busy; }
    bool busy() const { return m_row.busy; }
    bool cancelShown() const { return m_row.cancelShown; }

    // The account's sign-in methods changed (a connection or a disconnection): asked again.
    Q_INVOKABLE void reload();
    // The signed-in user changed (its address confirmed, say): the row is drawn again.
    void refresh();
    Q_INVOKABLE void tap();
    Q_INVOKABLE void cancel();

signals:
    void changed();

private:
    QCoro::Task<> load(int generation);

    Sources m_sources;
    AppleLinkController &m_link;
    int m_generation = 0;
    std::optional<AppleSignInMode> m_mode;
    bool m_modeKnown = false;
    std::optional<SignInMethods> m_methods;
    AppleAccountRow m_row;
};

} // namespace quellory
