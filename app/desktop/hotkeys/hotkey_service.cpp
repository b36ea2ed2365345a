#include "app/desktop/hotkeys/hotkey_service.h"

#include "platform/log/stack_trace.h"
#include "platform/log/log.h"

namespace quellory {

namespace {

QString tagged(const QString &text)
{
    return QString::fromLatin1("[HotkeyService] ") + text;
}

} // namespace

HotkeyService::HotkeyService(std::shared_ptr<GlobalHotkeyGrabber> grabber, QObject *parent)
    : QObject(parent), m_grabber(std::move(grabber))
{
}

HotkeyService::~HotkeyService()
{
    *m_alive = false;
}

void HotkeyService::initialize()
{
    try {
        m_grabber->unregisterAll();
        m_scratchPad.hotkey.reset();
        m_createTask.hotkey.reset();
        publishStatus({});
        m_initialized = true;
    } catch (...) {
        logLine(tagged(QString::fromLatin1("initialize failed: ")) +
                exceptionMessage(std::current_exception()) + QLatin1Char('\n') +
                currentStackTrace());
    }
}

void HotkeyService::registerScratchPad(const HotkeyPreset &preset, Action onKeyDown)
{
    registerHotkey(HotkeyTarget::scratchPad, preset, std::move(onKeyDown));
}

void HotkeyService::registerCreateTask(const HotkeyPreset &preset, Action onKeyDown)
{
    registerHotkey(HotkeyTarget::createTask, preset, std::move(onKeyDown));
}

void HotkeyService::registerHotkey(HotkeyTarget target, const HotkeyPreset &preset, Action onKeyDown)
{
    if (!m_initialized)
        return;
    releaseCurrent(target);
    Slot &slot = slotFor(target);
    if (onKeyDown)
        slot.action = std::move(onKeyDown);

    RegisteredHotkey hotkey = RegisteredHotkey::fromPreset(preset);
    // The handler looks the action up when pressed, so a later action change reaches it.
    auto handler = [this, target, alive = std::weak_ptr<bool>(m_alive)] {
        if (auto flag = alive.lock(); flag && *flag)
            runAction(target);
    };
    try {
        m_grabber->registerHotkey(hotkey, handler);
        slot.hotkey = std::move(hotkey);
        setRegistered(target, true);
    } catch (...) {
        logLine(
            tagged(hotkeyLogName(target) + QString::fromLatin1(" hotkey (") + hotkeyDisplayText(preset) +
                   QString::fromLatin1(") rejected by OS, likely in use by another app. Continuing without "
                                       "it. ") +
                   exceptionMessage(std::current_exception())));
        slot.hotkey.reset();
        setRegistered(target, false);
    }
}

void HotkeyService::release(HotkeyTarget target)
{
    releaseCurrent(target);
}

void HotkeyService::dispose()
{
    try {
        m_grabber->unregisterAll();
    } catch (...) {
        logLine(tagged(QString::fromLatin1("dispose unregisterAll failed: ")) +
                exceptionMessage(std::current_exception()));
    }
    m_initialized = false;
    m_scratchPad = {};
    m_createTask = {};
    publishStatus({});
}

HotkeyService::Slot &HotkeyService::slotFor(HotkeyTarget target)
{
    return target == HotkeyTarget::scratchPad ? m_scratchPad : m_createTask;
}

void HotkeyService::releaseCurrent(HotkeyTarget target)
{
    Slot &slot = slotFor(target);
    if (slot.hotkey) {
        try {
            m_grabber->unregisterHotkey(slot.hotkey->identifier);
        } catch (...) {
            logLine(tagged(QString::fromLatin1("unregister ") + hotkeyLogName(target) +
                           QString::fromLatin1(" failed: ") + exceptionMessage(std::current_exception())));
        }
    }
    slot.hotkey.reset();
    setRegistered(target, false);
}

void HotkeyService::setRegistered(HotkeyTarget target, bool registered)
{
    HotkeyRegistrationStatus next = m_status;
    (target == HotkeyTarget::scratchPad ? next.scratchPadRegistered : next.createTaskRegistered) = registered;
    publishStatus(next);
}

void HotkeyService::publishStatus(HotkeyRegistrationStatus status)
{
    if (status == m_status)
        return;
    m_status = status;
    Q_EMIT statusChanged(m_status);
}

void HotkeyService::runAction(HotkeyTarget target)
{
    // A copy: the action may re-register and replace itself.
    const Action action = slotFor(target).action;
    if (action)
        action();
}

} // namespace quellory
