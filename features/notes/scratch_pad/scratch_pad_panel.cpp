/*
 * Places a floating panel inside a content area and remembers where the user left it.
 * ScratchPadPanelModel passes sizes and drags to its layout object, which does the geometry
 * through the two free functions. The remembered offset is used only by the first layout call, so
 * load() has to finish before that call for a saved place to count. Drags move the layout alone;
 * dragEnd hands the result to ScratchPadPosition, which holds it in memory and writes it after a
 * delay.
 */
#include "features/notes/scratch_pad/scratch_pad_panel.h"

#include "core/session/local_preferences.h"
#include "platform/async/detach.h"
#include "platform/log/log.h"

#include <algorithm>
#include <exception>

namespace quellory {

namespace {

constexpr double kShare = 0.85;
constexpr double kMaxWidth = 900;
constexpr double kMinHeight = 200;
constexpr double kMaxHeight = 800;
constexpr double kReachable = 100;

std::optional<double> asDouble(const std::optional<QVariant> &value)
{
    bool ok = false;
    const double number = value ? value->toDouble(&ok) : 0;
    return ok ? std::optional<double>(number) : std::nullopt;
}

} // namespace

// A 1000 by 700 area without a bottom inset gives 850 by 595. The lower height bound wins over the
// area: at 150 high, 127.5 becomes 200 and the panel is taller than its area.
QSizeF scratchPadPanelSize(const ScratchPadArea &area)
{
    return {std::clamp(kShare * area.width, 0.0, kMaxWidth),
            std::clamp(kShare * (area.height - area.bottomInset), kMinHeight, kMaxHeight)};
}

QPointF clampScratchPadOffset(QPointF offset, const ScratchPadArea &area, QSizeF panel)
{
    // std::clamp needs low <= high; a tiny area keeps the low bound.
    const auto clampTo = [](double value, double low, double high) { return std::max(low, std::min(value, high)); };
    // For an 850 wide panel in a 1000 wide area, x runs from -750 to 900.
    return {clampTo(offset.x(), -panel.width() + kReachable, area.width - kReachable),
            clampTo(offset.y(), area.topInset, area.height - kReachable)};
}

void ScratchPadPanelLayout::layout(const ScratchPadArea &area, const std::optional<QPointF> &stored)
{
    m_area = area;
    m_size = scratchPadPanelSize(area);
    if (!m_initialised) {
        m_offset = stored ? clampScratchPadOffset(*stored, area, m_size)
                          : QPointF((area.width - m_size.width()) / 2, (area.height - m_size.height()) / 2);
        m_initialised = true;
    }
    // With a height of 700 and a bottom inset of 300 the panel is 340 high and its lowest top is
    // 60, so a top at 200 moves up to 60. The top inset wins when the room left is too small.
    const double lowestTop = area.height - area.bottomInset - m_size.height();
    if (area.bottomInset > 0 && m_offset.y() > lowestTop)
        m_offset.setY(std::max(lowestTop, area.topInset));
}

void ScratchPadPanelLayout::dragBy(QPointF movement)
{
    m_offset = clampScratchPadOffset(m_offset + movement, m_area, m_size);
}

ScratchPadPosition::ScratchPadPosition(std::shared_ptr<LocalPreferences> preferences, Scheduler &scheduler)
    : m_preferences(std::move(preferences)), m_scheduler(scheduler)
{
}

QCoro::Task<> ScratchPadPosition::load()
{
    // The value is passed as a weak pointer, so a waiting read does not keep it alive; if it is
    // gone by the end, the result is dropped.
    return loadInto(m_value, m_preferences);
}

QCoro::Task<> ScratchPadPosition::loadInto(std::weak_ptr<std::optional<QPointF>> value,
                                           std::shared_ptr<LocalPreferences> preferences)
{
    if (!preferences)
        co_return;
    std::optional<QPointF> read;
    std::exception_ptr failure;
    try {
        const std::optional<double> dx = asDouble(co_await preferences->get(QString::fromLatin1(scratchPadOffsetDxKey)));
        const std::optional<double> dy = asDouble(co_await preferences->get(QString::fromLatin1(scratchPadOffsetDyKey)));
        if (dx && dy)
            read = QPointF(*dx, *dy);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        logLine(QStringLiteral("[ScratchPadPosition] Stored position unreadable: ") + exceptionMessage(failure));
    // A drag made while the read ran is newer than what the read found.
    if (const auto target = value.lock(); target && !target->has_value())
        *target = read;
}

void ScratchPadPosition::remember(QPointF offset)
{
    // An empty value never equals an offset, so a first drag gets through; a repeat of the held
    // offset returns before it can restart the pending write.
    if (*m_value == offset)
        return;
    *m_value = offset;
    // The callback and save() work on their own copies, so a write in progress needs nothing from
    // this object.
    m_saveTimer = m_scheduler.singleShot(saveDelay, [preferences = m_preferences, offset] {
        detach(save(preferences, offset), QStringLiteral("ScratchPadPosition.save"));
    });
}

QCoro::Task<> ScratchPadPosition::save(std::shared_ptr<LocalPreferences> preferences, QPointF offset)
{
    if (!preferences)
        co_return;
    std::exception_ptr failure;
    try {
        co_await preferences->set(QString::fromLatin1(scratchPadOffsetDxKey), offset.x());
        co_await preferences->set(QString::fromLatin1(scratchPadOffsetDyKey), offset.y());
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        logLine(QStringLiteral("[ScratchPadPosition] Could not save the position: ") + exceptionMessage(failure));
}

ScratchPadPanelModel::ScratchPadPanelModel(ScratchPadPosition &position, std::function<void()> close, QObject *parent)
    : QObject(parent), m_position(position), m_close(std::move(close))
{
}

void ScratchPadPanelModel::layout(double width, double height, double topInset)
{
    m_layout.layout({.width = width, .height = height, .topInset = topInset}, m_position.value());
    emit placeChanged();
}

void ScratchPadPanelModel::dragBy(double dx, double dy)
{
    m_layout.dragBy({dx, dy});
    emit placeChanged();
}

void ScratchPadPanelModel::dragEnd()
{
    m_position.remember(m_layout.offset());
}

void ScratchPadPanelModel::close()
{
    if (m_close)
        m_close();
}

} // namespace quellory
