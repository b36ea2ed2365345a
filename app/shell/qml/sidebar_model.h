#pragma once

// The destination rows of the wide sidebar and the compact drawer as QML draws them: which rows,
// in which section, their icons, active flags and count badges, and what a tap on one does.

#include "app/palette/nav_destinations.h"
#include "core/types/enums.h"
#include "ui/errors/error_state_view_model.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QObject>
#include <QRectF>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqml.h>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace quellory {

// What the sidebar draws of the user's favourites, areas and saved filters. The window fills these
// from its providers; the sidebar keeps no copy of its own beyond the last values given.
struct SidebarFavorite {
    FavoriteType type = FavoriteType::project;
    QString entityId;
    QString title;
    // The item's own stored icon (catalogue key or decimal code point), when it has one.
    std::optional<QString> icon;
    std::optional<QString> color;
    QString route;
    // A task with a completion time.
    bool completed = false;
};

struct SidebarProject {
    QString id;
    QString name;
    std::optional<QString> color;
    std::vector<SidebarProject> subprojects;
};

struct SidebarArea {
    QString id;
    QString name;
    std::optional<QString> color;
    std::optional<QString> icon;
    bool isSystem = false;
    std::vector<SidebarProject> projects;
};

// The area tree as its provider holds it.
struct SidebarAreaTree {
    enum class State { loading, error, ready };
    State state = State::loading;
    QString error;
    // What failed, when it is known; the error view reads its kind (and so its icon and retry).
    std::exception_ptr failure;
    std::vector<SidebarArea> areas;
};

struct SidebarProjectProgress {
    int completed = 0;
    int total = 0;

    bool operator==(const SidebarProjectProgress &) const = default;
};

struct SidebarProjectCounts {
    // Open tasks per project identifier.
    std::map<QString, int> open;
    // Per-project progress from the all-projects counts; none until that provider has a value.
    std::optional<std::map<QString, SidebarProjectProgress>> allProgress;
    // The per-project progress used meanwhile.
    std::map<QString, SidebarProjectProgress> fallbackProgress;
    // Open top-level tasks filed in the area itself, per area identifier.
    std::map<QString, int> areaOwn;
};

// What an area row counts: the area's own open tasks plus the open counts of its projects and their
// sub-projects (a project without an entry adds nothing), also while the area is folded.
int sidebarAreaTaskCount(const SidebarArea &area, const SidebarProjectCounts &counts);

struct SidebarSavedFilter {
    QString id;
    QString name;
    std::optional<QString> color;
};

struct SidebarAccount {
    bool signedIn = false;
    QString displayName;
    QString email;
};

// What the sidebar's own controls ask of the window. A missing seam makes its control do nothing.
struct SidebarSeams {
    std::function<void(FavoriteType type, const QString &entityId)> removeFavorite;
    // Sent after the new order is shown.
    std::function<void(const QStringList &areaIds)> reorderAreas;
    std::function<void()> reloadAreas;
    std::function<void()> createArea;
    // The "Go to…" palette, given the current location.
    std::function<void(const QString &location)> openPalette;
    // The account menu's sign-out: no question of its own, only the unsynced-work warning.
    std::function<void()> confirmSignOut;
    std::function<void()> hapticFeedback;
    // Stores a section's collapsed flag (section names as the sidebar's QML uses them).
    std::function<void(const QString &section, bool collapsed)> setSectionCollapsed;
    // Refreshes everything; the sidebar's pull indicator shows until it completes.
    std::function<QCoro::Task<>()> refreshAll;
    // Stores a tree node's folded flag (an area's or a top-level project's id).
    std::function<void(const QString &nodeId, bool collapsed)> setNodeCollapsed;
    // A project dropped on a drop slot of its container: the area's top-level projects, or the
    // sub-projects of `parentProjectId` when it is not empty. Answers whether anything moved.
    std::function<bool(const QString &areaId, const QString &parentProjectId, const QString &projectId, int slot)>
        dropProject;
    // A dragged task over an entry ("inbox", "area" or "project" and its id): whether dropping it
    // there means something, and the drop itself.
    std::function<bool(const QString &kind, const QString &id)> acceptsTaskDrop;
    std::function<void(const QString &kind, const QString &id)> dropTask;
    // "Add project" of an area row and "Add sub-project" of a top-level project row.
    std::function<void(const QString &areaId)> addProjectToArea;
    std::function<void(const QString &projectId)> addSubproject;
    // A project or sub-project row's menu at `anchor` (window coordinates).
    std::function<void(const QString &projectId, const QRectF &anchor)> openProjectMenu;
    // A project row's menu in the navigation drawer; `closeDrawer` closes the drawer.
    std::function<void(const QString &projectId, const QRectF &anchor, std::function<void()> closeDrawer)>
        openDrawerProjectMenu;
    // A favourite row's one-entry menu ("Remove from favorites") at `anchor`; answers whether the
    // entry was chosen.
    std::function<QCoro::Task<bool>(const QRectF &anchor)> favoriteMenu;
    // The area's menu anchored at `anchor` (window coordinates); answers whether the area was deleted.
    std::function<QCoro::Task<bool>(const QString &areaId, const QRectF &anchor)> openAreaMenu;
    // The saved filter's actions menu anchored at `anchor`; `afterDelete` runs once a deletion is
    // confirmed, before the filter leaves the list.
    std::function<void(const QString &filterId, const QRectF &anchor, std::function<void()> afterDelete)>
        openFilterMenu;
};

