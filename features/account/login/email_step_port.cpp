/*
 * Passes the dialog's calls on to the attached controller. Before attach() the state is empty,
 * requests answer false and the other actions do nothing.
 */
#include "features/account/login/email_step_port.h"

namespace quellory {

namespace {

// A coroutine, so callers can await the answer just as they await the controller's.
QCoro::Task<bool> nothingSent()
{
    co_return false;
}

} // namespace

void EmailStepControllerPort::attach(std::shared_ptr<EmailStepController> controller)
{
    m_controller = std::move(controller);
    // Listeners that read the empty state before now have to read it again.
    emit stateChanged();
}

EmailStepState EmailStepControllerPort::state() const
{
    return m_controller ? m_controller->state() : EmailStepState{};
}

QCoro::Task<bool> EmailStepControllerPort::sendCode(QString address)
{
    return m_controller ? m_controller->sendCode(std::move(address)) : nothingSent();
}

QCoro::Task<bool> EmailStepControllerPort::confirmCode(QString code)
{
    return m_controller ? m_controller->confirmCode(std::move(code)) : nothingSent();
}

void EmailStepControllerPort::changeEmail()
{
    if (m_controller)
        m_controller->changeEmail();
}

void EmailStepControllerPort::cancel()
{
    if (m_controller)
        m_controller->cancel();
}

} // namespace quellory
