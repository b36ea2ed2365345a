/*
 * Turns stored colour text into QColor and back, and sets a colour's alpha. Both readers decode
 * digit by digit through hexDigitValue and give up at the first bad character, while the fallback
 * variants wrap them and so give a colour for any text. Hex output and opacity share channelByte,
 * which keeps their rounding the same.
 */
#include "ui/theme/color_text.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace quellory {
namespace {

int hexDigitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

int channelByte(double fraction)
{
    return int(std::lround(fraction * 255.0));
}

} // namespace

std::optional<QColor> parseHexColor(const std::optional<QString> &text)
{
    if (!text || text->isEmpty())
        return std::nullopt;
    const QStringView digits = text->startsWith(u'#') ? QStringView(*text).mid(1) : QStringView(*text);
    if (digits.size() != 6 && digits.size() != 8)
        return std::nullopt;
    // Six digits start from FF, which the six shifts push up into the alpha byte: "102030" ends as
    // FF102030. Eight digits start from zero and bring their own alpha.
    quint32 argb = digits.size() == 6 ? 0xFFu : 0u;
    for (const QChar c : digits) {
        const int value = hexDigitValue(c);
        if (value < 0)
            return std::nullopt;
        argb = (argb << 4) | quint32(value);
    }
    return QColor::fromRgba(argb);
}

std::optional<QColor> colorFromHex(const std::optional<QString> &text)
{
    if (!text || text->isEmpty())
        return std::nullopt;
    QString digits = *text;
    // The first "#" goes wherever it stands, so "12#3456" reads as 123456, which parseHexColor
    // would refuse.
    if (const qsizetype hash = digits.indexOf(u'#'); hash >= 0)
        digits.remove(hash, 1);
    if (digits.size() != 6)
        return std::nullopt;
    quint32 rgb = 0;
    for (const QChar c : std::as_const(digits)) {
        const int value = hexDigitValue(c);
        if (value < 0)
            return std::nullopt;
        rgb = (rgb << 4) | quint32(value);
    }
    return QColor::fromRgb(int((rgb >> 16) & 0xFF), int((rgb >> 8) & 0xFF), int(rgb & 0xFF));
}

QColor parseColorOr(const std::optional<QString> &text, const QColor &fallback)
{
    return parseHexColor(text).value_or(fallback);
}

QString colorToHex(const QColor &color)
{
    const QColor rgb = color.toRgb();
    QString hex = QStringLiteral("#");
    for (const double channel : {rgb.redF(), rgb.greenF(), rgb.blueF()})
        hex += QStringLiteral("%1").arg(channelByte(channel), 2, 16, QLatin1Char('0'));
    return hex.toUpper();
}

QColor withOpacity(const QColor &color, double opacity)
{
    QColor result = color.toRgb();
    // NaN is caught first because clamp would pass it on and lround has no defined result for it.
    // An opacity of 0.5 gives 127.5, stored as 128.
    result.setAlpha(channelByte(std::isnan(opacity) ? 0.0 : std::clamp(opacity, 0.0, 1.0)));
    return result;
}

QColor entityColorOrDefault(const QString &colorText)
{
    static const QColor neutral(0x8A, 0x91, 0x99);
    static const QRegularExpression sixDigits(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
    if (!sixDigits.match(colorText).hasMatch())
        return neutral;
    // The pattern's "$" also matches before a final newline; such text gets here, fails the
    // six-digit count and still ends as the neutral.
    return colorFromHex(colorText).value_or(neutral);
}

} // namespace quellory
