#include "app/shell/qml/sidebar_model.h"

#include "app/shell/qml/shell_metrics.h"
#include "app/shell/sidebar_layout.h"
#include "core/types/enum_table.h"
#include "ui/theme/layout_tokens.h"

#include <QVariantMap>

namespace quellory {

SidebarModel::SidebarModel(QObject *parent)
    : QObject(parent), m_shownOrder(shownViewOrder(visibleViewOrder(), defaultSidebarItemVisible))
{
}

void SidebarModel::setLocation(const QString &location)
{
    if (location == m_location)
        return;
    m_location = location;
    emit rowsChanged();
}

void SidebarModel::setAiAvailable(bool available)
{
    if (available == m_aiAvailable)
        return;
    m_aiAvailable = available;
    emit rowsChanged();
}

void SidebarModel::setShownOrder(std::vector<NavDestinationId> shownOrder)
{
    m_shownOrder = std::move(shownOrder);
    emit rowsChanged();
}

void SidebarModel::setCounts(const NavCounts &counts)
{
    m_counts = counts;
    emit rowsChanged();
}

void SidebarModel::setScratchPadHotkey(const HotkeyBinding &binding)
{
    m_scratchPadHotkeyLabel = hotkeyLabel(binding, HotkeyLabelStyle::symbols);
    emit rowsChanged();
}

void SidebarModel::setTapSeams(NavTapSeams seams)
{
    m_seams = std::move(seams);
}

QVariantMap SidebarModel::row(NavDestinationId id) const
{
    const auto &info = navDestinationInfo(id);
    const auto badge = navBadgeCount(id, m_counts);
    QString tooltip = info.label;
    if (id == NavDestinationId::scratchPad && !m_scratchPadHotkeyLabel.isEmpty())
        tooltip += QStringLiteral(" (%1)").arg(m_scratchPadHotkeyLabel);
    return {
        {QStringLiteral("destination"), enumName(id)},
        {QStringLiteral("label"), info.label},
        {QStringLiteral("iconText"), shellIconText(static_cast<int>(info.icon))},
        {QStringLiteral("selectedIconText"), shellIconText(static_cast<int>(info.selectedIcon))},
        {QStringLiteral("mirrored"), info.mirrorsInRightToLeft},
        {QStringLiteral("active"), isDestinationActive(id, m_location)},
        {QStringLiteral("badgeCount"), badge ? badge->count : 0},
        {QStringLiteral("overdueCount"), badge ? badge->overdue : 0},
        {QStringLiteral("badgeText"), badge ? navBadgeAccessibilityText(*badge) : QString()},
        {QStringLiteral("tooltip"), tooltip},
    };
}

QVariantList SidebarModel::rows(const std::vector<NavDestinationId> &ids) const
{
    QVariantList list;
    for (const auto id : ids)
        list.append(row(id));
    return list;
}

QVariantList SidebarModel::topRows() const
{
    return rows(sidebarDestinationGroups(m_shownOrder).top);
}

QVariantList SidebarModel::viewRows() const
{
    return rows(sidebarDestinationGroups(m_shownOrder).views);
}

QVariantList SidebarModel::footerRows() const
{
    auto scratchPad = row(NavDestinationId::scratchPad);
    // The footer's scratch-pad button is never drawn selected.
    scratchPad.insert(QStringLiteral("active"), false);
    return {scratchPad, row(NavDestinationId::settings)};
}

QVariantList SidebarModel::drawerRows() const
{
    return rows(m_shownOrder);
}

QVariantList SidebarModel::drawerActionRows() const
{
    std::vector<NavDestinationId> ids{NavDestinationId::scratchPad};
    if (m_aiAvailable)
        ids.push_back(NavDestinationId::aiChat);
    ids.push_back(NavDestinationId::settings);
    return rows(ids);
}

QString SidebarModel::currentTitle() const
{
    const auto current = currentDestination(m_shownOrder, m_location);
    return current ? destinationLabel(*current) : QString();
}

QString SidebarModel::viewsTitle() const
{
    return QStringLiteral("Views");
}

QString SidebarModel::searchText() const
{
    return QStringLiteral("Search…");
}

QString SidebarModel::searchTooltip() const
{
    return QStringLiteral("Search (%1)").arg(shortcutLabel(QStringLiteral("K")));
}

QString SidebarModel::collapseTooltip() const
{
    return QStringLiteral("Collapse sidebar (%1)").arg(shortcutLabel(QStringLiteral("B")));
}

QVariantMap SidebarModel::drawerSearchRow() const
{
    const QString icon = shellIconText(kSearchCodePoint);
    const QString label = QStringLiteral("Search");
    return {
        {QStringLiteral("destination"), QStringLiteral("search")},
        {QStringLiteral("label"), label},
        {QStringLiteral("iconText"), icon},
        {QStringLiteral("selectedIconText"), icon},
        {QStringLiteral("mirrored"), false},
        {QStringLiteral("active"), false},
        {QStringLiteral("badgeCount"), 0},
        {QStringLiteral("overdueCount"), 0},
        {QStringLiteral("badgeText"), QString()},
        {QStringLiteral("tooltip"), label},
    };
}

void SidebarModel::openDestination(const QString &destination)
{
    const auto id = enumFromName<NavDestinationId>(destination);
    if (!id)
        return;
    const bool wired = m_seams.currentLocation && m_seams.go && m_seams.pop &&
                       m_seams.toggleScratchPadVisibility && m_seams.toggleAiPanelIfEnabled;
    if (wired)
        openNavDestination(m_seams, *id);
    emit destinationOpened(*id);
}

void SidebarModel::openSearch()
{
    emit searchRequested();
}

} // namespace quellory