// A leading emoji of a title followed by more text, split off: the mark and the rest of the title.
struct LeadingEmoji {
    QString emoji;
    QString rest;

    bool operator==(const LeadingEmoji &) const = default;
};
std::optional<LeadingEmoji> splitLeadingEmoji(const QString &title);

// Declared with the sidebar layout; only its label is kept here.
struct HotkeyBinding;
class SidebarCollectionSections;

class SidebarModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the window with its navigation seams")
    Q_PROPERTY(QString location READ location WRITE setLocation NOTIFY rowsChanged)
    Q_PROPERTY(bool aiAvailable READ aiAvailable WRITE setAiAvailable NOTIFY rowsChanged)
    // Each row as a map: destination (member name), label, iconText, selectedIconText, mirrored,
    // badgeCount, overdueCount, badgeText, semanticLabel and selectedSemanticLabel (the spoken name
    // unselected and selected), tooltip, dropTarget ("inbox", the ISO day a dropped task is
    // scheduled on, or empty where the row takes no drop), and selectable false for the footer
    // buttons never drawn selected. Which rows are selected is destinationActive's: the rows stay
    // the same from page to page, and so do their delegates.
    // The wide sidebar: Inbox, Today, Tomorrow and Next 7 Days above the divider, the other shown
    // destinations under "Views", and the footer's Scratch Pad and Settings buttons.
    Q_PROPERTY(QVariantList topRows READ topRows NOTIFY rowsChanged)
    Q_PROPERTY(QVariantList viewRows READ viewRows NOTIFY rowsChanged)
    Q_PROPERTY(QVariantList footerRows READ footerRows NOTIFY rowsChanged)
    // The drawer: every shown destination under "Views", then Scratch Pad, AI Chat (while the
    // assistant is available) and Settings; its rows carry active too.
    Q_PROPERTY(QVariantList drawerRows READ drawerRows NOTIFY rowsChanged)
    Q_PROPERTY(QVariantList drawerActionRows READ drawerActionRows NOTIFY rowsChanged)
    // The label of the shown destination active at the location (the compact header's title).
    Q_PROPERTY(QString currentTitle READ currentTitle NOTIFY rowsChanged)
    Q_PROPERTY(QString viewsTitle READ viewsTitle CONSTANT)
    Q_PROPERTY(QString searchText READ searchText CONSTANT)
    Q_PROPERTY(QString searchTooltip READ searchTooltip CONSTANT)
    Q_PROPERTY(QString collapseTooltip READ collapseTooltip CONSTANT)
    // The drawer's "Search" entry, drawn like a destination row.
    Q_PROPERTY(QVariantMap drawerSearchRow READ drawerSearchRow CONSTANT)
    // Favourites as maps: type, entityId, label, markText, markFont, markMirrored, markColor (empty:
    // the theme's secondary ink), route, active, completed, removeLabel. Empty lists draw no section
    // at all.
    Q_PROPERTY(QVariantList favoriteRows READ favoriteRows NOTIFY favoritesChanged)
    Q_PROPERTY(QVariantList drawerFavoriteRows READ drawerFavoriteRows NOTIFY favoritesChanged)
    // The Favorites heading's button to the favourites page: label (also the tooltip), iconText, route.
    Q_PROPERTY(QVariantMap favoritesPageLink READ favoritesPageLink CONSTANT)
    // "loading", "error" or "ready"; the drawer's areas (not system areas) as maps: id, name,
    // iconText, iconFont, color, route, projects (id, name, color, route, depth; their counts are
    // read apart, from projectBadge). The drawer selects a row at its route only, not below it: the
    // entries stay the same from page to page, and as the counts change.
    Q_PROPERTY(QString areasState READ areasState NOTIFY sectionsChanged)
    // Section name -> stored collapsed flag.
    Q_PROPERTY(QVariantMap collapsedSections READ collapsedSections NOTIFY sectionsChanged)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY sectionsChanged)
    Q_PROPERTY(QString areasError READ areasError NOTIFY sectionsChanged)
    // The shared error view's model while the area tree has failed; its retry reloads the tree.
    Q_PROPERTY(quellory::ErrorStateViewModel *areasErrorState READ areasErrorState CONSTANT)
    Q_PROPERTY(QVariantList areaRows READ areaRows NOTIFY drawerAreasChanged)
    // The wide sidebar's tree: the areas (not system areas) as maps: id, name, iconText, iconFont,
    // color, route, selected, expanded, projectCount, label, projects. Each project: id, name,
    // color, route, selected, expanded (top level only), subprojects (the same maps, without
    // subprojects). Announced only when it changed: a change of the counts alone leaves the tree's
    // rows made, and they read their counts below.
    Q_PROPERTY(QVariantList areaNodes READ areaNodes NOTIFY areaTreeChanged)
    // Moves on whenever the counts of the tree's rows changed.
    Q_PROPERTY(int countsRevision READ countsRevision NOTIFY countsChanged)
    // Whether the rows' add buttons have something to run.
    Q_PROPERTY(bool canAddProject READ canAddProject NOTIFY sectionsChanged)
    Q_PROPERTY(bool canAddSubproject READ canAddSubproject NOTIFY sectionsChanged)
    // Saved filters as maps: id, name, color, route; the drawer selects the one at its route. The wide
    // sidebar shows them and its tags section only while those sidebar items are visible; the drawer
    // always does.
    Q_PROPERTY(QVariantList savedFilterRows READ savedFilterRows NOTIFY sectionsChanged)
    Q_PROPERTY(bool savedFiltersShown READ savedFiltersShown NOTIFY sectionsChanged)
    Q_PROPERTY(bool tagsShown READ tagsShown NOTIFY sectionsChanged)
    Q_PROPERTY(QVariantMap tagsRow READ tagsRow NOTIFY rowsChanged)
    // The wide sidebar's "Filters" and "Tags" sections; they follow this model's location.
    Q_PROPERTY(quellory::SidebarCollectionSections *collections READ collections CONSTANT)
    Q_MOC_INCLUDE("app/shell/qml/sidebar_collection_sections.h")
    // The account card and menu.
    Q_PROPERTY(QString accountInitial READ accountInitial NOTIFY sectionsChanged)
    Q_PROPERTY(QString accountTitle READ accountTitle NOTIFY sectionsChanged)
    // Empty when the card leaves the e-mail line out.
    Q_PROPERTY(QString accountEmail READ accountEmail NOTIFY sectionsChanged)
    Q_PROPERTY(QString accountMenuTitle READ accountMenuTitle NOTIFY sectionsChanged)
    // key, label, iconText.
    Q_PROPERTY(QVariantList accountMenuItems READ accountMenuItems CONSTANT)

