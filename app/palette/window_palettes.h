#pragma once

// The window's palettes: quick find, the "Go to…" palette and the keyboard shortcuts sheet, each
// made per opening over the window's container and shown as an app dialog on its overlay stack.

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

namespace quellory {

class OverlayStack;
class PanelLayoutState;
class ProviderContainer;
class Router;
class Theme;
struct QuickAddDefaults;

// What the palettes borrow from the window; each is asked when a palette opens.
struct WindowPaletteHost {
    QPointer<OverlayStack> overlays;
    QPointer<QObject> surfaces; // a Surfaces (see window_surfaces.h)
    QPointer<Theme> theme;
    QPointer<PanelLayoutState> panels;
    // The window's container while it lives and is not disposed; null otherwise.
    std::function<ProviderContainer *()> providers;
    // The window's router; null before the boot made it.
    std::function<Router *()> router;
    std::function<bool()> signedIn;
    // Whether the window has the desktop's global shortcuts (the sheet lists them then).
    std::function<bool()> globalShortcuts;
    std::function<void(const QuickAddDefaults &defaults)> openQuickAddComposer;
    std::function<void(std::optional<QString> areaId, std::optional<QString> projectId)> openNewNote;
    std::function<bool()> darkMode;
    std::function<void(bool dark)> setDarkMode;
    std::function<void()> toggleAiPanel;
};

class WindowPalettes : public QObject {
    Q_OBJECT

public:
    explicit WindowPalettes(WindowPaletteHost host, QObject *parent = nullptr);

    // Quick find over the window's search, router and recent searches; only while signed in, and
    // not over another palette. Answers whether it opened.
    Q_INVOKABLE bool showQuickFind();
    // The "Go to…" palette at the router's location; the same conditions.
    Q_INVOKABLE bool showGoToViewPalette();
    // The keyboard shortcuts sheet; the same conditions.
    Q_INVOKABLE bool showKeyboardShortcuts();
    // The open palette's view model (quick find or "Go to…"), null when none is open.
    QObject *openPaletteModel() const;
    // Before the container goes: every overlay closes and the open palette's model, which holds
    // subscriptions on the container, goes at once.
    void closePalettes();

private:
    // The window's container while a palette may open (signed in, none open yet); null otherwise.
    ProviderContainer *paletteContainer() const;
    // Shows `model` through the app dialog; it is released when the overlay closes.
    void showPalette(const QString &component, QObject *model, std::function<void(int overlayId)> adopt);

    WindowPaletteHost m_host;
    QPointer<QObject> m_paletteModel;
};

} // namespace quellory
