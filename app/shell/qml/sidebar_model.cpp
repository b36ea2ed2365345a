/*
 * Turns state pushed in through setters into the rows, labels and badges that the sidebar and the
 * drawer show. Setters store a value and emit a signal. The area tree and the drawer's areas are
 * cached and rebuilt in sectionsChange, which announces each only when it differs, while the other
 * row lists here are built on each read. User actions leave through optional functions in m_seams
 * and m_sidebarSeams, where an unset one makes the action do nothing. Work that ends later holds a
 * QPointer, because the model may be gone by then.
 */
#include "app/shell/qml/sidebar_model.h"
#include "platform/router/route_location.h"
#include "core/items/organisation/organisation_data.h"

#include "app/shell/qml/shell_metrics.h"
#include "app/shell/qml/sidebar_collection_sections.h"
#include "app/shell/sidebar_layout.h"
#include "core/types/enum_table.h"
#include "platform/async/detach.h"
#include "ui/theme/color_text.h"
#include "ui/theme/layout_tokens.h"
#include "ui/theme/material_icons.h"

#include <QPointer>
#include <QVariantMap>

#include <algorithm>

namespace quellory {

namespace {

// A drawer favourite's mark turns this fixed terracotta while its row is active.
const QString kActiveFavoriteMarkColor = QStringLiteral("#E2725B");

// The switch has no default case, so a compiler with the usual warnings points out a newly added
// type. The return after it catches values outside the enum and falls back to the project icon.
int favoriteKindIcon(FavoriteType type)
{
    switch (type) {
    case FavoriteType::project:
        return 0xEFAE;
    case FavoriteType::area:
        return 0xF091;
    case FavoriteType::person:
        return 0xE497;
    case FavoriteType::organization:
        return 0xEF0B;
    case FavoriteType::filter:
        return 0xE280;
    case FavoriteType::task:
        return 0xE15A;
    case FavoriteType::note:
        return 0xF230;
    }
    return 0xEFAE;
}

// Tests whole blocks rather than exact emoji, so plain symbols in them count too, such as the
// arrows from 0x2190 to 0x21FF. Digits are not included, so a title that starts with a number is
// never split.
bool isEmojiCodePoint(char32_t c)
{
    return (c >= 0x1F000 && c <= 0x1FAFF) || (c >= 0x2600 && c <= 0x27BF) || (c >= 0x2B00 && c <= 0x2BFF) ||
           (c >= 0x2190 && c <= 0x21FF) || (c >= 0x2300 && c <= 0x23FF) || c == 0x00A9 || c == 0x00AE ||
           c == 0x203C || c == 0x2049 || c == 0x2122 || c == 0x2139 || c == 0x3030 || c == 0x303D;
}

// Joiners, variation selectors, skin tones and keycap marks that continue an emoji.
bool continuesEmoji(char32_t c)
{
    return c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0x1F3FB && c <= 0x1F3FF) || c == 0x20E3 ||
           (c >= 0xE0020 && c <= 0xE007F);
}

// Gives QML one uniform hex form; an empty string stands for both a missing colour and one that
// does not parse.
QString colorText(const std::optional<QString> &stored)
{
    const auto color = parseHexColor(stored);
    return color ? colorToHex(*color) : QString();
}

// What every area row shows: id, name, its mark (iconText, iconFont), color and route.
QVariantMap areaRowBase(const SidebarArea &area)
{
    // The glyph brings its own font family, so iconText has to be drawn with the iconFont next to
    // it.
    const auto glyph = iconForStoredCodePoint(area.icon);
    return {
        {QStringLiteral("id"), area.id},
        {QStringLiteral("name"), area.name},
        {QStringLiteral("iconText"), glyph.text()},
        {QStringLiteral("iconFont"), glyph.fontFamily},
        {QStringLiteral("color"), colorText(area.color)},
        {QStringLiteral("route"), areaRoutePath(area.id)},
    };
}

// What the tree's and the drawer's rows of a project share; its counts are read apart (projectBadge).
QVariantMap projectRowBase(const SidebarProject &project)
{
    return {
        {QStringLiteral("id"), project.id},
        {QStringLiteral("name"), project.name},
        {QStringLiteral("color"), colorText(project.color)},
        {QStringLiteral("route"), projectRoutePath(project.id)},
    };
}

QString savedFilterRoute(const QString &id)
{
    return itemRoutePath(u"/filters", id);
}

} // namespace

