#include "features/organisation/areas/area_menu.h"

#include "core/api/api_error.h"
#include "core/store/collections/collection_providers.h"
#include "features/organisation/public/area_tree.h"
#include "features/organisation/public/area_project_editor_surface.h"
#include "features/organisation/public/favorites_notifier.h"
#include "features/organisation/public/project_mutations.h"
#include "core/items/lookups/item_lookups.h"
#include "platform/async/detach.h"
#include "ui/surfaces/confirm_dialogs.h"
#include "ui/theme/material_icons.h"
#include "ui/toast/failure_toast.h"
#include "ui/toast/toast_controller.h"
#include "core/items/organisation/organisation_data.h"

#include <algorithm>

namespace quellory {

namespace {

const QString kToggleFavorite = QStringLiteral("toggle_favorite");
const QString kNewProject = QStringLiteral("new_project");
const QString kEdit = QStringLiteral("edit");
const QString kDelete = QStringLiteral("delete");
const QString kConfirmDeleteArea = QStringLiteral("confirmDeleteArea");
const QString kStillHoldsProjects =
    QStringLiteral("This area still holds projects. Try again to choose where they go.");

// "1 task", "3 tasks".
QString plural(int count, const QString &noun)
{
    return QString::number(count) + QLatin1Char(' ') + noun + (count == 1 ? QString() : QStringLiteral("s"));
}

std::optional<AreaWithProjects> treeEntry(ProviderContainer &container, const QString &id)
{
    const auto &state = container.notifier(areasWithProjectsNotifierProvider).state();
    if (!state.hasValue())
        return std::nullopt;
    for (const auto &area : state.value()) {
        if (area->id == id)
            return *area;
    }
    return std::nullopt;
}

bool alive(const AreaMenuSeams &seams)
{
    return seams.contextAlive && seams.contextAlive();
}

ErrorSnackbarTargets snackbarTargets(const AreaMenuSeams &seams, ToastController *toasts)
{
    return rowMenuSnackbarTargets(seams.contextAlive, toasts);
}

QCoro::Task<> toggleFavorite(FavoritesNotifier *favorites, QString areaId)
{
    QCoro::Task<> toggling = favorites->toggle(std::move(areaId), FavoriteType::area);
    co_await std::move(toggling);
}

QCoro::Task<> updateArea(AreaMutations *mutations, QString areaId, UpdateAreaRequest request)
{
    QCoro::Task<std::optional<Area>> updating = mutations->updateArea(std::move(areaId), std::move(request));
    co_await std::move(updating);
}

QCoro::Task<> editArea(ProviderContainer *container, AreaMenuSeams seams, AreaWithProjects area)
{
    ToastController *toasts = &container->notifier(toastControllerProvider);
    AreaMutations *mutations = &container->notifier(areaMutationsProvider);
    AreaProjectEditorRequest request;
    request.kind = ContainerKind::area;
    request.id = area.id;
    request.name = area.name;
    request.color = area.color;
    request.icon = area.icon;
    QCoro::Task<std::optional<AreaProjectEditorResult>> editing = seams.showEditor(std::move(request));
    const std::optional<AreaProjectEditorResult> chosen = co_await std::move(editing);
    if (!chosen || !alive(seams))
        co_return;
    if (seams.haptic)
        seams.haptic();
    UpdateAreaRequest update;
    update.name = chosen->name;
    // An empty colour clears it; none leaves it as it is.
    update.color = chosen->color;
    update.icon = chosen->icon;
    const QString id = area.id;
    GuardedAction action = [mutations, id, update] { return updateArea(mutations, id, update); };
    QCoro::Task<> guarded = ErrorSnackbar::guard(snackbarTargets(seams, toasts), std::move(action));
    co_await std::move(guarded);
}

QCoro::Task<> refreshQuietly(ProviderContainer *container)
{
    QCoro::Task<bool> tree = container->notifier(areasWithProjectsNotifierProvider).silentRefresh();
    co_await std::move(tree);
    if (container->exists(projectsProvider)) {
        QCoro::Task<bool> projects = container->notifier(projectsProvider).silentRefresh();
        co_await std::move(projects);
    }
}

QCoro::Task<> runDelete(AreaMutations *mutations, QString id, std::optional<QString> destination)
{
    QCoro::Task<> deleting = mutations->deleteArea(std::move(id), std::move(destination));
    co_await std::move(deleting);
}

bool isConflict(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const ApiError &error) {
        return error.statusCode == 409;
    } catch (...) {
        return false;
    }
}

QCoro::Task<bool> runConfirmDeleteArea(ProviderContainer *container, AreaMenuSeams seams,
                                       AreaWithProjects area)
{
    const AreaContents contents = countAreaContents(
        area, loadedListOrEmpty<decltype(projectsProvider), Project>(*container, projectsProvider),
        loadedListOrEmpty<decltype(tasksProvider), Task>(*container, tasksProvider),
        loadedListOrEmpty<decltype(notesProvider), Note>(*container, notesProvider));
    const DialogTexts texts = deleteAreaTexts(contents.notes, contents.projects, contents.tasks);
    std::optional<QString> destination;
    if (contents.projects == 0) {
        QCoro::Task<bool> confirming = seams.confirmDelete(texts);
        const bool confirmed = co_await std::move(confirming);
        if (!confirmed)
            co_return false;
    } else {
        const auto &destinations = container->read(destinationAreasProvider);
        const auto candidates = defaultProjectDestination(
            destinations.hasValue() ? destinations.value() : AreaWithProjectsList{}, area.id);
        if (!candidates) {
            const DialogTexts refusal = moveProjectsFirstTexts(contents.archivedProjects, contents.projects);
            QCoro::Task<> alerting = seams.alert(refusal);
            co_await std::move(alerting);
            co_return false;
        }
        DeleteAreaDialogRequest picking;
        picking.texts = texts;
        picking.candidates = candidates->candidates;
        picking.preselectedId = candidates->preselectedId;
        QCoro::Task<std::optional<QString>> picked = seams.pickDestination(std::move(picking));
        destination = co_await std::move(picked);
        if (!destination)
            co_return false;
    }
    if (!alive(seams))
        co_return false;
    AreaMutations *mutations = &container->notifier(areaMutationsProvider);
    ToastController *toasts = &container->notifier(toastControllerProvider);
    if (seams.beforeDelete)
        seams.beforeDelete();
    std::exception_ptr failure;
    try {
        QCoro::Task<> deleting = runDelete(mutations, area.id, destination);
        co_await std::move(deleting);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure)
        co_return true;
    if (isConflict(failure)) {
        ErrorPresentation presentation;
        presentation.kind = ErrorPresentationKind::conflict;
        presentation.message = kStillHoldsProjects;
        presentation.isRetryable = false;
        ToastQueue::show(*toasts, failureToast(presentation));
        // So the next attempt counts the area's projects and asks where they go.
        detach(refreshQuietly(container), kConfirmDeleteArea);
    } else {
        showFailureToast(*toasts, failure);
    }
    co_return false;
}

QCoro::Task<AreaMenuOutcome> runAreaMenu(ProviderContainer *container, AreaMenuSeams seams, QString areaId,
                                         std::optional<AnchorRect> anchor)
{
    AreaMenuOutcome outcome;
    const std::optional<AreaWithProjects> area = treeEntry(*container, areaId);
    if (!area)
        co_return outcome;
    FavoriteKey key;
    key.entityId = areaId;
    key.type = FavoriteType::area;
    const bool favorite = container->read(isFavoritedProvider(key));
    const QList<ChoiceMenuItem> entries = areaMenuEntries(favorite);
    QCoro::Task<std::optional<QString>> choosing = seams.showChoiceMenu(anchor, entries);
    outcome.chosen = co_await std::move(choosing);
    if (!outcome.chosen || !alive(seams)) {
        AreaMenuOutcome nothingChosen;
        co_return nothingChosen;
    }
    const QString chosen = *outcome.chosen;
    if (chosen == kToggleFavorite) {
        ToastController *toasts = &container->notifier(toastControllerProvider);
        FavoritesNotifier *favorites = &container->notifier(favoritesProvider);
        GuardedAction action = [favorites, areaId] { return toggleFavorite(favorites, areaId); };
        QCoro::Task<> guarded = ErrorSnackbar::guard(snackbarTargets(seams, toasts), std::move(action));
        co_await std::move(guarded);
    } else if (chosen == kNewProject) {
        QCoro::Task<std::optional<Project>> creating =
            container->notifier(projectMutationsProvider)
                .createProject(seams.showEditor, seams.haptic, seams.openRoute, area->id, area->name);
        co_await std::move(creating);
    } else if (chosen == kEdit) {
        QCoro::Task<> editing = editArea(container, seams, *area);
        co_await std::move(editing);
    } else if (chosen == kDelete) {
        QCoro::Task<bool> deleting = runConfirmDeleteArea(container, seams, *area);
        outcome.deleted = co_await std::move(deleting);
    }
    co_return outcome;
}

} // namespace

