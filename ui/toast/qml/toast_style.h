#pragma once

// A toast's look as QML reads it: the colours of the palette opposite the window's (a toast is dark
// on a light window and light on a dark one), its measures, placement and motion curves.

#include <QColor>
#include <QFont>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace quellory {

class Theme;
struct AppPalette;

class ToastStyle : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The window's Theme.
    Q_PROPERTY(QObject *theme READ theme WRITE setTheme NOTIFY themeChanged)
    // The token of the inverted palette the tone icon is drawn in ("success", "accent", ...).
    Q_PROPERTY(QString toneToken READ toneToken WRITE setToneToken NOTIFY colorsChanged)
    Q_PROPERTY(QColor toneColor READ toneColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor actionColor READ actionColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor ringColor READ ringColor NOTIFY colorsChanged)
    // From the window's palette: the box is its ink, the message its background.
    Q_PROPERTY(QColor boxColor READ boxColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor messageColor READ messageColor NOTIFY colorsChanged)
    // Layers as {color, offsetX, offsetY, blurRadius, spreadRadius}.
    Q_PROPERTY(QVariantList shadow READ shadow NOTIFY colorsChanged)
    Q_PROPERTY(QString iconFontFamily READ iconFontFamily NOTIFY themeChanged)
    Q_PROPERTY(QFont messageFont READ messageFont NOTIFY themeChanged)
    Q_PROPERTY(double messageLineHeight READ messageLineHeight NOTIFY themeChanged)
    // Label medium at the button weight.
    Q_PROPERTY(QFont buttonFont READ buttonFont NOTIFY themeChanged)
    Q_PROPERTY(QFont hintFont READ hintFont NOTIFY themeChanged)
    // Entry and exit in milliseconds; 0 under reduced motion.
    Q_PROPERTY(int enterDuration READ enterDuration NOTIFY motionChanged)
    Q_PROPERTY(int exitDuration READ exitDuration NOTIFY motionChanged)

    Q_PROPERTY(double radius MEMBER m_radius CONSTANT)
    Q_PROPERTY(double paddingHorizontal MEMBER m_paddingHorizontal CONSTANT)
    Q_PROPERTY(double paddingVertical MEMBER m_paddingVertical CONSTANT)
    Q_PROPERTY(double gap MEMBER m_gap CONSTANT)
    Q_PROPERTY(double iconSize MEMBER m_iconSize CONSTANT)
    Q_PROPERTY(double buttonGap MEMBER m_buttonGap CONSTANT)
    Q_PROPERTY(double buttonRadius MEMBER m_buttonRadius CONSTANT)
    Q_PROPERTY(double buttonPaddingHorizontal MEMBER m_buttonPaddingHorizontal CONSTANT)
    Q_PROPERTY(double buttonPaddingVertical MEMBER m_buttonPaddingVertical CONSTANT)
    Q_PROPERTY(double hintGap MEMBER m_hintGap CONSTANT)
    Q_PROPERTY(double buttonFillOpacity MEMBER m_buttonFillOpacity CONSTANT)
    Q_PROPERTY(double buttonHoverOpacity MEMBER m_buttonHoverOpacity CONSTANT)
    Q_PROPERTY(double hintOpacity MEMBER m_hintOpacity CONSTANT)
    Q_PROPERTY(double ringSize MEMBER m_ringSize CONSTANT)
    Q_PROPERTY(double ringStroke MEMBER m_ringStroke CONSTANT)
    Q_PROPERTY(double ringTrackOpacity MEMBER m_ringTrackOpacity CONSTANT)
    Q_PROPERTY(double ringArcOpacity MEMBER m_ringArcOpacity CONSTANT)
    // Cubic curves as [x1, y1, x2, y2, 1, 1] for `easing.bezierCurve`.
    Q_PROPERTY(QVariantList enterCurve READ enterCurve CONSTANT)
    Q_PROPERTY(QVariantList exitCurve READ exitCurve CONSTANT)

public:
    explicit ToastStyle(QObject *parent = nullptr);

    QObject *theme() const;
    void setTheme(QObject *theme);
    QString toneToken() const { return m_toneToken; }
    void setToneToken(const QString &token);

    QColor toneColor() const;
    QColor actionColor() const;
    QColor ringColor() const;
    QColor boxColor() const;
    QColor messageColor() const;
    QVariantList shadow() const;
    QString iconFontFamily() const;
    QFont messageFont() const;
    double messageLineHeight() const;
    QFont buttonFont() const;
    QFont hintFont() const;
    int enterDuration() const;
    int exitDuration() const;
    QVariantList enterCurve() const;
    QVariantList exitCurve() const;

    // The toast's width in a window this wide, and its bottom edge above the window's bottom.
    Q_INVOKABLE double width(double windowWidth) const;
    Q_INVOKABLE double bottomOffset(double keyboardInset, double bottomSafeArea,
                                    double bottomOverlayInset) const;

signals:
    void themeChanged();
    void colorsChanged();
    void motionChanged();

private:
    const AppPalette &currentPalette() const;
    const AppPalette &invertedPalette() const;
    QVariant themeFont(const char *name) const;

    QPointer<Theme> m_theme;
    QString m_toneToken;

    double m_radius = 12;
    double m_paddingHorizontal = 16;
    double m_paddingVertical = 12;
    double m_gap = 12;
    double m_iconSize = 20;
    double m_buttonGap = 4;
    double m_buttonRadius = 6;
    double m_buttonPaddingHorizontal = 12;
    double m_buttonPaddingVertical = 6;
    double m_hintGap = 6;
    double m_buttonFillOpacity = 0.10;
    double m_buttonHoverOpacity = 0.06;
    double m_hintOpacity = 0.70;
    double m_ringSize = 20;
    double m_ringStroke = 2;
    double m_ringTrackOpacity = 0.20;
    double m_ringArcOpacity = 0.60;
};

// The colour of `token` in `palette`; the palette's accent for an unknown token.
QColor toastPaletteColor(const AppPalette &palette, const QString &token);

} // namespace quellory
