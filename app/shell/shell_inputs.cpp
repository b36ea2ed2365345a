// What feeds the shell's models from one container: the sidebar's sections over the signed-in
// user's data and configuration, the account, the theme, the service notice, the panels' choices,
// the bottom bar and the sync status.
#include "app/shell/shell_inputs.h"

#include "app/desktop/hotkeys/hotkey_bindings.h"
#include "app/feature_modules.h"
#include "app/shell/bottom_bar_model.h"
#include "app/shell/panel_layout_state.h"
#include "app/shell/qml/sidebar_collection_sections.h"
#include "app/shell/qml/sidebar_model.h"
#include "app/shell/sidebar_layout.h"
#include "app/sidebar/nav_providers.h"
#include "app/sidebar/sidebar_inputs.h"
#include "core/session/auth/auth_state_notifier.h"
#include "core/store/collections/refresh_groups.h"
#include "core/sync/connectivity/connectivity_providers.h"
#include "core/sync/connectivity/connectivity_service.h"
#include "core/sync/service/sync_service.h"
#include "core/sync/service/sync_service_providers.h"
#include "features/organisation/public/area_tree.h"
#include "features/organisation/public/tag_collections.h"
#include "features/preferences/public/bool_preference.h"
#include "features/preferences/public/bottom_bar_config.h"
#include "features/preferences/service_notice.h"
#include "features/sidebar/public/resolved_favorites.h"
#include "features/sidebar/public/sidebar_config.h"
#include "features/sidebar/public/sidebar_config_notifier.h"
#include "features/tasks/public/pinned_filters_notifier.h"
#include "features/tasks/public/task_count_providers.h"
#include "features/tasks/public/floating_add_task.h"
#include "features/tasks/public/task_row_host.h"
#include "platform/log/log.h"
#include "ui/sync/sync_status_state.h"
#include "ui/widgets/notice_banner.h"

namespace quellory {

namespace {

HotkeyBinding bindingOf(const HotkeyPreset &preset)
{
    return HotkeyBinding{std::vector<HotkeyModifier>(preset.modifiers.begin(), preset.modifiers.end()),
                         preset.keyLabel};
}

// An authenticated state that carries no user yet is treated like a signed-out one and gives a
// default account.
SidebarAccount accountOf(const AuthState &state)
{
    if (state.status != AuthStatus::authenticated || !state.user)
        return {};
    return SidebarAccount{true, state.user->displayName, state.user->email};
}

// The name passed in becomes part of the log label, so "areas" is logged as "Sidebar areas".
void logListenFailure(const QString &provider, std::exception_ptr failure)
{
    logTaskFailure(QStringLiteral("Sidebar ") + provider, failure);
}

// What feeds the shell's models from one container; it goes before the container does.
struct ShellInputs {
    // This subscription and the others down to todayAnchor stay empty until watchSidebarData()
    // fills them after sign-in; those from auth to registry are filled by watchShellInputs()
    // itself. Being optional lets the struct exist before its subscriptions do, which the
    // callbacks pointing back into it need.
    std::optional<ProviderSubscription<AsyncValue<AreaWithProjectsList>>> areas;
    std::optional<ProviderSubscription<TaskCountByProject>> openCounts;
    std::optional<ProviderSubscription<CountsById>> areaOwnCounts;
    std::optional<ProviderSubscription<AsyncValue<std::map<QString, TaskCounts>>>> allProgress;
    std::optional<ProviderSubscription<std::map<QString, TaskCounts>>> fallbackProgress;
    std::optional<ProviderSubscription<AsyncValue<PinnedFilterList>>> filters;
    std::optional<ProviderSubscription<TagsNotifier::State>> tags;
    std::optional<ProviderSubscription<ResolvedFavoriteList>> favorites;
    std::optional<ProviderSubscription<SidebarConfig>> config;
    std::optional<ProviderSubscription<std::vector<NavDestinationId>>> shownOrder;
    std::optional<ProviderSubscription<NavCounts>> navCounts;
    std::optional<ProviderSubscription<QDate>> todayAnchor;
    std::optional<ProviderSubscription<AuthState>> auth;
    std::optional<ProviderSubscription<BottomBarOrder>> bottomBar;
    std::optional<ProviderSubscription<std::vector<NavDestinationId>>> unavailable;
    std::optional<ProviderSubscription<ThemeMode>> themeMode;
    std::optional<ProviderSubscription<std::optional<ServiceNotice>>> notice;
    std::optional<ProviderSubscription<HotkeyPreset>> scratchPadBinding;
    std::optional<ProviderSubscription<bool>> focusMode;
    std::optional<ProviderSubscription<bool>> aiAvailable;
    std::optional<ProviderSubscription<std::shared_ptr<RefreshRegistry>>> registry;
    // Set at the first signed-in state and not reset, so repeated authentication updates do not
    // subscribe to the user's data again.
    bool dataWatched = false;
    // The three stream subscriptions keep their default state when the container supplies no
    // matching service.
    StreamSubscription connectivity;
    StreamSubscription syncing;
    StreamSubscription completedCycles;
    // Ends the panel's connections with the inputs (a sign-out makes a new container).
    std::unique_ptr<QObject> panelWatch;

