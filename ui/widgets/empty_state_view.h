#pragma once

// What a list, page or panel shows when it has nothing to show: an icon (or the logo), a title, an
// optional explanation and an optional action, entering with a 400 ms fade and scale. QML draws
// the layout from these values.

#include "ui/widgets/animation_controller.h"

#include "platform/async/scheduler.h"

#include <QColor>
#include <QObject>
#include <QSizeF>
#include <QString>

#include <chrono>

namespace quellory {

struct AppPalette;

inline constexpr Duration kEmptyStateEntranceDuration = std::chrono::milliseconds(400);
inline constexpr double kEmptyStatePadding = 32;
inline constexpr double kEmptyStateIconSize = 64;
inline constexpr double kEmptyStateLogoSize = 88;
inline constexpr const char *kEmptyStateLogoAsset = "assets/images/logo.png";

// The entrance at controller value t (0..1): opacity on ease-out from 0, scale from 0.9 on
// ease-out-cubic, both around the centre.
double emptyStateEntranceOpacity(double t);
double emptyStateEntranceScale(double t);

// The whole column is scaled down when it does not fit the space it is given, never up.
double scaleDownToFit(QSizeF content, QSizeF available);

// The vertical gaps between the parts, 0 where the part above or below is missing.
struct EmptyStateGaps {
    double afterIcon = 0;      // 24 when the icon or logo shows
    double beforeSubtitle = 0; // 8 with a subtitle
    double beforeAction = 0;   // 24 with an action
};

class EmptyStateView : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY contentChanged)
    Q_PROPERTY(QString subtitle READ subtitle WRITE setSubtitle NOTIFY contentChanged)
    // A glyph; empty means the logo.
    Q_PROPERTY(QString icon READ icon WRITE setIcon NOTIFY contentChanged)
    // Invalid means the palette's inkMuted.
    Q_PROPERTY(QColor iconColor READ iconColor WRITE setIconColor NOTIFY contentChanged)
    Q_PROPERTY(double iconSize READ iconSize WRITE setIconSize NOTIFY contentChanged)
    Q_PROPERTY(bool showIcon READ showIcon WRITE setShowIcon NOTIFY contentChanged)
    Q_PROPERTY(bool hasAction READ hasAction WRITE setHasAction NOTIFY contentChanged)
    Q_PROPERTY(bool showsLogo READ showsLogo NOTIFY contentChanged)
    Q_PROPERTY(double afterIconGap READ afterIconGap NOTIFY contentChanged)
    Q_PROPERTY(double beforeSubtitleGap READ beforeSubtitleGap NOTIFY contentChanged)
    Q_PROPERTY(double beforeActionGap READ beforeActionGap NOTIFY contentChanged)
    Q_PROPERTY(double padding READ padding CONSTANT)
    Q_PROPERTY(double logoSize READ logoSize CONSTANT)
    // The entrance's duration for QML, 0 under reduced motion (the view shows at once).
    Q_PROPERTY(int entranceDurationMs READ entranceDurationMs NOTIFY reducedMotionChanged)
    Q_PROPERTY(bool reducedMotion READ reducedMotion WRITE setReducedMotion NOTIFY reducedMotionChanged)

public:
    // The entrance starts at creation.
    explicit EmptyStateView(const Clock &clock, bool reducedMotion = false, QObject *parent = nullptr);

    QString title() const { return m_title; }
    void setTitle(const QString &title);
    QString subtitle() const { return m_subtitle; }
    void setSubtitle(const QString &subtitle);
    QString icon() const { return m_icon; }
    void setIcon(const QString &icon);
    QColor iconColor() const { return m_iconColor; }
    void setIconColor(const QColor &color);
    double iconSize() const { return m_iconSize; }
    void setIconSize(double size);
    bool showIcon() const { return m_showIcon; }
    void setShowIcon(bool show);
    bool hasAction() const { return m_hasAction; }
    void setHasAction(bool hasAction);
    bool reducedMotion() const { return m_reducedMotion; }
    void setReducedMotion(bool reducedMotion);

    bool showsLogo() const { return m_showIcon && m_icon.isEmpty(); }
    QColor effectiveIconColor(const AppPalette &palette) const;
    Q_INVOKABLE QColor effectiveIconColor(const QColor &inkMuted) const;
    EmptyStateGaps gaps() const;
    double afterIconGap() const { return gaps().afterIcon; }
    double beforeSubtitleGap() const { return gaps().beforeSubtitle; }
    double beforeActionGap() const { return gaps().beforeAction; }
    double padding() const { return kEmptyStatePadding; }
    double logoSize() const { return kEmptyStateLogoSize; }
    // The logo is decoded at its size times the screen's pixel ratio, rounded.
    Q_INVOKABLE int logoDecodeSize(double devicePixelRatio) const;
    int entranceDurationMs() const;

    // The entrance now; at its end under reduced motion.
    double entranceProgress() const;
    double opacity() const { return emptyStateEntranceOpacity(entranceProgress()); }
    double scale() const { return emptyStateEntranceScale(entranceProgress()); }
    // For QML, which runs the entrance itself.
    Q_INVOKABLE double entranceOpacityAt(double t) const { return emptyStateEntranceOpacity(t); }
    Q_INVOKABLE double entranceScaleAt(double t) const { return emptyStateEntranceScale(t); }

signals:
    void contentChanged();
    void reducedMotionChanged();

private:
    template <typename T> void assign(T &field, const T &value);

    QString m_title;
    QString m_subtitle;
    QString m_icon;
    QColor m_iconColor;
    double m_iconSize = kEmptyStateIconSize;
    bool m_showIcon = true;
    bool m_hasAction = false;
    bool m_reducedMotion = false;
    AnimationController m_entrance;
};

} // namespace quellory
