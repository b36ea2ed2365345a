/*
 * Replaces the desktop side of the hotkey code, so tests can press keys, use tray items and watch
 * the window without a real platform. A test hands a fake to the code under test, sets its public
 * flags to choose what fails, triggers it through press or the stored tray handlers, and then
 * reads what was recorded. The grabber keeps its own call list. The tray and the window write to a
 * log that a test can swap for one shared list, which shows the order of events across both.
 */
#pragma once

#include "app/desktop/hotkeys/hotkey_grabber.h"
#include "app/desktop/hotkeys/main_window_control.h"
#include "app/desktop/hotkeys/quick_capture_service.h"
#include "core/session/local_preferences.h"

#include <QStringList>

#include <map>
#include <set>
#include <stdexcept>

namespace quellory::testing {

// Modifiers and key of a preset, whatever its label.
inline QString refusalKey(const HotkeyPreset &preset)
{
    // The label is left out, so two presets that differ only in their label give the same text.
    // The key goes in as hex digits instead: a key of 0x70004 ends the text with 70004.
    return hotkeyDisplayText(HotkeyPreset{preset.modifiers, preset.key, {}}) +
           QString::number(preset.key, 16);
}

// A grabber whose refusals and failures the test sets; every call is recorded in `calls`.
class FakeHotkeyGrabber : public GlobalHotkeyGrabber {
public:
    void registerHotkey(const RegisteredHotkey &hotkey, std::function<void()> onKeyDown) override
    {
        calls << QStringLiteral("register ") + hotkey.identifier;
        // The call is already recorded, but a refusal throws before held changes, so press cannot
        // find a refused hotkey.
        if (refused.count(refusalKey(HotkeyPreset{hotkey.modifiers, hotkey.key, {}})))
            throw HotkeyRegistrationError("held by another application");
        held[hotkey.identifier] = {hotkey, std::move(onKeyDown)};
    }
    void unregisterHotkey(const QString &identifier) override
    {
        calls << QStringLiteral("unregister ") + identifier;
        // A failed release leaves the entry in held, so that key can still be pressed afterwards.
        if (failUnregister)
            throw std::runtime_error("unregister broke");
        held.erase(identifier);
    }
    void unregisterAll() override
    {
        calls << QStringLiteral("unregisterAll");
        if (failUnregisterAll)
            throw std::runtime_error("unregisterAll broke");
        held.clear();
    }

    // Presses the held hotkey whose key is `key`; false when none is held.
    bool press(std::uint32_t key)
    {
        for (auto &entry : held) {
            if (entry.second.first.key == key) {
                // Runs a copy, because the action may release or replace hotkeys and so erase this
                // entry while it runs. Returning right after it also keeps the loop from using an
                // iterator that is no longer valid.
                auto action = entry.second.second;
                action();
                return true;
            }
        }
        return false;
    }

    // Refused combinations, as refusalKey gives them.
    std::set<QString> refused;
    bool failUnregister = false;
    bool failUnregisterAll = false;
    QStringList calls;
    std::map<QString, std::pair<RegisteredHotkey, std::function<void()>>> held;
};

class FakeTray : public QuickCaptureTray {
public:
    void initialize(QuickCaptureTrayHandlers newHandlers) override
    {
        (*log) << QStringLiteral("tray initialize");
        // A failed start stores no handlers and leaves shown false.
        if (failInitialize)
            throw std::runtime_error("tray broke");
        handlers = std::move(newHandlers);
        shown = true;
    }
    void dispose() override
    {
        (*log) << QStringLiteral("tray dispose");
        if (failDispose)
            throw std::runtime_error("tray dispose broke");
        handlers = {};
        shown = false;
    }
    void setItemsAvailable(bool quickAdd, bool scratchPad) override
    {
        // Not written to the log, so tests that compare the whole event list see no availability
        // updates.
        quickAddAvailable = quickAdd;
        scratchPadAvailable = scratchPad;
    }

    std::shared_ptr<QStringList> log = std::make_shared<QStringList>();
    QuickCaptureTrayHandlers handlers;
    bool shown = false;
    bool quickAddAvailable = true;
    bool scratchPadAvailable = true;
    bool failInitialize = false;
    bool failDispose = false;
};

class FakeMainWindow : public MainWindowControl {
public:
    bool isVisible() const override { return visible; }
    bool isFocused() const override { return focused; }
    void showAndFocus() override
    {
        (*log) << QStringLiteral("show");
        if (failShow)
            throw std::runtime_error("window manager gone");
        visible = focused = true;
    }
    void minimize() override
    {
        (*log) << QStringLiteral("minimize");
        visible = focused = false;
    }

    std::shared_ptr<QStringList> log = std::make_shared<QStringList>();
    bool visible = false;
    bool focused = false;
    bool failShow = false;
};

// Preferences whose reads or writes throw.
class BrokenPreferences : public LocalPreferences {
public:
    QCoro::Task<std::optional<QVariant>> get(QString) override
    {
        throw std::runtime_error("disk unreadable");
        // Never reached, but it makes the body a coroutine: the exception is kept in the task and
        // comes out where the task is awaited, not at the call.
        co_return std::nullopt;
    }
    QCoro::Task<> set(QString, QVariant) override
    {
        throw std::runtime_error("disk full");
        co_return;
    }
    QCoro::Task<> remove(QString) override { co_return; }
    QCoro::Task<QStringList> keys() override { co_return QStringList(); }
};

} // namespace quellory::testing
