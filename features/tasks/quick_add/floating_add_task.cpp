/*
 * Decides whether the floating add button is shown and signals when that answer flips. Focus mode,
 * a row selection and a blocking overlay reach the model through container listeners and the
 * window width through a setter; shown() combines the four afresh at each call. A press runs the
 * callback given at construction, and only while the button is shown.
 */
#include "features/tasks/public/floating_add_task.h"

#include "features/tasks/public/selection_state.h"
#include "ui/theme/layout_tokens.h"

#include <algorithm>

namespace quellory {

const StateProvider<bool> focusModeProvider(QStringLiteral("focusModeProvider"), [](Ref &) { return false; },
                                            KeepAlive::yes);
const StateProvider<int> blockingOverlayCountProvider(QStringLiteral("blockingOverlayCountProvider"),
                                                      [](Ref &) { return 0; }, KeepAlive::yes);
const Provider<bool> hasBlockingOverlayProvider(QStringLiteral("hasBlockingOverlayProvider"),
                                                [](Ref &ref) { return ref.watch(blockingOverlayCountProvider) > 0; });
const Provider<bool> hasRowSelectionProvider(QStringLiteral("hasRowSelectionProvider"),
                                             [](Ref &ref) { return !ref.watch(selectionStateProvider).empty(); });

void countBlockingSurfaces(ProviderContainer &container, int delta)
{
    if (delta == 0 || container.isDisposed())
        return;
    auto &count = container.notifier(blockingOverlayCountProvider);
    // The floor at zero means a surplus -1 on a count of 0 leaves 0, so the next +1 still counts
    // as a blocking surface.
    count.set(std::max(0, container.read(blockingOverlayCountProvider) + delta));
}

bool showFloatingAddTask(double windowWidth, bool focusMode, bool rowSelection, bool blockingOverlay)
{
    return isCompactWidth(windowWidth) && !focusMode && !rowSelection && !blockingOverlay;
}

FloatingAddTaskModel::FloatingAddTaskModel(ProviderContainer &container, std::function<void()> open,
                                           QObject *parent)
    : QObject(parent), m_open(std::move(open))
{
    const ListenOptions immediately{true, {}};
    const auto follow = [this](bool FloatingAddTaskModel::*flag) {
        return [this, flag](const std::optional<bool> &, bool next) {
            // The answer is taken before and after the flag is written, so a change masked by
            // another condition, such as focus mode going on in a wide window, emits nothing.
            const bool before = shown();
            this->*flag = next;
            if (shown() != before)
                emit shownChanged();
        };
    };
    m_focusWatch.emplace(container.listen(focusModeProvider, follow(&FloatingAddTaskModel::m_focusMode), immediately));
    m_selectionWatch.emplace(
        container.listen(hasRowSelectionProvider, follow(&FloatingAddTaskModel::m_rowSelection), immediately));
    m_blockingWatch.emplace(
        container.listen(hasBlockingOverlayProvider, follow(&FloatingAddTaskModel::m_blocking), immediately));
}

FloatingAddTaskModel::~FloatingAddTaskModel() = default;

bool FloatingAddTaskModel::shown() const
{
    return showFloatingAddTask(m_windowWidth, m_focusMode, m_rowSelection, m_blocking);
}

void FloatingAddTaskModel::setWindowWidth(double width)
{
    if (width == m_windowWidth)
        return;
    const bool before = shown();
    m_windowWidth = width;
    if (shown() != before)
        emit shownChanged();
}

void FloatingAddTaskModel::press()
{
    // Asks again at the moment of the press, since the state may have changed after the button was
    // drawn; an empty callback makes the press do nothing.
    if (shown() && m_open)
        m_open();
}

} // namespace quellory
