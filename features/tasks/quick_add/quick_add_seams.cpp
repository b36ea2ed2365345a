/*
 * Gives pickComposerTagsProvider a default picker that shows nothing and ends at once; it never
 * calls back, so the composer's tags stay as they were.
 */
#include "features/tasks/quick_add/quick_add_seams.h"

#include "platform/providers/seams.h"

namespace quellory {

namespace {

QCoro::Task<> pickNoTags(MenuAnchor, QStringList, std::function<void(QStringList)>) { co_return; }

} // namespace

const Provider<PickComposerTags> pickComposerTagsProvider(QStringLiteral("pickComposerTagsProvider"),
                                                          [](Ref &) { return PickComposerTags(pickNoTags); });

const SeamRegistration pickComposerTagsSeam(pickComposerTagsProvider, "s11");

} // namespace quellory
