#include "pdf/edit/content/form_runner.h"

#include <algorithm>

#include "base/error_registry.h"
#include "base/filters/filter.h"
#include "pdf/edit/pdfe_errors.h"
#include "pdf/objects/model/dictionary.h"
#include "pdf/objects/model/indirect_object.h"
#include "pdf/objects/streams/pdf_stream.h"

namespace {

constexpr size_t kMaxDepth = 32;
constexpr size_t kMaxKeptBytes = 16 << 20;
// Of content that is interpreted once more; entering a form counts like some bytes.
constexpr size_t kMaxRepeatedBytes = 128 << 20;
constexpr size_t kCostOfEntering = 64;

// What the warning of a page says was left out.
constexpr std::string_view kTooDeep =
    "it draws forms within forms more than 32 deep, and the deeper ones are left out";
constexpr std::string_view kTooMuchContent =
    "its forms hold more than 1 GiB of content, and the forms after that are left out";
constexpr std::string_view kTooOften =
    "its forms draw more than 128 MiB of content again, and what they draw after that is left out";

}  // namespace

CPdfMatrix Edt_ReadFormMatrix(const CPdfDictionary& form) {
  const CPdfArray* array = form.Get("Matrix").AsArray();
  const auto numbers = array ? array->GetNumbers() : std::nullopt;
  if (!numbers) return {};
  double n[] = {1, 0, 0, 1, 0, 0};
  std::copy_n(numbers->begin(), std::min(numbers->size(), std::size(n)), n);
  return {n[0], n[1], n[2], n[3], n[4], n[5]};
}

ErrCode CFormRunner::LeftOut() const {
  if (left_out_.empty()) return kOk;
  return Err_FailWith(kWarnEditLeftOut, std::string(left_out_));
}

void CFormRunner::LeaveOut(std::string_view what) {
  if (left_out_.empty()) left_out_ = what;
}

void CFormRunner::BeginPage() {
  active_.clear();
  repeated_work_ = 0;
  lost_ = kOk;
  cut_ = false;
  left_out_ = {};
  if (decoded_size_ <= kMaxKeptBytes) return;
  decoded_.clear();
  failures_.clear();
  cut_forms_.clear();
  decoded_size_ = 0;
}

void CFormRunner::Run(CPdfIndirectObject* object,
                      const std::function<void(const FormContent&)>& interpret,
                      FormStreams streams) {
  const CPdfDictionary* form = object ? object->Dictionary() : nullptr;
  if (!form || !object->Stream() || std::ranges::count(active_, object) != 0 ||
      (streams == FormStreams::kNamedForms && form->Get("Subtype").AsName() != "Form")) {
    return;
  }
  if (active_.size() == kMaxDepth) return LeaveOut(kTooDeep);
  if (decoded_size_ > kFltMaxOutput) return LeaveOut(kTooMuchContent);
  const auto [entry, is_new] = decoded_.try_emplace(object);
  Bytes& data = entry->second;
  if (is_new) {
    if (const ErrCode code = object->Stream()->ReadAll(&data); Err_Failed(code)) {
      data = {};
      failures_[object] = code;
    } else if (code != kOk) {
      cut_forms_.insert(object);
    }
    decoded_size_ += data.size();
  }
  if (const auto failed = failures_.find(object); failed != failures_.end()) {
    if (Err_Succeeded(lost_)) lost_ = failed->second;
    return;
  }
  cut_ |= cut_forms_.contains(object);
  if (!is_new) {
    if (repeated_work_ > kMaxRepeatedBytes) return LeaveOut(kTooOften);
    repeated_work_ += data.size() + kCostOfEntering;
  }
  active_.push_back(object);
  interpret({data, Edt_ReadFormMatrix(*form), form->Get("Resources").AsDictionary()});
  active_.pop_back();
}
