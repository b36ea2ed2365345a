/*
 * Serves one window's theme to QML. The light and dark themes are both built up front, and
 * `m_dark` and `m_palette` decide which one the getters read. Text roles become fonts and line
 * heights once, from the light theme, because a QFont holds no colour and both themes share one
 * type scale. Each setter stores its new value before it emits, so a binding woken by a signal
 * reads the new state. Shadows and the intensity scale are turned into variant lists that QML can
 * read, and free functions set the UI font for the whole application.
 */
#include "ui/theme/theme.h"

#include "ui/theme/material_icons.h"

#include "platform/log/log.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>

#include <algorithm>

namespace quellory {

// The names are the keys that `textFont` and the QML maps accept. "bodyMedium" has to stay among
// them, because `textFont` falls back to it and reads that entry without a further check.
std::vector<std::pair<QString, TextStyle>> namedTextStyles(const ThemeData &theme)
{
    const TextTheme &t = theme.textTheme;
    return {
        {QStringLiteral("displayLarge"), t.displayLarge},
        {QStringLiteral("displayMedium"), t.displayMedium},
        {QStringLiteral("displaySmall"), t.displaySmall},
        {QStringLiteral("headlineLarge"), t.headlineLarge},
        {QStringLiteral("headlineMedium"), t.headlineMedium},
        {QStringLiteral("headlineSmall"), t.headlineSmall},
        {QStringLiteral("titleLarge"), t.titleLarge},
        {QStringLiteral("titleMedium"), t.titleMedium},
        {QStringLiteral("titleSmall"), t.titleSmall},
        {QStringLiteral("bodyLarge"), t.bodyLarge},
        {QStringLiteral("bodyMedium"), t.bodyMedium},
        {QStringLiteral("bodySmall"), t.bodySmall},
        {QStringLiteral("labelLarge"), t.labelLarge},
        {QStringLiteral("labelMedium"), t.labelMedium},
        {QStringLiteral("labelSmall"), t.labelSmall},
        {QStringLiteral("caption"), AppTextStyles::caption()},
        {QStringLiteral("micro"), AppTextStyles::micro()},
        {QStringLiteral("rowTitle"), AppTextStyles::rowTitle()},
        {QStringLiteral("dialogTitle"), AppTextStyles::dialogTitle()},
        {QStringLiteral("sectionCaps"), AppTextStyles::sectionCaps()},
        {QStringLiteral("panelTitle"), AppTextStyles::panelTitle()},
        {QStringLiteral("heroTitle"), AppTextStyles::heroTitle()},
        {QStringLiteral("badgeLabel"), AppTextStyles::badgeLabel()},
    };
}

bool reportMissingUiFont()
{
    if (QFontDatabase::hasFamily(kUiFontFamily))
        return false;
    logLine(QStringLiteral("[Theme] UI font ") + kUiFontFamily + QStringLiteral(" is not installed"));
    return true;
}

void applyUiFontToApplication()
{
    // Tested before the static below, so a call made without a GUI application does not use up the
    // one font check.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    // Said once: without it every text falls back to another face with other measures.
    static const bool missingReported = reportMissingUiFont();
    Q_UNUSED(missingReported);
    // Starting from the current application font keeps its size; only the families are replaced.
    QFont font = QGuiApplication::font();
    if (font.families() == QStringList{kUiFontFamily})
        return;
    font.setFamilies({kUiFontFamily});
    QGuiApplication::setFont(font);
}

Theme::Theme(QObject *parent)
    : QObject(parent), m_lightTheme(buildLightTheme()), m_darkTheme(buildDarkTheme()),
      m_palette(&AppPalette::light())
{
    // Example: bodyMedium is 14 px with a height factor of 1.43, so its line box is 14 × 1.43 =
    // 20.02 px.
    for (const auto &[name, style] : namedTextStyles(m_lightTheme)) {
        m_fonts.insert(name, style.font());
        m_lineHeights.insert(name, style.lineHeightPixels());
    }
}

void Theme::setDark(bool dark)
{
    if (dark == m_dark)
        return;
    // `data()` chooses by `m_dark`, so the flag has to change before the palette is taken from it.
    // Both are in place before the first signal.
    m_dark = dark;
    m_palette = data().palette;
    emit darkChanged();
    emit paletteChanged();
}

void Theme::setAccessibilitySettings(AccessibilitySettings settings)
{
    // The derived answers are compared, not the settings: new settings that leave
    // `reducedMotion()` as it was are stored without a signal.
    const bool wasReduced = reducedMotion();
    m_accessibility = settings;
    if (reducedMotion() != wasReduced)
        emit reducedMotionChanged();
}

void Theme::setWindowWidth(double width)
{
    // The width starts as NaN, which is unequal even to itself; without the second test a repeated
    // NaN would count as a change.
    if (width == m_windowWidth || (std::isnan(width) && std::isnan(m_windowWidth)))
        return;
    // Both answers are taken before the width is overwritten. A resize that crosses no breakpoint
    // then emits only windowWidthChanged, and layout bindings stay quiet.
    const bool wasCompact = isCompact();
    const bool wasWide = isWide();
    m_windowWidth = width;
    emit windowWidthChanged();
    if (isCompact() != wasCompact || isWide() != wasWide)
        emit layoutChanged();
}

QFont Theme::textFont(const QString &role, const QVariantMap &changes) const
{
    // The whole line is the key, so an unknown role and an unknown change are each logged once per
    // Theme, however often a binding runs again.
    const auto reportOnce = [this](const QString &line) {
        if (m_reportedTextNames.contains(line))
            return;
        m_reportedTextNames.insert(line);
        logLine(line);
    };
    auto found = m_fonts.constFind(role);
    if (found == m_fonts.constEnd()) {
        reportOnce(QStringLiteral("[Theme] No text role \"%1\"; bodyMedium is used").arg(role));
        found = m_fonts.constFind(QStringLiteral("bodyMedium"));
    }
    // A copy, so one view's changes never reach the shared entry in `m_fonts`.
    QFont font = found->value<QFont>();
    for (auto change = changes.constBegin(); change != changes.constEnd(); ++change) {
        const QString &name = change.key();
        const QVariant &value = change.value();
        if (name == QLatin1String("weight"))
            font.setWeight(QFont::Weight(value.toInt()));
        else if (name == QLatin1String("pixelSize"))
            font.setPixelSize(value.toInt());
        else if (name == QLatin1String("letterSpacing"))
            font.setLetterSpacing(QFont::AbsoluteSpacing, value.toDouble());
        else if (name == QLatin1String("italic"))
            font.setItalic(value.toBool());
        else if (name == QLatin1String("strikeout"))
            font.setStrikeOut(value.toBool());
        else if (name == QLatin1String("underline"))
            font.setUnderline(value.toBool());
        else if (name == QLatin1String("capitalization"))
            font.setCapitalization(QFont::Capitalization(value.toInt()));
        else
            reportOnce(QStringLiteral("[Theme] No font change \"%1\" for a text role").arg(name));
    }
    return font;
}

QString Theme::iconFontFamily() const
{
    return kMaterialIconsFamily;
}

QColor Theme::priorityColor(int priority) const
{
    return m_palette->priorityColor(priority);
}

QColor Theme::intensityColor(int step) const
{
    // Clamping keeps the index inside the scale: step -1 reads entry 0 and step 7 reads entry 3.
    return m_palette->intensityScale[std::size_t(std::clamp(step, 0, 3))];
}

QString Theme::shortcutLabel(const QString &key) const
{
    return quellory::shortcutLabel(key);
}

QVariantMap Theme::storedIcon(const QString &value) const
{
    // An empty string counts as no stored value, which makes the lookup answer with its default
    // icon.
    const IconGlyph icon = iconForStoredCodePoint(value.isEmpty() ? std::nullopt : std::optional(value));
    return {{QStringLiteral("family"), icon.fontFamily}, {QStringLiteral("text"), icon.text()}};
}

QString Theme::iconText(int codePoint) const
{
    return materialIconText(codePoint);
}

namespace {

// The layer count is part of the array type, so the template lets shadows of different depth share
// one conversion.
template <std::size_t N> QVariantList shadowLayers(const std::array<ShadowLayer, N> &layers)
{
    QVariantList list;
    for (const ShadowLayer &layer : layers)
        list.append(QVariantMap{{QStringLiteral("color"), layer.color.color()},
                                {QStringLiteral("offsetX"), layer.offsetX},
                                {QStringLiteral("offsetY"), layer.offsetY},
                                {QStringLiteral("blurRadius"), layer.blurRadius},
                                {QStringLiteral("spreadRadius"), layer.spreadRadius}});
    return list;
}

} // namespace

QVariantList Theme::shadowSmall() const
{
    return shadowLayers(m_palette->shadowSmall);
}

QVariantList Theme::shadowLarge() const
{
    return shadowLayers(m_palette->shadowLarge);
}

QVariantList Theme::intensityScale() const
{
    QVariantList list;
    for (const Argb step : m_palette->intensityScale)
        list.append(step.color());
    return list;
}

// The QPointer is tested and the palette looked up on each call, so a holder follows a light/dark
// switch, and gets null after the Theme is destroyed.
std::function<const AppPalette *()> paletteSourceOf(QPointer<Theme> theme)
{
    return [theme = std::move(theme)]() -> const AppPalette * { return theme ? &theme->palette() : nullptr; };
}

} // namespace quellory
