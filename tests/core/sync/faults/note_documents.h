#pragma once

// Note bodies as the editor saves them, for the fault runs that type into notes.

#include "platform/json/json.h"

#include <QString>

namespace quellory::testing {

// A note document of one paragraph holding `text`.
inline QString noteDocument(const QString &text)
{
    const Json paragraph{{"type", "paragraph"}, {"data", {{"delta", Json::array({{{"insert", text.toStdString()}}})}}}};
    return QString::fromStdString(Json{{"document", {{"type", "page"}, {"children", Json::array({paragraph})}}}}.dump());
}

} // namespace quellory::testing
