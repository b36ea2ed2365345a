/*
 * Holds the state behind a colour row and its custom editor, and turns user actions into reported
 * colours. A user's choice does not write m_color: it leaves through colorChosen, and the colour
 * changes only when the owner hands a value back through setValue. Custom mode, by contrast,
 * switches at once. When the editor opens, syncEditor derives hue, tone and hex text from the
 * colour; later feedback leaves hue and tone alone, so the controls do not jump to recomputed
 * positions.
 */
#include "ui/appearance/color_field_model.h"

#include "ui/theme/color_text.h"

#include <QVariantMap>

#include <algorithm>
#include <cmath>

namespace quellory {

int colorChipSpacing(int rowHeight)
{
    // Each unit of row height above 28 takes one from the gap: 28 or less gives 8, 32 gives 4, and
    // 36 or more gives 0.
    return std::max(0, 8 - std::max(0, rowHeight - 28));
}

ColorFieldModel::ColorFieldModel(QObject *parent) : QObject(parent) {}

QString ColorFieldModel::value() const
{
    return m_color ? colorToHex(*m_color) : QString();
}

void ColorFieldModel::setValue(const QString &value)
{
    const std::optional<QColor> color = colorFromHex(value.trimmed());
    // The first value always goes through, even an empty one that equals the initial state, so
    // listeners are notified at least once.
    const bool first = !m_valueSeen;
    m_valueSeen = true;
    // No colour clears the custom mark and a colour outside the palette sets it; a named colour
    // leaves it as it was (a custom pick that lands on a named colour stays custom).
    const bool custom = !color ? false : !namedColorFor(*color) ? true : m_customMode;
    if (!first && color == m_color && custom == m_customMode)
        return;
    // Both members must be set before syncEditor, which decides from them whether the editor is
    // shown.
    m_customMode = custom;
    m_color = color;
    syncEditor();
    emit valueChanged();
    emit stateChanged();
}

QString ColorFieldModel::headerText() const
{
    if (!m_color)
        return QStringLiteral("None");
    // In custom mode the hex text is shown even when the colour equals a named one.
    if (!m_customMode) {
        if (const NamedColor *named = namedColorFor(*m_color))
            return QLatin1String(named->name);
    }
    return colorToHex(*m_color);
}

QVariantList ColorFieldModel::chips() const
{
    const auto chip = [](const QString &name, const char *kind, const QColor &color, bool selected) {
        return QVariantMap{{QStringLiteral("name"), name},
                           {QStringLiteral("kind"), QLatin1String(kind)},
                           {QStringLiteral("color"), color},
                           {QStringLiteral("selected"), selected}};
    };
    QVariantList chips;
    chips.append(chip(QStringLiteral("No color"), "none", QColor(), !m_color));
    for (const NamedColor &named : kNamedColors) {
        const QColor color(QLatin1String(named.hex));
        // rgb() compares the red, green and blue channels and ignores alpha. Custom mode deselects
        // every named chip, so the custom chip alone is marked.
        const bool selected = !m_customMode && m_color && m_color->rgb() == color.rgb();
        chips.append(chip(QLatin1String(named.name), "color", color, selected));
    }
    // editorShown() implies that a colour is present, so m_color is dereferenced only when it
    // holds one.
    chips.append(chip(QStringLiteral("Custom color"), "custom",
                      editorShown() ? *m_color : QColor(), editorShown()));
    return chips;
}

double ColorFieldModel::sliderHue() const
{
    // Only the slider position is limited; m_hue keeps its value. A hue of 359.6 puts the slider
    // at 359 while the accessible text rounds to 360.
    return std::clamp(m_hue, 0.0, 359.0);
}

QString ColorFieldModel::hueAccessibleValue() const
{
    return QStringLiteral("%1 degrees").arg(std::lround(m_hue));
}

QStringList ColorFieldModel::toneLabels() const
{
    QStringList labels;
    for (ColorTone tone : kColorTones)
        labels.append(colorToneLabel(tone));
    return labels;
}

namespace {

QVariantList asVariants(const QList<QColor> &colors)
{
    QVariantList list;
    for (const QColor &color : colors)
        list.append(color);
    return list;
}

} // namespace

QVariantList ColorFieldModel::hueScale() const
{
    return asVariants(hueScaleColors(m_tone));
}

QVariantList ColorFieldModel::customChipSweep() const
{
    // This sweep stays on the medium tone whatever the editor holds, so it is computed once, on
    // the first call.
    static const QList<QColor> sweep = hueScaleColors(ColorTone::medium);
    return asVariants(sweep);
}

QString ColorFieldModel::contrastWarningText() const
{
    if (!m_color)
        return {};
    return contrastWarning(*m_color).value_or(QString());
}

void ColorFieldModel::chooseNone()
{
    setCustomMode(false);
    report(std::nullopt);
}

void ColorFieldModel::chooseNamed(int index)
{
    if (index < 0 || index >= int(kNamedColors.size()))
        return;
    // Custom mode has to end here, because setValue leaves the mode unchanged for a named colour
    // and the chosen one would stay marked as custom.
    setCustomMode(false);
    report(QColor(QLatin1String(kNamedColors[std::size_t(index)].hex)));
}

void ColorFieldModel::startCustom()
{
    if (m_customMode)
        return;
    // The mode goes on before the report, so a start colour that matches a named one still counts
    // as custom. If there was no colour, the editor stays hidden until the owner feeds the
    // reported one back.
    setCustomMode(true);
    report(customColorStart(m_color));
}

void ColorFieldModel::moveHue(double hue)
{
    if (!editorShown())
        return;
    m_hue = hue;
    reportToneAndHue();
}

void ColorFieldModel::chooseTone(int index)
{
    if (!editorShown() || index < 0 || index >= int(kColorTones.size()))
        return;
    m_tone = kColorTones[std::size_t(index)];
    reportToneAndHue();
}

void ColorFieldModel::editHex(const QString &text)
{
    if (!editorShown())
        return;
    QString typed;
    for (QChar c : text) {
        if (c == u'#' || (c >= u'0' && c <= u'9') || (c.toLower() >= u'a' && c.toLower() <= u'f'))
            typed.append(c);
    }
    // The limit applies after filtering, so dropped characters do not use up the seven places:
    // "#1g2h3" becomes "#123".
    m_hexText = typed.left(7);
    // Sent even for unfinished text, so the field shows the filtered characters; only text that
    // reads as a colour goes on to be reported.
    emit editorChanged();
    const std::optional<QColor> color = colorFromHex(m_hexText.trimmed());
    if (!color)
        return;
    m_hue = oklchFromColor(*color).hue;
    emit editorChanged();
    report(color);
}

void ColorFieldModel::setHexFocused(bool focused)
{
    m_hexFocused = focused;
}

void ColorFieldModel::report(const std::optional<QColor> &color)
{
    emit colorChosen(color ? colorToHex(*color) : QString());
}

void ColorFieldModel::setCustomMode(bool on)
{
    if (m_customMode == on)
        return;
    m_customMode = on;
    syncEditor();
    emit stateChanged();
}

void ColorFieldModel::syncEditor()
{
    if (!editorShown()) {
        // Clearing this makes the next opening derive hue, tone and hex text afresh.
        m_editorReady = false;
        m_hexFocused = false;
        m_hexText.clear();
        return;
    }
    if (!m_editorReady) {
        m_editorReady = true;
        m_hue = oklchFromColor(*m_color).hue;
        m_tone = nearestColorTone(*m_color);
        m_hexText = colorToHex(*m_color);
    } else if (!m_hexFocused) {
        // Skipped while the hex field has focus, so the colour coming back from the owner does not
        // overwrite what is being typed.
        m_hexText = colorToHex(*m_color);
    }
    emit editorChanged();
}

void ColorFieldModel::reportToneAndHue()
{
    // The controls are refreshed from the new hue and tone before the owner hears of the colour.
    emit editorChanged();
    report(OklchColor::fromTone(m_tone, m_hue).toColor());
}

} // namespace quellory
