#include "core/types/bridged_connectivity_source.h"

namespace quellory {

void BridgedConnectivitySource::setOnline(bool online)
{
    m_controller.add({online ? ConnectivityResult::wifi : ConnectivityResult::none});
}

} // namespace quellory
