#pragma once

// A text style of the type scale: family, size and line height in logical pixels, weight on the
// 100..900 scale, letter spacing in logical pixels, and OpenType features.

#include <QColor>
#include <QFont>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace quellory {

// The UI font. It stands in for the design's own face; sizes and weights are kept as designed.
inline const QString kUiFontFamily = QStringLiteral("Inter");

struct TextStyle {
    QString family = kUiFontFamily;
    double size = 14;
    int weight = 400;
    // Unset means the font's own spacing.
    std::optional<double> letterSpacing;
    // Line height as a multiple of `size`.
    double height = 1.0;
    std::optional<QColor> color;
    std::vector<std::pair<QString, int>> fontFeatures;

    bool operator==(const TextStyle &) const = default;

    TextStyle withColor(const QColor &newColor) const;
    // The line box in logical pixels (size × height), for a fixed line height in QML.
    double lineHeightPixels() const { return size * height; }
    // Family, size, weight and letter spacing. Qt 6.4 fonts carry no OpenType features; views that
    // need `fontFeatures` apply them where they lay out text.
    QFont font() const;
};

// A copy whose font features are exactly tabular figures ("tnum" = 1), so digits do not jitter as
// they change; any other feature of `style` is dropped.
TextStyle withTabularFigures(const TextStyle &style);

} // namespace quellory
