#pragma once

// The notes list windows' way in: booted, signed in, and the sidebar's Notes entry clicked.

#include "tests/app/wiring/stand_in_window.h"

namespace quellory::testing {

// True once the router shows "/notes" and `ready` holds.
template <class Ready> bool openNotesFromSidebar(StandInWindow &window, Ready ready)
{
    if (!window.boot() || !window.signIn())
        return false;
    QQuickItem *entry = nullptr;
    if (!waitUntil([&] { return (entry = window.shownItem(QStringLiteral("navRow_notes"))) != nullptr; }))
        return false;
    window.click(entry);
    return waitUntil([&] { return window.location() == QStringLiteral("/notes") && ready(); });
}

} // namespace quellory::testing
