#pragma once

// What quick capture needs of the window manager for the main window.

#include <QPointer>
#include <QWindow>

namespace quellory {

class MainWindowControl {
public:
    virtual ~MainWindowControl() = default;

    virtual bool isVisible() const = 0;
    virtual bool isFocused() const = 0;
    // Shows the window (restoring it when minimized), raises and focuses it. Throws on failure.
    virtual void showAndFocus() = 0;
    virtual void minimize() = 0;
};

// Over a QWindow; a window that is gone answers not visible and ignores requests.
class QWindowMainWindowControl final : public MainWindowControl {
public:
    explicit QWindowMainWindowControl(QWindow *window);

    bool isVisible() const override;
    bool isFocused() const override;
    void showAndFocus() override;
    void minimize() override;

private:
    QPointer<QWindow> m_window;
};

} // namespace quellory
