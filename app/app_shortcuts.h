#pragma once

// The window-wide keyboard layer of the signed-in shell: the table of Ctrl combinations that raise
// intents, and the plain keys (Escape, paging, "?", Q) that act only while the user is not typing.
// Ctrl+Q, the desktop's quit key, quits from any page of the window, signed in or not.
// It watches the window's key presses before the focused item sees them; the window lends the
// actions, and an action it does not lend leaves its keys alone.

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class QKeyEvent;
class QQuickItem;
class QQuickWindow;

namespace quellory {

enum class ShortcutIntent {
    quickFind,
    createTask,
    createNote,
    goTo,
    toggleDarkMode,
    toggleSidebar,
    toggleDetailPanel,
    toggleAiPanel,
};

struct AppShortcut {
    int key = 0;
    bool shift = false;
    ShortcutIntent intent = ShortcutIntent::quickFind;
    QString route; // only for "go to"
    bool repeats = true; // fires again while the keys are held
};

// The row for Ctrl + `key` (with Shift exactly when the row asks for it; the keypad flag is
// ignored; Alt and Meta never match), or none.
std::optional<AppShortcut> matchAppShortcut(int key, Qt::KeyboardModifiers modifiers);

// Where Page Up, Page Down, Home or End moves a view scrolled to `current` with `viewport` of
// height inside [start, end]; none for another key.
std::optional<double> pagedScrollTarget(int key, double current, double viewport, double start, double end);

// Whether the focused item, or one of its ancestors, is an editable text (a field, a text area, the
// editor's text). No focus: false.
bool isEditingText(const QQuickItem *focused);

// What the window lends the layer; each may be absent (its keys then pass through).
struct AppShortcutActions {
    // Whether the layer acts at all (the signed-in shell is shown).
    std::function<bool()> active;
    // Whether a dialog, popup or sheet is open: Escape is theirs.
    std::function<bool()> overlayOpen;
    std::function<void()> quickFind;
    std::function<void()> createTask;
    std::function<void()> createNote;
    std::function<void(const QString &route)> goTo;
    std::function<void()> toggleDarkMode;
    std::function<void()> toggleSidebar;
    // False while the window has no detail panel (the keys then pass through).
    std::function<bool()> toggleDetailPanel;
    std::function<void()> toggleAiPanel;
    std::function<void()> showShortcutsSheet;
    // Escape: closes the detail panel, else the assistant panel; false when neither was open.
    std::function<bool()> closePanel;
    // Alt+Left, the desktop's back key: back from a page pushed over another (a detail page); false
    // when there is none to go back to.
    std::function<bool()> goBack;
    // Ctrl+Q: the application's quit sequence.
    std::function<void()> quit;
};

class AppShortcutLayer : public QObject {
    Q_OBJECT
public:
    AppShortcutLayer(QQuickWindow *window, AppShortcutActions actions, QObject *parent = nullptr);

    // Handled or not: the plain keys first, then the table.
    bool handleKey(const QKeyEvent &event);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool handlePlainKey(const QKeyEvent &event);
    bool textFieldTakes(const QKeyEvent &event) const;
    bool scrollPage(int key);
    bool runShortcut(const AppShortcut &shortcut);

    QPointer<QQuickWindow> m_window;
    AppShortcutActions m_actions;
};

} // namespace quellory
