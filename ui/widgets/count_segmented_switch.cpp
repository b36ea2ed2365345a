#include "ui/widgets/count_segmented_switch.h"

#include <algorithm>
#include <cmath>

namespace quellory {

namespace {

const QString tasksSegment = QStringLiteral("tasks");
const QString notesSegment = QStringLiteral("notes");

} // namespace

CountSegmentedSwitchModel::CountSegmentedSwitchModel(QObject *parent) : QObject(parent) {}

void CountSegmentedSwitchModel::setSelected(const QString &segment)
{
    if (segment == m_selected)
        return;
    m_selected = segment;
    emit changed();
}

void CountSegmentedSwitchModel::setTaskCount(int count)
{
    if (count == m_taskCount)
        return;
    m_taskCount = count;
    emit changed();
}

void CountSegmentedSwitchModel::setNoteCount(int count)
{
    if (count == m_noteCount)
        return;
    m_noteCount = count;
    emit changed();
}

void CountSegmentedSwitchModel::setFirstSegment(const QString &segment)
{
    if (segment == m_firstSegment)
        return;
    m_firstSegment = segment;
    emit changed();
}

void CountSegmentedSwitchModel::setWidth(double width)
{
    if (width == m_width)
        return;
    m_width = width;
    emit changed();
}

void CountSegmentedSwitchModel::setTextScale(double scale)
{
    if (scale == m_textScale)
        return;
    m_textScale = scale;
    emit changed();
}

void CountSegmentedSwitchModel::setReducedMotion(bool reduced)
{
    if (reduced == m_reducedMotion)
        return;
    m_reducedMotion = reduced;
    emit changed();
}

double CountSegmentedSwitchModel::height() const
{
    return std::max(kCountSwitchMinHeight, kCountSwitchLabelLineHeight * m_textScale + 16);
}

QString CountSegmentedSwitchModel::segmentAt(int index) const
{
    const bool notesFirst = m_firstSegment == notesSegment;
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
    m_offset += dx;
    // Measured on the clamped place: pulling the first segment further left (or the second further
    // right) moves nothing and so swaps nothing.
    const double moved = leftAt(m_dragged) - m_dragged * segmentWidth();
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
