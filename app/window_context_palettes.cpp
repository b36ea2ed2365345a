// The window's palettes: quick find and the "Go to…" palette, each made per opening over this
// window's container and shown as an app dialog on its overlay stack.
#include "app/host/window_theme_mode.h"
#include "app/window_context.h"
#include "features/tasks/tokens/title_tokens.h"

#include "app/sidebar/nav_providers.h"

#include "app/navigation/item_opener.h"
#include "app/pages/window_router.h"
#include "app/palette/nav_destinations.h"
#include "app/palette/qml/go_to_view_palette_model.h"
#include "app/palette/qml/quick_find_view_model.h"
#include "app/search/recent_searches.h"
#include "app/window_surfaces.h"
#include "core/time/date_labels.h"
#include "features/tasks/tokens/title_tokens.h"
#include "platform/async/detach.h"
#include "platform/log/log.h"
#include "platform/router/router.h"
#include "platform/ui/overlay_stack.h"
#include "ui/theme/theme.h"

namespace quellory {

namespace {

// Releases a palette's model once its overlay has closed (never inside the model's own call).
QCoro::Task<> releaseWhenClosed(SharedFuture<OverlayResult> closed, QPointer<QObject> model)
{
    co_await closed;
    // The guarded pointer is null if closePalettes has already deleted the model, so it is not
    // deleted a second time.
    if (model)
        model->deleteLater();
}

// A day label "Today" and a clock text "14:30" give "Today, 14:30"; without a due time the result
// is just "Today".
QString formatDueLabel(const DateTime &due, bool hasDueTime)
{
    const QString day = relativeDayLabel(due);
    return hasDueTime ? day + QStringLiteral(", ") + formatUserLocalClockTime(due) : day;
}

QuickFindRowContext searchRowContext()
{
    QuickFindRowContext rowContext;
    // Taken once per opening: a palette left open past midnight keeps the date it was opened on.
    rowContext.today = QDate::currentDate();
    rowContext.formatDueLabel = &formatDueLabel;
    rowContext.plainTextFromMentionMarkup = &plainTextFromMentionMarkup;
    return rowContext;
}

} // namespace

QObject *WindowContext::openPaletteModel() const
{
    return m_paletteModel.data();
}

// Shows the component as a dialog bound to the model, gives the caller the overlay's id through
// adopt, and ties the model's release to the dialog's closing. Callers need not delete the model
// themselves.
void WindowContext::showPalette(const QString &component, QObject *model, std::function<void(int)> adopt)
{
    m_paletteModel = model;
    const QVariantMap content{{QStringLiteral("model"), QVariant::fromValue(model)},
                              {QStringLiteral("theme"), QVariant::fromValue<QObject *>(m_theme.get())}};
    auto closed = showAppDialogIn(m_surfaces.get(), component, content);
    // The dialog just shown is on top of the stack, so its id has to be read before another
    // overlay can open.
    adopt(m_overlays->topId());
    detach(releaseWhenClosed(std::move(closed), QPointer<QObject>(model)),
           QStringLiteral("WindowContext.palette"));
}

// Before the container goes: the palette's model holds subscriptions on it.
void WindowContext::closePalettes()
{
    if (m_overlays)
        m_overlays->dismissAll();
    // Deleted at once, not with deleteLater, because the subscriptions must end before the
    // container does. The overlays are dismissed first so that no dialog is left open on a deleted
    // model. Deleting null does nothing.
    delete m_paletteModel.data();
}

// Returns false and opens nothing when palettes are unavailable, true once the dialog has been
// requested.
bool WindowContext::showQuickFind()
{
    if (!palettesAvailable())
        return false;
    // Several callbacks below keep this plain pointer, so closePalettes has to run before the
    // container is replaced.
    ProviderContainer *providers = m_providers.get();
    // Held weakly and locked at each use: once the router is gone, go and push do nothing and the
    // current location is nullopt.
    const std::weak_ptr<Router> weakRouter = windowRouter(*providers);
    // The model needs its close callback before the overlay has an id, so both share this integer.
    // It starts at 0, and showPalette's adopt step fills it in: if the overlay gets id 7,
    // closePalette later closes 7.
    auto overlayId = std::make_shared<int>(0);
    QPointer<OverlayStack> overlays = m_overlays.get();

    QuickFindSeams seams;
    seams.closePalette = [overlays, overlayId] {
        if (overlays)
            overlays->close(*overlayId);
    };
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
    seams.openQuickAddComposer = [this](const QuickAddDefaults &defaults) { openQuickAddComposer(defaults); };
    seams.openNewNote = [this](std::optional<QString> areaId, std::optional<QString> projectId) {
        openNewNote(std::move(areaId), std::move(projectId));
    };
    seams.themeModeIsDark = [this] { return m_themeMode->mode() == ThemeMode::dark; };
    seams.setThemeModeDark = [this](bool dark) {
        // The first call returns the lookup and the second runs it, so the store gets the
        // container alive at the moment of the switch, or null.
        m_themeMode->store(dark ? ThemeMode::dark : ThemeMode::light, liveProviders()());
    };
    seams.toggleAiPanelIfEnabled = [this] { toggleAiPanelIfEnabled(); };
    seams.addRecentSearch = [providers](const QString &query) {
        detach(providers->notifier(recentSearchesProvider).add(query),
               QStringLiteral("QuickFind.addRecentSearch"));
    };
    seams.openTask = [providers](const QString &taskId) {
        openItem(*providers, QStringLiteral("task"), taskId);
    };
    seams.openNote = [providers](const QString &noteId) { openNoteFromLink(*providers, noteId); };

    auto *model = new QuickFindViewModel(*providers, std::move(seams), false, searchRowContext());
    // Seeds the model with the list as it stands at opening; nothing here passes on later changes.
    model->setRecentQueries(providers->read(recentSearchesProvider));
    model->clearRecentSearches = [providers] {
        detach(providers->notifier(recentSearchesProvider).clear(),
               QStringLiteral("QuickFind.clearRecentSearches"));
    };
    showPalette(QStringLiteral("QuickFind"), model, [overlayId](int id) { *overlayId = id; });
    return true;
}

bool WindowContext::showGoToViewPalette()
{
    if (!palettesAvailable())
        return false;
    const std::weak_ptr<Router> weakRouter = windowRouter(*m_providers);
    // The view order is likewise a snapshot, so a change made while the palette is open shows at
    // the next opening.
    const auto order = m_providers->read(visibleViewOrderProvider);
    // Made without a parent; its deletion rests on the release that showPalette sets up.
    auto *model = new GoToViewPaletteModel(router()->location(), order);
    QPointer<OverlayStack> overlays = m_overlays.get();
    auto overlayId = std::make_shared<int>(0);
    model->closePalette = [overlays, overlayId] {
        if (overlays)
            overlays->close(*overlayId);
    };
    model->go = [weakRouter](const QString &route) {
        if (const auto current = weakRouter.lock())
            current->go(route);
    };
    showPalette(QStringLiteral("GoToViewPalette"), model, [overlayId](int id) { *overlayId = id; });
    return true;
}

} // namespace quellory
