#include "core/types/enums.h"

namespace quellory {

QUELLORY_ENUMERATIONS(QUELLORY_INSTANTIATE_ENUM)

} // namespace quellory
