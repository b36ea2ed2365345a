/*
 * Re-sends a copy of a request through the client; the caller's extras are laid on last, so an
 * entry there replaces a copied one of the same name and even the skipCoalesce set here.
 */
#include "core/api/handlers/replay.h"

#include <variant>

namespace quellory {

QCoro::Task<Response> replayWithToken(HttpClient *client, RequestOptions request, RequestExtras addExtras,
                                      std::optional<QString> accessToken)
{
    RequestOptions resend = request.copyForResend();
    if (accessToken)
        resend.headers.set(QStringLiteral("Authorization"), QStringLiteral("Bearer ") + *accessToken);
    resend.extras.set(QStringLiteral("skipCoalesce"), true);
    for (const auto &[key, value] : addExtras.values())
        std::visit([&](const auto &v) { resend.extras.set(key, v); }, value);
    co_return co_await client->request(std::move(resend));
}

} // namespace quellory
