#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "tools-app/tools/text_export/layout/layout_passes.h"

namespace {

// A copy lies this far aside at most, as a part of its size and of its width: a bold look drawn
// twice or three times 0.4 points apart, a shadow 0.6 points aside, a fill and then a stroke of one
// string at one place. Repeated words of a table or of text drawn a character at a time are a
// character apart at the least.
constexpr double kAsideOfSize = 0.2;
constexpr double kAsideOfWidth = 0.5;
// This bounds the work for a page that piles one word on one spot.
constexpr size_t kMaxLooks = 64;

bool IsCopy(const CTextRun& a, const CTextRun& b) {
  const double size = std::min(a.FirstStyle().size, b.FirstStyle().size);
  const double width = std::min(a.box.Width(), b.box.Width());
  const double aside = std::min(size * kAsideOfSize, width * kAsideOfWidth);
  return a.FirstStyle().size == b.FirstStyle().size && a.IsTurned() == b.IsTurned() &&
         std::abs(a.box.left - b.box.left) <= aside &&
         std::abs(a.box.bottom - b.box.bottom) <= aside &&
         std::abs(a.box.right - b.box.right) <= aside && std::abs(a.box.top - b.box.top) <= aside;
}

// Orders runs by their text, then by their left edges, as the texts' own comparison does, with
// what it compares held side by side rather than behind each run. The first four units of a text,
// one after the other in a number, tell most texts apart in one comparison.
struct CopyKey {
  const WChar* text;
  size_t length;
  uint64_t head;
  double left;
  size_t index;

  CopyKey(WStringView run_text, double run_left, size_t run_index)
      : text(run_text.data()), length(run_text.size()), head(0), left(run_left), index(run_index) {
    for (size_t i = 0; i < 4; ++i) {
      head = head << 16 | (i < length ? static_cast<uint16_t>(text[i]) : 0);
    }
  }
  bool SameText(const CopyKey& other) const {
    return head == other.head && length == other.length &&
           std::equal(text, text + length, other.text);
  }
};

// Heads that differ differ where the texts first do, or where the shorter ends; equal heads leave
// it to the texts themselves.
bool InOrder(const CopyKey& a, const CopyKey& b) {
  if (a.head != b.head) return a.head < b.head;
  const size_t common = std::min(a.length, b.length);
  for (size_t i = 0; i < common; ++i) {
    if (a.text[i] != b.text[i]) return a.text[i] < b.text[i];
  }
  if (a.length != b.length) return a.length < b.length;
  return a.left < b.left;
}

// The texts' hash only gathers the runs that may share a text: each gathering is ordered on its
// own, most of them one run, so that the page's runs are not all sorted by their texts. Which runs
// share a gathering by chance changes nothing but the work. It takes four units at a time, with
// one multiplication for each four: one for every unit, each waiting on the last, took most of the
// time of this pass.
uint64_t HashOf(WStringView text) {
  constexpr uint64_t kMix = 0x9E3779B97F4A7C15ull;
  constexpr size_t kUnits = sizeof(uint64_t) / sizeof(WChar);
  uint64_t hash = text.size() * kMix;
  size_t i = 0;
  for (; i + kUnits <= text.size(); i += kUnits) {
    uint64_t chunk = 0;
    std::memcpy(&chunk, text.data() + i, sizeof(chunk));
    hash = (hash ^ chunk) * kMix;
    hash ^= hash >> 29;
  }
  uint64_t rest = 0;
  for (; i < text.size(); ++i) rest = rest << 16 | static_cast<uint16_t>(text[i]);
  hash = (hash ^ rest) * kMix;
  return hash ^ hash >> 32;
}

constexpr uint32_t kNoRun = UINT32_MAX;

// Each list holds the runs of one hash, linked from the last added, so that their number is known
// before one is ordered.
struct HashLists {
  std::vector<uint64_t> hashes;  // by slot
  std::vector<uint32_t> last;    // by slot, the last run added, or kNoRun
  std::vector<uint32_t> counts;  // by slot
  std::vector<uint32_t> before;  // by run, the run added before it to its list

  explicit HashLists(const TextRuns& runs) : before(runs.size(), kNoRun) {
    size_t slots = 16;
    while (slots < 2 * runs.size()) slots *= 2;
    hashes.resize(slots);
    last.assign(slots, kNoRun);
    counts.resize(slots);
    for (size_t i = 0; i < runs.size(); ++i) {
      // A blank has no copy to drop.
      if (runs[i]->IsAllSpace()) continue;
      const uint64_t hash = HashOf(runs[i]->Text());
      size_t slot = hash & (slots - 1);
      while (last[slot] != kNoRun && hashes[slot] != hash) slot = (slot + 1) & (slots - 1);
      hashes[slot] = hash;
      before[i] = last[slot];
      last[slot] = static_cast<uint32_t>(i);
      ++counts[slot];
    }
  }
};

void MarkCopies(const TextRuns& runs, std::span<CopyKey> order, std::vector<bool>* dropped) {
  std::ranges::sort(order, [](const CopyKey& a, const CopyKey& b) { return InOrder(a, b); });
  for (size_t at = 0; at < order.size(); ++at) {
    const CTextRun& run = *runs[order[at].index];
    if (run.StartsWithPicture()) continue;
    const size_t end = std::min(order.size(), at + 1 + kMaxLooks);
    for (size_t next = at + 1; next < end; ++next) {
      const CTextRun& other = *runs[order[next].index];
      if (!order[next].SameText(order[at]) ||
          other.box.left - run.box.left > run.FirstStyle().size * kAsideOfSize) {
        break;
      }
      // The copy drawn first is kept, with its style.
      if (IsCopy(run, other))
        (*dropped)[run.drawn < other.drawn ? order[next].index : order[at].index] = true;
    }
  }
}

}  // namespace

void Tool_DropCopies(TextRuns* runs) {
  const HashLists lists(*runs);
  std::vector<bool> dropped(runs->size());
  std::vector<CopyKey> order;
  for (size_t slot = 0; slot < lists.last.size(); ++slot) {
    if (lists.counts[slot] < 2) continue;
    order.clear();
    for (uint32_t i = lists.last[slot]; i != kNoRun; i = lists.before[i])
      order.emplace_back((*runs)[i]->Text(), (*runs)[i]->box.left, i);
    std::ranges::reverse(order);
    MarkCopies(*runs, order, &dropped);
  }
  size_t kept = 0;
  for (size_t i = 0; i < runs->size(); ++i) {
    if (!dropped[i]) (*runs)[kept++] = (*runs)[i];
  }
  runs->resize(kept);
}
