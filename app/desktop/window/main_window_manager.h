#pragma once

// What the desktop start needs of the window manager for the main window. The QWindow version is
// the real one; tests drive the start and the saved bounds through a fake.

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QWindow>

#include <functional>

namespace quellory {

enum class MainWindowEvent { maximized, unmaximized, resized, moved, closeRequested };

// The options applied before the window is first shown.
struct MainWindowOptions {
    QSizeF minimumSize{400, 300};
};

class MainWindowManager {
public:
    using Listener = std::function<void(MainWindowEvent)>;

    virtual ~MainWindowManager() = default;

    virtual void ensureInitialized() = 0;
    // Leaves full screen, unmaximizes, restores a minimized window and sets the minimum size.
    virtual void applyOptions(const MainWindowOptions &options) = 0;
    virtual void setWindowButtons(bool resizable, bool maximizable, bool closable) = 0;
    // While on, a close request does not close the window but reaches the listener.
    virtual void setPreventClose(bool prevent) = 0;

    virtual QSizeF size() const = 0;
    virtual void setSize(const QSizeF &size) = 0;
    virtual void setPosition(const QPointF &topLeft) = 0;
    // Centres the window, title bar included, in its screen's work area.
    virtual void center() = 0;
    virtual QRectF bounds() const = 0;
    // The largest size the window can take with its title bar inside its screen's work area (the
    // screen less the panels and docks); empty while its screen is not known.
    virtual QSizeF roomOnScreen() const = 0;

    virtual bool isMaximized() const = 0;
    virtual bool isMinimized() const = 0;
    virtual void maximize() = 0;
    virtual void unmaximize() = 0;

    virtual void hide() = 0;
    // Restores a minimized window, shows it active and focuses it.
    virtual void showAndFocus() = 0;

    // One listener; an empty one removes it.
    virtual void setListener(Listener listener) = 0;
};

// Maximizes a window that is not maximized and unmaximizes one that is (double-click on a title area).
void toggleMaximize(MainWindowManager &window);

// Over a top-level QWindow (the root page's window). Linux keeps the system's title bar, so the
// window buttons stay where the window manager puts them. A window that is gone ignores requests.
class QWindowMainWindowManager final : public QObject, public MainWindowManager {
public:
    explicit QWindowMainWindowManager(QWindow *window);
    ~QWindowMainWindowManager() override;

    void ensureInitialized() override {}
    void applyOptions(const MainWindowOptions &options) override;
    void setWindowButtons(bool resizable, bool maximizable, bool closable) override;
    void setPreventClose(bool prevent) override { m_preventClose = prevent; }
    bool preventsClose() const { return m_preventClose; }

    QSizeF size() const override;
    void setSize(const QSizeF &size) override;
    void setPosition(const QPointF &topLeft) override;
    void center() override;
    QRectF bounds() const override;
    QSizeF roomOnScreen() const override;

    bool isMaximized() const override;
    bool isMinimized() const override;
    void maximize() override;
    void unmaximize() override;

    void hide() override;
    void showAndFocus() override;

    void setListener(Listener listener) override { m_listener = std::move(listener); }

    QWindow *window() const { return m_window; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void notify(MainWindowEvent event);

    QPointer<QWindow> m_window;
    Listener m_listener;
    bool m_preventClose = false;
    bool m_wasMaximized = false;
};

} // namespace quellory
