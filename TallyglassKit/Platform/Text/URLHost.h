// The host of a URL, for display. Pure; any thread.

#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tallyglass {

/// The host of "scheme://user:password@host:port/path": percent-decoded, an IPv6 address without its
/// brackets. Absent without a host or if scheme, host or port are malformed; the parts after them aren't
/// checked.
[[nodiscard]] std::optional<std::string> hostOfURL(std::string_view url);

} // namespace tallyglass
