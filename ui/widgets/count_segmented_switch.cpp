/*
 * Turns the inputs and the drag of a two-place switch into positions, labels and signals for a
 * view. A drag runs from dragStart() through dragUpdate() steps to dragEnd(); m_dragged, m_offset
 * and m_passed carry it in between, and leftAt() derives both places from them. The model does not
 * change order or selection by itself: it emits reordered() or segmentChosen(), and new values
 * come in through the setters.
 */
#include "ui/widgets/count_segmented_switch.h"

#include <algorithm>
#include <cmath>

namespace quellory {

namespace {

const QString tasksSegment = QStringLiteral("tasks");
const QString notesSegment = QStringLiteral("notes");

} // namespace

CountSegmentedSwitchModel::CountSegmentedSwitchModel(QObject *parent) : QObject(parent) {}

// All properties share changed(), so an equal value stays silent to spare the bindings a needless
// re-read.
template <typename T> void CountSegmentedSwitchModel::assign(T &field, const T &value)
{
    if (field == value)
        return;
    field = value;
    emit changed();
}

void CountSegmentedSwitchModel::setSelected(const QString &segment)
{
    assign(m_selected, segment);
}

void CountSegmentedSwitchModel::setTaskCount(int count)
{
    assign(m_taskCount, count);
}

void CountSegmentedSwitchModel::setNoteCount(int count)
{
    assign(m_noteCount, count);
}

void CountSegmentedSwitchModel::setFirstSegment(const QString &segment)
{
    assign(m_firstSegment, segment);
}

void CountSegmentedSwitchModel::setWidth(double width)
{
    assign(m_width, width);
}

void CountSegmentedSwitchModel::setTextScale(double scale)
{
    assign(m_textScale, scale);
}

void CountSegmentedSwitchModel::setReducedMotion(bool reduced)
{
    assign(m_reducedMotion, reduced);
}

double CountSegmentedSwitchModel::height() const
{
    // At scale 1 the label needs 20.02 + 16 = 36.02, so the minimum of 46 wins; at scale 2 it
    // needs 56.04.
    return std::max(kCountSwitchMinHeight, kCountSwitchLabelLineHeight * m_textScale + 16);
}

QString CountSegmentedSwitchModel::segmentAt(int index) const
{
    const bool notesFirst = m_firstSegment == notesSegment;
    // Notes stand at place 0 when they come first and at place 1 when they don't; any index but 0
    // counts as place 1.
    return (index == 0) == notesFirst ? notesSegment : tasksSegment;
}

QString CountSegmentedSwitchModel::labelAt(int index) const
{
    const bool tasks = segmentAt(index) == tasksSegment;
    return (tasks ? QStringLiteral("Tasks (") : QStringLiteral("Notes (")) +
           QString::number(tasks ? m_taskCount : m_noteCount) + QLatin1Char(')');
}

double CountSegmentedSwitchModel::leftAt(int index) const
{
    const double half = segmentWidth();
    // With a width of 200, dragging place 1 by -60 puts it at 100 - 60 = 40; the clamp keeps it
    // between 0 and 100.
    if (index == m_dragged)
        return std::clamp(index * half + m_offset, 0.0, half);
    // Past the threshold the other segment gives up its place to the dragged one.
    if (m_dragged >= 0 && m_passed)
        return m_dragged * half;
    return index * half;
}

double CountSegmentedSwitchModel::underlineWidth(double labelWidth) const
{
    return std::min(labelWidth, segmentWidth());
}

int CountSegmentedSwitchModel::moveDurationAt(int index, bool reducedMotion) const
{
    // The dragged segment gets no duration, so that it follows the finger without lag.
    return reducedMotion || index == m_dragged ? 0 : kCountSwitchMoveMs;
}

void CountSegmentedSwitchModel::tap(int index)
{
    emit segmentChosen(segmentAt(index));
}

void CountSegmentedSwitchModel::dragStart(int index)
{
    m_dragged = index;
    m_offset = 0;
    m_passed = false;
    emit selectionHaptic();
    emit changed();
}

void CountSegmentedSwitchModel::dragUpdate(double dx)
{
    if (m_dragged < 0)
        return;
    // The raw sum is not clamped, so a finger that overshot the edge by 30 must come back 30
    // before the segment moves.
    m_offset += dx;
    // Measured on the clamped place: pulling the first segment further left (or the second further
    // right) moves nothing and so swaps nothing.
    const double moved = leftAt(m_dragged) - m_dragged * segmentWidth();
    // With a width of 200 the threshold is 40: a move of 41 passes, and going back to 39 clears
    // the flag with another haptic.
    const bool passed = std::abs(moved) > kCountSwitchSwapShare * segmentWidth();
    if (passed != m_passed) {
        m_passed = passed;
        emit selectionHaptic();
    }
    emit changed();
}

void CountSegmentedSwitchModel::dragEnd()
{
    if (m_dragged < 0)
        return;
    // Read before the reset below clears it. The reset also comes before reordered(), so a handler
    // that sets the new order finds no drag in progress.
    const bool swap = m_passed;
    // The segment that was second comes first now.
    const QString first = segmentAt(1);
    m_dragged = -1;
    m_offset = 0;
    m_passed = false;
    emit changed();
    if (swap) {
        emit impactHaptic();
        emit reordered(first);
    }
}

} // namespace quellory
