#pragma once

// The round check that marks a row as selected in multi-select mode: a 20 px circle in a 44 px tap
// target that fills with ink, shows the check past the middle of its 200 ms animation and pulses.

#include "ui/widgets/animation_controller.h"

#include <QColor>
#include <QObject>

#include <chrono>
#include <functional>

namespace quellory {

struct AppPalette;

inline constexpr Duration kSelectCheckDuration = std::chrono::milliseconds(200);
inline constexpr double kSelectCheckTargetSize = 44;
inline constexpr double kSelectCheckCircleSize = 20;
inline constexpr double kSelectCheckBorderWidth = 1.5;
inline constexpr double kSelectCheckGlyphSize = 13;
inline constexpr char16_t kSelectCheckGlyph = 57686; // Material Icons "check"
inline constexpr const char *kSelectCheckAccessibilityLabel = "Select";

struct SelectCheckAppearance {
    QColor fill;
    QColor border;
    bool checkVisible = false;
    double scale = 1.0;
};
// The look at controller value t (0..1).
SelectCheckAppearance selectCheckAppearance(double t, const AppPalette &palette);
// 1.0 -> 1.15 -> 1.0 in two equal halves of the eased value.
double selectCheckPulseScale(double t);

class SelectCheckButton : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool selected READ selected WRITE setSelected NOTIFY selectedChanged)
    Q_PROPERTY(int durationMs READ durationMs CONSTANT)

public:
    // Created selected, it starts at its end (no animation). `hapticTick` is the platform's selection
    // feedback; it may do nothing.
    SelectCheckButton(const Clock &clock, bool selected, std::function<void()> hapticTick = {},
                      QObject *parent = nullptr);

    bool selected() const { return m_selected; }
    // Selecting ticks and runs forward; deselecting runs backward.
    void setSelected(bool selected);
    int durationMs() const;
    double progress() const { return m_controller.value(); }
    SelectCheckAppearance appearance(const AppPalette &palette) const
    {
        return selectCheckAppearance(progress(), palette);
    }

signals:
    void selectedChanged();

private:
    bool m_selected;
    std::function<void()> m_hapticTick;
    AnimationController m_controller;
};

} // namespace quellory
