#pragma once

#include "core/types/bridged_connectivity_source.h"

#include <QCoro/QCoroTask>

namespace quellory {

// A connectivity source that can also be asked for its current answer (at start-up, before any
// change has been reported).
class ConnectivityProbe : public ConnectivitySource {
public:
    virtual QCoro::Task<ConnectivityResults> check() = 0;
};

} // namespace quellory
