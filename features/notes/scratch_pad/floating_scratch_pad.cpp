#include "features/notes/scratch_pad/floating_scratch_pad.h"

#include "features/notes/scratch_pad/scratch_pad_panel.h"
#include "features/notes/scratch_pad/window_scratch_pad.h"
#include "features/tasks/auxiliary/auxiliary_providers.h"
#include "features/tasks/daysections/calendar_day_providers.h"
#include "platform/async/detach.h"
#include "platform/router/router.h"
#include "ui/surfaces/surfaces.h"

#include <QPointer>

namespace quellory {

namespace {

// The narrow window's scratch page (see the notes module's routes).
constexpr auto scratchPageRoute = "/scratch";

// Lets the floating panel go, in a window that has one.
std::function<void()> panelHider(const WindowServices &window)
{
    return [show = window.showScratchPanel] {
        if (show)
            show(false);
    };
}

void addProjectRows(QList<ChoiceMenuItem> &items, const QString &id, const QString &name, int level)
{
    items.push_back({QStringLiteral("project:") + id, QString(level * 4, u' ') + name, QString()});
}

// The places a note can go: the Inbox, then each area with its projects and their sub-projects.
QList<ChoiceMenuItem> noteDestinationItems(ProviderContainer &providers)
{
    QList<ChoiceMenuItem> items{{QStringLiteral("inbox"), QStringLiteral("Inbox"), QString()}};
    const auto &areas = providers.read(destinationAreasProvider);
    if (!areas.hasValue())
        return items;
    for (const auto &area : areas.value()) {
        items.push_back({QStringLiteral("area:") + area->id, area->name, QString()});
        for (const auto &project : area->projects) {
            addProjectRows(items, project->id, project->name, 1);
            for (const auto &sub : project->subprojects)
                addProjectRows(items, sub->id, sub->name, 2);
        }
    }
    return items;
}

// The save-as-note sheet: the proposed title goes to the place chosen from the list.
QCoro::Task<std::optional<SaveAsNoteRequest>> chooseNoteDestination(std::function<ProviderContainer *()> live,
                                                                    QPointer<Surfaces> surfaces,
                                                                    SaveAsNotePrefill prefill)
{
    ProviderContainer *providers = live ? live() : nullptr;
    if (!providers || !surfaces)
        co_return std::nullopt;
    const QList<ChoiceMenuItem> items = noteDestinationItems(*providers);
    const std::optional<QString> chosen = co_await surfaces->showChoiceMenu(
        std::nullopt, items, std::nullopt,
        QStringLiteral("Save \u201C") + prefill.title + QStringLiteral("\u201D to"));
    if (!chosen)
        co_return std::nullopt;
    SaveAsNoteRequest request{prefill.title};
    for (const ChoiceMenuItem &item : items)
        if (item.value == *chosen && *chosen != QLatin1String("inbox"))
            request.destinationLabel = item.label.trimmed();
    if (chosen->startsWith(QLatin1String("area:")))
        request.areaId = chosen->mid(5);
    else if (chosen->startsWith(QLatin1String("project:")))
        request.projectId = chosen->mid(8);
    co_return request;
}

} // namespace

const Provider<std::shared_ptr<ScratchPadPosition>> scratchPadPositionProvider(
    QStringLiteral("scratchPadPositionProvider"),
    [](Ref &ref) {
        auto position =
            std::make_shared<ScratchPadPosition>(ref.read(devicePreferencesProvider), ref.scheduler());
        detach(position->load(), QStringLiteral("ScratchPadPosition.load"));
        return position;
    },
    KeepAlive::yes);

QObject *makeScratchPadPanelModel(const PanelRequest &request)
{
    return new ScratchPadPanelModel(*request.window.providers->read(scratchPadPositionProvider),
                                    panelHider(request.window), request.owner);
}

QObject *makeFloatingScratchPadModel(const PanelRequest &request)
{
    ScratchPadSeams seams;
    seams.close = panelHider(request.window);
    seams.chooseDestination = [live = request.window.liveProviders,
                               surfaces = request.window.surfaces](SaveAsNotePrefill prefill) {
        return chooseNoteDestination(live, surfaces, std::move(prefill));
    };
    seams.popOut = request.window.popOutScratchPad;
    return makeWindowScratchPad(*request.window.providers, ScratchPadHost::floating, std::move(seams),
                                request.owner);
}

void handScratchPageToPanel(const WindowServices &window)
{
    Router *current = window.navigator.router();
    if (!window.scratchPanelFits || !window.scratchPanelFits() || !current ||
        current->matchedLocation() != QLatin1String(scratchPageRoute))
        return;
    if (!current->pop())
        current->go(QStringLiteral("/tasks/today"));
    if (window.showScratchPanel)
        window.showScratchPanel(true);
}

} // namespace quellory
