#include "tools-app/panels/binding/field_binder.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "resources/pdfkorrin3/common.h"
#include "resources/pdfkorrin3/fields.h"
#include "tools-app/controls/basic/app_dialog.h"
#include "tools-app/settings/refused_field_texts.h"
#include "tools-app/settings/setting_rule.h"
#include "ui/translation.h"

namespace {

template <typename T>
bool Store(const BoundValue<T>& place, std::type_identity_t<T> value) {
  if (place.get() == value) return false;
  place.set(std::move(value));
  return true;
}

// A label's or heading's text less its mnemonic and colon, as "Left".
std::wstring Bare(std::wstring text) {
  std::erase(text, L'&');
  while (!text.empty() && (text.back() == L':' || text.back() == L' ')) text.pop_back();
  return text;
}

// A dialog's title less the dots of the command that opened it, as "Add New Bookmark".
std::wstring Title(CWindowRef dialog) {
  std::wstring text = dialog.Text();
  if (text.ends_with(L"...")) text.resize(text.size() - 3);
  return text;
}

CWindowRef Before(CWindowRef control) { return GetWindow(control, GW_HWNDPREV); }

bool IsHeading(CWindowRef control) {
  const int id = control.Id();
  return id == IDC_SECOND_PROMPT || id == IDC_THIRD_PROMPT || id == IDC_FOURTH_PROMPT;
}

bool IsGroupAround(CWindowRef control, CWindowRef field) {
  if (!control.IsOfClass(WC_BUTTONW) || (control.Style() & BS_TYPEMASK) != BS_GROUPBOX)
    return false;
  RECT group = control.Bounds();
  RECT inside = field.Bounds();
  return UnionRect(&inside, &inside, &group) && EqualRect(&inside, &group);
}

}  // namespace

// The wizard's own window goes unsaid, as its page is the one shown.
std::wstring Ui_FieldName(CWindowRef field) {
  std::wstring label;
  std::wstring heading;
  for (CWindowRef before = Before(field); before && before.Id() != IDC_PROMPT;
       before = Before(before)) {
    // A label or heading hidden belongs to fields hidden with it, as a web link's address.
    if (!before.IsShown()) continue;
    if (label.empty() && before.IsOfClass(WC_STATICW)) label = Bare(before.Text());
    if (!label.empty() && (IsHeading(before) || IsGroupAround(before, field))) {
      heading = Bare(before.Text());
      break;
    }
  }
  std::wstring name;
  const CWindowRef root = GetAncestor(field, GA_ROOT);
  for (const std::wstring& part : {GetWindow(root, GW_OWNER) ? Title(root) : L"", heading, label}) {
    if (!part.empty()) name.append(name.empty() ? L"" : L", ").append(part);
  }
  return name;
}

std::optional<double> Ui_ReadTypedField(const void* owner, CWindowRef field, SettingKind kind,
                                        const std::function<bool(double)>& takes) {
  const std::optional<double> number = Set_ReadTypedNumber(field.Text(), kind);
  if (number && (!takes || takes(*number))) {
    App_GetRefusedFieldTexts().Forget(owner, field);
    return number;
  }
  App_GetRefusedFieldTexts().Keep(owner, field, Ui_FieldName(field));
  return std::nullopt;
}

CFieldBinder::~CFieldBinder() { App_GetRefusedFieldTexts().ForgetAll(this); }

// Every numeric field reads its text by the options file's rule. A text that is no number leaves
// the value as it was and is kept for the run to name by the field: a setting keeps that itself, a
// record's number has no room for it and the list of refused texts keeps it.
template <typename T>
bool CFieldBinder::Read(int id, SettingKind kind, const BoundValue<T>& place,
                        const std::function<T(double)>& from_typed) {
  const std::wstring text = dialog_.Item(id).Text();
  if (const std::optional<double> number = Set_ReadTypedNumber(text, kind)) {
    Forget(id);
    return Store(place, from_typed(*number));
  }
  refused_[id] = {text, static_cast<double>(place.get()),
                  [get = place.get] { return static_cast<double>(get()); }};
  if (place.refuse) {
    place.refuse();
    return true;
  }
  App_GetRefusedFieldTexts().Keep(this, dialog_.Item(id), Ui_FieldName(dialog_.Item(id)));
  return false;
}

void CFieldBinder::Forget(int id) {
  refused_.erase(id);
  App_GetRefusedFieldTexts().Forget(this, dialog_.Item(id));
}

// A field shown again shows the text that the run will name while its place keeps the value that
// it had when the text was refused; a place given another value since has dropped the refusal.
void CFieldBinder::ShowRefusedTexts() {
  for (auto it = refused_.begin(); it != refused_.end();) {
    const auto& [id, refused] = *it++;
    if (refused.current() == refused.value) {
      dialog_.Item(id).SetText(refused.text);
    } else {
      Forget(id);
    }
  }
}

void CFieldBinder::Check(int id, BoundInt value) {
  const CWindowRef box = dialog_.Item(id);
  Custom([=] { box.SetChecked(value.get() != 0); },
         [=] { return std::to_wstring(box.IsChecked()); },
         [=] { return Store(value, box.IsChecked()); });
}

void CFieldBinder::Radios(std::vector<int> ids, BoundInt value, std::vector<int32_t> values,
                          size_t fallback) {
  if (values.empty()) {
    values.resize(ids.size());
    std::iota(values.begin(), values.end(), 0);
  }
  const auto checked = [=, this] {
    const auto found =
        std::ranges::find_if(ids, [&](int id) { return dialog_.Item(id).IsChecked(); });
    return static_cast<size_t>(found - ids.begin());
  };
  Custom(
      [=, this] {
        size_t index = std::ranges::find(values, value.get()) - values.begin();
        if (index == values.size()) index = fallback;
        for (size_t i = 0; i < ids.size(); ++i) dialog_.Item(ids[i]).SetChecked(i == index);
      },
      [=] { return std::to_wstring(checked()); },
      [=] { return checked() < values.size() && Store(value, values[checked()]); });
}

