/*
 * Opens each palette by the same path: paletteContainer() decides whether one may open, a model is
 * built and given callbacks into the window, and the model is shown as an app dialog whose closing
 * releases it. Callbacks reach the router through a weak pointer and overlays through a QPointer,
 * so they do nothing once those are gone. The container is captured as a raw pointer instead,
 * which is why closePalettes() has to run before the container is destroyed.
 */
#include "app/palette/window_palettes.h"

#include "app/desktop/hotkeys/hotkey_bindings.h"
#include "app/navigation/item_opener.h"
#include "app/pages/window_router.h"
#include "app/palette/qml/go_to_view_palette_model.h"
#include "app/palette/qml/quick_find_view_model.h"
#include "app/palette/qml/shortcuts_sheet_model.h"
#include "app/palette/shortcuts_sheet.h"
#include "app/search/recent_searches.h"
#include "app/shell/panel_layout_state.h"
#include "app/sidebar/nav_providers.h"
#include "app/window_surfaces.h"
#include "core/time/date_labels.h"
#include "core/items/tokens/title_tokens.h"
#include "platform/async/detach.h"
#include "platform/providers/held_subscription.h"
#include "platform/router/router.h"
#include "platform/ui/overlay_stack.h"
#include "ui/theme/theme.h"

namespace quellory {

namespace {

// Releases a palette's model once its overlay has closed (never inside the model's own call).
QCoro::Task<> releaseWhenClosed(SharedFuture<OverlayResult> closed, QPointer<QObject> model)
{
    // The model may be deleted while this waits, as closePalettes() does, so the guarded pointer
    // is tested after the await and not before it.
    co_await closed;
    if (model)
        model->deleteLater();
}

QString formatDueLabel(const DateTime &due, bool hasDueTime)
{
    const QString day = relativeDayLabel(due);
    return hasDueTime ? day + QStringLiteral(", ") + formatUserLocalClockTime(due) : day;
}

QuickFindRowContext searchRowContext()
{
    // The current date is read once, when the context is built, and the two formatters are passed
    // as plain function pointers.
    QuickFindRowContext rowContext;
    rowContext.today = QDate::currentDate();
    rowContext.formatDueLabel = &formatDueLabel;
    rowContext.plainTextFromMentionMarkup = &plainTextFromMentionMarkup;
    return rowContext;
}

// The palette's close: the overlay it was shown on.
std::function<void()> closerOf(QPointer<OverlayStack> overlays, std::shared_ptr<int> overlayId)
{
    // The id sits in a shared int because this closure is made before the overlay exists. It is
    // read only when the closure runs, by which time the opener has stored the real id; capturing
    // a plain int would keep the initial 0.
    return [overlays, overlayId] {
        if (overlays)
            overlays->close(*overlayId);
    };
}

} // namespace

WindowPalettes::WindowPalettes(WindowPaletteHost host, QObject *parent)
    : QObject(parent), m_host(std::move(host))
{
}

QObject *WindowPalettes::openPaletteModel() const
{
    return m_paletteModel.data();
}

ProviderContainer *WindowPalettes::paletteContainer() const
{
    // Each std::function is tested before it is called, since the host may leave any of them
    // empty. An open palette blocks the next one until its model is really destroyed:
    // m_paletteModel clears itself then, which after deleteLater() comes slightly later than the
    // overlay's closing.
    const bool available =
        m_host.router && m_host.router() && m_host.signedIn && m_host.signedIn() && !m_paletteModel;
    return available && m_host.providers ? m_host.providers() : nullptr;
}

void WindowPalettes::showPalette(const QString &component, QObject *model, std::function<void(int)> adopt)
{
    m_paletteModel = model;
    const QVariantMap content{{QStringLiteral("model"), QVariant::fromValue(model)},
                              {QStringLiteral("theme"), QVariant::fromValue<QObject *>(m_host.theme.data())}};
    auto closed = showAppDialogIn(m_host.surfaces.data(), component, content);
    // The dialog just shown is taken to be the topmost overlay, so its id has to be read before
    // anything else can open one above it.
    adopt(m_host.overlays ? m_host.overlays->topId() : 0);
    detach(releaseWhenClosed(std::move(closed), QPointer<QObject>(model)),
           QStringLiteral("WindowContext.palette"));
}

void WindowPalettes::closePalettes()
{
    // Overlays are dismissed before the model they display is deleted. The delete is immediate
    // because deleteLater() would leave the model's subscriptions alive after the container is
    // gone. Qt drops a deferred delete already posted for the object, and deleting null does
    // nothing.
    if (m_host.overlays)
        m_host.overlays->dismissAll();
    delete m_paletteModel.data();
}

bool WindowPalettes::showQuickFind()
{
    ProviderContainer *providers = paletteContainer();
    if (!providers)
        return false;
    const std::weak_ptr<Router> weakRouter = windowRouter(*providers);
    auto overlayId = std::make_shared<int>(0);

    QuickFindSeams seams;
    seams.closePalette = closerOf(m_host.overlays, overlayId);
    seams.currentLocation = [weakRouter]() -> std::optional<QString> {
        if (const auto current = weakRouter.lock())
            return current->location();
        return std::nullopt;
    };
    seams.go = [weakRouter](const QString &location) {
        if (const auto current = weakRouter.lock())
            current->go(location);
    };
    seams.push = [weakRouter](const QString &location) {
        if (const auto current = weakRouter.lock())
            current->push(location);
    };
    seams.quickAddDefaultsForRoute = [](const QString &location) {
        return quickAddDefaultsForRoute(location);
    };
    seams.openQuickAddComposer = m_host.openQuickAddComposer;
    seams.openNewNote = m_host.openNewNote;
    seams.themeModeIsDark = m_host.darkMode;
    seams.setThemeModeDark = m_host.setDarkMode;
    seams.toggleAiPanelIfEnabled = m_host.toggleAiPanel;
    // Saving the query is detached, so a search does not wait for it.
    seams.addRecentSearch = [providers](const QString &query) {
        detach(providers->notifier(recentSearchesProvider).add(query),
               QStringLiteral("QuickFind.addRecentSearch"));
    };
    seams.openTask = [providers](const QString &taskId) {
        openItem(*providers, QStringLiteral("task"), taskId);
    };
    seams.openNote = [providers](const QString &noteId) { openNoteFromLink(*providers, noteId); };

    auto *model = new QuickFindViewModel(*providers, std::move(seams), false, searchRowContext());
    // The recent queries are handed over once, as they stand at opening.
    model->setRecentQueries(providers->read(recentSearchesProvider));
    model->clearRecentSearches = [providers] {
        detach(providers->notifier(recentSearchesProvider).clear(),
               QStringLiteral("QuickFind.clearRecentSearches"));
    };
    showPalette(QStringLiteral("QuickFind"), model, [overlayId](int id) { *overlayId = id; });
    return true;
}

bool WindowPalettes::showGoToViewPalette()
{
    ProviderContainer *providers = paletteContainer();
    if (!providers)
        return false;
    const std::weak_ptr<Router> weakRouter = windowRouter(*providers);
    const auto order = providers->read(visibleViewOrderProvider);
    // router() can be dereferenced here because paletteContainer() returned non-null only after
    // checking it. The location and view order are those at opening.
    auto *model = new GoToViewPaletteModel(m_host.router()->location(), order);
    auto overlayId = std::make_shared<int>(0);
    model->closePalette = closerOf(m_host.overlays, overlayId);
    model->go = [weakRouter](const QString &route) {
        if (const auto current = weakRouter.lock())
            current->go(route);
    };
    showPalette(QStringLiteral("GoToViewPalette"), model, [overlayId](int id) { *overlayId = id; });
    return true;
}

bool WindowPalettes::showKeyboardShortcuts()
{
    ProviderContainer *providers = paletteContainer();
    if (!providers)
        return false;
    const QPointer<PanelLayoutState> panels = m_host.panels;
    const bool globalShortcuts = m_host.globalShortcuts && m_host.globalShortcuts();
    // Runs again on each refresh, so changed bindings and a detail panel built meanwhile show up.
    // Whether global shortcuts exist is captured once at opening; without them both caps lists
    // stay empty and their rows are listed as unavailable.
    auto readSections = [providers, panels, globalShortcuts] {
        ShortcutSheetInputs inputs;
        if (globalShortcuts) {
            inputs.scratchPadCaps = hotkeyKeyCaps(providers->read(scratchPadBindingProvider));
            inputs.createTaskCaps = hotkeyKeyCaps(providers->read(createTaskBindingProvider));
        }
        inputs.detailPanel = panels && panels->detailPanelBuilt();
        return shortcutSheetModel(shortcutSheetSections(inputs));
    };
    auto overlayId = std::make_shared<int>(0);
    auto *model = new ShortcutsSheetModel(std::move(readSections), closerOf(m_host.overlays, overlayId));
    const QPointer<ShortcutsSheetModel> live(model);
    // One generic lambda serves both bindings, as the old and new values are ignored and the
    // sections are read afresh.
    const auto refresh = [live](const auto &, const auto &) {
        if (live)
            live->refresh();
    };
    model->hold(holdSubscription(providers->listen(scratchPadBindingProvider, refresh)));
    model->hold(holdSubscription(providers->listen(createTaskBindingProvider, refresh)));
    // The sheet does not go through showPalette(), so m_paletteModel stays unset and
    // openPaletteModel() does not report it.
    const QVariantMap content{{QStringLiteral("model"), QVariant::fromValue<QObject *>(model)},
                              {QStringLiteral("theme"), QVariant::fromValue<QObject *>(m_host.theme.data())}};
    auto closed = showAppDialogIn(m_host.surfaces.data(), QStringLiteral("ShortcutsSheet"), content);
    *overlayId = m_host.overlays ? m_host.overlays->topId() : 0;
    detach(releaseWhenClosed(std::move(closed), QPointer<QObject>(model)),
           QStringLiteral("WindowContext.shortcutsSheet"));
    return true;
}

} // namespace quellory
