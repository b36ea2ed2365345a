/*
 * Instantiates, once for the program, the functions the header declares extern.
 */
#include "core/model/statistics_account.h"

namespace quellory {

QUELLORY_STATISTICS_ACCOUNT_RECORDS(QUELLORY_INSTANTIATE_RECORD)

} // namespace quellory
