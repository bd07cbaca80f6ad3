#pragma once

#include "pdf/edit/pdfe_extract.h"

// Many documents draw an accent as a character of its own over its letter, before or after it,
// rather than the accented letter: a reader sees the one letter.

// The combining mark that a spacing accent stands for when it is drawn over a letter, or 0.
char32_t Tool_CombiningAccent(char32_t c);
// The character that `letter` and the combining `accent` compose into, or 0 where there is none.
// A dotless i or j takes the accent as its dotted letter does.
char32_t Tool_ComposeAccent(char32_t letter, char32_t accent);
// Puts each accent of the item that is drawn over the letter before or after it, within the
// string, on that letter: as the accented letter where there is one, else as the letter and its
// combining mark, which take the letter's place.
void Tool_PutAccentsOnLetters(TextItemRecord* item);
