/*
 * Expands the record list of people_links.h with the instantiating macro.
 */
#include "core/model/people_links.h"

namespace quellory {

QUELLORY_PEOPLE_LINKS_RECORDS(QUELLORY_INSTANTIATE_RECORD)

} // namespace quellory
