#pragma once

// The window's side of the scratch pad: asking the shell's frame for the floating panel, the pad's
// own windows on the window bus (made on the first pop-out) and their close at sign-out. The pad's
// models are the notes module's.

#include "platform/providers/provider_container.h"
#include "ui/pages/window_services.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quellory {

class ScratchPadWindows;
class SecondaryWindows;
class ShellFrameModel;
class WindowBus;
class WindowBusEndpoint;
enum class ThemeMode;

struct ScratchPadHostInputs {
    // Both absent for a window that talks to no other window: it opens no windows of its own.
    WindowBus *bus = nullptr;
    WindowBusEndpoint *endpoint = nullptr;
    QUrl serviceUrl;
    QString mainWindowId;
    // The frame that floats the panel; it outlives the host.
    ShellFrameModel *frame = nullptr;
    // The window's current container while it lives and is not disposed; null otherwise.
    std::function<ProviderContainer *()> liveProviders;
    std::function<ThemeMode()> themeMode;
};

// A QObject so that what it lends the window's services does nothing once it is gone.
class WindowScratchPadHost : public QObject {
public:
    explicit WindowScratchPadHost(ScratchPadHostInputs inputs);
    ~WindowScratchPadHost() override;

    // The floating panel asked for (true) or let go (false).
    void show(bool shown);
    // From outside the main window (the global shortcut, the tray): the pad's own window hidden
    // when it is shown and focused, else opened or brought forward. False for a window without a
    // bus, which can open no window of its own.
    bool toggleWindow();
    // The main window's secondary windows; none for a window without a bus.
    std::optional<SecondaryWindows> secondaryWindows();
    // Sign-out closes the pad's windows with the session they took from this one.
    std::vector<Override> overrides();
    // The floating panel and the pop-out, as the notes module's scratch pad asks for them.
    void lend(WindowServices &services);

private:
    void popOut();

    ScratchPadHostInputs m_inputs;
    std::shared_ptr<ScratchPadWindows> m_windows;
};

} // namespace quellory