std::optional<LeadingEmoji> splitLeadingEmoji(const QString &title)
{
    // Whole code points are compared, because an emoji above 0xFFFF takes two QChars and could
    // otherwise be cut in half.
    const auto ucs4 = title.toUcs4();
    const auto *points = reinterpret_cast<const char32_t *>(ucs4.constData());
    const qsizetype size = ucs4.size();
    qsizetype end = 0;
    // Starts as true so that the first code point may be an emoji; after that, only a joiner opens
    // the way for another one.
    bool afterJoiner = true;
    while (end < size) {
        const char32_t c = points[end];
        if (afterJoiner && isEmojiCodePoint(c)) {
            afterJoiner = false;
        } else if (end > 0 && continuesEmoji(c)) {
            // A skin tone or variation selector extends the current emoji but sets this to false,
            // so the next base emoji ends the run.
            afterJoiner = c == 0x200D;
        } else {
            break;
        }
        ++end;
    }
    if (end == 0)
        return std::nullopt;
    const QString rest = QString::fromUcs4(points + end, size - end).trimmed();
    // A title made of nothing but an emoji is not split, as the row would be left without a label.
    if (rest.isEmpty())
        return std::nullopt;
    return LeadingEmoji{QString::fromUcs4(points, end), rest};
}

// The shown order starts with the default visible views, so there are rows before setShownOrder is
// called. The error state and the collections are children of the model and are deleted with it.
SidebarModel::SidebarModel(QObject *parent)
    : QObject(parent), m_shownOrder(shownViewOrder(visibleViewOrder(), defaultSidebarItemVisible)),
      m_areasErrorState(new ErrorStateViewModel(this)), m_collections(new SidebarCollectionSections(this))
{
    // A row in the section, not a page-sized state: the sidebar is a narrow column.
    m_areasErrorState->setInline(true);
    // A bare this is enough here, since the error state belongs to the model. The reload function
    // is looked up at each retry, so it may be set after construction.
    m_areasErrorState->setRetry([this] { reloadAreas(); });
}

// The location decides the active flag in the drawer's rows and in the favourites, so both signals
// are needed.
void SidebarModel::setLocation(const QString &location)
{
    if (location == m_location)
        return;
    m_location = location;
    // The collections are told before the model's own signals go out, so a handler that reads both
    // sees the same page.
    m_collections->setLocation(location);
    emit rowsChanged();
    emit favoritesChanged();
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
    if (counts == m_counts)
        return;
    m_counts = counts;
    emit rowsChanged();
}

void SidebarModel::setTodayAnchor(const QDate &today)
{
    if (today == m_todayAnchor)
        return;
    // Rows turn this date into drop targets, so they have to be read again when the day changes.
    m_todayAnchor = today;
    emit rowsChanged();
}

void SidebarModel::setScratchPadHotkey(const HotkeyBinding &binding)
{
    m_scratchPadHotkeyLabel = hotkeyLabel(binding);
    emit rowsChanged();
}

// Emits nothing, because the rows built here do not depend on these functions.
void SidebarModel::setTapSeams(NavTapSeams seams)
{
    m_seams = std::move(seams);
}

void SidebarModel::setSidebarSeams(SidebarSeams seams)
{
    m_sidebarSeams = std::move(seams);
    sectionsChange();
}

void SidebarModel::setFavorites(std::vector<SidebarFavorite> favorites)
{
    m_favorites = std::move(favorites);
    emit favoritesChanged();
}

void SidebarModel::setAreaTree(SidebarAreaTree tree)
{
    m_areaTree = std::move(tree);
    // Without the failure itself the view shows the general sentence with its retry.
    if (m_areaTree.state == SidebarAreaTree::State::error)
        m_areasErrorState->setError(m_areaTree.failure);
    // Comes after the failure is passed on, so a view that reacts to the new state already finds
    // the matching error.
    sectionsChange();
}

void SidebarModel::setProjectCounts(SidebarProjectCounts counts)
{
    // No section reads the counts: the rows read them from projectBadge and areaTaskCount.
    m_projectCounts = std::move(counts);
    // Raised before the signal, so a handler that reads the revision gets the new number. The
    // cached area lists hold no task counts, which is why they are not rebuilt here.
    ++m_countsRevision;
    emit countsChanged();
}

// Announces a change to the sections and refreshes both cached area lists. Each list is compared
// with a fresh build, so QML keeps its delegates when nothing in it differs. Folding a project,
// for example, changes an expanded flag in the tree but nothing in the drawer's rows, so only
// areaTreeChanged follows sectionsChanged.
void SidebarModel::sectionsChange()
{
    emit sectionsChanged();
    if (QVariantList nodes = buildAreaNodes(); nodes != m_areaNodes) {
        // Stored before the signal, as handlers read the list while it is being emitted.
        m_areaNodes = std::move(nodes);
        emit areaTreeChanged();
    }
    if (QVariantList rows = buildAreaRows(); rows != m_areaRows) {
        m_areaRows = std::move(rows);
        emit drawerAreasChanged();
    }
}

void SidebarModel::setSavedFilters(std::vector<SidebarSavedFilter> filters)
{
    // This call has to come first: the next line moves the vector away, and the collections would
    // then receive its emptied remains.
    m_collections->setFilters(filters);
    m_savedFilters = std::move(filters);
    sectionsChange();
}

void SidebarModel::setSectionVisibility(bool savedFilters, bool tags)
{
    m_savedFiltersShown = savedFilters;
    m_tagsShown = tags;
    sectionsChange();
}

