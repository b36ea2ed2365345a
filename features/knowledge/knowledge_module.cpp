#include "features/knowledge/knowledge_module.h"

#include "features/knowledge/public/knowledge_providers.h"
#include "features/knowledge/memory_repository.h"
#include "features/knowledge/screen/knowledge_base_model.h"
#include "features/knowledge/screen/looking_back_history_model.h"
#include "features/knowledge/screen/memories_manage_model.h"
#include "features/knowledge/screen/memory_sheet_model.h"
#include "features/preferences/public/bool_preference.h"
#include "features/tasks/public/looking_back_bar.h"
#include "features/tasks/public/today_memory.h"
#include "platform/async/detach.h"
#include "platform/router/screen_routes.h"
#include "platform/ui/overlay_stack.h"
#include "ui/surfaces/confirm_dialogs.h"
#include "ui/surfaces/surfaces.h"

namespace quellory {

namespace {

QCoro::Task<bool> notConfirmed()
{
    co_return false;
}

// The destructive confirmation on the window's surfaces; not confirmed once they are gone.
auto confirmOn(QPointer<Surfaces> surfaces)
{
    return [surfaces](QString title, QString message, QString confirmLabel) {
        return surfaces ? showConfirmDialog(surfaces.data(), std::move(confirmLabel), std::move(message),
                                            std::move(title), true)
                        : notConfirmed();
    };
}

// Today's memory writes go to the memory service.
Override todayMemoryCallsOverride()
{
    return todayMemoryCallsProvider.overrideWith([](Ref &ref) {
        const std::shared_ptr<MemoryRepository> repository = ref.watch(memoryRepositoryProvider);
        TodayMemoryCalls calls;
        calls.markSeen = [repository](QString id) { return repository->markSeen(std::move(id)); };
        calls.dismiss = [repository](QString id) { return repository->dismiss(std::move(id)); };
        calls.hideDate = [repository](QString localDate) {
            return repository->hideDate(std::move(localDate));
        };
        calls.setFeedback = [repository](QString id, MemoryFeedbackValue value,
                                         std::optional<MemoryFeedbackReason> reason) {
            return repository->setFeedback(std::move(id), value, reason);
        };
        calls.clearFeedback = [repository](QString id) { return repository->clearFeedback(std::move(id)); };
        return calls;
    });
}

// The memory sheet as an anchored reading surface from the bar; it goes once its exit has played.
QCoro::Task<> showMemorySheet(WindowServices window, QRectF anchor)
{
    const QPointer<Surfaces> surfaces = window.surfaces;
    if (!surfaces || !surfaces->stack() || !window.providers)
        co_return;
    MemorySheetSeams seams;
    seams.showMenu = [surfaces](QRectF at, QList<ChoiceMenuItem> entries, QString title) {
        return showChoiceMenuOn(surfaces, at, std::move(entries), std::nullopt,
                                title.isEmpty() ? std::nullopt : std::optional<QString>(title));
    };
    seams.confirm = [surfaces](QString title, QString message, QString confirmLabel) {
        return surfaces ? showConfirmDialog(surfaces.data(), std::move(confirmLabel), std::move(message),
                                            std::move(title))
                        : notConfirmed();
    };
    seams.openItem = [navigator = window.navigator](const QString &kind, const QString &id) {
        navigator.openItem(kind, id);
    };
    seams.push = window.navigator.pusher();
    const QPointer<MemorySheetModel> sheet =
        new MemorySheetModel(*window.providers, std::move(seams), surfaces);
    const QPointer<OverlayStack> stack = surfaces->stack();
    AnchoredSurfaceOptions options;
    options.title = QStringLiteral("Looking back");
    options.width = 520;
    options.anchor = anchor;
    options.contentPadding = QMarginsF(20, 0, 20, 20);
    SharedFuture<OverlayResult> closing = surfaces->showAnchoredSurface(
        {QStringLiteral("MemorySheet"),
         QVariantMap{{QStringLiteral("form"), QVariant::fromValue<QObject *>(sheet.data())}}},
        SurfaceIntent::read, std::move(options));
    const int id = stack->topId();
    QObject::connect(sheet, &MemorySheetModel::finished, sheet, [stack, id] {
        if (stack)
            stack->close(id);
    });
    co_await closing.task();
    if (sheet)
        deleteAfterExit(stack, id, sheet.data());
}

Override openMemorySheetOverride(WindowServicesSource window)
{
    return openMemorySheetProvider.overrideWith([window](Ref &) {
        return OpenMemorySheet([window](QRectF anchor) {
            detach(showMemorySheet(window(), anchor), QStringLiteral("LookingBackBar.open"));
        });
    });
}

QObject *makeKnowledgeBaseModel(const PageRequest &request)
{
    const QPointer<Surfaces> surfaces = request.window.surfaces;
    KnowledgePageSeams seams;
    seams.confirm = confirmOn(surfaces);
    seams.showMenu = [surfaces](QRectF anchor, QList<ChoiceMenuItem> entries) {
        return showChoiceMenuOn(surfaces, anchor, std::move(entries));
    };
    return new KnowledgeBaseModel(*request.window.providers, std::move(seams), request.owner);
}

QObject *makeLookingBackHistoryModel(const PageRequest &request)
{
    const QPointer<Surfaces> surfaces = request.window.surfaces;
    LookingBackSeams seams;
    seams.confirm = confirmOn(surfaces);
    seams.showMenu = [surfaces](QRectF anchor, QList<ChoiceMenuItem> entries, QString title) {
        return showChoiceMenuOn(surfaces, anchor, std::move(entries), std::nullopt,
                                title.isEmpty() ? std::nullopt : std::optional<QString>(title));
    };
    seams.openItem = [navigator = request.window.navigator](const QString &kind, const QString &id) {
        navigator.openItem(kind, id);
    };
    seams.back = request.window.navigator.backer(QStringLiteral("/tasks/today"));
    return new LookingBackHistoryModel(*request.window.providers, std::move(seams), request.owner);
}

QObject *makeMemoriesManageModel(const PageRequest &request)
{
    const auto back = request.window.navigator.backer(QStringLiteral("/settings"));
    return new MemoriesManageModel(*request.window.providers, back, request.owner);
}

} // namespace

FeatureModule knowledgeModule()
{
    FeatureModule module{QStringLiteral("knowledge"),
                         {{.view = QStringLiteral("knowledge"),
                           .source = featureQmlFile(u"Quellory/Knowledge", u"KnowledgeBaseRoute.qml"),
                           .makeModel = makeKnowledgeBaseModel,
                           .screen = QStringLiteral("KnowledgeScreen")},
                          {.view = QStringLiteral("memories"),
                           .source = featureQmlFile(u"Quellory/Knowledge", u"LookingBackHistoryRoute.qml"),
                           .makeModel = makeLookingBackHistoryModel,
                           .screen = QStringLiteral("MemoriesScreen")},
                          {.view = QStringLiteral("memoriesManage"),
                           .source = featureQmlFile(u"Quellory/Knowledge", u"MemoriesManageRoute.qml"),
                           .makeModel = makeMemoriesManageModel,
                           .screen = QStringLiteral("MemoriesManageScreen")}}};
    module.overlays = {
        {QStringLiteral("MemorySheet"), featureQmlFile(u"Quellory/Knowledge", u"MemorySheet.qml")}};
    module.routes = {settingsRoute(QStringLiteral("/settings/knowledge"), QStringLiteral("KnowledgeScreen")),
                     instantRoute(QStringLiteral("/memories/manage"), QStringLiteral("MemoriesManageScreen")),
                     instantRoute(QStringLiteral("/memories"), QStringLiteral("MemoriesScreen"))};
    // The knowledge page leads back to the settings while the assistant is switched off.
    module.guards = {
        settingsSwitchGuard(QStringLiteral("/settings/knowledge"), true, aiAssistantAvailableProvider)};
    module.overrides = [](WindowServicesSource window) {
        return std::vector<Override>{todayMemoryCallsOverride(), openMemorySheetOverride(std::move(window))};
    };
    module.refreshes = registerKnowledgeLists;
    return module;
}

} // namespace quellory