ErrorSnackbarTargets rowMenuSnackbarTargets(std::function<bool()> contextAlive, ToastController *toasts)
{
    ErrorSnackbarTargets targets;
    targets.context = [contextAlive = std::move(contextAlive), toasts]() -> ToastController * {
        return contextAlive && contextAlive() ? toasts : nullptr;
    };
    targets.rootOverlay = [toasts] { return toasts; };
    return targets;
}

QList<ChoiceMenuItem> areaMenuEntries(bool favorite)
{
    // A filled star while the area is a favourite, an outlined one otherwise.
    const QString star = favorite ? iconForStoredCodePoint(QStringLiteral("58877")).text() : materialIconText(0xE5F9);
    ChoiceMenuItem toggle{kToggleFavorite,
                          favorite ? QStringLiteral("Remove from favorites")
                                   : QStringLiteral("Add to favorites"),
                          star, false, std::nullopt};
    return {toggle,
            {kNewProject, QStringLiteral("New project"), materialIconText(0xF537), false, std::nullopt},
            {kEdit, QStringLiteral("Edit area"), materialIconText(0xF030F), false, std::nullopt},
            {kDelete, QStringLiteral("Delete area"), materialIconText(0xE1BB), true, std::nullopt}};
}

DialogTexts deleteAreaTexts(int notes, int projects, int tasks)
{
    QStringList parts;
    int onlyCount = 0;
    if (tasks > 0) {
        parts << plural(tasks, QStringLiteral("task"));
        onlyCount = tasks;
    }
    if (notes > 0) {
        parts << plural(notes, QStringLiteral("note"));
        onlyCount = notes;
    }
    const bool singular = parts.size() == 1 && onlyCount == 1;
    QStringList sentences{QStringLiteral("Nothing inside is deleted.")};
    if (projects >= 1) {
        sentences << QStringLiteral("Its ") + plural(projects, QStringLiteral("project")) +
                         (projects == 1 ? QStringLiteral(" moves") : QStringLiteral(" move")) +
                         QStringLiteral(" to the area you pick below.");
    }
    if (!parts.isEmpty()) {
        sentences << QStringLiteral("Its ") + parts.join(QStringLiteral(" and ")) +
                         (singular ? QStringLiteral(" moves") : QStringLiteral(" move")) +
                         QStringLiteral(" out of the area and ") +
                         (singular ? QStringLiteral("stays") : QStringLiteral("stay")) +
                         QStringLiteral(" in your workspace.");
    } else if (projects == 0) {
        sentences << QStringLiteral(
            "Anything filed in this area moves out of it and stays in your workspace.");
    } else {
        sentences << QStringLiteral(
            "Any tasks or notes filed directly in it move out of the area and stay in your workspace.");
    }
    sentences << QStringLiteral("The area itself cannot be brought back.");
    return {QStringLiteral("Delete area?"), sentences.join(QLatin1Char(' '))};
}

