#include "imaging/dialogs/iqv_options_pane.h"

#include <algorithm>

#include "imaging/codecs/iqv_image.h"
#include "imaging/core/iqv_page.h"
#include "ui/common_controls.h"
#include "ui/draw/drawing.h"
#include "ui/fields.h"
#include "ui/translation.h"

namespace {

constexpr int kFirstFieldId = 100;
constexpr int kRowGap = 3;
constexpr int kIndent = 8;
constexpr int kFieldPadding = 8;
constexpr int kDropDownHeight = 240;
constexpr int kLabelSharePercent = 42;

std::span<const CodecOptionDesc> FindSaveOptions(uint32_t format) {
  for (int32_t index = 0; index < IQV_GetCodecCount(); ++index) {
    uint32_t candidate = 0;
    IQV_GetCodecFormatId(index, &candidate);
    if (candidate == format) return IQV_GetCodecOptions(index, CodecOptionKind::kSave);
  }
  return {};
}

bool IsNumeric(const CodecOptionDesc& option) {
  return option.type != CodecOptionType::kText && option.type != CodecOptionType::kReals;
}

const CodecOptionValue* FindValue(const CodecOptionDesc& option, int32_t value) {
  const auto found = std::ranges::find(option.values, value, &CodecOptionValue::value);
  return found == option.values.end() ? nullptr : &*found;
}

// The wanted value where the option allows it, else its default or the nearest that it allows.
int32_t Admit(const CodecOptionDesc& option, std::optional<int32_t> wanted) {
  if (!option.values.empty()) {
    if (wanted && FindValue(option, *wanted)) return *wanted;
    const bool has_default = option.default_value && FindValue(option, *option.default_value);
    return has_default ? *option.default_value : option.values.front().value;
  }
  const int32_t value = wanted.value_or(option.default_value.value_or(option.minimum));
  return option.type == CodecOptionType::kRange ? std::clamp(value, option.minimum, option.maximum)
                                                : value;
}

}  // namespace

void CFormatOptionsPane::ShowFormat(uint32_t format, const CImagePage* option_set) {
  format_ = format;
  options_ = FindSaveOptions(format);
  values_.clear();
  ReadValues(options_, option_set);
  RebuildFrom(0);
}

void CFormatOptionsPane::CopyValuesTo(CImagePage* option_set) {
  CollectValues();
  IQV_SetPageInt(option_set, kPropFormat, static_cast<int32_t>(format_));
  for (const Row& row : rows_) IQV_SetPageInt(option_set, row.option->id, values_[row.option->id]);
}

void CFormatOptionsPane::Retranslate() {
  CollectValues();
  RebuildFrom(0);
}

void CFormatOptionsPane::ReadValues(std::span<const CodecOptionDesc> options,
                                    const CImagePage* option_set) {
  for (const CodecOptionDesc& option : options) {
    int32_t value = 0;
    if (Err_Succeeded(IQV_GetPageInt(option_set, option.id, &value))) values_[option.id] = value;
    for (const CodecOptionValue& choice : option.values) ReadValues(choice.sub_options, option_set);
  }
}

void CFormatOptionsPane::CollectValues() {
  for (const Row& row : rows_) {
    const int32_t shown = row.option->values.empty() ? Ui_GetDlgItemInt(*this, row.field->Id())
                                                     : CComboBox(*row.field).SelectedData();
    values_[row.option->id] = Admit(*row.option, shown);
  }
}

// The rows before `first_row` stay as they are, since one of them may have the focus.
void CFormatOptionsPane::RebuildFrom(size_t first_row) {
  rows_.resize(std::min(rows_.size(), first_row));
  size_t next_row = 0;
  AddRows(options_, 0, &next_row);
  Layout();
}

void CFormatOptionsPane::AddRows(std::span<const CodecOptionDesc> options, int depth,
                                 size_t* next_row) {
  for (const CodecOptionDesc& option : options) {
    if (!IsNumeric(option)) continue;
    const auto known = values_.find(option.id);
    const int32_t value =
        Admit(option, known == values_.end() ? std::nullopt : std::optional(known->second));
    values_[option.id] = value;
    if ((*next_row)++ == rows_.size()) rows_.push_back(MakeRow(option, depth));
    if (const CodecOptionValue* choice = FindValue(option, value)) {
      AddRows(choice->sub_options, depth + 1, next_row);
    }
  }
}

