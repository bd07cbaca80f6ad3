#pragma once

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>

// Arithmetic on sizes that come from outside. The operands may be of any integer types; the
// result is empty when it does not fit T:  auto size = CheckedMul<size_t>(width, height, 3);
template <std::integral T, std::integral... Operands>
constexpr std::optional<T> CheckedMul(Operands... operands) {
  T result = 1;
  if ((__builtin_mul_overflow(result, operands, &result) || ...)) return std::nullopt;
  return result;
}

template <std::integral T, std::integral... Operands>
constexpr std::optional<T> CheckedAdd(Operands... operands) {
  T result = 0;
  if ((__builtin_add_overflow(result, operands, &result) || ...)) return std::nullopt;
  return result;
}

template <std::integral T, std::integral From>
constexpr std::optional<T> CheckedCast(From value) {
  return CheckedAdd<T>(value);
}

// Whether [offset, offset + length) lies inside `size` bytes.
constexpr bool RangeFits(uint64_t offset, uint64_t length, uint64_t size) {
  return offset <= size && length <= size - offset;
}

// Converts with saturation; a real is cut towards zero and NaN gives 0.
template <std::integral T, typename From>
constexpr T ClampCast(From value) {
  constexpr T kMin = std::numeric_limits<T>::min();
  constexpr T kMax = std::numeric_limits<T>::max();
  if constexpr (std::floating_point<From>) {
    if (value != value) return 0;
    if (value <= static_cast<From>(kMin)) return kMin;
    return value >= static_cast<From>(kMax) ? kMax : static_cast<T>(value);
  } else {
    return CheckedCast<T>(value).value_or(value > 0 ? kMax : kMin);
  }
}

template <std::integral T>
T RoundCast(double value) {
  return ClampCast<T>(std::round(value));
}

// For values that are not negative.
template <std::integral T>
constexpr T DivideRoundingUp(T value, std::type_identity_t<T> divisor) {
  return value / divisor + (value % divisor != 0);
}

template <std::integral T>
constexpr T RoundUpTo(T value, std::type_identity_t<T> multiple) {
  return DivideRoundingUp(value, multiple) * multiple;
}
