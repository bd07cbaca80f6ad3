#pragma once

#include <functional>
#include <unordered_map>

#include "pdf/objects/model/document.h"

// Copies objects of other documents into a target, each once. A reference to an object that is
// not wanted is dropped: a dictionary loses the entry and an array gets a null. A wanted object
// that cannot be read fails the import.
class CPdfImporter {
 public:
  using Selector = std::function<bool(CPdfIndirectObject*)>;

  // What `earlier` has copied into the same target is used rather than copied again.
  CPdfImporter(CPdfDocument* target, Selector is_wanted, const CPdfImporter* earlier = nullptr)
      : target_(target), is_wanted_(std::move(is_wanted)), earlier_(earlier) {}

  // Both copy everything wanted that their argument reaches. `clone` is null for an object that
  // is not wanted itself.
  ErrCode ImportObject(CPdfIndirectObject* object, CPdfIndirectObject** clone);
  ErrCode ImportValue(const CPdfObject& value, CPdfObject* copy);

  // Null while the object has not been copied.
  CPdfIndirectObject* CloneOf(CPdfIndirectObject* object) const;
  // The next import of the object makes a further copy.
  void Forget(CPdfIndirectObject* object) { clones_.erase(object); }
  // Takes on the copies of `other` that `keeps` accepts, unless this one has copies of their
  // objects already.
  void Adopt(const CPdfImporter& other, const Selector& keeps);
  // While set, an object copied gives its value to its copy and is left empty, for a source that
  // is closed once this import is done: its objects are not built a second time beside them.
  // Those that `still_read` names are copied all the same, for what is read of the source after.
  void SetTakesOver(bool takes_over, Selector still_read = {}) {
    takes_over_ = takes_over;
    still_read_ = std::move(still_read);
  }

 private:
  CPdfIndirectObject* Enlist(CPdfIndirectObject* object);
  // Empty for a dropped reference.
  CPdfObject Copy(const CPdfObject& value);
  CPdfDictionary Copy(const CPdfDictionary& dictionary);
  // Copy in place: `value` becomes what Copy would have made of it.
  void Retarget(CPdfObject& value);
  ErrCode FillClone(CPdfIndirectObject* object, CPdfIndirectObject* clone);
  ErrCode CopyStream(const CPdfStream& stream, Bytes data, CPdfIndirectObject* clone);

  CPdfDocument* target_;
  Selector is_wanted_;
  const CPdfImporter* earlier_;
  bool takes_over_ = false;
  Selector still_read_;
  std::unordered_map<CPdfIndirectObject*, CPdfIndirectObject*> clones_;
  std::vector<std::pair<CPdfIndirectObject*, CPdfIndirectObject*>> unfilled_;
  // Once set, some clones are empty, so nothing more may be built on them.
  ErrCode failure_ = kOk;
};
