#pragma once

// The shell frame's view model: reports the window width into the panel layout state and exposes
// the frame (compact or wide, sidebar box, title-strip controls, page width) to QML.

#include "app/shell/shell_frame.h"

#include <QObject>
#include <QPointer>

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
    Q_PROPERTY(double pageWidth READ pageWidth NOTIFY frameChanged)
    Q_PROPERTY(bool pageClipped READ pageClipped NOTIFY frameChanged)
    Q_PROPERTY(double bottomInset READ bottomInset NOTIFY frameChanged)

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
    double pageWidth() const { return m_frame.pageWidth; }
    bool pageClipped() const { return m_frame.pageClipped; }
    double bottomInset() const { return m_frame.bottomInset; }

    // The title strip's toggle; does nothing in focus mode, where the strip offers none.
    Q_INVOKABLE void toggleSidebar();
    // The page header's menu button: opens the drawer, which only the compact layout has.
    Q_INVOKABLE void openDrawer();

signals:
    void frameChanged();
    void drawerOpenRequested();

private:
    void recompute();

    QPointer<PanelLayoutState> m_panels;
    double m_windowWidth = 0;
    bool m_focusMode = false;
    ShellFrame m_frame;
};

} // namespace quellory
