/*
 * Adapts a window that it does not own to the MainWindowControl interface.
 */
#pragma once

#include "core/types/root_app.h"

#include <QPointer>
#include <QWindow>

namespace quellory {

// MainWindowControl over a QWindow.
class QWindowControl final : public MainWindowControl {
public:
    explicit QWindowControl(QWindow *window) : m_window(window) {}

    bool isMinimized() const override;
    void restore() override;
    void showActive() override;
    void focus() override;

private:
    // Becomes null when the window is destroyed, so test it before use.
    QPointer<QWindow> m_window;
};

} // namespace quellory