void SidebarModel::setCollapsedSections(QVariantMap collapsed)
{
    if (collapsed == m_collapsedSections)
        return;
    m_collapsedSections = std::move(collapsed);
    sectionsChange();
}

void SidebarModel::setCollapsedNodes(std::set<QString> collapsed)
{
    if (collapsed == m_collapsedNodes)
        return;
    m_collapsedNodes = std::move(collapsed);
    sectionsChange();
}

// Only passes the wish on. The section changes its look when setCollapsedSections brings the new
// map.
void SidebarModel::setSectionCollapsed(const QString &section, bool collapsed)
{
    if (m_sidebarSeams.setSectionCollapsed)
        m_sidebarSeams.setSectionCollapsed(section, collapsed);
}

namespace {

// A free function with parameters by value, so the coroutine frame owns the task and the guarded
// pointer. A member coroutine would keep a bare this across the wait.
QCoro::Task<> refreshThenSettle(QCoro::Task<> refresh, QPointer<SidebarModel> model)
{
    try {
        // An exception must not skip finishRefresh, since m_refreshing would stay true and
        // refreshAll would refuse every later call.
        co_await std::move(refresh);
    } catch (...) {
        // Failures are the refresh's own to report; the indicator closes either way.
    }
    // The model may have been destroyed during the wait, in which case the pointer is null.
    if (model)
        model->finishRefresh();
}

} // namespace

void SidebarModel::refreshAll()
{
    // One refresh at a time: a second request during a running one is dropped, not queued.
    if (m_refreshing || !m_sidebarSeams.refreshAll)
        return;
    // Set before the refresh is called, because a QCoro task starts running at once and may finish
    // within the call. Set afterwards, the flag would overwrite the reset done by finishRefresh
    // and stay true.
    m_refreshing = true;
    sectionsChange();
    detach(refreshThenSettle(m_sidebarSeams.refreshAll(), QPointer<SidebarModel>(this)),
           QStringLiteral("Sidebar.refresh"));
}

void SidebarModel::finishRefresh()
{
    m_refreshing = false;
    sectionsChange();
}

void SidebarModel::setAccount(SidebarAccount account)
{
    m_account = std::move(account);
    sectionsChange();
}

