#pragma once

#include <functional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "pdf/objects/model/matrix.h"

struct FormContent {
  ByteSpan data;
  CPdfMatrix matrix;
  CPdfDictionary* resources = nullptr;  // null when it has none of its own
};

// Which streams are entered as forms: the XObjects that a page draws name themselves forms, while
// an annotation's appearance or a Type3 glyph may be a stream of content alone.
enum class FormStreams { kNamedForms, kAnyContent };

// The /Matrix of a form, the identity without one.
CPdfMatrix Edt_ReadFormMatrix(const CPdfDictionary& form);

// Enters the form XObjects that pages draw. It keeps their decoded content, and bounds the depth
// and the work for one page, so that forms that draw each other end.
class CFormRunner {
 public:
  void BeginPage();
  // Calls `interpret` unless the object is no form, is being drawn already or exceeds the bounds.
  void Run(CPdfIndirectObject* object, const std::function<void(const FormContent&)>& interpret,
           FormStreams streams = FormStreams::kNamedForms);
  // Why the first form of the page whose content cannot be decoded could not be; kOk when none.
  ErrCode Lost() const { return lost_; }
  // Whether a form that the page drew ends early; what came before its end was drawn.
  bool Cut() const { return cut_; }
  // kWarnEditLeftOut, with what was left out as its subject, once a bound has been reached on
  // the page; kOk otherwise.
  ErrCode LeftOut() const;

 private:
  void LeaveOut(std::string_view what);

  std::unordered_map<CPdfIndirectObject*, Bytes> decoded_;
  std::unordered_map<CPdfIndirectObject*, ErrCode> failures_;
  std::unordered_set<CPdfIndirectObject*> cut_forms_;
  ErrCode lost_ = kOk;
  bool cut_ = false;
  size_t decoded_size_ = 0;
  std::vector<CPdfIndirectObject*> active_;
  size_t repeated_work_ = 0;
  std::string_view left_out_;
};