public:
    // Starts with every view shown by default, no counts and no scratch-pad hotkey.
    explicit SidebarModel(QObject *parent = nullptr);

    QString location() const { return m_location; }
    void setLocation(const QString &location);
    bool aiAvailable() const { return m_aiAvailable; }
    void setAiAvailable(bool available);
    // From shownViewOrderProvider.
    void setShownOrder(std::vector<NavDestinationId> shownOrder);
    void setCounts(const NavCounts &counts);
    // The day the Today and Tomorrow rows' drop targets count from.
    void setTodayAnchor(const QDate &today);
    void setScratchPadHotkey(const HotkeyBinding &binding);
    // What a tap needs of the window (router, scratch pad, assistant); until all five are given,
    // a tap only emits destinationOpened.
    void setTapSeams(NavTapSeams seams);
    // Which destinations lead to a screen the window draws. The rows under "Views" (and the same
    // rows of the drawer) whose screen is missing are left out; the task lists above the divider
    // always show. Until it is given every shown destination is listed.
    void setScreenFilter(std::function<bool(NavDestinationId)> hasScreen);
    void setSidebarSeams(SidebarSeams seams);
    void setFavorites(std::vector<SidebarFavorite> favorites);
    void setAreaTree(SidebarAreaTree tree);
    void setProjectCounts(SidebarProjectCounts counts);
    void setSavedFilters(std::vector<SidebarSavedFilter> filters);
    // isSidebarItemVisible of the savedFilters and tags items.
    void setSectionVisibility(bool savedFilters, bool tags);
    void setCollapsedSections(QVariantMap collapsed);
    // The folded tree nodes of the sidebar configuration; a node not listed is expanded.
    void setCollapsedNodes(std::set<QString> collapsed);
    QVariantMap collapsedSections() const { return m_collapsedSections; }
    bool refreshing() const { return m_refreshing; }
    // The refresh started by refreshAll has completed.
    void finishRefresh();
    void setAccount(SidebarAccount account);
    const SidebarAreaTree &areaTree() const { return m_areaTree; }

    QVariantList topRows() const;
    QVariantList viewRows() const;
    QVariantList footerRows() const;
    QVariantList drawerRows() const;
    QVariantList drawerActionRows() const;
    QString currentTitle() const;
    QString viewsTitle() const;
    QString searchText() const;
    QString searchTooltip() const;
    QString collapseTooltip() const;
    QVariantMap drawerSearchRow() const;
    QVariantList favoriteRows() const;
    QVariantList drawerFavoriteRows() const;
    static QVariantMap favoritesPageLink();
    QString areasState() const;
    QString areasError() const { return m_areaTree.error; }
    ErrorStateViewModel *areasErrorState() const { return m_areasErrorState; }
    QVariantList areaRows() const { return m_areaRows; }
    QVariantList areaNodes() const { return m_areaNodes; }
    int countsRevision() const { return m_countsRevision; }
    // A project row's counts in the tree and the drawer: count (its open tasks), openCount (the same,
    // never below 0), countText (what a reader hears of it; empty without open tasks), completed and
    // total (its progress), fill (the ring's level), label and selectedLabel (what a screen reader
    // hears of the tree's row).
    Q_INVOKABLE QVariantMap projectBadge(const QString &projectId) const;
    // An area row's count: its own open tasks and those of every project in it, folded or not.
    Q_INVOKABLE int areaTaskCount(const QString &areaId) const;
    bool canAddProject() const { return bool(m_sidebarSeams.addProjectToArea); }
    bool canAddSubproject() const { return bool(m_sidebarSeams.addSubproject); }
    QVariantList savedFilterRows() const;
    bool savedFiltersShown() const { return m_savedFiltersShown; }
    bool tagsShown() const { return m_tagsShown; }
    QVariantMap tagsRow() const;
    SidebarCollectionSections *collections() const { return m_collections; }
    QString accountInitial() const;
    QString accountTitle() const;
    QString accountEmail() const;
    QString accountMenuTitle() const;
    QVariantList accountMenuItems() const;

    // A tap on a row: goes to the destination (or toggles the scratch pad or assistant).
    Q_INVOKABLE void openDestination(const QString &destination);
    // Whether the destination's row is drawn selected at `location` (the model's, passed so that a
    // binding follows it).
    Q_INVOKABLE bool destinationActive(const QString &destination, const QString &location) const;
    // The search entry: quick find is opened by whoever listens.
    Q_INVOKABLE void openSearch();
    // A favourite, area, project, filter or tags row: goes to its route.
    Q_INVOKABLE void openRoute(const QString &route);
    Q_INVOKABLE void removeFavorite(const QString &type, const QString &entityId);
    // Drops a dragged area on a drop slot: the new order shows at once, then is sent.
    Q_INVOKABLE void dropArea(const QString &areaId, int slot);
    Q_INVOKABLE void reloadAreas();
    // A node's fold toggle: an expanded node folds, a folded one expands.
    Q_INVOKABLE void toggleNode(const QString &nodeId);
    // A dragged project dropped on a slot of an area's projects (`parentProjectId` empty) or of a
    // project's sub-projects; a haptic feedback follows a drop that moved something.
    Q_INVOKABLE void dropProject(const QString &areaId, const QString &parentProjectId, const QString &projectId,
                                 int slot);
    Q_INVOKABLE void addProjectToArea(const QString &areaId);
    Q_INVOKABLE void addSubproject(const QString &projectId);
    // A project row's context action: its menu at the rectangle.
    Q_INVOKABLE void openProjectMenu(const QString &projectId, const QRectF &anchor);
    // A drawer project row's press and hold: the drawer's project menu at the row's rectangle.
    Q_INVOKABLE void openDrawerProjectMenu(const QString &projectId, const QRectF &anchor);
    Q_INVOKABLE void createArea();
    Q_INVOKABLE void setSectionCollapsed(const QString &section, bool collapsed);
    // The pull to refresh; nothing while one runs.
    Q_INVOKABLE void refreshAll();
    Q_INVOKABLE void openPalette();
    // An item of the account menu by key: profile, settings or signout.
    Q_INVOKABLE void chooseAccountItem(const QString &key);
    Q_INVOKABLE void hapticFeedback();
    Q_INVOKABLE bool acceptsTaskDrop(const QString &kind, const QString &id) const;
    Q_INVOKABLE void dropTask(const QString &kind, const QString &id);
    // An area row's context action (a secondary click or a long press): a haptic feedback, then the
    // area menu at the rectangle (the row in the drawer, the pointer in the sidebar). Deleting the
    // area from the drawer's menu closes the drawer.
    Q_INVOKABLE void openAreaMenu(const QString &areaId, const QRectF &anchor, bool inDrawer);
    // A favourite row's context action: its menu at the pointer; "Remove from favorites" removes it.
    Q_INVOKABLE void openFavoriteMenu(const QString &type, const QString &entityId, const QRectF &anchor);
    // A saved-filter row's context action: the filter's actions menu at the rectangle. Once a deletion
    // is confirmed the drawer closes (from the drawer), and the shell leaves the filter's page for
    // Today when that row is the active one.
    Q_INVOKABLE void openFilterMenu(const QString &filterId, const QRectF &anchor, bool inDrawer);

