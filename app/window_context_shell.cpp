// The signed-in shell's models over the window's container: the frame follows the router and
// the scratch-pad toggle, the sidebar follows the organisation and task providers, the bottom bar
// keeps its order per user, and the sync banner follows connectivity and the sync service.
#include "app/window_context.h"
#include "features/filters/filter_flows.h"
#include "platform/providers/seams.h"

#include "app/desktop/hotkeys/hotkey_bindings.h"
#include "app/desktop/hotkeys/quick_add_trigger.h"
#include "app/router/covering_pages.h"
#include "app/shell/bottom_bar_model.h"
#include "app/shell/panel_layout_state.h"
#include "app/shell/qml/sidebar_collection_sections.h"
#include "app/shell/qml/sidebar_model.h"
#include "app/shell/shell_frame_model.h"
#include "app/shell/sidebar_layout.h"
#include "app/sidebar/nav_providers.h"
#include "app/sidebar/sidebar_inputs.h"
#include "core/api/api_config.h"
#include "core/api/api_providers.h"
#include "core/model/statistics_account.h"
#include "core/session/auth/auth_state_notifier.h"
#include "core/store/catchup/collection_session.h"
#include "core/store/collections/collection_providers.h"
#include "core/store/collections/refresh_groups.h"
#include "core/sync/connectivity/connectivity_providers.h"
#include "core/sync/connectivity/connectivity_service.h"
#include "core/sync/service/sync_service.h"
#include "core/sync/service/sync_service_providers.h"
#include "core/sync/wiring/sync_overrides.h"
#include "features/filters/filter_editor_form.h"
#include "features/filters/filter_editor_surface.h"
#include "features/filters/filter_evaluation.h"
#include "features/filters/filter_menu.h"
#include "features/filters/filter_mutations.h"
#include "features/filters/filter_repository.h"
#include "features/filters/screen/saved_filter_screen_model.h"
#include "features/notes/journal/journal_state.h"
#include "features/organisation/areas/area_menu.h"
#include "features/organisation/areas/area_mutations.h"
#include "features/organisation/areas/area_tree.h"
#include "features/organisation/areas/organisation_data.h"
#include "features/organisation/editor/area_project_drafts.h"
#include "features/organisation/editor/area_project_editor_surface.h"
#include "features/organisation/favorites/favorites_notifier.h"
#include "features/organisation/integration/organisation_refresh.h"
#include "features/organisation/tags/screen/tag_surfaces.h"
#include "features/organisation/tags/tag_collections.h"
#include "features/organisation/tags/tag_menu.h"
#include "features/organisation/tags/tag_mutations.h"
#include "features/people/people_lists.h"
#include "features/preferences/bool_preference.h"
#include "features/preferences/bottom_bar_config.h"
#include "features/preferences/service_notice.h"
#include "features/sidebar/resolved_favorites.h"
#include "features/sidebar/sidebar_collection_sections.h"
#include "features/sidebar/sidebar_config.h"
#include "features/sidebar/sidebar_config_notifier.h"
#include "features/tasks/auxiliary/auxiliary_seams.h"
#include "features/tasks/auxiliary/pinned_filters_notifier.h"
#include "features/tasks/completed/completed_views.h"
#include "features/tasks/detail/task_count_providers.h"
#include "features/tasks/listprefs/list_preferences.h"
#include "features/tasks/lists/task_list_providers.h"
#include "features/tasks/parsing/title_parsing_providers.h"
#include "features/tasks/pickers/picker_surfaces.h"
#include "features/tasks/quick_add/floating_add_task.h"
#include "features/tasks/repository/task_repository.h"
#include "features/tasks/today/task_row_host.h"
#include "features/tasks/today/today_screen_model.h"
#include "platform/async/detach.h"
#include "platform/log/log.h"
#include "platform/router/router.h"
#include "ui/surfaces/surfaces.h"
#include "ui/sync/sync_button_view_model.h"
#include "ui/sync/sync_status_banner_view_model.h"
#include "ui/sync/sync_status_state.h"
#include "ui/theme/material_icons.h"
#include "ui/theme/theme.h"
#include "ui/toast/bottom_overlay_inset.h"
#include "ui/toast/failure_toast.h"
#include "ui/toast/toast_controller.h"
#include "ui/widgets/notice_banner.h"

#include <QUrl>

#include <algorithm>

