#include "app/shell/sidebar_layout.h"

#include <algorithm>

namespace quellory {

namespace {

bool isTopGroup(NavDestinationId id)
{
    using enum NavDestinationId;
    return id == inbox || id == today || id == tomorrow || id == next7Days;
}

} // namespace

SidebarDestinationGroups sidebarDestinationGroups(const std::vector<NavDestinationId> &shownOrder)
{
    SidebarDestinationGroups groups;
    for (const auto id : shownOrder)
        (isTopGroup(id) ? groups.top : groups.views).push_back(id);
    return groups;
}

std::optional<QStringList> reorderAreasByDrop(const QStringList &areaIds, const QString &dragged, int slot)
{
    const auto from = areaIds.indexOf(dragged);
    if (from < 0 || slot == from || slot == from + 1 || slot < 0 || slot > areaIds.size())
        return std::nullopt;
    QStringList reordered = areaIds;
    reordered.move(from, from < slot ? slot - 1 : slot);
    return reordered;
}

bool isFavoriteActive(NavSurface surface, const QString &favoriteRoute, const QString &location)
{
    if (location == favoriteRoute)
        return true;
    return surface == NavSurface::sidebar && location.startsWith(favoriteRoute + QLatin1Char('/'));
}

AccountHeaderText accountHeaderText(bool signedIn, const QString &displayName, const QString &email)
{
    AccountHeaderText text;
    if (!signedIn)
        text.title = QStringLiteral("Signed out");
    else if (!displayName.isEmpty())
        text.title = displayName;
    else if (!email.isEmpty())
        text.title = email;
    else
        text.title = QStringLiteral("Signed out");
    text.initial = text.title.isEmpty() ? QStringLiteral("?") : text.title.left(1).toUpper();
    // Never the same text twice: a user without a display name already has the e-mail as title.
    if (signedIn && !email.isEmpty() && email != text.title)
        text.email = email;
    return text;
}

QString hotkeyLabel(const HotkeyBinding &binding)
{
    QStringList caps;
    for (const auto modifier : binding.modifiers)
        caps.append(hotkeyModifierName(modifier));
    caps.append(binding.key);
    return hotkeyCapsLabel(caps);
}

double projectRingFraction(int completed, int total)
{
    if (total <= 0)
        return 0.0;
    const int remaining = total - completed;
    if (remaining <= 0)
        return 1.0;
    const int shown = std::min(std::max(completed, 0), 2 * remaining);
    return double(shown) / double(remaining + shown);
}

QString areaRowLabel(const QString &name, bool selected, int projectCount)
{
    QStringList parts{name, QStringLiteral("Area")};
    if (selected)
        parts.append(QStringLiteral("Selected"));
    if (projectCount > 0)
        parts.append(QString::number(projectCount) + QStringLiteral(" projects"));
    return parts.join(QStringLiteral(", "));
}

QString projectRowLabel(const QString &name, bool selected, int taskCount)
{
    QStringList parts{name};
    if (selected)
        parts.append(QStringLiteral("Selected"));
    if (taskCount >= 1)
        parts.append(QString::number(taskCount) + (taskCount == 1 ? QStringLiteral(" task") : QStringLiteral(" tasks")));
    return parts.join(QStringLiteral(", "));
}

QString navEntryLabel(const QString &label, bool selected, const QString &countText)
{
    QStringList parts{label};
    if (selected)
        parts.append(QStringLiteral("Selected"));
    if (!countText.isEmpty())
        parts.append(countText);
    return parts.join(QStringLiteral(", "));
}

} // namespace quellory
