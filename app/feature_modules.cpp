#include "app/feature_modules.h"

#include "features/statistics/statistics_module.h"

namespace quellory {

std::vector<FeatureModule> featureModules()
{
    return {
        statisticsModule(),
    };
}

} // namespace quellory
