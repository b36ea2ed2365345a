#pragma once

// An open/closed or on/off switch kept in a provider.

#include "platform/providers/providers.h"

namespace quellory {

class BoolToggleNotifier : public Notifier<bool> {
public:
    explicit BoolToggleNotifier(bool initial = false) : m_initial(initial) {}

    bool build(Ref &ref) override;

    // Stores the negation of the current state (listeners hear it) and answers the new value.
    bool toggle();
    void set(bool value) { setState(value); }

private:
    bool m_initial;
};

} // namespace quellory