namespace quellory {

namespace {

QCoro::Task<std::vector<Json>> runNoteCatchUp(std::shared_ptr<CollectionSession> session,
                                              RequestContext context)
{
    const std::vector<CachedRow> rows = co_await session->run(std::move(context));
    std::vector<Json> answer;
    answer.reserve(rows.size());
    for (const CachedRow &row : rows)
        answer.push_back(*row);
    co_return answer;
}

// The notes' catch-up session as the fetch of the note collection, as the tasks have theirs: the
// day pages read the notes list.
CollectionFetch noteCatchUpFetch(Ref &ref)
{
    CollectionSessionOptions options;
    options.cache = ref.read(syncEntityCacheProvider);
    options.fetch = collectionFetchThrough(ref.watch(apiClientProvider));
    options.kind = QStringLiteral("note");
    options.endpoint = QStringLiteral("/sync/collections/notes");
    // Every page is read row by row; a row the note list could not read fails the page here.
    options.fromJson = [](const CachedRow &row) { static_cast<void>(fromJson<Note>(*row)); };
    auto session = std::make_shared<CollectionSession>(std::move(options));
    return [session](RequestContext context) { return runNoteCatchUp(session, std::move(context)); };
}

QCoro::Task<> nothingToDo()
{
    co_return;
}

BottomBarOrder bottomBarOrderOf(const QStringList &names)
{
    BottomBarOrder order;
    for (const QString &name : names) {
        if (const auto destination = enumFromName<NavDestinationId>(name))
            order.push_back(*destination);
    }
    return order;
}

HotkeyBinding bindingOf(const HotkeyPreset &preset)
{
    return HotkeyBinding{std::vector<HotkeyModifier>(preset.modifiers.begin(), preset.modifiers.end()),
                         preset.keyLabel};
}

SidebarAccount accountOf(const AuthState &state)
{
    if (state.status != AuthStatus::authenticated || !state.user)
        return {};
    return SidebarAccount{true, state.user->displayName, state.user->email};
}

std::optional<QString> signedInUserId(const AuthState &state)
{
    if (state.status != AuthStatus::authenticated || !state.user)
        return std::nullopt;
    return state.user->id;
}

void logListenFailure(const QString &provider, std::exception_ptr failure)
{
    logTaskFailure(QStringLiteral("Sidebar ") + provider, failure);
}

// What feeds the shell's models from one container; it goes before the container does.
struct ShellInputs {
    std::optional<ProviderSubscription<AsyncValue<AreaWithProjectsList>>> areas;
    std::optional<ProviderSubscription<CountsById>> openCounts;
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
    bool dataWatched = false;
    StreamSubscription connectivity;
    StreamSubscription syncing;
    StreamSubscription completedCycles;
    // Ends the panel's connections with the inputs (a sign-out makes a new container).
    std::unique_ptr<QObject> panelWatch;

