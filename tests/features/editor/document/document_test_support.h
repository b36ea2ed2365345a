#pragma once

#include "platform/editor/node.h"

#include <QStringList>

namespace quellory::testing {

// A document's blocks as "type:text", children in brackets, for compact expectations:
// "heading:Plan | todo_list:do[paragraph:sub]".
inline QString outline(const editor::Node &node)
{
    QStringList parts;
    for (const auto &child : node.children()) {
        QString part = child->type() + QLatin1Char(':') + child->delta().plainText();
        if (child->childCount() > 0)
            part += QLatin1Char('[') + outline(*child) + QLatin1Char(']');
        parts << part;
    }
    return parts.join(QStringLiteral(" | "));
}

inline QString outline(const editor::Document &document)
{
    return outline(document.root());
}

} // namespace quellory::testing

#include <ostream>

// Readable QString values in failure messages.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}
