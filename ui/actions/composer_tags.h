#pragma once

// The composer's tag resolution (an existing tag, or a new one created on the spot) and its section
// check.

#include "core/model/organisation.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quellory {

// What the tag picker hands over: an existing tag's identifier, or empty and the name to create.
struct TagPick {
    QString existingId;
    QString name;
};

// The screen a step reports to; asked again after every wait, since the user may close it meanwhile.
class ScreenContext {
public:
    virtual ~ScreenContext() = default;
    virtual bool isShown() const = 0;
    // The error toast with its default duration.
    virtual void showErrorToast(const QString &message) = 0;
};

// Creates a tag now (the window's tag mutations, never leaving the create in the outbox): the created
// tag, or none when the request was kept in the outbox after all. Failures are thrown as ApiError.
using CreateTagNow = std::function<QCoro::Task<std::optional<Tag>>(CreateTagRequest request)>;

// The quick-add composer's tag identifiers.
class ComposerTagTarget : public ScreenContext {
public:
    virtual QStringList tagIds() const = 0;
    // One state change of the composer.
    virtual void setTagIds(const QStringList &ids) = 0;
};

// "Could not create #<name> while offline. Add it again once you are back online."
QString offlineTagCreateMessage(const QString &name);

// The created tag, or none after telling the user (when the screen is still shown) why not.
QCoro::Task<std::optional<Tag>> createTagOrExplainOffline(std::weak_ptr<ScreenContext> screen,
                                                          CreateTagNow create, QString name);

// The pick's identifier, creating the tag when the pick is a new name; none when nothing was created.
QCoro::Task<std::optional<QString>> resolveComposerTag(std::weak_ptr<ScreenContext> screen,
                                                       CreateTagNow create, TagPick pick);

// Resolves the pick and adds its identifier to the composer's tags once, if the composer is still shown.
QCoro::Task<> addComposerTag(std::weak_ptr<ComposerTagTarget> composer, CreateTagNow create,
                             TagPick pick);

// The section when it belongs to the project. `loadedSections` is the current value of the sections
// list, none while it is not loaded (the section is then kept). A missing or empty id gives none.
std::optional<QString> sectionInProject(const std::optional<QString> &sectionId,
                                        const std::optional<QString> &projectId,
                                        const std::optional<std::vector<Section>> &loadedSections);

} // namespace quellory