    SidebarProjectCounts projectCounts() const
    {
        SidebarProjectCounts counts;
        if (openCounts)
            counts.open = openCounts->read();
        if (areaOwnCounts)
            counts.areaOwn = areaOwnCounts->read();
        if (allProgress) {
            const auto all = allProgress->read();
            if (const auto *value = all.valueOrNull())
                counts.allProgress = sidebarProgress(*value);
        }
        if (fallbackProgress)
            counts.fallbackProgress = sidebarProgress(fallbackProgress->read());
        return counts;
    }
};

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
    ShellInputs *inputs = &feed;
    const ListenOptions immediately{true, {}};
    const auto options = [](const QString &name) {
        return ListenOptions{true, [name](std::exception_ptr failure) { logListenFailure(name, failure); }};
    };
    inputs->areas.emplace(providers.listen(
        areasWithProjectsProvider,
        [sidebar](const auto &, const AsyncValue<AreaWithProjectsList> &next) {
            sidebar->setAreaTree(sidebarAreaTree(next));
        },
        options(QStringLiteral("areas"))));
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

QCoro::Task<bool> answered(bool value)
{
    co_return value;
}

QCoro::Task<std::optional<QString>> dismissedChoice()
{
    co_return std::nullopt;
}

QCoro::Task<> editTag(QPointer<Surfaces> surfaces, ProviderContainer *providers, Tag tag)
{
    const std::optional<Tag> created = co_await showTagEditor(surfaces, providers, std::move(tag));
    Q_UNUSED(created);
}

// The favourite row's menu: one entry, a star with "Remove from favorites".
QCoro::Task<bool> favoriteRowMenu(QPointer<Surfaces> surfaces, QRectF anchor)
{
    if (!surfaces)
        co_return false;
    const QString remove = QStringLiteral("remove");
    const QList<ChoiceMenuItem> entries{{remove, QStringLiteral("Remove from favorites"),
                                         iconForStoredCodePoint(QStringLiteral("58877")).text(), false,
                                         std::nullopt}};
    const std::optional<QString> chosen = co_await surfaces->showChoiceMenu(anchor, entries);
    co_return chosen == remove;
}

QCoro::Task<bool> areaDeletedBy(QCoro::Task<AreaMenuOutcome> menu)
{
    const AreaMenuOutcome outcome = co_await std::move(menu);
    co_return outcome.deleted;
}

QCoro::Task<> reorderSavedFilters(ProviderContainer *providers, QStringList ids)
{
    co_await providers->notifier(filterMutationsProvider).reorder(std::move(ids));
}

// The sidebar's filter and tag sections: their routes, "Create filter" and the filter drop, whose
// refusal shows as a toast while the list goes back, and the tag rows' menu.
SidebarCollectionSeams sidebarCollectionSeams(QPointer<Surfaces> surfaces,
                                              std::function<ProviderContainer *()> live, Navigator navigator)
{
    SidebarCollectionSeams seams;
    seams.go = navigator.goer();
    seams.createFilter = [surfaces, live, navigator] {
        openUnsavedFilterFlow(surfaces, live, navigator, true);
    };
    seams.reorderFilters = [live](const QStringList &ids) {
        ProviderContainer *providers = live();
        if (!providers)
            return;
        ErrorSnackbarTargets targets;
        targets.context = [live]() -> ToastController * {
            ProviderContainer *container = live();
            return container ? &container->notifier(toastControllerProvider) : nullptr;
        };
        targets.rootOverlay = targets.context;
        detach(ErrorSnackbar::guard(std::move(targets),
                                    [providers, ids] { return reorderSavedFilters(providers, ids); }),
               QStringLiteral("Sidebar.reorderFilters"));
    };
    seams.openTagMenu = [surfaces, live, navigator](const QString &tagId, const QRectF &anchor) {
        ProviderContainer *providers = live();
        if (!providers)
            return;
        TagMenuSeams menu;
        menu.showMenu = [surfaces](QRectF at,
                                   QList<ChoiceMenuItem> entries) -> QCoro::Task<std::optional<QString>> {
            return surfaces ? surfaces->showChoiceMenu(at, entries) : dismissedChoice();
        };
        menu.go = navigator.goer();
        menu.mounted = [live] { return live() != nullptr; };
        menu.openEditor = [surfaces, providers](Tag tag) {
            return editTag(surfaces, providers, std::move(tag));
        };
        detach(showTagRowMenu(providers, std::move(menu), tagId, anchor), QStringLiteral("Sidebar.tagMenu"));
    };
    seams.hapticFeedback = [] {};
    return seams;
}

} // namespace

// Once per window: what the frame and the sidebar ask of it.
void WindowContext::wireShellModels()
{
    m_syncStatus = std::make_unique<SyncStatusState>();
    m_syncStatus->setServer(m_serviceUrl.toString(), ApiConfig::builtInBaseUrl());
    m_syncBanner = std::make_unique<SyncStatusBannerViewModel>(*m_syncStatus, m_scheduler);
    m_syncButton = std::make_unique<SyncButtonViewModel>(*m_syncStatus);
    m_syncBanner->setWarningForeground(m_theme->warning());
    connect(m_theme.get(), &Theme::paletteChanged, m_syncBanner.get(),
            [this] { m_syncBanner->setWarningForeground(m_theme->warning()); });

    connect(m_shellFrame.get(), &ShellFrameModel::openLocationRequested, this, navigator().goer());
    connect(m_bottomBar.get(), &BottomBarModel::orderChangeRequested, this,
            [this](const QStringList &order) { saveBottomBarOrder(order); });
    connect(m_noticeBanner.get(), &NoticeBannerModel::dismissed, this, [this] {
        if (m_providers && !m_providers->isDisposed())
            detach(m_providers->notifier(serviceNoticeControllerProvider).dismiss(),
                   QStringLiteral("ServiceNotice.dismiss"));
    });

    const auto liveProviders = [this]() -> ProviderContainer * {
        return m_providers && !m_providers->isDisposed() ? m_providers.get() : nullptr;
    };
    SidebarSeams seams;
    // Removed with Undo, which puts the row back where it was.
    seams.removeFavorite = [liveProviders](FavoriteType type, const QString &entityId) {
        ProviderContainer *providers = liveProviders();
        if (!providers)
            return;
        const FavoriteList shown = providers->notifier(favoritesProvider).currentList();
        const auto at = std::ranges::find_if(shown, [&](const Favorite &favorite) {
            return favorite.entityId == entityId && favorite.type == type;
        });
        detach(removeFavoriteWithUndo(providers, entityId, type, int(at - shown.begin())),
               QStringLiteral("Sidebar.removeFavorite"));
    };
    seams.reorderAreas = [liveProviders](const QStringList &areaIds) {
        if (ProviderContainer *providers = liveProviders())
            detach(providers->notifier(areaMutationsProvider).reorderAreas(areaIds),
                   QStringLiteral("Sidebar.reorderAreas"));
    };
    seams.reloadAreas = [liveProviders] {
        if (ProviderContainer *providers = liveProviders())
            detach(providers->notifier(areasWithProjectsNotifierProvider).refresh(),
                   QStringLiteral("Sidebar.reloadAreas"));
    };
    seams.createArea = [this, liveProviders] {
        ProviderContainer *providers = liveProviders();
        if (!providers)
            return;
        const QPointer<WindowContext> self(this);
        OpenRoute openRoute = navigator().goer();
        detach(createAreaFlow(*providers,
                              areaProjectEditorOpener(qobject_cast<Surfaces *>(m_surfaces.get()),
                                                      containerDraftPort(liveProviders)),
                              std::move(openRoute)),
               QStringLiteral("Sidebar.createArea"));
    };
    seams.openPalette = [this](const QString &) { showGoToViewPalette(); };
    seams.confirmSignOut = [this] { confirmSignOut(false); };
    seams.hapticFeedback = [] {};
    seams.setSectionCollapsed = [liveProviders](const QString &name, bool collapsed) {
        ProviderContainer *providers = liveProviders();
        const std::optional<SidebarSection> section = sidebarSectionFromName(name);
        if (providers && section)
            detach(providers->notifier(sidebarConfigProvider).setSectionCollapsed(*section, collapsed),
                   QStringLiteral("Sidebar.setSectionCollapsed"));
    };
    seams.refreshAll = [liveProviders]() -> QCoro::Task<> {
        ProviderContainer *providers = liveProviders();
        return providers ? providers->read(globalRefreshProvider)() : nothingToDo();
    };
    addSidebarMenuSeams(seams);
    addSidebarTreeSeams(seams);
    m_sidebar->setSidebarSeams(std::move(seams));
    m_sidebar->collections()->setSeams(
        sidebarCollectionSeams(qobject_cast<Surfaces *>(m_surfaces.get()), liveProviders, navigator()));

    m_syncStatus->setSyncRequest([liveProviders](bool invalidateCalendarEvents) {
        if (ProviderContainer *providers = liveProviders()) {
            if (const auto sync = providers->read(syncServiceProvider))
                sync->requestSync(invalidateCalendarEvents);
        }
    });
}

void WindowContext::followLocation(const QString &matchedLocation)
{
    m_sidebar->setLocation(matchedLocation);
    m_bottomBar->setLocation(matchedLocation);
    m_shellFrame->setLocation(matchedLocation);
}

void WindowContext::updateBottomInset()
{
    if (!m_bottomInset)
        return;
    const double inset = shellShown() && !m_shellFrame->wide() ? m_shellFrame->bottomInset() : 0;
    if (inset > 0)
        m_bottomInset->report(inset);
    else
        m_bottomInset->withdraw();
}

void WindowContext::publishCoveringPages()
{
    const QPointer<WindowContext> self(this);
    m_scheduler.microtask([self] {
        if (!self || !self->m_coveringPages || !self->m_providers || self->m_providers->isDisposed())
            return;
        const int count = self->m_coveringPages->count();
        self->m_providers->notifier(coveringPageCountProvider).set(count);
        self->m_shellFrame->setCoveringPages(count);
    });
}

void WindowContext::toggleScratchPad()
{
    m_shellFrame->setScratchPadRequested(!m_shellFrame->scratchPadRequested());
}

// Shown at once, then kept and synced for the signed-in user by the bottom-bar configuration.
void WindowContext::saveBottomBarOrder(const QStringList &order)
{
    if (!m_providers || m_providers->isDisposed())
        return;
    detach(m_providers->notifier(bottomBarConfigProvider).save(bottomBarOrderOf(order)),
           QStringLiteral("BottomBarConfig.save"));
}

// What the window binds in the container for the pages it shows.
std::vector<Override> WindowContext::shellOverrides()
{
    std::vector<Override> overrides;
    for (auto &override : organisationOverrides())
        overrides.push_back(std::move(override));
    for (auto &override : tagMutationOverrides())
        overrides.push_back(std::move(override));
    for (auto &override : peopleOverrides())
        overrides.push_back(std::move(override));
    overrides.push_back(noteCollectionSessionProvider.overrideWith(noteCatchUpFetch));
    overrides.push_back(filterPredicateCompilerProvider.overrideWith(watchFilterPredicateCompiler));
    overrides.push_back(showCompletedByViewProvider.overrideWith(
        [](Ref &ref) { return ref.watch(showCompletedListsProvider); }));
    overrides.push_back(listPreferenceUserProvider.overrideWith(
        [](Ref &ref) { return signedInUserId(ref.watch(authStateProvider)); }));
    // The title parsing choices of the signed-in user, in the local preference store; a new store (and
    // a fresh read of the choices) only when the user changes, not on every token refresh.
    overrides.push_back(titleParsingPreferenceStoreProvider.overrideWith(
        [](Ref &ref) -> std::shared_ptr<TitleParsingPreferenceStore> {
            const auto user = ref.watch(select(authStateProvider, signedInUserId));
            const auto preferences = ref.read(sessionPreferencesProvider);
            if (!user || !preferences)
                return {};
            return std::make_shared<ScopedTitleParsingStore>(preferences, *user);
        }));
    // A pull to refresh reloads everything only for a signed-in user with an access token.
    overrides.push_back(signedInForRefreshProvider.overrideWith(
        [](Ref &ref) { return ref.watch(select(authStateProvider, &AuthState::isSignedIn)); }));
    for (auto &override : quickAddOverrides())
        overrides.push_back(std::move(override));
    for (auto &override : noteExportOverrides())
        overrides.push_back(std::move(override));
    // The day screens' "Add task" opens the composer with their day as its default date.
    overrides.push_back(openQuickAddComposerProvider.overrideWithValue(OpenQuickAddComposer(
        [self = QPointer<WindowContext>(this)](std::optional<QDate> day, std::optional<QTime> at) {
            if (!self)
                return;
            QuickAddDefaults defaults;
            if (day)
                defaults.dueDate = DateTime::local(day->year(), day->month(), day->day(), at ? at->hour() : 0,
                                                   at ? at->minute() : 0);
            self->openQuickAddComposer(defaults);
        })));
    return overrides;
}

std::shared_ptr<void> WindowContext::watchShellInputs()
{
    auto inputs = std::make_shared<ShellInputs>();
    ShellInputs *feed = inputs.get();
    ProviderContainer &providers = *m_providers;
    SidebarModel *sidebar = m_sidebar.get();
    const ListenOptions immediately{true, {}};

    // The organisation lists join the refreshes of the registry the tasks domain built.
    feed->registry.emplace(providers.watch(refreshRegistryProvider));
    if (const auto registry = feed->registry->read()) {
        registerOrganisationLists(*registry);
        registerJournalLists(*registry);
    }

    feed->scratchPadBinding.emplace(providers.listen(
        scratchPadBindingProvider,
        [sidebar](const auto &, const HotkeyPreset &next) { sidebar->setScratchPadHotkey(bindingOf(next)); },
        immediately));
    feed->auth.emplace(providers.listen(
        authStateProvider,
        [this, sidebar, feed](const std::optional<AuthState> &, const AuthState &next) {
            sidebar->setAccount(accountOf(next));
            const auto user = signedInUserId(next);
            // The user's data is read once signed in; a sign-out restarts the container.
            if (user && !feed->dataWatched) {
                feed->dataWatched = true;
                watchSidebarData(*feed, *m_providers, sidebar);
            }
        },
        immediately));
    // The theme follows the account; the boot already drew the mirror's mode.
    feed->themeMode.emplace(providers.listen(
        themeModeProvider, [this](const auto &, ThemeMode next) { setThemeMode(next); }, immediately));
    NoticeBannerModel *notice = m_noticeBanner.get();
    feed->notice.emplace(providers.listen(
        serviceNoticeControllerProvider,
        [notice](const auto &, const std::optional<ServiceNotice> &next) {
            if (next)
                notice->setNotice(next->message, next->startsAt, next->endsAt);
            else
                notice->setNotice(QString(), std::nullopt, std::nullopt);
        },
        immediately));
    feed->aiAvailable.emplace(providers.listen(
        aiAssistantAvailableProvider,
        [panels = QPointer<PanelLayoutState>(m_panels.get())](const auto &, bool next) {
            if (panels)
                panels->setAiAvailable(next);
        },
        immediately));
    feed->focusMode.emplace(providers.listen(
        focusModeProvider,
        [panels = QPointer<PanelLayoutState>(m_panels.get())](const auto &, bool next) {
            if (panels)
                panels->setFocusMode(next);
        },
        immediately));
    if (PanelLayoutState *panels = m_panels.get()) {
        feed->panelWatch = std::make_unique<QObject>();
        const auto publish = [panels, &providers] {
            if (!providers.isDisposed())
                providers.notifier(activeDetailPanelTaskIdProvider).set(panels->activeDetailTaskId());
        };
        connect(panels, &PanelLayoutState::layoutChanged, feed->panelWatch.get(), publish);
        connect(panels, &PanelLayoutState::detailContentChanged, feed->panelWatch.get(), publish);
        publish();
    }
    BottomBarModel *bar = m_bottomBar.get();
    feed->unavailable.emplace(providers.listen(
        unavailableDestinationsProvider,
        [bar](const auto &, const std::vector<NavDestinationId> &next) { bar->setUnavailable(next); },
        immediately));
    feed->bottomBar.emplace(providers.listen(
        bottomBarConfigProvider,
        [bar](const auto &, const BottomBarOrder &next) {
            QStringList names;
            for (NavDestinationId destination : next)
                names.append(enumName(destination));
            bar->setStoredOrder(names);
        },
        immediately));

    SyncStatusState *status = m_syncStatus.get();
    if (const auto connectivity = providers.read(connectivityServiceProvider)) {
        status->setEffectiveStatus(connectivity->effectiveStatus());
        feed->connectivity = connectivity->statusStream().listen(
            [status](ConnectivityStatus next) { status->setEffectiveStatus(next); });
    }
    if (const auto sync = providers.read(syncServiceProvider)) {
        status->setSyncing(sync->isSyncing());
        feed->syncing =
            sync->syncingChanges().listen([status](bool syncing) { status->setSyncing(syncing); });
        // A finished cycle is the latest moment the window's data was brought up to date.
        feed->completedCycles = sync->completedCycleChanges().listen(
            [status, scheduler = &m_scheduler](int) { status->setLastSyncedAt(scheduler->now()); });
    }
    return inputs;
}

SyncButtonViewModel *WindowContext::syncButton() const
{
    return m_syncButton.get();
}

// The favourite, area and saved-filter menus the sidebar's and drawer's rows open, over this window's
// surfaces.
void WindowContext::addSidebarMenuSeams(SidebarSeams &seams)
{
    const QPointer<WindowContext> self(this);
    const QPointer<Surfaces> surfaces(qobject_cast<Surfaces *>(m_surfaces.get()));
    // The window and its container are still there; checked before every step after a wait.
    const auto live = [self]() -> ProviderContainer * {
        return self && self->m_providers && !self->m_providers->isDisposed() ? self->m_providers.get()
                                                                             : nullptr;
    };
    seams.favoriteMenu = [surfaces](const QRectF &anchor) { return favoriteRowMenu(surfaces, anchor); };
    seams.openAreaMenu = [surfaces, live, navigator = navigator()](const QString &areaId,
                                                                   const QRectF &anchor) {
        ProviderContainer *providers = live();
        if (!providers)
            return answered(false);
        AreaMenuSeams menu = surfaceAreaMenuSeams(surfaces, containerDraftPort(live));
        menu.openRoute = navigator.pusher();
        menu.contextAlive = [live] { return live() != nullptr; };
        return areaDeletedBy(openAreaMenu(*providers, std::move(menu), areaId, anchor));
    };
    seams.openFilterMenu = [surfaces, live](const QString &filterId, const QRectF &anchor,
                                            std::function<void()> afterDelete) {
        openFilterActionsMenu(surfaces, live, filterId, anchor, std::move(afterDelete));
    };
}

} // namespace quellory
