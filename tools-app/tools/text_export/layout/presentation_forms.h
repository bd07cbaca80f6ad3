#pragma once

#include "base/types.h"

// The letters that an Arabic presentation form stands for, the positional forms and ligatures
// that a font draws and a search does not find, or nothing for any other character.
std::span<const uint16_t> Tool_PresentationFormLetters(WChar c);