void CFieldBinder::Choice(int id, BoundInt value, std::vector<ChoiceRow> rows) {
  const CComboBox list = dialog_.Combo(id);
  translators_.emplace_back([=] {
    const int selection = list.Selection();
    list.Clear();
    for (const ChoiceRow& row : rows) list.Add(Ui_Translate(row.text), row.value);
    list.Select(selection);
  })();
  Custom([=] { list.SelectData(value.get()); }, [=] { return std::to_wstring(list.Selection()); },
         [=] { return Store(value, list.SelectedData(value.get())); });
}

void CFieldBinder::IndexChoice(int id, BoundInt value,
                               const std::vector<std::wstring_view>& english) {
  std::vector<ChoiceRow> rows;
  for (const std::wstring_view text : english) rows.emplace_back(text, rows.size());
  Choice(id, std::move(value), std::move(rows));
}

void CFieldBinder::Text(int id, BoundText value) {
  const CWindowRef field = dialog_.Item(id);
  Custom([=] { field.SetText(value.get()); }, TextOf(id),
         [=] { return Store(value, field.Text()); });
}

void CFieldBinder::Int(int id, BoundInt value, IntRange typed, IntRange arrows) {
  const CScopedQuietEdits quiet;
  UpDownOf(id).SetRange(arrows.lowest, arrows.highest);
  const auto within = [=](int32_t number) {
    return std::clamp(number, typed.lowest, typed.highest);
  };
  Custom([=, this] { Ui_SetDlgItemInt(dialog_, id, within(value.get())); }, TextOf(id),
         [=, this] {
           return Read<int32_t>(id, SettingKind::kInteger, value, [=](double number) {
             return within(static_cast<int32_t>(number));
           });
         });
}

void CFieldBinder::Real(int id, BoundReal value, int decimals, double lowest, double highest) {
  const auto scale = [=] { return Scale{decimals, 1}; };
  Scaled(id, std::move(value), scale, lowest, highest);
}

void CFieldBinder::Length(int id, BoundReal value, double lowest, double highest) {
  const auto scale = [this] { return Scale{unit_->decimals, unit_->factor}; };
  Scaled(id, std::move(value), scale, lowest, highest);
}

void CFieldBinder::Scaled(int id, BoundReal value, std::function<Scale()> scale, double lowest,
                          double highest) {
  // The arrows step from the number typed, or from the value kept where the text is no number.
  const auto stepped = [=, this](double shown_step) {
    const std::optional<double> typed =
        Set_ReadTypedNumber(dialog_.Item(id).Text(), SettingKind::kReal);
    const double shown = typed ? *typed : value.get() * scale().factor;
    return std::clamp((shown + shown_step) / scale().factor, lowest, highest);
  };
  const auto write = [=, this](double number) {
    Ui_SetDlgItemReal(dialog_, id, number * scale().factor, scale().decimals);
  };
  // The range only makes the upper arrow count up: the position never moves.
  UpDownOf(id).SetRange(-1, 1);
  spinners_.push_back({dialog_.Item(id), [=](int direction) {
                         write(stepped(direction * std::pow(10.0, -scale().decimals)));
                       }});
  Custom([=] { write(value.get()); }, TextOf(id),
         [=, this] {
           return Read<double>(id, SettingKind::kReal, value,
                               [=](double number) { return number / scale().factor; });
         });
}

void CFieldBinder::UnitLabel(int id) {
  const auto show = [=, this] { dialog_.Item(id).SetText(Ui_Translate(unit_->abbreviation)); };
  translators_.push_back(show);
  Custom(show, TextOf(id), [] { return false; });
}

void CFieldBinder::Custom(std::function<void()> show, std::function<std::wstring()> state,
                          std::function<bool()> collect) {
  std::wstring present = state();
  fields_.push_back({std::move(show), std::move(state), std::move(collect), std::move(present)});
}

void CFieldBinder::Show() {
  const CScopedQuietEdits quiet;
  for (Field& field : fields_) field.show();
  ShowRefusedTexts();
  for (Field& field : fields_) field.known_state = field.state();
}

bool CFieldBinder::Collect() {
  bool changed = false;
  for (Field& field : fields_) {
    const std::wstring state = field.state();
    if (std::exchange(field.known_state, state) != state) changed |= field.collect();
  }
  return changed;
}

void CFieldBinder::Retranslate() {
  const CScopedQuietEdits quiet;
  for (const auto& translate : translators_) translate();
}

bool CFieldBinder::OnSpin(const NMHDR& header) {
  if (header.code != UDN_DELTAPOS) return false;
  const HWND buddy = CUpDown(header.hwndFrom).Buddy();
  for (const Spinner& spinner : spinners_) {
    if (spinner.field != buddy) continue;
    spinner.step(reinterpret_cast<const NMUPDOWN&>(header).iDelta > 0 ? 1 : -1);
    return true;
  }
  return false;
}

std::function<std::wstring()> CFieldBinder::TextOf(int id) const {
  return [field = dialog_.Item(id)] { return field.Text(); };
}

CUpDown CFieldBinder::UpDownOf(int id) const {
  const CUpDown next(GetWindow(dialog_.Item(id), GW_HWNDNEXT));
  return next.IsOfClass(UPDOWN_CLASSW) ? next : CUpDown(nullptr);
}
