// "quellory:" links handed over by the desktop: any text parses to a link or to none.
#include "fuzz/fuzz_input.h"

#include "features/account/public/deep_link_service.h"

#include <QUrl>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace quellory;
    const QString text = fuzzing::textOf(data, size);
    (void)DeepLinkService::parse(QUrl(text));
    (void)DeepLinkService::parse(QUrl(QStringLiteral("quellory://") + text));
    return 0;
}