CFormatOptionsPane::Row CFormatOptionsPane::MakeRow(const CodecOptionDesc& option, int depth) {
  const DWORD style = WS_CHILD | WS_VISIBLE | (IsEnabled() ? 0 : WS_DISABLED);
  const bool is_list = !option.values.empty();
  const DWORD field_style = is_list ? CBS_DROPDOWNLIST | WS_VSCROLL : ES_NUMBER | ES_AUTOHSCROLL;
  Row row = {&option, depth, std::make_unique<CWindow>(), std::make_unique<CWindow>()};
  row.label->CreateWith({.parent = window_,
                         .style = style | SS_CENTERIMAGE | SS_ENDELLIPSIS | SS_NOPREFIX,
                         .text = Ui_Translate(option.name).c_str(),
                         .window_class = WC_STATICW});
  row.field->CreateWith({.parent = window_,
                         .style = style | WS_TABSTOP | field_style,
                         .ex_style = is_list ? 0u : WS_EX_CLIENTEDGE,
                         .id = kFirstFieldId + static_cast<int>(rows_.size()),
                         .window_class = is_list ? WC_COMBOBOXW : WC_EDITW});
  row.label->SetFont(Parent().Font());
  row.field->SetFont(Parent().Font());

  const CComboBox list(*row.field);
  for (const CodecOptionValue& choice : option.values) {
    list.Add(choice.name.empty() ? std::to_wstring(choice.value) : Ui_Translate(choice.name),
             choice.value);
  }
  if (is_list) {
    list.SelectData(values_[option.id]);
  } else {
    Ui_SetDlgItemInt(*this, row.field->Id(), values_[option.id]);
  }
  return row;
}

void CFormatOptionsPane::Layout() {
  const CClientDc dc(window_);
  const CScopedSelect font(dc, Parent().Font());
  const int height = Ui_MeasureText(dc, L"X").cy + kFieldPadding;
  SCROLLINFO scroll = {
      .cbSize = sizeof(scroll),
      .fMask = SIF_RANGE | SIF_PAGE,
      .nMax = static_cast<int>(rows_.size()) - 1,
      .nPage = std::max<UINT>((ClientRect().bottom + kRowGap) / (height + kRowGap), 1)};
  int y = -SetScrollInfo(window_, SB_VERT, &scroll, TRUE) * (height + kRowGap);

  const int width = ClientRect().right;
  const int split = width * kLabelSharePercent / 100;
  for (const Row& row : rows_) {
    row.label->SetBounds({row.depth * kIndent, y, split, y + height});
    row.field->SetBounds(
        {split, y, width, y + (row.option->values.empty() ? height : kDropDownHeight)});
    y += height + kRowGap;
  }
  Redraw();
}

void CFormatOptionsPane::Scroll(int request) {
  SCROLLINFO scroll = {.cbSize = sizeof(scroll), .fMask = SIF_ALL};
  GetScrollInfo(window_, SB_VERT, &scroll);
  if (request == SB_LINEUP) --scroll.nPos;
  if (request == SB_LINEDOWN) ++scroll.nPos;
  if (request == SB_PAGEUP) scroll.nPos -= scroll.nPage;
  if (request == SB_PAGEDOWN) scroll.nPos += scroll.nPage;
  if (request == SB_THUMBTRACK) scroll.nPos = scroll.nTrackPos;
  SetScrollInfo(window_, SB_VERT, &scroll, TRUE);
  Layout();
}

bool CFormatOptionsPane::OnCommand(int id, int code) {
  if (code != CBN_SELCHANGE || !Item(id).IsOfClass(WC_COMBOBOXW)) return false;
  CollectValues();
  RebuildFrom(id - kFirstFieldId + 1);
  return true;
}

MessageResult CFormatOptionsPane::OnMessage(const WindowMessage& message) {
  switch (message.id) {
    case WM_CREATE:
      ModifyExStyle(0, WS_EX_CONTROLPARENT);
      break;
    case WM_ENABLE:
      for (const CWindowRef& child : Children()) child.Enable(message.wparam);
      break;
    case WM_ERASEBKGND:
      Ui_FillRectangle(reinterpret_cast<HDC>(message.wparam), ClientRect(), Ui_FaceColor());
      return TRUE;
    case WM_VSCROLL:
      Scroll(LOWORD(message.wparam));
      return 0;
  }
  return CWindow::OnMessage(message);
}
