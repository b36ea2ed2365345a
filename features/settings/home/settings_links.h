#pragma once

// The addresses the settings pages open outside the application: configuration, kept in one place.

namespace quellory {

inline constexpr auto kPrivacyPolicyAddress = "https://getquellory.app/privacy.html";
inline constexpr auto kTermsOfServiceAddress = "https://getquellory.app/terms.html";
inline constexpr auto kSecurityPageAddress = "https://getquellory.app/security.html";
inline constexpr auto kServiceProvidersAddress = "https://getquellory.app/subprocessors.html";
inline constexpr auto kSupportMailAddress = "mailto:support@getquellory.app";
inline constexpr auto kMcpEndpointAddress = "https://api.getquellory.app/mcp";

} // namespace quellory
