#pragma once

#include <cstdint>

// Bits of a font descriptor's Flags.
inline constexpr uint32_t kFontFlagFixedPitch = 0x01;
inline constexpr uint32_t kFontFlagSerif = 0x02;
inline constexpr uint32_t kFontFlagSymbolic = 0x04;
inline constexpr uint32_t kFontFlagScript = 0x08;
inline constexpr uint32_t kFontFlagNonsymbolic = 0x20;
inline constexpr uint32_t kFontFlagItalic = 0x40;
