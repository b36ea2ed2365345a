#include "app/desktop/hotkeys/hotkey_grabber.h"

#include "app/desktop/hotkeys/x11_hotkey_grabber.h"

#include <QGuiApplication>
#include <QUuid>

namespace quellory {

RegisteredHotkey RegisteredHotkey::fromPreset(const HotkeyPreset &preset)
{
    RegisteredHotkey hotkey;
    hotkey.identifier = QUuid::createUuid().toString(QUuid::WithoutBraces);
    hotkey.key = preset.key;
    hotkey.modifiers = preset.modifiers;
    return hotkey;
}

UnavailableHotkeyGrabber::UnavailableHotkeyGrabber(QString platformName)
    : m_platformName(std::move(platformName))
{
}

void UnavailableHotkeyGrabber::registerHotkey(const RegisteredHotkey &, std::function<void()>)
{
    const QString message =
        QString::fromLatin1("global hotkeys are not available on the \"%1\" platform").arg(m_platformName);
    throw HotkeyRegistrationError(message.toStdString());
}

void UnavailableHotkeyGrabber::unregisterHotkey(const QString &) {}

void UnavailableHotkeyGrabber::unregisterAll() {}

std::unique_ptr<GlobalHotkeyGrabber> createPlatformHotkeyGrabber()
{
    const QString platform = QGuiApplication::platformName();
    if (auto x11 = X11HotkeyGrabber::forApplication())
        return x11;
    return std::make_unique<UnavailableHotkeyGrabber>(platform);
}

} // namespace quellory
