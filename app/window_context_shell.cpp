// The signed-in shell's models over the window's container: the frame follows the router and
// the scratch-pad toggle, the sidebar follows the organisation and task providers, the bottom bar
// keeps its order per user, and the sync banner follows connectivity and the sync service.
#include "app/shell/shell_inputs.h"
#include "app/sidebar/window_sidebar_seams.h"
#include "app/window_context.h"

#include "app/palette/window_palettes.h"
#include "features/account/account_module.h"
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

// Binds the signed-in shell to the window's container. wireShellModels() makes the sync models and
// connects the frame, the bottom bar, the notice and the sidebar, after which followLocation(),
// updateBottomInset() and publishCoveringPages() carry the window's changes into them. User
// actions go the other way, through callbacks that look up the container when they run and do
// nothing without a live one. shellOverrides() supplies what the pages read from the container,
// among them the note catch-up fetch built by the helpers here. wireShellModels() has to run
// first, as the sync models do not exist before it.
QCoro::Task<std::vector<Json>> runNoteCatchUp(std::shared_ptr<CollectionSession> session,
                                              RequestContext context)
{
    // The session is a by-value parameter, so the coroutine keeps it alive over this wait even if
    // the fetch that started it has been dropped.
    const std::vector<CachedRow> rows = co_await session->run(std::move(context));
    std::vector<Json> answer;
    answer.reserve(rows.size());
    // Each cached row is a handle to its JSON; dereferencing it gives the collection plain values
    // in the order the session returned them.
    for (const CachedRow &row : rows)
        answer.push_back(*row);
    co_return answer;
}

// The notes' catch-up session as the fetch of the note collection, as the tasks have theirs: the
// day pages read the notes list.
CollectionFetch noteCatchUpFetch(Ref &ref)
{
    CollectionSessionOptions options;
    // Read once, without following the provider, whereas the API client below is watched: a new
    // client builds a new fetch and with it a new session.
    options.cache = ref.read(syncEntityCacheProvider);
    options.fetch = collectionFetchThrough(ref.watch(apiClientProvider));
    options.kind = QStringLiteral("note");
    options.endpoint = QStringLiteral("/sync/collections/notes");
    // Every page is read row by row; a row the note list could not read fails the page here.
    options.fromJson = [](const CachedRow &row) { static_cast<void>(fromJson<Note>(*row)); };
    // Made once per fetch function and captured by it, so repeated fetches go through the same
    // session and not through a fresh one each time.
    auto session = std::make_shared<CollectionSession>(std::move(options));
    return [session](RequestContext context) { return runNoteCatchUp(session, std::move(context)); };
}

BottomBarOrder bottomBarOrderOf(const QStringList &names)
{
    BottomBarOrder order;
    for (const QString &name : names) {
        // A name that matches no destination is skipped and the rest keep their order: three names
        // with an unknown one in the middle give two entries. Saved orders may therefore be
        // shorter than the list that came in.
        if (const auto destination = enumFromName<NavDestinationId>(name))
            order.push_back(*destination);
    }
    return order;
}

} // namespace

// Once per window: what the frame and the sidebar ask of it.
void WindowContext::wireShellModels()
{
    // Comes first because the banner and the button below are both built on a reference to this
    // state. Running this method again would replace it under them.
    m_syncStatus = std::make_unique<SyncStatusState>();
    m_syncStatus->setServer(m_serviceUrl.toString(), ApiConfig::builtInBaseUrl());
    m_syncBanner = std::make_unique<SyncStatusBannerViewModel>(*m_syncStatus, m_scheduler);
    m_syncButton = std::make_unique<SyncButtonViewModel>(*m_syncStatus);
    // Set once by hand, since paletteChanged tells only of later changes; the connection below
    // keeps the colour in step with the theme.
    m_syncBanner->setWarningForeground(m_theme->warning());
    connect(m_theme.get(), &Theme::paletteChanged, m_syncBanner.get(),
            [this] { m_syncBanner->setWarningForeground(m_theme->warning()); });

    connect(m_shellFrame.get(), &ShellFrameModel::openLocationRequested, this, navigator().goer());
    // The bar only asks for a new order; saveBottomBarOrder() turns the names into destinations
    // and stores them.
    connect(m_bottomBar.get(), &BottomBarModel::orderChangeRequested, this,
            [this](const QStringList &order) { saveBottomBarOrder(order); });
    connect(m_noticeBanner.get(), &NoticeBannerModel::dismissed, this, [this] {
        if (m_providers && !m_providers->isDisposed())
            detach(m_providers->notifier(serviceNoticeControllerProvider).dismiss(),
                   QStringLiteral("ServiceNotice.dismiss"));
    });

    // Looks at m_providers on each call and gives null for a missing or disposed container.
    // Passing this callable on, and not the container itself, lets the sidebar and the sync
    // request outlive any one container.
    const auto liveProviders = [this]() -> ProviderContainer * {
        return m_providers && !m_providers->isDisposed() ? m_providers.get() : nullptr;
    };
    SidebarWindow sidebarWindow;
    sidebarWindow.surfaces = qobject_cast<Surfaces *>(m_surfaces.get());
    sidebarWindow.live = liveProviders;
    sidebarWindow.navigator = navigator();
    // m_palettes is looked up when the palette is opened, not here, so it need not exist yet while
    // the models are being wired.
    sidebarWindow.openPalette = [this] { m_palettes->showGoToViewPalette(); };
    sidebarWindow.confirmSignOut = [this] { confirmSignOut(windowServices(), false); };
    // The sidebar and its collection sections are given seams made from the same SidebarWindow, so
    // a field changed above reaches both. It must be filled completely before these two calls.
    m_sidebar->setSidebarSeams(windowSidebarSeams(sidebarWindow));
    m_sidebar->collections()->setSeams(windowSidebarCollectionSeams(sidebarWindow));

    // The state object knows nothing of the container. A request made without a live container, or
    // with no sync service in it, is dropped and not kept for later.
    m_syncStatus->setSyncRequest([liveProviders](bool invalidateCalendarEvents) {
        if (ProviderContainer *providers = liveProviders()) {
            if (const auto sync = providers->read(syncServiceProvider))
                sync->requestSync(invalidateCalendarEvents);
        }
    });
}

