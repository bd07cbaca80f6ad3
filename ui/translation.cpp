#include "ui/translation.h"

#include "lang/lang_manager.h"
#include "ui/common_controls.h"

std::wstring Ui_Translate(std::wstring_view english) { return Lang_Translate(english); }

std::wstring Ui_TranslateFormat(std::wstring_view english) { return Lang_TranslateFormat(english); }

std::wstring Ui_ItemCountText(size_t count) {
  if (count == 0) return Ui_Translate(L"<Empty>");
  return count == 1 ? Ui_Translate(L"<1 item>") : Ui_Format(L"<%d items>", count);
}

bool Ui_HasTranslatableText(CWindowRef window) {
  return !window.IsOfClass(WC_EDITW) && !window.IsOfClass(WC_COMBOBOXW) &&
         !window.IsOfClass(WC_COMBOBOXEXW);
}

void Ui_TranslateWindow(CWindowRef window) {
  if (!Ui_HasTranslatableText(window)) return;
  const std::wstring text = window.Text();
  if (const std::wstring translated = Ui_Translate(text); translated != text) {
    window.SetText(translated);
  }
  for (const CWindowRef& child : window.Children()) Ui_TranslateWindow(child);
}

void Ui_TranslateMenu(HMENU menu) {
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    wchar_t english[256];
    if (GetMenuStringW(menu, i, english, std::size(english), MF_BYPOSITION) > 0) {
      std::wstring text = Ui_Translate(english);
      MENUITEMINFOW item = {
          .cbSize = sizeof(item), .fMask = MIIM_STRING, .dwTypeData = text.data()};
      SetMenuItemInfoW(menu, i, TRUE, &item);
    }
    if (const HMENU popup = GetSubMenu(menu, i)) Ui_TranslateMenu(popup);
  }
}
