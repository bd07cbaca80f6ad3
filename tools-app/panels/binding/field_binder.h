#pragma once

#include <map>

#include "tools-app/panels/binding/bound_value.h"
#include "ui/dialog.h"
#include "ui/fields.h"

// The numbers that an integer field takes, both ends included.
struct IntRange {
  int32_t lowest;
  int32_t highest;
};

// What typing may give where a run holds the number to its key's rule.
inline constexpr IntRange kAnyTypedInt = {INT32_MIN, INT32_MAX};
// The arrows of a server's port.
inline constexpr IntRange kPortArrows = {0, UINT16_MAX};

// A field as the user finds it: the dialog that holds it, the heading or group above it and its
// label, as "Font, Size" or "Margins, Left".
std::wstring Ui_FieldName(CWindowRef field);

// The number typed in a field that no binder serves, read by the options file's rule and, where
// `takes` is given, held to it. A text that is no number, or a number refused, gives nothing and is
// kept under `owner` to be named by its field, as a bound field's is, until a number is typed; the
// owner forgets what it kept when it closes.
std::optional<double> Ui_ReadTypedField(const void* owner, CWindowRef field, SettingKind kind,
                                        const std::function<bool(double)>& takes = {});

// One entry of a list: an English literal, and the value that it stands for.
struct ChoiceRow {
  template <typename T>
  ChoiceRow(std::wstring_view english, T number)
      : text(english), value(static_cast<int32_t>(number)) {}

  std::wstring_view text;
  int32_t value;
};

// Ties a dialog's controls to values. Collect takes only what the user has changed since Show, so
// a value that a control rounds or cannot show at all survives. An up-down whose buddy is a bound
// field is set up and served too.
class CFieldBinder {
 public:
  // The longest side of a PDF page, in points.
  static constexpr double kLongestLength = 14400;

  explicit CFieldBinder(const CDialog* dialog) : dialog_(*dialog) {}
  CFieldBinder(const CFieldBinder&) = delete;
  CFieldBinder& operator=(const CFieldBinder&) = delete;
  ~CFieldBinder();

  void Check(int id, BoundInt value);
  // Each button stands for its position, unless `values` says otherwise. An unknown value shows as
  // the button at `fallback`.
  void Radios(std::vector<int> ids, BoundInt value, std::vector<int32_t> values = {},
              size_t fallback = 0);
  // Fills a combo box. An unknown value shows as the first row.
  void Choice(int id, BoundInt value, std::vector<ChoiceRow> rows);
  // The same, with each row standing for its position.
  void IndexChoice(int id, BoundInt value, const std::vector<std::wstring_view>& english);
  void Text(int id, BoundText value);
  void Int(int id, BoundInt value, int32_t lowest, int32_t highest) {
    Int(id, std::move(value), {lowest, highest}, {lowest, highest});
  }
  // The arrows step within `arrows` only, where typing may give any number of `typed`.
  void Int(int id, BoundInt value, IntRange typed, IntRange arrows);
  // The arrows step within `lowest` and `highest`; a typed number is kept as typed, for the run to
  // hold to the rule of its key, as the options file's value is.
  void Real(int id, BoundReal value, int decimals, double lowest, double highest);
  // The same in points, where the field shows the current unit: the limits are the arrows' alone.
  void Length(int id, BoundReal value, double lowest = 0, double highest = kLongestLength);
  // A label that shows the current unit's abbreviation.
  void UnitLabel(int id);
  // For any other control. `state` is whatever changes when the user edits it, and `collect`
  // returns whether the value changed.
  void Custom(std::function<void()> show, std::function<std::wstring()> state,
              std::function<bool()> collect);

  // An index of kLengthUnits. Collect before, and Show after.
  void SetUnit(int index) { unit_ = &Ui_GetLengthUnit(index); }
  const LengthUnit& Unit() const { return *unit_; }

  // Edit notifications are off meanwhile.
  void Show();
  // Returns whether a value changed.
  bool Collect();
  void Retranslate();
  // Returns whether the notification was a click on the up-down of a real field or a length.
  bool OnSpin(const NMHDR& header);

 private:
  struct Field {
    std::function<void()> show;
    std::function<std::wstring()> state;
    std::function<bool()> collect;
    std::wstring known_state;
  };
  // A real field in the terms in which it is shown.
  struct Scale {
    int decimals;
    double factor;
  };
  struct Spinner {
    CWindowRef field;
    std::function<void(int direction)> step;
  };

  // A text typed in a numeric field that is no number, and the value that its place held then.
  struct Refused {
    std::wstring text;
    double value;
    std::function<double()> current;
  };

  template <typename T>
  bool Read(int id, SettingKind kind, const BoundValue<T>& place,
            const std::function<T(double)>& from_typed);
  void Forget(int id);
  void ShowRefusedTexts();
  void Scaled(int id, BoundReal value, std::function<Scale()> scale, double lowest, double highest);
  std::function<std::wstring()> TextOf(int id) const;
  CUpDown UpDownOf(int id) const;

  const CDialog& dialog_;
  const LengthUnit* unit_ = &Ui_GetLengthUnit(-1);
  std::vector<Field> fields_;
  std::vector<Spinner> spinners_;
  std::vector<std::function<void()>> translators_;
  std::map<int, Refused> refused_;
};
