#pragma once

#include <QString>

namespace quellory {

// Secrets of one provider flow, all from the system's secure random source.

// 32 random bytes in URL-safe Base64 with "=" padding: 44 characters. A new one for every flow.
QString generateClientNonce();
// The value the provider sends back unchanged, so a callback can be matched to the request that
// started it: 32 random bytes in URL-safe Base64 without padding (43 characters).
QString generateOAuthState();
// A PKCE code verifier (RFC 7636): 32 random bytes in URL-safe Base64 without padding.
QString generateCodeVerifier();
// The S256 challenge of a verifier: URL-safe Base64 of its SHA-256, without padding.
QString codeChallengeS256(const QString &verifier);
// SHA-256 of the text's UTF-8 bytes as 64 lower-case hexadecimal digits (the hashed nonce).
QString sha256Hex(const QString &text);

} // namespace quellory
