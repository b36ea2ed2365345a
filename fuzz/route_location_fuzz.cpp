// Route locations from links and saved state: parsing answers a location or none, and every
// segment of a parsed one decodes and re-encodes.
#include "fuzz/fuzz_input.h"

#include "platform/router/route_location.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace quellory;
    const QString text = fuzzing::textOf(data, size);
    (void)safeRouteId(text);
    const auto location = RouteLocation::parse(text);
    if (!location)
        return 0;
    for (const QString &segment : location->segments)
        (void)encodePathSegment(decodePathSegment(segment));
    (void)location->queryValue(QStringLiteral("id"));
    return 0;
}
