// The host that a URL names, for showing it. Pure; any thread.

#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tallyglass {

/// The host of "scheme://user:password@host:port/path": percent-decoded, an IPv6 address without its
/// brackets. Absent without a host or where scheme, host or port aren't well-formed; the parts behind them
/// aren't judged.
[[nodiscard]] std::optional<std::string> hostOfURL(std::string_view url);

} // namespace tallyglass