DialogTexts moveProjectsFirstTexts(int archived, int total)
{
    QString held;
    if (archived == 0)
        held = plural(total, QStringLiteral("project"));
    else if (archived == total)
        held = plural(total, QStringLiteral("archived project"));
    else
        held = plural(total, QStringLiteral("project")) + QStringLiteral(", ") + QString::number(archived) +
               QStringLiteral(" of them archived");
    const bool one = total == 1;
    return {QStringLiteral("Move its projects first"),
            QStringLiteral("This area holds ") + held +
                QStringLiteral(", and every project needs an area. Create another area to move ") +
                (one ? QStringLiteral("it") : QStringLiteral("them")) + QStringLiteral(" into, or delete ") +
                (one ? QStringLiteral("that project") : QStringLiteral("those projects")) +
                QStringLiteral(", then try again.")};
}

std::map<QString, bool> areaProjectArchiveMap(const AreaWithProjects &area,
                                              const DecodedList<Project> &projects)
{
    std::map<QString, bool> archived;
    for (const auto &node : area.projects)
        archived[node->id] = false;
    for (const auto &project : projects) {
        if (project->areaId == area.id)
            archived[project->id] = project->archivedAt.has_value();
    }
    return archived;
}

AreaContents countAreaContents(const AreaWithProjects &area, const DecodedList<Project> &projects,
                               const DecodedList<Task> &tasks, const DecodedList<Note> &notes)
{
    AreaContents contents;
    const auto inArea = [&](const auto &item) { return item->areaId == area.id; };
    contents.tasks = int(std::ranges::count_if(tasks, inArea));
    contents.notes = int(std::ranges::count_if(notes, inArea));
    const auto archiveMap = areaProjectArchiveMap(area, projects);
    contents.projects = int(archiveMap.size());
    contents.archivedProjects =
        int(std::ranges::count_if(archiveMap, [](const auto &e) { return e.second; }));
    return contents;
}

