#pragma once

#include "features/account/public/web_auth_result.h"

#include <memory>

namespace quellory {

// Hands a page to the user's browser. Tests use a fake.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // True when a browser took the page.
    virtual bool openUrl(const QUrl &url) = 0;
};

// The desktop's default browser (QDesktopServices).
class DesktopUrlOpener final : public UrlOpener {
public:
    bool openUrl(const QUrl &url) override;
};

// The Linux page functions: the provider's page opens in the default browser and the flow waits
// for the "quellory:" callback link, so opening answers `openedInBrowser` (or `failed` when no
// browser took it) and there is no page of ours to close.
OpenWebAuthFunction browserWebAuthOpener(std::shared_ptr<UrlOpener> opener);
CloseWebAuthFunction browserWebAuthCloser();

} // namespace quellory
