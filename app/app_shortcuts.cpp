/*
 * Turns key presses on one window into calls of the actions lent to it. The event filter hands
 * each press to handleKey, which tries quit, then asks whether the layer is active, then tries
 * back, the plain keys and at last the Ctrl table. A true answer swallows the press; false lets it
 * travel on to the focused item. The table lookup and the scroll arithmetic are free functions
 * that need no window, so the layer itself holds only the window pointer and the actions.
 */
#include "app/app_shortcuts.h"

#include <QCoreApplication>
#include <QEasingCurve>
#include <QKeyEvent>
#include <QPropertyAnimation>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>
#include <array>

namespace quellory {

namespace {

// A page step moves most of the viewport, so that a line of the old page stays in sight.
constexpr double kPageFraction = 0.85;
constexpr int kScrollDurationMs = 200;

const std::array<AppShortcut, 18> &shortcutTable()
{
    // Rows are told apart by key and Shift together, which is why Key_N stands twice: Ctrl+N
    // creates a task, Ctrl+Shift+N a note. Only the note row does not repeat, so holding its keys
    // makes one note. The array size has to change with the rows: too small does not compile, too
    // large leaves default rows with key 0.
    static const std::array<AppShortcut, 18> table{{
        {Qt::Key_K, false, ShortcutIntent::quickFind, {}, true},
        {Qt::Key_Slash, false, ShortcutIntent::quickFind, {}, true},
        {Qt::Key_N, false, ShortcutIntent::createTask, {}, true},
        {Qt::Key_N, true, ShortcutIntent::createNote, {}, false},
        {Qt::Key_Comma, false, ShortcutIntent::goTo, QStringLiteral("/settings"), true},
        {Qt::Key_1, false, ShortcutIntent::goTo, QStringLiteral("/tasks/today"), true},
        {Qt::Key_2, false, ShortcutIntent::goTo, QStringLiteral("/tasks/inbox"), true},
        {Qt::Key_3, false, ShortcutIntent::goTo, QStringLiteral("/tasks/next7days"), true},
        {Qt::Key_4, false, ShortcutIntent::goTo, QStringLiteral("/tasks/someday"), true},
        {Qt::Key_5, false, ShortcutIntent::goTo, QStringLiteral("/notes"), true},
        {Qt::Key_6, false, ShortcutIntent::goTo, QStringLiteral("/people"), true},
        {Qt::Key_7, false, ShortcutIntent::goTo, QStringLiteral("/calendar"), true},
        {Qt::Key_8, false, ShortcutIntent::goTo, QStringLiteral("/goals"), true},
        {Qt::Key_9, false, ShortcutIntent::goTo, QStringLiteral("/habits"), true},
        {Qt::Key_D, true, ShortcutIntent::toggleDarkMode, {}, true},
        {Qt::Key_B, false, ShortcutIntent::toggleSidebar, {}, true},
        {Qt::Key_Backslash, false, ShortcutIntent::toggleDetailPanel, {}, true},
        {Qt::Key_J, false, ShortcutIntent::toggleAiPanel, {}, true},
    }};
    return table;
}

Qt::KeyboardModifiers significant(Qt::KeyboardModifiers modifiers)
{
    // Qt flags keys of the number pad; left in, the flag would defeat the exact comparisons below,
    // such as a keypad Page Up against NoModifier.
    return modifiers & ~Qt::KeypadModifier;
}

// The nearest scroll view around `item` (itself included).
QQuickItem *scrollViewAround(QQuickItem *item)
{
    for (; item; item = item->parentItem()) {
        // The test goes by class name and includes subclasses, so a ListView counts too.
        if (item->inherits("QQuickFlickable"))
            return item;
    }
    return nullptr;
}

} // namespace

std::optional<AppShortcut> matchAppShortcut(int key, Qt::KeyboardModifiers modifiers)
{
    const Qt::KeyboardModifiers mods = significant(modifiers);
    if (!mods.testFlag(Qt::ControlModifier) || mods.testAnyFlags(Qt::AltModifier | Qt::MetaModifier))
        return std::nullopt;
    const bool shift = mods.testFlag(Qt::ShiftModifier);
    for (const AppShortcut &row : shortcutTable()) {
        if (row.key == key && row.shift == shift)
            return row;
    }
    return std::nullopt;
}

std::optional<double> pagedScrollTarget(int key, double current, double viewport, double start, double end)
{
    double target = 0;
    switch (key) {
    case Qt::Key_PageUp:
        target = current - kPageFraction * viewport;
        break;
    case Qt::Key_PageDown:
        target = current + kPageFraction * viewport;
        break;
    case Qt::Key_Home:
        target = start;
        break;
    case Qt::Key_End:
        target = end;
        break;
    default:
        return std::nullopt;
    }
    // With a viewport of 600 and a range of 0 to 2000, Page Down from 1000 gives 1510, and from
    // 1800 it gives 2310, cut to 2000. Content shorter than the viewport puts `end` below `start`;
    // std::clamp is undefined for such bounds, so the range then shrinks to `start`.
    return std::clamp(target, start, std::max(start, end));
}

bool isEditingText(const QQuickItem *focused)
{
    // The nearest text item decides: a read-only one answers false without looking further up.
    for (const QQuickItem *item = focused; item; item = item->parentItem()) {
        if (item->inherits("QQuickTextInput"))
            return !item->property("readOnly").toBool();
        if (item->inherits("QQuickTextEdit"))
            return !item->property("readOnly").toBool();
    }
    return false;
}

AppShortcutLayer::AppShortcutLayer(QQuickWindow *window, AppShortcutActions actions, QObject *parent)
    : QObject(parent), m_window(window), m_actions(std::move(actions))
{
    if (window)
        window->installEventFilter(this);
}

bool AppShortcutLayer::eventFilter(QObject *watched, QEvent *event)
{
    // m_window is a QPointer and turns null when the window is destroyed, so handleKey and its
    // helpers check it before use.
    if (event->type() == QEvent::KeyPress && watched == m_window)
        return handleKey(*static_cast<QKeyEvent *>(event));
    return QObject::eventFilter(watched, event);
}

bool AppShortcutLayer::handleKey(const QKeyEvent &event)
{
    // Stands before the active check so that quitting works while the layer is otherwise off. A
    // held Ctrl+Q is swallowed without calling quit again.
    if (event.key() == Qt::Key_Q && significant(event.modifiers()) == Qt::ControlModifier && m_actions.quit) {
        if (!event.isAutoRepeat())
            m_actions.quit();
        return true;
    }
    // A missing `active` counts as active.
    if (m_actions.active && !m_actions.active())
        return false;
    if (event.key() == Qt::Key_Left && significant(event.modifiers()) == Qt::AltModifier) {
        // With an overlay open the press is left to it. This branch does not ask about text
        // editing, so Alt+Left goes back from inside a text field too.
        const bool overlay = m_actions.overlayOpen && m_actions.overlayOpen();
        return !overlay && m_actions.goBack && m_actions.goBack();
    }
    if (handlePlainKey(event))
        return true;
    const auto shortcut = matchAppShortcut(event.key(), event.modifiers());
    // The table is asked first, so a focused field is probed only for combinations the layer would
    // otherwise take.
    if (!shortcut || textFieldTakes(event))
        return false;
    if (event.isAutoRepeat() && !shortcut->repeats)
        return true; // held: the first press already acted
    return runShortcut(*shortcut);
}

// A text field's own use of a combination (Ctrl+K deletes to the end of the line) comes first: it
// claims the key the way it claims it from the window's shortcuts.
bool AppShortcutLayer::textFieldTakes(const QKeyEvent &event) const
{
    QQuickItem *focused = m_window ? m_window->activeFocusItem() : nullptr;
    if (!isEditingText(focused))
        return false;
    // ShortcutOverride is Qt's question to an item whether it wants a key for itself; accepting it
    // is the claim, and no text changes yet.
    QKeyEvent probe(QEvent::ShortcutOverride, event.key(), event.modifiers(), event.text(), event.isAutoRepeat(),
                    ushort(event.count()));
    // Events are created accepted, so without this a field that leaves the probe untouched would
    // seem to claim the key.
    probe.ignore();
    QCoreApplication::sendEvent(focused, &probe);
    return probe.isAccepted();
}

bool AppShortcutLayer::handlePlainKey(const QKeyEvent &event)
{
    // Repeats go on to the focused item: a held Page Down pages once here.
    if (event.isAutoRepeat())
        return false;
    QQuickItem *focused = m_window ? m_window->activeFocusItem() : nullptr;
    if (isEditingText(focused))
        return false;
    const Qt::KeyboardModifiers mods = significant(event.modifiers());
    const int key = event.key();
    // Modifiers are not looked at, so Shift+Escape closes a panel as well. When nothing was
    // closed, the press passes on.
    if (key == Qt::Key_Escape) {
        if (m_actions.overlayOpen && m_actions.overlayOpen())
            return false;
        return m_actions.closePanel && m_actions.closePanel();
    }
    if (key == Qt::Key_PageUp || key == Qt::Key_PageDown || key == Qt::Key_Home || key == Qt::Key_End)
        return mods == Qt::NoModifier && scrollPage(key);
    const bool ctrlAltMeta = mods.testAnyFlags(Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    // A keyboard layout may report "?" as its own key or as Shift with Slash, so both count. Ctrl
    // is excluded because Ctrl+Slash belongs to the table.
    const bool question = (key == Qt::Key_Question || (key == Qt::Key_Slash && mods.testFlag(Qt::ShiftModifier)))
                          && !ctrlAltMeta;
    if (question && m_actions.showShortcutsSheet) {
        m_actions.showShortcutsSheet();
        return true;
    }
    // Needs no modifier at all, so Shift+Q does nothing here.
    if (key == Qt::Key_Q && mods == Qt::NoModifier && m_actions.createTask) {
        m_actions.createTask();
        return true;
    }
    return false;
}

bool AppShortcutLayer::scrollPage(int key)
{
    QQuickItem *view = scrollViewAround(m_window ? m_window->activeFocusItem() : nullptr);
    if (!view)
        return false;
    // A ListView's content need not begin at 0. With an origin of -200, a content height of 3000
    // and a view height of 800, the last position is 2000, not 2200.
    const double origin = view->property("originY").toDouble();
    const double end = origin + view->property("contentHeight").toDouble() - view->height();
    const auto target = pagedScrollTarget(key, view->property("contentY").toDouble(), view->height(), origin, end);
    if (!target)
        return false;
    // No start value is set, so the movement begins at the current contentY. The view is the
    // parent, so the animation goes with it if the view is destroyed midway.
    auto *animation = new QPropertyAnimation(view, "contentY", view);
    QEasingCurve curve(QEasingCurve::BezierSpline);
    // The last point must be (1, 1), where an easing curve ends.
    curve.addCubicBezierSegment(QPointF(0.2, 0.8), QPointF(0.2, 1.0), QPointF(1.0, 1.0));
    animation->setEasingCurve(curve);
    animation->setDuration(kScrollDurationMs);
    animation->setEndValue(*target);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
    return true;
}

bool AppShortcutLayer::runShortcut(const AppShortcut &shortcut)
{
    // An absent action answers false, which handleKey returns to let the key pass.
    const auto run = [](const std::function<void()> &action) {
        if (!action)
            return false;
        action();
        return true;
    };
    switch (shortcut.intent) {
    case ShortcutIntent::quickFind:
        return run(m_actions.quickFind);
    case ShortcutIntent::createTask:
        return run(m_actions.createTask);
    case ShortcutIntent::createNote:
        return run(m_actions.createNote);
    case ShortcutIntent::goTo:
        if (!m_actions.goTo)
            return false;
        m_actions.goTo(shortcut.route);
        return true;
    case ShortcutIntent::toggleDarkMode:
        return run(m_actions.toggleDarkMode);
    case ShortcutIntent::toggleSidebar:
        return run(m_actions.toggleSidebar);
    case ShortcutIntent::toggleDetailPanel:
        // The action's own answer is passed on, unlike the void ones, which count as handled once
        // called.
        return m_actions.toggleDetailPanel && m_actions.toggleDetailPanel();
    case ShortcutIntent::toggleAiPanel:
        return run(m_actions.toggleAiPanel);
    }
    return false;
}

} // namespace quellory
