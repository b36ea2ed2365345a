#pragma once

// The floating scratch pad of a wide main window: its size from the content area, its first place
// (the saved one, else centred), the clamp that keeps it reachable, dragging, and the saved
// position, written once a moment after the last drag.

#include "platform/async/scheduler.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointF>
#include <QSizeF>

#include <functional>
#include <memory>
#include <optional>

namespace quellory {

class LocalPreferences;

inline constexpr auto scratchPadOffsetDxKey = "scratch_pad_offset_dx";
inline constexpr auto scratchPadOffsetDyKey = "scratch_pad_offset_dy";

// The content area the panel floats in; `bottomInset` is an on-screen keyboard (0 on the desktop).
struct ScratchPadArea {
    double width = 0;
    double height = 0;
    double topInset = 0;
    double bottomInset = 0;
};

// 0.85 of the width up to 900; 0.85 of the height above the keyboard, 200 to 800.
QSizeF scratchPadPanelSize(const ScratchPadArea &area);
// At least 100 pixels of the panel stay reachable sideways; its top stays between the top inset and
// 100 pixels above the bottom.
QPointF clampScratchPadOffset(QPointF offset, const ScratchPadArea &area, QSizeF panel);

// One panel's place: laid out on every size change, moved by drags.
class ScratchPadPanelLayout {
public:
    // The first call places the panel (at `stored`, clamped, else centred); later ones keep the
    // dragged place and only lift the panel above a keyboard.
    void layout(const ScratchPadArea &area, const std::optional<QPointF> &stored);
    void dragBy(QPointF movement);

    QPointF offset() const { return m_offset; }
    QSizeF size() const { return m_size; }
    bool initialised() const { return m_initialised; }

private:
    QPointF m_offset;
    QSizeF m_size;
    ScratchPadArea m_area;
    bool m_initialised = false;
};

// The saved top-left of the floating panel, for the window's whole run.
class ScratchPadPosition {
public:
    static constexpr std::chrono::milliseconds saveDelay{300};

    ScratchPadPosition(std::shared_ptr<LocalPreferences> preferences, Scheduler &scheduler);

    // Reads both offsets; either missing, or a failed read (logged), leaves no value.
    QCoro::Task<> load();
    const std::optional<QPointF> &value() const { return *m_value; }
    // The value at once; the write 300 ms after the last call with a new offset.
    void remember(QPointF offset);

private:
    static QCoro::Task<> loadInto(std::weak_ptr<std::optional<QPointF>> value,
                                  std::shared_ptr<LocalPreferences> preferences);
    static QCoro::Task<> save(std::shared_ptr<LocalPreferences> preferences, QPointF offset);

    std::shared_ptr<LocalPreferences> m_preferences;
    Scheduler &m_scheduler;
    // Shared with a load still running, which may outlive the position.
    std::shared_ptr<std::optional<QPointF>> m_value = std::make_shared<std::optional<QPointF>>();
    Timer m_saveTimer;
};

// The floating panel's view model.
class ScratchPadPanelModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(double panelX READ panelX NOTIFY placeChanged)
    Q_PROPERTY(double panelY READ panelY NOTIFY placeChanged)
    Q_PROPERTY(double panelWidth READ panelWidth NOTIFY placeChanged)
    Q_PROPERTY(double panelHeight READ panelHeight NOTIFY placeChanged)
public:
    // `close` hides the panel (a tap on the scrim).
    ScratchPadPanelModel(ScratchPadPosition &position, std::function<void()> close, QObject *parent = nullptr);

    double panelX() const { return m_layout.offset().x(); }
    double panelY() const { return m_layout.offset().y(); }
    double panelWidth() const { return m_layout.size().width(); }
    double panelHeight() const { return m_layout.size().height(); }

    Q_INVOKABLE void layout(double width, double height, double topInset = 0);
    Q_INVOKABLE void dragBy(double dx, double dy);
    Q_INVOKABLE void dragEnd();
    Q_INVOKABLE void close();

signals:
    void placeChanged();

private:
    ScratchPadPosition &m_position;
    std::function<void()> m_close;
    ScratchPadPanelLayout m_layout;
};

} // namespace quellory
