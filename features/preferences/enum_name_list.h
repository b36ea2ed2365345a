#pragma once

// A list of enumeration members kept as a JSON list of their stored words, under a scoped key:
// non-strings and unknown words are skipped and a repeated member keeps its first place.

#include "core/types/enum_table.h"
#include "features/preferences/public/preference_scope.h"
#include "platform/json/json.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <algorithm>
#include <optional>
#include <vector>

namespace quellory {

// None unless `stored` is a JSON list.
template <DescribedEnum E> std::optional<std::vector<E>> parseEnumNameList(const std::optional<Json> &stored)
{
    if (!stored || !stored->is_array())
        return std::nullopt;
    std::vector<E> members;
    for (const Json &element : *stored) {
        if (!element.is_string())
            continue;
        const auto member = enumFromName<E>(QString::fromStdString(element.get<std::string>()));
        if (member && std::find(members.begin(), members.end(), *member) == members.end())
            members.push_back(*member);
    }
    return members;
}

template <DescribedEnum E> Json enumNameListJson(const std::vector<E> &members)
{
    Json names = Json::array();
    for (E member : members)
        names.push_back(enumName(member).toStdString());
    return names;
}

// Resolves the scope with the watch flag on: a change of user rebuilds the reading provider.
template <DescribedEnum E>
std::optional<std::vector<E>> readEnumNameList(Ref &ref, const QString &itemKey, const QString &label,
                                               const QString &componentPrefix)
{
    return parseEnumNameList<E>(readScopedPreferenceJson(ref, itemKey, label, componentPrefix));
}

template <DescribedEnum E>
QCoro::Task<> writeEnumNameList(Ref ref, QString itemKey, QString label, QString componentPrefix, std::vector<E> members)
{
    co_await writeScopedPreferenceJson(std::move(ref), std::move(itemKey), std::move(label),
                                       std::move(componentPrefix), enumNameListJson(members));
}

} // namespace quellory
