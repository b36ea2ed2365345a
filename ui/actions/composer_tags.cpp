#include "ui/actions/composer_tags.h"

#include "core/api/api_error.h"
#include "core/api/error_presentation.h"

#include <exception>

namespace quellory {

namespace {

// The screen, when it is still there and shown.
template <typename Screen> std::shared_ptr<Screen> shownScreen(const std::weak_ptr<Screen> &screen)
{
    std::shared_ptr<Screen> alive = screen.lock();
    return alive && alive->isShown() ? alive : nullptr;
}

// Offline: kept in the outbox by an older client, or failed for lack of a network.
bool isOfflineFailure(const std::exception_ptr &error)
{
    if (ApiError::isOfflineQueued(error))
        return true;
    try {
        std::rethrow_exception(error);
    } catch (const ApiError &apiError) {
        return apiError.isNetworkFailure;
    } catch (...) {
    }
    return false;
}

} // namespace

QString offlineTagCreateMessage(const QString &name)
{
    return QStringLiteral("Could not create #") + name +
           QStringLiteral(" while offline. Add it again once you are back online.");
}

QCoro::Task<std::optional<Tag>> createTagOrExplainOffline(std::weak_ptr<ScreenContext> screen,
                                                          CreateTagNow create, QString name)
{
    std::exception_ptr failure;
    std::optional<Tag> created;
    try {
        created = co_await create(CreateTagRequest{.name = name});
    } catch (...) {
        failure = std::current_exception();
    }
    if (created)
        co_return created;
    if (const std::shared_ptr<ScreenContext> shown = shownScreen(screen)) {
        if (!failure || isOfflineFailure(failure))
            shown->showErrorToast(offlineTagCreateMessage(name));
        else
            shown->showErrorToast(toUserFacingError(failure).message);
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> resolveComposerTag(std::weak_ptr<ScreenContext> screen,
                                                       CreateTagNow create, TagPick pick)
{
    if (!pick.existingId.isEmpty())
        co_return pick.existingId;
    const std::optional<Tag> created =
        co_await createTagOrExplainOffline(std::move(screen), std::move(create), pick.name);
    if (!created)
        co_return std::nullopt;
    QString id = created->id;
    co_return id;
}

QCoro::Task<> addComposerTag(std::weak_ptr<ComposerTagTarget> composer, CreateTagNow create,
                             TagPick pick)
{
    const std::optional<QString> id =
        co_await resolveComposerTag(std::weak_ptr<ScreenContext>(composer.lock()), std::move(create),
                                    std::move(pick));
    if (!id)
        co_return;
    const std::shared_ptr<ComposerTagTarget> shown = shownScreen(composer);
    if (!shown)
        co_return;
    QStringList ids = shown->tagIds();
    if (ids.contains(*id))
        co_return;
    ids.append(*id);
    shown->setTagIds(ids);
}

std::optional<QString> sectionInProject(const std::optional<QString> &sectionId,
                                        const std::optional<QString> &projectId,
                                        const std::optional<std::vector<Section>> &loadedSections)
{
    if (!sectionId || sectionId->isEmpty() || !projectId || projectId->isEmpty())
        return std::nullopt;
    if (!loadedSections)
        return sectionId;
    for (const Section &section : *loadedSections) {
        if (section.id == *sectionId && section.projectId == *projectId)
            return sectionId;
    }
    return std::nullopt;
}

} // namespace quellory
