/*
 * Formats a 32-bit ARGB value as text and parses such text back, accepting a string only when its
 * prefix, length and every digit fit.
 */
#include "platform/editor/inline_color.h"

namespace quellory::editor {

namespace {

std::optional<quint32> hexDigits(QStringView digits)
{
    quint32 value = 0;
    for (const QChar c : digits) {
        const char16_t u = c.unicode();
        int digit = -1;
        if (u >= u'0' && u <= u'9')
            digit = u - u'0';
        else if (u >= u'a' && u <= u'f')
            digit = u - u'a' + 10;
        else if (u >= u'A' && u <= u'F')
            digit = u - u'A' + 10;
        if (digit < 0)
            return std::nullopt;
        // Each digit shifts the value by four bits, so eight digits fill it exactly; both callers
        // check the length before they rely on the result.
        value = (value << 4) | quint32(digit);
    }
    return value;
}

} // namespace

QString inlineColorText(quint32 argb)
{
    return QStringLiteral("0x%1").arg(argb, 8, 16, QLatin1Char('0'));
}

std::optional<quint32> readInlineColor(QStringView text)
{
    if (text.size() == 10 && (text.startsWith(u"0x") || text.startsWith(u"0X")))
        return hexDigits(text.mid(2));
    if (!text.startsWith(u'#'))
        return std::nullopt;
    const QStringView digits = text.mid(1);
    if (digits.size() == 6) {
        const std::optional<quint32> rgb = hexDigits(digits);
        // Six digits leave the top byte zero, so full alpha is added: "#336699" reads as
        // 0x00336699 and returns 0xff336699.
        return rgb ? std::optional(0xff000000u | *rgb) : std::nullopt;
    }
    return digits.size() == 8 ? hexDigits(digits) : std::nullopt;
}

} // namespace quellory::editor
