#pragma once

// The system's opener of links as tests lend it: every address handed over, in order, and whether
// it reports them opened.

#include "ui/links/external_link.h"

#include <QStringList>
#include <QUrl>

namespace quellory::testing {

class RecordingUrlLauncher final : public UrlLauncher {
public:
    bool launch(const QUrl &url) override
    {
        opened << url.toString();
        return opens;
    }
    bool opens = true;
    QStringList opened;
};

} // namespace quellory::testing
