#pragma once
// The engine's "null": a value that may be missing. Services take a null
// argument as a missing value and answer with a null result.
#include <optional>

namespace platform {

template <class T>
using Nullable = std::optional<T>;

inline constexpr std::nullopt_t null = std::nullopt;

}  // namespace platform
