#pragma once

// How providers print in diagnostics, error reports and logs. A plain provider and a family print
// their name ("areaTasksProvider"); a family member prints the family's name and its argument:
// "areaTasksProvider(a1)". A member whose argument is a record of several values (a std::tuple or
// std::pair here) prints the record's own text, which brings the parentheses:
// "isFavoritedProvider(p1, FavoriteType.project)". Named values of such a record are NamedValue
// elements and print "name: value".

#include "core/types/value_text.h"

#include <QString>
#include <QStringView>

#include <span>

namespace quellory {

// Lower camel case ending in "Provider": "todayTasksProvider".
bool isProviderName(QStringView name);

template <typename Arg> QString providerMemberName(QStringView family, const Arg &argument)
{
    QString name = family.toString();
    if constexpr (detail::TupleLike<Arg>) {
        appendText(name, argument);
    } else {
        name += QLatin1Char('(');
        appendText(name, argument);
        name += QLatin1Char(')');
    }
    return name;
}

// The argument text of a family keyed by several values (a key struct): the values in declaration
// order, separated by ", ". The member's name gives it its one pair of parentheses, so the member
// prints like a record argument: "isFavoritedProvider(p1, FavoriteType.project)". A key struct
// answers it from `QString providerArgText(const Key &)` next to its declaration.
template <typename... Values> QString recordArgumentText(const Values &...values)
{
    QString out;
    int index = 0;
    const auto append = [&out, &index](const auto &value) {
        if (index++ > 0)
            out += QLatin1String(", ");
        appendText(out, value);
    };
    (append(values), ...);
    return out;
}

// A provider family of the application, the shape of its argument and whether its members stay
// alive once created (all others are released when nothing listens any more).
struct ProviderFamilyInfo {
    QStringView name;
    int subsystem = 0;
    QStringView argument;
    bool keepsMembersAlive = false;
};

std::span<const ProviderFamilyInfo> providerFamilies();
const ProviderFamilyInfo *findProviderFamily(QStringView name);
// Whether a family's members stay alive without listeners; false for unknown names.
bool providerFamilyKeepsMembersAlive(QStringView name);

} // namespace quellory
