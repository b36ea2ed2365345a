#include "app/feature_modules.h"

#include "features/organisation/tags/tags_module.h"
#include "features/people/people_module.h"
#include "features/statistics/statistics_module.h"

namespace quellory {

std::vector<FeatureModule> featureModules()
{
    return {
        statisticsModule(),
        tagsModule(),
        peopleModule(),
    };
}

} // namespace quellory
