#pragma once

// The sign-up e-mail step as its dialog uses it: the step state with a change signal and the four
// actions. EmailStepControllerPort puts it over the auth library's EmailStepController.
#include "features/account/auth/email_step.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <memory>

namespace quellory {

class EmailStepPort : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual EmailStepState state() const = 0;
    virtual QCoro::Task<bool> sendCode(QString address) = 0;
    virtual QCoro::Task<bool> confirmCode(QString code) = 0;
    virtual void changeEmail() = 0;
    virtual void cancel() = 0;

signals:
    void stateChanged();
};

class EmailStepControllerPort final : public EmailStepPort {
    Q_OBJECT
public:
    explicit EmailStepControllerPort(QObject *parent = nullptr) : EmailStepPort(parent) {}

    // The controller is made with publish() as its publish hook, so it is attached after creation.
    void attach(std::shared_ptr<EmailStepController> controller);
    // The controller's publish hook.
    void publish() { emit stateChanged(); }

    EmailStepState state() const override;
    QCoro::Task<bool> sendCode(QString address) override;
    QCoro::Task<bool> confirmCode(QString code) override;
    void changeEmail() override;
    void cancel() override;

private:
    std::shared_ptr<EmailStepController> m_controller;
};

} // namespace quellory