void WindowContext::followLocation(const QString &matchedLocation)
{
    // Each of the three models holds a location of its own, so a new one has to reach all of them;
    // leaving one out would keep it on the previous page.
    m_sidebar->setLocation(matchedLocation);
    m_bottomBar->setLocation(matchedLocation);
    m_shellFrame->setLocation(matchedLocation);
}

void WindowContext::updateBottomInset()
{
    // There may be no inset to report to, and then the shell's size does not matter.
    if (!m_bottomInset)
        return;
    // Only a visible shell in a narrow window takes up room at the bottom. With a frame inset of
    // 56, a narrow window reports 56, while a wide one or a hidden shell comes to 0.
    const double inset = shellShown() && !m_shellFrame->wide() ? m_shellFrame->bottomInset() : 0;
    if (inset > 0)
        m_bottomInset->report(inset);
    else
        m_bottomInset->withdraw();
}

void WindowContext::publishCoveringPages()
{
    const QPointer<WindowContext> self(this);
    // Put off to a microtask, so the providers are not changed in the middle of the caller's work.
    // The window, the pages or the container can be gone by then, which is why all of them are
    // checked inside.
    m_scheduler.microtask([self] {
        if (!self || !self->m_coveringPages || !self->m_providers || self->m_providers->isDisposed())
            return;
        // Counted when the task runs, not when it was queued: if two pages open before it, both
        // queued tasks publish 2.
        const int count = self->m_coveringPages->count();
        // The container and the frame are given the same number in one step, so pages reading the
        // provider agree with the frame.
        self->m_providers->notifier(coveringPageCountProvider).set(count);
        self->m_shellFrame->setCoveringPages(count);
    });
}

// Shown at once, then kept and synced for the signed-in user by the bottom-bar configuration.
void WindowContext::saveBottomBarOrder(const QStringList &order)
{
    if (!m_providers || m_providers->isDisposed())
        return;
    // The names are converted before the save starts, so the detached task does not depend on the
    // caller's list.
    detach(m_providers->notifier(bottomBarConfigProvider).save(bottomBarOrderOf(order)),
           QStringLiteral("BottomBarConfig.save"));
}

// What the window binds in the container for the pages it shows.
std::vector<Override> WindowContext::shellOverrides()
{
    std::vector<Override> overrides;
    overrides.push_back(noteCollectionSessionProvider.overrideWith(noteCatchUpFetch));
    // The view's setting follows the one for lists: watching it makes a change there show up here
    // as well.
    overrides.push_back(showCompletedByViewProvider.overrideWith(
        [](Ref &ref) { return ref.watch(showCompletedListsProvider); }));
    overrides.push_back(listPreferenceUserProvider.overrideWith(
        [](Ref &ref) { return signedInUserId(ref.watch(authStateProvider)); }));
    // The title parsing choices of the signed-in user, in the local preference store; a new store (and
    // a fresh read of the choices) only when the user changes, not on every token refresh.
    overrides.push_back(titleParsingPreferenceStoreProvider.overrideWith(
        [](Ref &ref) -> std::shared_ptr<TitleParsingPreferenceStore> {
            // Watching only the user id, picked out of the auth state, is what keeps a token
            // refresh from rebuilding the store.
            const auto user = ref.watch(select(authStateProvider, signedInUserId));
            const auto preferences = ref.read(sessionPreferencesProvider);
            // With nobody signed in, or no preference store, the provider holds a null pointer, so
            // its readers must check before using it.
            if (!user || !preferences)
                return {};
            // The user id goes into the store, so the choices of two users on one device are kept
            // apart.
            return std::make_shared<ScopedTitleParsingStore>(preferences, *user);
        }));
    // A pull to refresh reloads everything only for a signed-in user with an access token.
    overrides.push_back(signedInForRefreshProvider.overrideWith(
        [](Ref &ref) { return ref.watch(select(authStateProvider, &AuthState::isSignedIn)); }));
    // The day screens' "Add task" opens the composer with their day as its default date.
    overrides.push_back(openQuickAddComposerProvider.overrideWithValue(OpenQuickAddComposer(
        [self = QPointer<WindowContext>(this)](std::optional<QDate> day, std::optional<QTime> at) {
            // The override can be called after the window has closed, since the container's value
            // holds only a guarded pointer to it.
            if (!self)
                return;
            QuickAddDefaults defaults;
            // Without a time the date is set to local midnight: 5 March alone becomes 5 March
            // 00:00, and with 14:30 it becomes 5 March 14:30. Seconds are left out, and a time
            // without a day is ignored, so the composer opens with no default date.
            if (day)
                defaults.dueDate = DateTime::local(day->year(), day->month(), day->day(), at ? at->hour() : 0,
                                                   at ? at->minute() : 0);
            self->openQuickAddComposer(defaults);
        })));
    return overrides;
}

SyncButtonViewModel *WindowContext::syncButton() const
{
    // The window keeps ownership; the result is null until wireShellModels() has run.
    return m_syncButton.get();
}

} // namespace quellory
