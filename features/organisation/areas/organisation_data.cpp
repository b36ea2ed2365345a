#include "features/organisation/areas/organisation_data.h"
#include "platform/providers/seams.h"

namespace quellory {

const Provider<AsyncValue<AreaWithProjectsList>>
    areasWithProjectsProvider(QStringLiteral("areasWithProjectsProvider"),
                              [](Ref &) { return AsyncValue<AreaWithProjectsList>::data({}); });

const ProviderFamily<AsyncValue<SectionList>, QString>
    projectSectionsProvider(QStringLiteral("projectSectionsProvider"),
                            [](Ref &, QString) { return AsyncValue<SectionList>::data({}); });

// Bound by every main window; registered so that the window test holds it bound.
const SeamRegistration areasWithProjectsSeam(areasWithProjectsProvider, "s13");

} // namespace quellory