    // Gathers the latest value of the four count sources into one snapshot. The sources are
    // attached one after another, so one that is not subscribed yet is skipped and its part keeps
    // the default.
    SidebarProjectCounts projectCounts() const
    {
        SidebarProjectCounts counts;
        if (openCounts)
            counts.open = openCounts->read().counts;
        if (areaOwnCounts)
            counts.areaOwn = areaOwnCounts->read();
        if (allProgress) {
            // Kept in a local because valueOrNull() hands out a pointer, which has to stay valid
            // while the progress is converted. When there is no value, this part of the snapshot
            // is left untouched.
            const auto all = allProgress->read();
            if (const auto *value = all.valueOrNull())
                counts.allProgress = sidebarProgress(*value);
        }
        if (fallbackProgress)
            counts.fallbackProgress = sidebarProgress(fallbackProgress->read());
        return counts;
    }
};

// Keeps the order of the resolved list. The braces below fill SidebarFavorite by position, so
// reordering its fields means changing this list as well.
std::vector<SidebarFavorite> sidebarFavorites(const ResolvedFavoriteList &resolved)
{
    std::vector<SidebarFavorite> rows;
    rows.reserve(resolved.size());
    for (const ResolvedFavorite &item : resolved)
        rows.push_back({item.favorite.type, item.favorite.entityId, item.name, item.icon, item.color,
                        item.route, item.completed});
    return rows;
}

// The sidebar's sections over the signed-in user's organisation and task data and its stored
// configuration.
void watchSidebarData(ShellInputs &feed, ProviderContainer &providers, SidebarModel *sidebar)
{
    // The callbacks run after this function has returned, so they capture a pointer to the struct.
    // It must stay at the same address for as long as the subscriptions live.
    ShellInputs *inputs = &feed;
    // Has the same first flag as options() but no error callback, so failures of the providers
    // listened to with it are not logged from here.
    const ListenOptions immediately{true, {}};
    // The handler keeps its own copy of the name, since it may be called long after the temporary
    // string is gone.
    const auto options = [](const QString &name) {
        return ListenOptions{true, [name](std::exception_ptr failure) { logListenFailure(name, failure); }};
    };
    // The whole async value goes to the conversion, not just its data, so sidebarAreaTree()
    // decides what a loading or failed state looks like.
    inputs->areas.emplace(providers.listen(
        areasWithProjectsProvider,
        [sidebar](const auto &, const AsyncValue<AreaWithProjectsList> &next) {
            sidebar->setAreaTree(sidebarAreaTree(next));
        },
        options(QStringLiteral("areas"))));
    // One configuration object drives three sidebar settings: section visibility, collapsed
    // sections and collapsed nodes. All three are pushed on each change, without comparing them to
    // the previous configuration.
    inputs->config.emplace(providers.listen(
        sidebarConfigProvider,
        [sidebar](const auto &, const SidebarConfig &next) {
            sidebar->setSectionVisibility(isSidebarItemVisible(next, SidebarItem::savedFilters),
                                          isSidebarItemVisible(next, SidebarItem::tags));
            QVariantMap collapsed;
            for (const auto &[section, isCollapsed] : next.collapsedSections)
                collapsed.insert(sidebarSectionName(section), isCollapsed);
            sidebar->setCollapsedSections(std::move(collapsed));
            sidebar->setCollapsedNodes(next.collapsedNodes);
        },
        options(QStringLiteral("configuration"))));
    inputs->shownOrder.emplace(providers.listen(
        shownViewOrderProvider,
        [sidebar](const auto &, const std::vector<NavDestinationId> &next) { sidebar->setShownOrder(next); },
        options(QStringLiteral("shown views"))));
    inputs->navCounts.emplace(providers.listen(
        navCountsProvider, [sidebar](const auto &, const NavCounts &next) { sidebar->setCounts(next); },
        options(QStringLiteral("badges"))));
    inputs->todayAnchor.emplace(providers.listen(
        todayAnchorProvider, [sidebar](const auto &, const QDate &next) { sidebar->setTodayAnchor(next); },
        options(QStringLiteral("today anchor"))));
    // Ignores the delivered value and rereads all sources, because the sidebar takes the counts as
    // one set. The generic parameters let this one callback serve four providers with different
    // value types.
    const auto pushCounts = [sidebar, inputs](const auto &, const auto &) {
        sidebar->setProjectCounts(inputs->projectCounts());
    };
    inputs->openCounts.emplace(
        providers.listen(projectTaskCountsProvider, pushCounts, options(QStringLiteral("counts"))));
    inputs->areaOwnCounts.emplace(
        providers.listen(areaOwnTaskCountsProvider, pushCounts, options(QStringLiteral("area counts"))));
    inputs->allProgress.emplace(providers.listen(allProjectCountsProvider, pushCounts, immediately));
    inputs->fallbackProgress.emplace(
        providers.listen(projectTaskProgressProvider, pushCounts, options(QStringLiteral("progress"))));
    inputs->filters.emplace(providers.listen(
        pinnedFiltersProvider,
        [sidebar](const auto &, const AsyncValue<PinnedFilterList> &next) {
            sidebar->setSavedFilters(sidebarSavedFilters(next));
        },
        immediately));
    // Tags go to the sidebar's collections object, not to the sidebar itself; it is looked up on
    // each delivery.
    inputs->tags.emplace(providers.listen(
        tagsProvider,
        [sidebar](const auto &, const TagsNotifier::State &next) {
            sidebar->collections()->setTags(tagValues(next));
        },
        immediately));
    inputs->favorites.emplace(providers.listen(
        resolvedFavoritesProvider,
        [sidebar](const auto &, const ResolvedFavoriteList &next) {
            sidebar->setFavorites(sidebarFavorites(next));
        },
        options(QStringLiteral("favorites"))));
}

} // namespace

// Returns an opaque handle that owns the subscriptions, and releasing it ends them. The models are
// held as raw pointers and the container by reference, so both must outlive the handle. The
// sidebar, notice and bottom bar must be present, while the panels may be null.
std::shared_ptr<void> watchShellInputs(ProviderContainer &providers, const ShellModels &models)
{
    auto inputs = std::make_shared<ShellInputs>();
    // Callbacks get this raw pointer, not the shared one: a shared copy inside a subscription that
    // the struct owns would form a cycle and keep the struct alive for good.
    ShellInputs *feed = inputs.get();
    // Pointers are copied out of the models argument, here and in the captures below, because the
    // callbacks can run after that reference has ended.
    SidebarModel *sidebar = models.sidebar;
    const ListenOptions immediately{true, {}};

    // Every feature module's refreshes join the registry the tasks domain built.
    feed->registry.emplace(providers.watch(refreshRegistryProvider));
    // The registry may be null, in which case no feature module registers its refreshes.
    if (const auto registry = feed->registry->read())
        appFeatures().registerRefreshes(*registry);

    feed->scratchPadBinding.emplace(providers.listen(
        scratchPadBindingProvider,
        [sidebar](const auto &, const HotkeyPreset &next) { sidebar->setScratchPadHotkey(bindingOf(next)); },
        immediately));
    // Updates the account on each authentication change, so a sign-out also clears the name and
    // email. The first state with a user id additionally starts the sidebar's data subscriptions.
    feed->auth.emplace(providers.listen(
        authStateProvider,
        [&providers, sidebar, feed](const std::optional<AuthState> &, const AuthState &next) {
            sidebar->setAccount(accountOf(next));
            const auto user = signedInUserId(next);
            // The user's data is read once signed in; a sign-out restarts the container.
            if (user && !feed->dataWatched) {
                // Set before subscribing, so that an authentication update arriving during the
                // call cannot start a second round over the same members.
                feed->dataWatched = true;
                watchSidebarData(*feed, providers, sidebar);
            }
        },
        immediately));
    // The theme follows the account; the boot already drew the mirror's mode.
    feed->themeMode.emplace(providers.listen(
        themeModeProvider,
        [setThemeMode = models.setThemeMode](const auto &, ThemeMode next) { setThemeMode(next); },
        immediately));
    NoticeBannerModel *notice = models.notice;
    feed->notice.emplace(providers.listen(
        serviceNoticeControllerProvider,
        [notice](const auto &, const std::optional<ServiceNotice> &next) {
            // A withdrawn notice arrives as an empty optional and is passed on as an empty message
            // without times, replacing the previous one.
            if (next)
                notice->setNotice(next->message, next->startsAt, next->endsAt);
            else
                notice->setNotice(QString(), std::nullopt, std::nullopt);
        },
        immediately));
    feed->aiAvailable.emplace(providers.listen(
        aiAssistantAvailableProvider,
        [panels = models.panels, sidebar](const auto &, bool next) {
            if (panels)
                panels->setAiAvailable(next);
            // The drawer offers "AI Chat" only while the assistant is on.
            if (sidebar)
                sidebar->setAiAvailable(next);
        },
        immediately));
    feed->focusMode.emplace(providers.listen(
        focusModeProvider,
        [panels = models.panels](const auto &, bool next) {
            if (panels)
                panels->setFocusMode(next);
        },
        immediately));
    // Unlike the other feeds, this one runs outwards: the panels' active detail task is written
    // into a provider, where the rest of the container can read it. Without panels the provider is
    // not touched from here.
    if (PanelLayoutState *panels = models.panels) {
        feed->panelWatch = std::make_unique<QObject>();
        // Rereads the current task id each time instead of relying on signal arguments, so both
        // signals can share it and a repeated call just sets the same id again.
        const auto publish = [panels, &providers] {
            // A panel signal can still arrive between the container's disposal and the release of
            // these inputs, and must not reach for a notifier then.
            if (!providers.isDisposed())
                providers.notifier(activeDetailPanelTaskIdProvider).set(panels->activeDetailTaskId());
        };
        QObject::connect(panels, &PanelLayoutState::layoutChanged, feed->panelWatch.get(), publish);
        QObject::connect(panels, &PanelLayoutState::detailContentChanged, feed->panelWatch.get(), publish);
        // The signals report later changes, so the id that is current now has to be published once
        // by hand.
        publish();
    }
    BottomBarModel *bar = models.bottomBar;
    feed->unavailable.emplace(providers.listen(
        unavailableDestinationsProvider,
        [bar](const auto &, const std::vector<NavDestinationId> &next) { bar->setUnavailable(next); },
        immediately));
    feed->bottomBar.emplace(providers.listen(
        bottomBarConfigProvider,
        [bar](const auto &, const BottomBarOrder &next) {
            // Rebuilds the full list on each change and keeps the stored order, turning each
            // destination into its enum name because the bar takes strings.
            QStringList names;
            for (NavDestinationId destination : next)
                names.append(enumName(destination));
            bar->setStoredOrder(names);
        },
        immediately));

    SyncStatusState *status = models.syncStatus;
    // The service may be null, and the status model then keeps what it had. Otherwise the present
    // status is copied first, so the display need not wait for the next change on the stream.
    if (const auto connectivity = providers.read(connectivityServiceProvider)) {
        status->setEffectiveStatus(connectivity->effectiveStatus());
        feed->connectivity = connectivity->statusStream().listen(
            [status](ConnectivityStatus next) { status->setEffectiveStatus(next); });
    }
    // Follows the same pattern of copying the current state and then listening. The
    // completed-cycle number is ignored: the time shown is the scheduler's clock when the event is
    // delivered, so no last-synced time is set from here before the first such event.
    if (const auto sync = providers.read(syncServiceProvider)) {
        status->setSyncing(sync->isSyncing());
        feed->syncing =
            sync->syncingChanges().listen([status](bool syncing) { status->setSyncing(syncing); });
        // A finished cycle is the latest moment the window's data was brought up to date.
        feed->completedCycles = sync->completedCycleChanges().listen(
            [status, scheduler = models.scheduler](int) { status->setLastSyncedAt(scheduler->now()); });
    }
    // The conversion to a void pointer keeps the original deleter, so releasing the last handle
    // still runs the destructor of ShellInputs and ends its subscriptions.
    return inputs;
}

} // namespace quellory
