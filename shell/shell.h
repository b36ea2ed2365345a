#pragma once

#include "app/window_context.h"
#include "platform/channels/method_channel.h"
#include "platform/channels/window_bus.h"
#include "shell/shell_options.h"

#include <memory>
#include <vector>

namespace quellory {

// The native side of the application: what is process-wide (the method channels the library calls,
// the bus between windows) and the windows themselves, each with its own context.
class Shell {
public:
    explicit Shell(ShellOptions options);
    ~Shell();
    Shell(const Shell &) = delete;
    Shell &operator=(const Shell &) = delete;

    // Creates the main window's context, boots it and shows its root page, or the fallback page
    // when the boot fails. Returns null when neither could be shown.
    WindowContext *openMainWindow();

    MethodChannelRegistry &methodChannels() { return m_methodChannels; }
    WindowBus &windowBus() { return m_windowBus; }
    const ShellOptions &options() const { return m_options; }

private:
    ShellOptions m_options;
    MethodChannelRegistry m_methodChannels;
    WindowBus m_windowBus;
    std::vector<std::unique_ptr<WindowContext>> m_windows;
};

} // namespace quellory