signals:
    void rowsChanged();
    // The sections below the destinations; a move between pages changes none of them but the
    // favourites' selection, so the area tree is not made again for it.
    void sectionsChanged();
    void areaTreeChanged();
    void drawerAreasChanged();
    void countsChanged();
    void favoritesChanged();
    void destinationOpened(quellory::NavDestinationId destination);
    void searchRequested();
    // The drawer closes (an item it showed was deleted from its menu).
    void drawerCloseRequested();

private:
    QVariantMap row(NavDestinationId id) const;
    QVariantList drawerRowsOf(const std::vector<NavDestinationId> &ids) const;
    QVariantList rows(const std::vector<NavDestinationId> &ids) const;
    // `ids` without the destinations below the divider that have no screen.
    std::vector<NavDestinationId> withScreens(std::vector<NavDestinationId> ids) const;
    QVariantList favoriteRowsFor(bool exactRouteOnly) const;
    QVariantMap projectRow(const SidebarProject &project, int depth) const;
    QVariantMap projectNode(const SidebarProject &project, bool topLevel) const;
    QVariantList buildAreaNodes() const;
    QVariantList buildAreaRows() const;
    // The sections changed: announced, and the area tree and the drawer's areas too when they differ
    // from the last ones.
    void sectionsChange();
    // The areas of a ready tree that the user made (no system areas), in order.
    std::vector<const SidebarArea *> userAreas() const;
    // The project or subproject of those areas with this id, if any.
    const SidebarProject *findProject(const QString &projectId) const;
    SidebarProjectProgress progressOf(const QString &projectId) const;

    QString m_location;
    QVariantList m_areaNodes;
    QVariantList m_areaRows;
    int m_countsRevision = 0;
    bool m_aiAvailable = false;
    std::vector<NavDestinationId> m_shownOrder;
    std::function<bool(NavDestinationId)> m_hasScreen;
    NavCounts m_counts;
    QDate m_todayAnchor;
    // The scratch-pad hotkey in symbols, empty without one.
    QString m_scratchPadHotkeyLabel;
    NavTapSeams m_seams;
    SidebarSeams m_sidebarSeams;
    QVariantMap m_collapsedSections;
    std::set<QString> m_collapsedNodes;
    bool m_refreshing = false;
    std::vector<SidebarFavorite> m_favorites;
    SidebarAreaTree m_areaTree;
    ErrorStateViewModel *m_areasErrorState = nullptr;
    SidebarCollectionSections *m_collections = nullptr;
    SidebarProjectCounts m_projectCounts;
    std::vector<SidebarSavedFilter> m_savedFilters;
    bool m_savedFiltersShown = true;
    bool m_tagsShown = true;
    SidebarAccount m_account;
};

} // namespace quellory
