#pragma once

// The round "Add task" button that floats over a narrow window's content, and what decides whether
// it shows: it steps aside in focus mode, while any list has selected rows, and while a surface that
// asks it to hide is open.

#include "platform/providers/providers.h"

#include <QObject>

#include <functional>
#include <optional>

namespace quellory {

// Focus mode; other screens switch it.
extern const StateProvider<bool> focusModeProvider;
// The open surfaces that ask the floating button to hide.
extern const StateProvider<int> blockingOverlayCountProvider;
extern const Provider<bool> hasBlockingOverlayProvider;
// Counts `delta` more (or fewer) open surfaces that hide the floating button, never below 0.
void countBlockingSurfaces(ProviderContainer &container, int delta);
// Some list has selected rows.
extern const Provider<bool> hasRowSelectionProvider;

// Only on a compact window (under 600 wide), outside focus mode, with no row selected and no
// blocking surface open.
bool showFloatingAddTask(double windowWidth, bool focusMode, bool rowSelection, bool blockingOverlay);

class FloatingAddTaskModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool shown READ shown NOTIFY shownChanged)
    Q_PROPERTY(double windowWidth READ windowWidth WRITE setWindowWidth NOTIFY shownChanged)

public:
    // `open` opens the composer with the defaults of the screen the user is on.
    FloatingAddTaskModel(ProviderContainer &container, std::function<void()> open, QObject *parent = nullptr);
    ~FloatingAddTaskModel() override;

    bool shown() const;
    double windowWidth() const { return m_windowWidth; }
    void setWindowWidth(double width);
    // The released press.
    Q_INVOKABLE void press();

signals:
    void shownChanged();

private:
    std::function<void()> m_open;
    double m_windowWidth = 0;
    bool m_focusMode = false;
    bool m_rowSelection = false;
    bool m_blocking = false;
    std::optional<ProviderSubscription<bool>> m_focusWatch;
    std::optional<ProviderSubscription<bool>> m_selectionWatch;
    std::optional<ProviderSubscription<bool>> m_blockingWatch;
};

} // namespace quellory
