#pragma once

namespace vz {

// The maker's pages that the program and its support library open.
inline constexpr const char* kWebsiteUrl = "https://www.vexle.com";
inline constexpr const char* kSupportUrl = "https://www.vexle.com/support";
inline constexpr const char* kFeatureRequestUrl = "https://www.vexle.com/support/feature-request";
inline constexpr const char* kSupportMail = "support@vexle.com";
// The manual's place beside the executable.
inline constexpr const char* kManualPath = "docs/manual.html";

}  // namespace vz
