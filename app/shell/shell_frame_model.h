#pragma once

// The shell frame's view model: reports the window width into the panel layout state and exposes
// the frame (compact or wide, sidebar box, title-strip controls, page width) to QML.

#include "app/shell/shell_frame.h"
#include "app/shell/window_controls.h"

#include <QObject>
#include <QPointer>
#include <QWindow>

#include <optional>

namespace quellory {

class PanelLayoutState;

class ShellFrameModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(double windowWidth READ windowWidth WRITE setWindowWidth NOTIFY frameChanged)
    Q_PROPERTY(bool focusMode READ focusMode WRITE setFocusMode NOTIFY frameChanged)
    Q_PROPERTY(bool wide READ wide NOTIFY frameChanged)
    Q_PROPERTY(bool sidebarShown READ sidebarShown NOTIFY frameChanged)
    Q_PROPERTY(double sidebarBoxWidth READ sidebarBoxWidth NOTIFY frameChanged)
    Q_PROPERTY(bool offersSidebarToggle READ offersSidebarToggle NOTIFY frameChanged)
    Q_PROPERTY(bool showsExpandButton READ showsExpandButton NOTIFY frameChanged)
    Q_PROPERTY(double titleStripHeight READ titleStripHeight NOTIFY frameChanged)
    Q_PROPERTY(double pageWidth READ pageWidth NOTIFY frameChanged)
    Q_PROPERTY(bool pageClipped READ pageClipped NOTIFY frameChanged)
    Q_PROPERTY(double bottomInset READ bottomInset NOTIFY frameChanged)
    Q_PROPERTY(bool aiOverlayShown READ aiOverlayShown NOTIFY frameChanged)
    Q_PROPERTY(double aiOverlayWidth READ aiOverlayWidth NOTIFY frameChanged)
    Q_PROPERTY(int aiOverlayMotionMs READ aiOverlayMotionMs CONSTANT)
    // The current route location (the scratch pad does not reopen its own page).
    Q_PROPERTY(QString location READ location WRITE setLocation NOTIFY frameChanged)
    // Whether the scratch pad is asked for; the compact layout switches it back off.
    Q_PROPERTY(bool scratchPadRequested READ scratchPadRequested WRITE setScratchPadRequested NOTIFY
                   scratchPadRequestedChanged)
    Q_PROPERTY(bool scratchPadFloating READ scratchPadFloating NOTIFY frameChanged)
    Q_PROPERTY(bool scratchPadPlaceholder READ scratchPadPlaceholder NOTIFY frameChanged)
    // Covering pages (the settings pages) current now; the compact floating add button hides
    // while there is one.
    Q_PROPERTY(int coveringPages READ coveringPages NOTIFY frameChanged)
    // The title strip's expand button: "Expand sidebar (" + the shortcut of B + ")".
    Q_PROPERTY(QString expandTooltip READ expandTooltip CONSTANT)

public:
    explicit ShellFrameModel(PanelLayoutState *panels, QObject *parent = nullptr);

    const ShellFrame &frame() const { return m_frame; }

    double windowWidth() const { return m_windowWidth; }
    void setWindowWidth(double width);
    bool focusMode() const { return m_focusMode; }
    void setFocusMode(bool on);

    bool wide() const { return m_frame.kind == ShellKind::wide; }
    bool sidebarShown() const { return m_frame.sidebarShown; }
    double sidebarBoxWidth() const { return m_frame.sidebarBoxWidth; }
    bool offersSidebarToggle() const { return m_frame.offersSidebarToggle; }
    bool showsExpandButton() const { return m_frame.showsExpandButton; }
    // The window manager draws the title bar with the window's own buttons and moves the window by
    // it, so the frame's title strip is there only to hold the expand button while the sidebar is
    // hidden; otherwise the page starts at the top.
    double titleStripHeight() const { return m_frame.showsExpandButton ? kTitleStripHeight : 0; }
    static QString expandTooltip();
    double pageWidth() const { return m_frame.pageWidth; }
    bool pageClipped() const { return m_frame.pageClipped; }
    double bottomInset() const { return m_frame.bottomInset; }
    bool aiOverlayShown() const { return m_frame.aiOverlayShown; }
    double aiOverlayWidth() const { return m_frame.aiOverlayWidth; }
    static int aiOverlayMotionMs() { return int(kAiOverlayMotion.count()); }
    Q_INVOKABLE double aiBackdropOpacity(double motion) const { return aiOverlayBackdropOpacity(motion); }

    int coveringPages() const { return m_coveringPages; }
    void setCoveringPages(int count);

    QString location() const { return m_location; }
    void setLocation(const QString &location);
    bool scratchPadRequested() const { return m_scratchPadRequested; }
    void setScratchPadRequested(bool requested);
    // Wide: the floating scratch pad above every layer. Compact: the placeholder that turns the
    // request into the scratch page.
    bool scratchPadFloating() const;
    bool scratchPadPlaceholder() const;
    // The compact placeholder after its first frame: re-checked, since the request or the layout
    // may have changed meanwhile.
    Q_INVOKABLE void scratchPadPlaceholderShown();

    // The window the frame is shown in; its controls serve the title strip unless others are set.
    Q_INVOKABLE void attachWindow(QWindow *window);
    void setWindowControls(WindowControls controls) { m_injectedControls = std::move(controls); }
    // A drag or double click in the title strip at `x`: acts only over a window-drag area and
    // answers whether it did.
    Q_INVOKABLE bool beginWindowDrag(double x);
    Q_INVOKABLE bool toggleWindowMaximized(double x);
    // The plain title bar above the pages outside the frame: all of it moves and maximises the window.
    Q_INVOKABLE bool beginPlainBarDrag();
    Q_INVOKABLE bool togglePlainBarMaximized();

    // The title strip's toggle; does nothing in focus mode, where the strip offers none.
    Q_INVOKABLE void toggleSidebar();
    // The page header's menu button: opens the drawer, which only the compact layout has.
    Q_INVOKABLE void openDrawer();

signals:
    void frameChanged();
    void drawerOpenRequested();
    void scratchPadRequestedChanged(bool requested);
    // Asks the router to go to a location (the scratch page on a compact window).
    void openLocationRequested(const QString &location);

private:
    void recompute();
    WindowControls windowControls() const;
    bool isWindowDragAt(double x) const;

    QPointer<PanelLayoutState> m_panels;
    double m_windowWidth = 0;
    bool m_focusMode = false;
    QString m_location;
    bool m_scratchPadRequested = false;
    int m_coveringPages = 0;
    QPointer<QWindow> m_window;
    std::optional<WindowControls> m_injectedControls;
    ShellFrame m_frame;
};

} // namespace quellory