// Builds the full map of one destination. It holds the icon and the spoken label for both the
// selected and the unselected look, so the view can switch between them without asking for another
// map.
QVariantMap SidebarModel::row(NavDestinationId id) const
{
    const auto &info = navDestinationInfo(id);
    const auto badge = navBadgeCount(id, m_counts);
    // Without a valid date no destination accepts drops, not even the inbox, until setTodayAnchor
    // has been called.
    const auto drop = m_todayAnchor.isValid() ? navDropTarget(id, m_todayAnchor) : std::nullopt;
    const QString badgeText = badge ? navBadgeAccessibilityText(*badge) : QString();
    QString tooltip = info.label;
    // A label "Scratch pad" with the hotkey text "Ctrl+J" would become "Scratch pad (Ctrl+J)";
    // with no hotkey the tooltip is the plain label.
    if (id == NavDestinationId::scratchPad && !m_scratchPadHotkeyLabel.isEmpty())
        tooltip += QStringLiteral(" (%1)").arg(m_scratchPadHotkeyLabel);
    // The destination is the enum's name, which openDestination and destinationActive parse back.
    // dropTarget is empty for no drop, "inbox", or an ISO date such as "2030-01-31"; a target of
    // another kind than inbox must carry a date, as it is read unchecked.
    return {
        {QStringLiteral("destination"), enumName(id)},
        {QStringLiteral("label"), info.label},
        {QStringLiteral("iconText"), shellIconText(static_cast<int>(info.icon))},
        {QStringLiteral("selectedIconText"), shellIconText(static_cast<int>(info.selectedIcon))},
        {QStringLiteral("mirrored"), info.mirrorsInRightToLeft},
        {QStringLiteral("badgeCount"), badge ? badge->count : 0},
        {QStringLiteral("overdueCount"), badge ? badge->overdue : 0},
        {QStringLiteral("badgeText"), badgeText},
        {QStringLiteral("semanticLabel"), navEntryLabel(info.label, false, badgeText)},
        {QStringLiteral("selectedSemanticLabel"), navEntryLabel(info.label, true, badgeText)},
        {QStringLiteral("tooltip"), tooltip},
        {QStringLiteral("dropTarget"), !drop ? QString()
                                       : drop->kind == NavDropTarget::Kind::inbox
                                           ? QStringLiteral("inbox")
                                           : drop->date->toString(Qt::ISODate)},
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

void SidebarModel::setScreenFilter(std::function<bool(NavDestinationId)> hasScreen)
{
    m_hasScreen = std::move(hasScreen);
    emit rowsChanged();
}

// Removes destinations that have no screen, but keeps those of the top group whatever the filter
// says. With no filter set, the list comes back unchanged.
std::vector<NavDestinationId> SidebarModel::withScreens(std::vector<NavDestinationId> ids) const
{
    if (!m_hasScreen)
        return ids;
    const auto top = sidebarDestinationGroups(ids).top;
    std::erase_if(ids, [&](NavDestinationId id) {
        return std::find(top.begin(), top.end(), id) == top.end() && !m_hasScreen(id);
    });
    return ids;
}

QVariantList SidebarModel::viewRows() const
{
    return rows(withScreens(sidebarDestinationGroups(m_shownOrder).views));
}

QVariantList SidebarModel::footerRows() const
{
    // Works on a copy of the shared map, so the scratch pad's rows elsewhere do not get the
    // selectable key.
    auto scratchPad = row(NavDestinationId::scratchPad);
    // The footer's scratch-pad button is never drawn selected.
    scratchPad.insert(QStringLiteral("selectable"), false);
    const QString goToIcon = shellIconText(0xE402);
    const QString goToLabel = QStringLiteral("Go to…");
    // Built by hand with fewer keys than row() gives: there are no badge, semantic label or drop
    // target entries, so the footer's view must manage without them.
    const QVariantMap goTo{
        {QStringLiteral("destination"), QStringLiteral("goTo")},
        {QStringLiteral("label"), goToLabel},
        {QStringLiteral("iconText"), goToIcon},
        {QStringLiteral("selectedIconText"), goToIcon},
        {QStringLiteral("selectable"), false},
        {QStringLiteral("tooltip"), goToLabel},
    };
    return {scratchPad, row(NavDestinationId::settings), goTo};
}

// The drawer's rows say which one is selected.
QVariantList SidebarModel::drawerRowsOf(const std::vector<NavDestinationId> &ids) const
{
    QVariantList list;
    for (const auto id : ids) {
        QVariantMap entry = row(id);
        // The flag is fixed when the row is built, so these rows go stale on a page change unless
        // rowsChanged is emitted, as setLocation does.
        entry.insert(QStringLiteral("active"), isDestinationActive(id, m_location));
        list.append(entry);
    }
    return list;
}

QVariantList SidebarModel::drawerRows() const
{
    return drawerRowsOf(withScreens(m_shownOrder));
}

QVariantList SidebarModel::drawerActionRows() const
{
    std::vector<NavDestinationId> ids{NavDestinationId::scratchPad};
    // The chat entry stands between the scratch pad and settings, and only while AI is available;
    // setAiAvailable emits rowsChanged for it.
    if (m_aiAvailable)
        ids.push_back(NavDestinationId::aiChat);
    ids.push_back(NavDestinationId::settings);
    return drawerRowsOf(ids);
}

QString SidebarModel::currentTitle() const
{
    // Looks among the shown views only, so a page that belongs to none of them has an empty title.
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

QVariantMap SidebarModel::favoritesPageLink()
{
    return {{QStringLiteral("label"), QStringLiteral("All favorites")},
            {QStringLiteral("iconText"), shellIconText(0xF028A)}, // a list
            {QStringLiteral("route"), QStringLiteral("/favorites")}};
}

QVariantMap SidebarModel::drawerSearchRow() const
{
    const QString icon = shellIconText(kSearchCodePoint);
    const QString label = QStringLiteral("Search");
    // Uses the same key names as the destination rows, with zero counts and an empty badge text,
    // so nothing is shown as counted or selected.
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

// Builds the favourites for either surface; the flag only picks the surface whose matching rule
// decides which row is active. The mark is the stored icon if there is one, else the title's
// leading emoji, else the icon of the favourite's kind.
QVariantList SidebarModel::favoriteRowsFor(bool exactRouteOnly) const
{
    const auto surface = exactRouteOnly ? NavSurface::drawer : NavSurface::sidebar;
    QVariantList list;
    for (const auto &favorite : m_favorites) {
        QString label = favorite.title;
        QString markText;
        QString markFont = kMaterialIconsFamily;
        bool mirrored = false;
        // With a stored icon the title is left whole. Without one, "🏠 Home" becomes the mark "🏠"
        // and the label "Home".
        const auto emoji = favorite.icon ? std::nullopt : splitLeadingEmoji(favorite.title);
        if (favorite.icon) {
            const auto glyph = iconForStoredCodePoint(favorite.icon);
            markText = glyph.text();
            markFont = glyph.fontFamily;
        } else if (emoji) {
            markText = emoji->emoji;
            // An emoji is not in the icon font, so the family is emptied for this mark.
            markFont.clear();
            label = emoji->rest;
        } else {
            markText = shellIconText(favoriteKindIcon(favorite.type));
            mirrored = favorite.type == FavoriteType::note;
        }
        const bool active = isFavoriteActive(surface, favorite.route, m_location);
        // The remove label uses the full title, including an emoji that was split off the visible
        // label. The fixed active colour replaces the favourite's own one only while its page is
        // shown.
        list.append(QVariantMap{
            {QStringLiteral("type"), enumName(favorite.type)},
            {QStringLiteral("entityId"), favorite.entityId},
            {QStringLiteral("label"), label},
            {QStringLiteral("markText"), markText},
            {QStringLiteral("markFont"), markFont},
            {QStringLiteral("markMirrored"), mirrored},
            {QStringLiteral("markColor"), active ? kActiveFavoriteMarkColor : colorText(favorite.color)},
            {QStringLiteral("route"), favorite.route},
            {QStringLiteral("active"), active},
            {QStringLiteral("completed"), favorite.completed},
            {QStringLiteral("removeLabel"), QStringLiteral("Remove %1 from favorites").arg(favorite.title)},
        });
    }
    return list;
}

QVariantList SidebarModel::favoriteRows() const
{
    return favoriteRowsFor(false);
}

QVariantList SidebarModel::drawerFavoriteRows() const
{
    return favoriteRowsFor(true);
}

QString SidebarModel::areasState() const
{
    switch (m_areaTree.state) {
    case SidebarAreaTree::State::loading:
        return QStringLiteral("loading");
    case SidebarAreaTree::State::error:
        return QStringLiteral("error");
    case SidebarAreaTree::State::ready:
        return QStringLiteral("ready");
    }
    return {};
}

// Looks up a project's progress, with a default value for a project that has no entry.
SidebarProjectProgress SidebarModel::progressOf(const QString &projectId) const
{
    // The two maps are never mixed. Once allProgress is present it is the only source, so a
    // project missing from it gets the default even if the fallback has an entry.
    const auto &progress =
        m_projectCounts.allProgress ? *m_projectCounts.allProgress : m_projectCounts.fallbackProgress;
    const auto found = progress.find(projectId);
    return found == progress.end() ? SidebarProjectProgress{} : found->second;
}

QVariantMap SidebarModel::projectRow(const SidebarProject &project, int depth) const
{
    QVariantMap row = projectRowBase(project);
    row.insert(QStringLiteral("depth"), depth);
    return row;
}

// Lists the areas that are not system ones, and none at all unless the tree is ready. The tree,
// the drawer, the project lookup and the area counts all go through here, so they agree on what
// exists. The pointers lead into m_areaTree and are invalid once its areas are replaced, so they
// must not be stored.
std::vector<const SidebarArea *> SidebarModel::userAreas() const
{
    std::vector<const SidebarArea *> areas;
    if (m_areaTree.state != SidebarAreaTree::State::ready)
        return areas;
    for (const auto &area : m_areaTree.areas) {
        if (!area.isSystem)
            areas.push_back(&area);
    }
    return areas;
}

// Flattens each area's projects into one list in which depth marks the nesting. Project A with
// subprojects B and C, followed by project D, gives the depths 0, 1, 1, 0.
QVariantList SidebarModel::buildAreaRows() const
{
    QVariantList list;
    for (const SidebarArea *shown : userAreas()) {
        const SidebarArea &area = *shown;
        QVariantList projects;
        for (const auto &project : area.projects) {
            projects.append(projectRow(project, 0));
            for (const auto &sub : project.subprojects)
                projects.append(projectRow(sub, 1));
        }
        QVariantMap row = areaRowBase(area);
        row.insert(QStringLiteral("projects"), projects);
        list.append(row);
    }
    return list;
}

// Adds the area's own tasks to the open tasks of its projects and subprojects; a missing entry
// counts as 0. With 2 own tasks, a project with 3 and subprojects with 1 and no entry, the total
// is 2 + 3 + 1 + 0 = 6. Subprojects are added apart, so a project's entry that already included
// them would count them twice.
int sidebarAreaTaskCount(const SidebarArea &area, const SidebarProjectCounts &counts)
{
    const auto countOf = [](const std::map<QString, int> &map, const QString &id) {
        const auto found = map.find(id);
        return found == map.end() ? 0 : found->second;
    };
    int total = countOf(counts.areaOwn, area.id);
    for (const auto &project : area.projects) {
        total += countOf(counts.open, project.id);
        for (const auto &sub : project.subprojects)
            total += countOf(counts.open, sub.id);
    }
    return total;
}

// Builds a nested node, unlike projectRow with its flat depth. The recursion passes false, so it
// ends after one level, and subproject nodes have neither an expanded nor a subprojects key.
QVariantMap SidebarModel::projectNode(const SidebarProject &project, bool topLevel) const
{
    QVariantMap node = projectRowBase(project);
    if (topLevel) {
        QVariantList subprojects;
        for (const auto &sub : project.subprojects)
            subprojects.append(projectNode(sub, false));
        // The set holds the folded ids, so a project not seen before starts out expanded. Areas
        // and projects share this one set.
        node.insert(QStringLiteral("expanded"), !m_collapsedNodes.contains(project.id));
        node.insert(QStringLiteral("subprojects"), subprojects);
    }
    return node;
}

// Searches projects and their direct subprojects. The result points into m_areaTree, so it is for
// immediate use, and it is null for an unknown id, a project in a system area or a tree that is
// not ready.
const SidebarProject *SidebarModel::findProject(const QString &projectId) const
{
    for (const SidebarArea *area : userAreas()) {
        for (const auto &project : area->projects) {
            if (project.id == projectId)
                return &project;
            for (const auto &sub : project.subprojects) {
                if (sub.id == projectId)
                    return &sub;
            }
        }
    }
    return nullptr;
}

// Gives one project's numbers apart from its row, so that new counts leave the tree untouched. An
// unknown project still yields a complete map, with an empty name in its labels.
QVariantMap SidebarModel::projectBadge(const QString &projectId) const
{
    const SidebarProject *found = findProject(projectId);
    const auto open = m_projectCounts.open.find(projectId);
    const int count = open == m_projectCounts.open.end() ? 0 : open->second;
    // The raw count stays available beside the clamped one. A stored 3 gives openCount 3 and a
    // badge text; a stored -1 gives openCount 0 and no text.
    const int openCount = std::max(0, count);
    const auto progress = progressOf(projectId);
    const QString name = found ? found->name : QString();
    return {
        {QStringLiteral("count"), count},
        {QStringLiteral("openCount"), openCount},
        {QStringLiteral("countText"), openCount > 0 ? navBadgeAccessibilityText({openCount, 0}) : QString()},
        {QStringLiteral("completed"), progress.completed},
        {QStringLiteral("total"), progress.total},
        {QStringLiteral("fill"), projectRingFraction(progress.completed, progress.total)},
        {QStringLiteral("label"), projectRowLabel(name, false, count)},
        {QStringLiteral("selectedLabel"), projectRowLabel(name, true, count)}};
}

// An unknown area, a system area and a tree that is not ready all give 0.
int SidebarModel::areaTaskCount(const QString &areaId) const
{
    for (const SidebarArea *area : userAreas()) {
        if (area->id == areaId)
            return sidebarAreaTaskCount(*area, m_projectCounts);
    }
    return 0;
}

// Builds the nested tree for the sidebar. It reads the fold state, so a change of the collapsed
// set has to pass through sectionsChange to show up.
QVariantList SidebarModel::buildAreaNodes() const
{
    QVariantList list;
    for (const SidebarArea *shown : userAreas()) {
        const SidebarArea &area = *shown;
        QVariantList projects;
        for (const auto &project : area.projects)
            projects.append(projectNode(project, true));
        // Counts top-level projects only: an area with 2 projects, one of them with 3 subprojects,
        // shows 2.
        const int projectCount = static_cast<int>(area.projects.size());
        QVariantMap node = areaRowBase(area);
        node.insert(QStringLiteral("expanded"), !m_collapsedNodes.contains(area.id));
        node.insert(QStringLiteral("projectCount"), projectCount);
        node.insert(QStringLiteral("label"), areaRowLabel(area.name, false, projectCount));
        node.insert(QStringLiteral("selectedLabel"), areaRowLabel(area.name, true, projectCount));
        node.insert(QStringLiteral("projects"), projects);
        list.append(node);
    }
    return list;
}

QVariantList SidebarModel::savedFilterRows() const
{
    QVariantList list;
    for (const auto &filter : m_savedFilters) {
        const QString route = savedFilterRoute(filter.id);
        list.append(QVariantMap{
            {QStringLiteral("id"), filter.id},
            {QStringLiteral("name"), filter.name},
            {QStringLiteral("color"), colorText(filter.color)},
            {QStringLiteral("route"), route},
        });
    }
    return list;
}

QVariantMap SidebarModel::tagsRow() const
{
    const QString route = QStringLiteral("/tags");
    const QString label = QStringLiteral("Tags");
    // The slash in the active test keeps the match to whole path parts: "/tags" and "/tags/abc"
    // are active, "/tagsfoo" is not.
    return {
        {QStringLiteral("destination"), QStringLiteral("tags")},
        {QStringLiteral("label"), label},
        {QStringLiteral("iconText"), shellIconText(0xF353)},
        {QStringLiteral("selectedIconText"), shellIconText(0xE570)},
        {QStringLiteral("mirrored"), false},
        {QStringLiteral("active"), m_location == route || m_location.startsWith(route + QLatin1Char('/'))},
        {QStringLiteral("badgeCount"), 0},
        {QStringLiteral("overdueCount"), 0},
        {QStringLiteral("badgeText"), QString()},
        {QStringLiteral("tooltip"), label},
        {QStringLiteral("route"), route},
    };
}

QString SidebarModel::accountInitial() const
{
    // Initial, title and email all come from the same helper with the same input, so the three
    // parts of the header cannot disagree.
    return accountHeaderText(m_account.signedIn, m_account.displayName, m_account.email).initial;
}

QString SidebarModel::accountTitle() const
{
    return accountHeaderText(m_account.signedIn, m_account.displayName, m_account.email).title;
}

QString SidebarModel::accountEmail() const
{
    return accountHeaderText(m_account.signedIn, m_account.displayName, m_account.email)
        .email.value_or(QString());
}

QString SidebarModel::accountMenuTitle() const
{
    // The email comes first, and the display name steps in only when there is no email.
    return m_account.email.isEmpty() ? m_account.displayName : m_account.email;
}

QVariantList SidebarModel::accountMenuItems() const
{
    const auto item = [](const char *key, const char *label, int icon) {
        return QVariantMap{{QStringLiteral("key"), QString::fromLatin1(key)},
                           {QStringLiteral("label"), QString::fromUtf8(label)},
                           {QStringLiteral("iconText"), shellIconText(icon)}};
    };
    // The keys have to match those compared in chooseAccountItem; a key unknown there does nothing
    // when chosen.
    return {item("profile", "View profile", 0xE497), item("settings", "Settings", 0xF36E),
            item("signout", "Sign out", 0xE3B3)};
}

void SidebarModel::openRoute(const QString &route)
{
    // An empty route is ignored, so a row without a page can be tapped without effect.
    if (m_seams.go && !route.isEmpty())
        m_seams.go(route);
}

void SidebarModel::removeFavorite(const QString &type, const QString &entityId)
{
    // The type comes back from QML as the enum's name, and an unknown name ends the call. The row
    // itself stays until setFavorites brings a new list.
    const auto kind = enumFromName<FavoriteType>(type);
    if (kind && m_sidebarSeams.removeFavorite)
        m_sidebarSeams.removeFavorite(*kind, entityId);
}

// Moves an area and shows the new order at once, before the window is asked to store it. A drop
// that yields no order changes nothing and gives no feedback.
void SidebarModel::dropArea(const QString &areaId, int slot)
{
    // System areas are included although no row shows them, so the order is worked out over the
    // whole stored list.
    QStringList ids;
    for (const auto &area : m_areaTree.areas)
        ids.append(area.id);
    const auto reordered = reorderAreasByDrop(ids, areaId, slot);
    if (!reordered)
        return;
    std::vector<SidebarArea> areas;
    areas.reserve(m_areaTree.areas.size());
    // Areas are looked up by their old position: with a, b, c reordered to b, c, a, the indexes
    // are 1, 2, 0. Each id must come from ids, since indexOf gives -1 for a stranger and the cast
    // would make that a huge index.
    for (const auto &id : *reordered)
        areas.push_back(m_areaTree.areas[static_cast<std::size_t>(ids.indexOf(id))]);
    m_areaTree.areas = std::move(areas);
    sectionsChange();
    if (m_sidebarSeams.reorderAreas)
        m_sidebarSeams.reorderAreas(*reordered);
    hapticFeedback();
}

// Only asks for the change; the node folds or unfolds when setCollapsedNodes brings the new set.
void SidebarModel::toggleNode(const QString &nodeId)
{
    // The current expanded flag is the collapsed flag to store: expanded folds, folded expands.
    if (m_sidebarSeams.setNodeCollapsed)
        m_sidebarSeams.setNodeCollapsed(nodeId, !m_collapsedNodes.contains(nodeId));
}

void SidebarModel::dropProject(const QString &areaId, const QString &parentProjectId, const QString &projectId,
                               int slot)
{
    // The function's answer tells whether the drop was taken, and only then is there feedback.
    // Unlike dropArea, the stored tree is not touched here.
    if (m_sidebarSeams.dropProject && m_sidebarSeams.dropProject(areaId, parentProjectId, projectId, slot))
        hapticFeedback();
}

void SidebarModel::addProjectToArea(const QString &areaId)
{
    if (m_sidebarSeams.addProjectToArea)
        m_sidebarSeams.addProjectToArea(areaId);
}

void SidebarModel::addSubproject(const QString &projectId)
{
    if (m_sidebarSeams.addSubproject)
        m_sidebarSeams.addSubproject(projectId);
}

void SidebarModel::openProjectMenu(const QString &projectId, const QRectF &anchor)
{
    if (m_sidebarSeams.openProjectMenu)
        m_sidebarSeams.openProjectMenu(projectId, anchor);
}

void SidebarModel::openDrawerProjectMenu(const QString &projectId, const QRectF &anchor)
{
    if (!m_sidebarSeams.openDrawerProjectMenu)
        return;
    // The callback may be called long after this method returns, so it checks that the model still
    // exists before it emits.
    const QPointer<SidebarModel> self(this);
    m_sidebarSeams.openDrawerProjectMenu(projectId, anchor, [self] {
        if (self)
            emit self->drawerCloseRequested();
    });
}

void SidebarModel::reloadAreas()
{
    if (m_sidebarSeams.reloadAreas)
        m_sidebarSeams.reloadAreas();
}

void SidebarModel::createArea()
{
    if (m_sidebarSeams.createArea)
        m_sidebarSeams.createArea();
}

void SidebarModel::openPalette()
{
    // Passes the current location along, so the palette can be opened in the context of the shown
    // page.
    if (m_sidebarSeams.openPalette)
        m_sidebarSeams.openPalette(m_location);
}

void SidebarModel::chooseAccountItem(const QString &key)
{
    if (key == QLatin1String("profile"))
        openRoute(QStringLiteral("/profile"));
    else if (key == QLatin1String("settings"))
        openRoute(QStringLiteral("/settings"));
    else if (key == QLatin1String("signout") && m_sidebarSeams.confirmSignOut)
        m_sidebarSeams.confirmSignOut();
}

void SidebarModel::hapticFeedback()
{
    if (m_sidebarSeams.hapticFeedback)
        m_sidebarSeams.hapticFeedback();
}

bool SidebarModel::acceptsTaskDrop(const QString &kind, const QString &id) const
{
    // Without the function no task drop is accepted.
    return m_sidebarSeams.acceptsTaskDrop && m_sidebarSeams.acceptsTaskDrop(kind, id);
}

void SidebarModel::dropTask(const QString &kind, const QString &id)
{
    if (m_sidebarSeams.dropTask)
        m_sidebarSeams.dropTask(kind, id);
}

namespace {

// Waits for the menu's answer and closes the drawer only if it is true. The wait may outlast the
// model, hence the check of the pointer.
QCoro::Task<> closeDrawerOnceDeleted(QPointer<SidebarModel> model, QCoro::Task<bool> menu)
{
    const bool deleted = co_await std::move(menu);
    if (deleted && model)
        emit model->drawerCloseRequested();
}

// The strings are taken by value, since openFavoriteMenu receives references that may be gone by
// the time the menu is answered.
QCoro::Task<> removeOnceChosen(QPointer<SidebarModel> model, QCoro::Task<bool> menu, QString type,
                               QString entityId)
{
    const bool chosen = co_await std::move(menu);
    if (chosen && model)
        model->removeFavorite(type, entityId);
}

} // namespace

void SidebarModel::openFavoriteMenu(const QString &type, const QString &entityId, const QRectF &anchor)
{
    if (m_sidebarSeams.favoriteMenu)
        detach(removeOnceChosen(QPointer<SidebarModel>(this), m_sidebarSeams.favoriteMenu(anchor), type, entityId),
               QStringLiteral("Sidebar.favoriteMenu"));
}

void SidebarModel::openAreaMenu(const QString &areaId, const QRectF &anchor, bool inDrawer)
{
    // Comes before the check, so the press is felt even when no menu can be opened.
    hapticFeedback();
    if (!m_sidebarSeams.openAreaMenu)
        return;
    QCoro::Task<bool> menu = m_sidebarSeams.openAreaMenu(areaId, anchor);
    // In the drawer the answer decides whether it closes. Elsewhere the answer is not needed, but
    // the task still has to be handed to detach because nobody waits for it here.
    if (inDrawer)
        detach(closeDrawerOnceDeleted(QPointer<SidebarModel>(this), std::move(menu)),
               QStringLiteral("Sidebar.areaMenu"));
    else
        detach(std::move(menu), QStringLiteral("Sidebar.areaMenu"));
}

void SidebarModel::openFilterMenu(const QString &filterId, const QRectF &anchor, bool inDrawer)
{
    hapticFeedback();
    if (!m_sidebarSeams.openFilterMenu)
        return;
    const QPointer<SidebarModel> self(this);
    const QString route = savedFilterRoute(filterId);
    m_sidebarSeams.openFilterMenu(filterId, anchor, [self, route, inDrawer] {
        if (!self)
            return;
        // Compared when the callback runs, not when the menu opens, as the page may have changed
        // in between. It is read before the drawer is asked to close, so whatever that signal sets
        // off cannot alter the result.
        const bool wasActive = self->m_location == route;
        if (inDrawer)
            emit self->drawerCloseRequested();
        // The shown page belonged to the filter the menu was opened for, so the user is taken to
        // today's tasks. On any other page the location stays.
        if (wasActive)
            self->openRoute(QStringLiteral("/tasks/today"));
    });
}

// Tests the location handed in, not the stored one; an unknown destination name is never active.
bool SidebarModel::destinationActive(const QString &destination, const QString &location) const
{
    const auto id = enumFromName<NavDestinationId>(destination);
    return id && isDestinationActive(*id, location);
}

void SidebarModel::openDestination(const QString &destination)
{
    const auto id = enumFromName<NavDestinationId>(destination);
    if (!id)
        return;
    // All five functions are required together, because calling an unset std::function throws.
    // With one missing, the navigation is left out as a whole.
    const bool wired = m_seams.currentLocation && m_seams.go && m_seams.pop &&
                       m_seams.toggleScratchPadVisibility && m_seams.toggleAiPanelIfEnabled;
    if (wired)
        openNavDestination(m_seams, *id);
    // Sent with or without the functions, so a listener learns of the choice in both cases; only
    // an unknown name keeps it silent.
    emit destinationOpened(*id);
}

void SidebarModel::openSearch()
{
    emit searchRequested();
}

} // namespace quellory
