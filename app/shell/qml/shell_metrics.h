#pragma once

// The shell's fixed measures, durations and icon glyphs as QML reads them, so the screens restate
// no number of their own.

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqml.h>

namespace quellory {

class ShellMetrics : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(double sidebarWidth READ sidebarWidth CONSTANT)
    // The sidebar's divider: the allowance beyond the sidebar itself.
    Q_PROPERTY(double dividerWidth READ dividerWidth CONSTANT)
    Q_PROPERTY(double titleStripHeight READ titleStripHeight CONSTANT)
    Q_PROPERTY(double titleStripExpandGap READ titleStripExpandGap CONSTANT)
    Q_PROPERTY(double bottomBarHeight READ bottomBarHeight CONSTANT)
    Q_PROPERTY(int collapseDurationMs READ collapseDurationMs CONSTANT)
    // The sidebar box's cubic (0.42, 0, 0.58, 1) as a QML bezier spline.
    Q_PROPERTY(QVariantList collapseCurve READ collapseCurve CONSTANT)
    // The bottom bar's edit mode: the slots' rocking and the "Done" button.
    Q_PROPERTY(int rockDurationMs READ rockDurationMs CONSTANT)
    Q_PROPERTY(double rockRadians READ rockRadians CONSTANT)
    // A slot is held this long before it drags; its place stays faint meanwhile.
    Q_PROPERTY(int dragHoldMs READ dragHoldMs CONSTANT)
    Q_PROPERTY(double draggedSlotOpacity READ draggedSlotOpacity CONSTANT)
    // The long press that turns edit mode on: the platform's press-and-hold time.
    Q_PROPERTY(int editGestureHoldMs READ editGestureHoldMs CONSTANT)
    Q_PROPERTY(QString doneText READ doneText CONSTANT)
    Q_PROPERTY(QString closeIcon READ closeIcon CONSTANT)
    Q_PROPERTY(QString collapseIcon READ collapseIcon CONSTANT)
    Q_PROPERTY(QString expandIcon READ expandIcon CONSTANT)
    Q_PROPERTY(QString searchIcon READ searchIcon CONSTANT)
    Q_PROPERTY(QString iconFontFamily READ iconFontFamily CONSTANT)

public:
    explicit ShellMetrics(QObject *parent = nullptr) : QObject(parent) {}

    double sidebarWidth() const;
    double dividerWidth() const;
    double titleStripHeight() const;
    double titleStripExpandGap() const;
    double bottomBarHeight() const;
    int collapseDurationMs() const;
    QVariantList collapseCurve() const;
    int rockDurationMs() const;
    double rockRadians() const;
    int dragHoldMs() const;
    double draggedSlotOpacity() const;
    int editGestureHoldMs() const;
    QString doneText() const;
    QString closeIcon() const;
    QString collapseIcon() const;
    QString expandIcon() const;
    QString searchIcon() const;
    QString iconFontFamily() const;

    // The font text of a design code point (the bottom bar's slot icons).
    Q_INVOKABLE QString iconText(int codePoint) const;
};

inline constexpr int kSearchCodePoint = 0xE567;

// The font text of a design code point (empty when the icon table lacks it).
QString shellIconText(int codePoint);

} // namespace quellory
