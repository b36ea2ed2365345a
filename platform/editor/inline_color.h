#pragma once

// The colour of an inline text or highlight run as the document stores it: written as "0x" and
// eight lower-case hexadecimal digits (alpha, red, green, blue); read from that form and from
// "#RRGGBB" (opaque) and "#AARRGGBB".

#include <QString>
#include <QStringView>

#include <optional>

namespace quellory::editor {

QString inlineColorText(quint32 argb);
// Nothing for any other text: a missing or short prefix, a wrong digit count, a non-hex digit.
std::optional<quint32> readInlineColor(QStringView text);

} // namespace quellory::editor
