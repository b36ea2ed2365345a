/*
 * Compares two base URLs after cutting outer white space and then trailing slashes; letter case
 * and all other characters still count.
 */
#include "core/types/server_address.h"

namespace quellory {

namespace {

QStringView withoutTrailingSlashes(const QString &url)
{
    QStringView view = QStringView(url).trimmed();
    while (view.endsWith(u'/'))
        view.chop(1);
    return view;
}

} // namespace

bool isCustomServer(const QString &baseUrl, const QString &defaultBaseUrl)
{
    return withoutTrailingSlashes(baseUrl) != withoutTrailingSlashes(defaultBaseUrl);
}

} // namespace quellory
