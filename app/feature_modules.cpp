/*
 * Lists the application's feature modules and puts them behind one shared registry: appFeatures()
 * calls featureModules() on its first use and hands out that same registry afterwards.
 */
#include "app/feature_modules.h"

#include "features/account/public/account_module.h"
#include "features/attachments/attachments_module.h"
#include "features/calendar/calendar_module.h"
#include "features/chat/chat_module.h"
#include "features/connections/connections_module.h"
#include "features/filters/filters_module.h"
#include "features/goals/goals_module.h"
#include "features/habits/habits_module.h"
#include "features/import/import_module.h"
#include "features/knowledge/knowledge_module.h"
#include "features/map/map_module.h"
#include "features/notes/notes_module.h"
#include "features/organisation/favorites/favorites_module.h"
#include "features/organisation/organisation_module.h"
#include "features/organisation/tags/tags_module.h"
#include "features/people/people_module.h"
#include "features/settings/settings_module.h"
#include "features/statistics/statistics_module.h"
#include "features/tasks/tasks_module.h"

namespace quellory {

// A braced list is evaluated left to right, so the factories run, and the modules stand in the
// vector, in the order written.
std::vector<FeatureModule> featureModules()
{
    // One line per module.
    // clang-format off
    return {
        statisticsModule(),
        tagsModule(),
        peopleModule(),
        mapModule(),
        calendarModule(),
        knowledgeModule(),
        habitsModule(),
        connectionsModule(),
        attachmentsModule(),
        goalsModule(),
        importModule(),
        favoritesModule(),
        tasksModule(),
        filtersModule(),
        organisationModule(),
        settingsModule(),
        accountModule(),
        notesModule(),
        chatModule(),
    };
    // clang-format on
}

const FeatureRegistry &appFeatures()
{
    // Built when control first reaches this line, once even if threads race to it, and not during
    // program start. Later calls skip featureModules(), so the registry's input is fixed from then
    // on.
    static const FeatureRegistry registry(featureModules());
    return registry;
}

} // namespace quellory
