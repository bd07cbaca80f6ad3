#pragma once

#include "base/text/format.h"
#include "ui/window_ref.h"

// The text in the interface language; the English text itself when there is no translation.
std::wstring Ui_Translate(std::wstring_view english);
// The same for a format: a translation with other conversions is not used.
std::wstring Ui_TranslateFormat(std::wstring_view english);

template <typename... Arguments>
std::wstring Ui_Format(std::wstring_view english, const Arguments&... arguments) {
  return Str_Format(Ui_TranslateFormat(english), arguments...);
}

// "<Empty>", "<1 item>" or "<n items>", as a list's caption counts what it holds.
std::wstring Ui_ItemCountText(size_t count);

// False for controls that hold the user's text.
bool Ui_HasTranslatableText(CWindowRef window);
// Translates the present texts of a window and its descendants. A CDialog translates itself.
void Ui_TranslateWindow(CWindowRef window);
void Ui_TranslateMenu(HMENU menu);