std::optional<ProjectDestinations> defaultProjectDestination(const AreaWithProjectsList &destinations,
                                                             const QString &areaId)
{
    ProjectDestinations result;
    std::ptrdiff_t ownIndex = -1;
    for (std::size_t i = 0; i < destinations.size(); ++i) {
        if (destinations[i]->id == areaId)
            ownIndex = std::ptrdiff_t(i);
        else
            result.candidates.push_back(destinations[i]);
    }
    if (result.candidates.empty())
        return std::nullopt;
    const auto last = std::ptrdiff_t(result.candidates.size()) - 1;
    const std::ptrdiff_t picked = ownIndex >= 0 ? std::clamp<std::ptrdiff_t>(ownIndex, 0, last) : 0;
    result.preselectedId = result.candidates[std::size_t(picked)]->id;
    return result;
}

QVariantMap deleteAreaDialogProperties(const DeleteAreaDialogRequest &request)
{
    QVariantList candidates;
    for (const auto &area : request.candidates) {
        candidates.push_back(QVariantMap{{QStringLiteral("id"), area->id},
                                         {QStringLiteral("name"), area->name},
                                         {QStringLiteral("color"), area->color.value_or(QString())},
                                         {QStringLiteral("icon"), area->icon.value_or(QString())}});
    }
    return {{QStringLiteral("title"), request.texts.title},
            {QStringLiteral("message"), request.texts.message},
            {QStringLiteral("pickLabel"), QStringLiteral("Move projects to")},
            {QStringLiteral("confirmLabel"), QStringLiteral("Delete")},
            {QStringLiteral("cancelLabel"), QStringLiteral("Cancel")},
            {QStringLiteral("preselectedId"), request.preselectedId},
            {QStringLiteral("candidates"), candidates}};
}

QCoro::Task<std::optional<QString>> showDeleteAreaDialog(QPointer<Surfaces> surfaces,
                                                         DeleteAreaDialogRequest request)
{
    if (!surfaces)
        co_return std::nullopt;
    SurfaceContent content;
    content.component = QString::fromLatin1(kDeleteAreaDialogComponent);
    content.properties = deleteAreaDialogProperties(request);
    SharedFuture<OverlayResult> closing = surfaces->showAppDialog(std::move(content));
    const OverlayResult result = co_await closing.task();
    std::optional<QString> picked;
    if (result && result->canConvert<QString>()) {
        const QString id = result->toString();
        const bool known =
            std::ranges::any_of(request.candidates, [&](const auto &area) { return area->id == id; });
        if (known)
            picked = id;
    }
    co_return picked;
}

AreaMenuSeams surfaceAreaMenuSeams(QPointer<Surfaces> surfaces, AreaProjectDraftPort drafts)
{
    AreaMenuSeams seams;
    seams.showChoiceMenu = [surfaces](std::optional<AnchorRect> anchor, QList<ChoiceMenuItem> items) {
        return surfaces ? surfaces->showChoiceMenu(anchor, std::move(items))
                        : []() -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; }();
    };
    seams.showEditor = areaProjectEditorOpener(surfaces, std::move(drafts));
    seams.confirmDelete = [surfaces](DialogTexts texts) {
        return showConfirmDialog(surfaces.data(), QStringLiteral("Delete"), texts.message, texts.title, true);
    };
    seams.alert = [surfaces](DialogTexts texts) {
        return showAlertDialog(surfaces.data(), texts.message, texts.title);
    };
    seams.pickDestination = [surfaces](DeleteAreaDialogRequest request) {
        return showDeleteAreaDialog(surfaces, std::move(request));
    };
    return seams;
}

QCoro::Task<bool> confirmDeleteArea(ProviderContainer &container, AreaMenuSeams seams, AreaWithProjects area)
{
    return runConfirmDeleteArea(&container, std::move(seams), std::move(area));
}

QCoro::Task<AreaMenuOutcome> openAreaMenu(ProviderContainer &container, AreaMenuSeams seams, QString areaId,
                                          std::optional<AnchorRect> anchor)
{
    return runAreaMenu(&container, std::move(seams), std::move(areaId), anchor);
}

} // namespace quellory
