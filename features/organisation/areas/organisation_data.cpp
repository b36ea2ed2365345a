#include "features/organisation/areas/organisation_data.h"

namespace quellory {

const Provider<AsyncValue<AreaWithProjectsList>>
    areasWithProjectsProvider(QStringLiteral("areasWithProjectsProvider"),
                              [](Ref &) { return AsyncValue<AreaWithProjectsList>::data({}); });

const ProviderFamily<AsyncValue<SectionList>, QString>
    projectSectionsProvider(QStringLiteral("projectSectionsProvider"),
                            [](Ref &, QString) { return AsyncValue<SectionList>::data({}); });

} // namespace quellory
