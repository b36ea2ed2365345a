#include "core/api/auth_session.h"

namespace quellory {

QString refreshOutcomeName(RefreshOutcome outcome)
{
    return enumName(outcome);
}

} // namespace quellory
