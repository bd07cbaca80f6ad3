#include "pdf/edit/font_merge/font_optimizer.h"

#include <algorithm>

#include "base/scope_exit.h"
#include "pdf/edit/content/resource_walk.h"
#include "pdf/edit/document/edit_document.h"
#include "pdf/objects/model/indirect_object.h"
#include "pdf/objects/streams/pdf_stream.h"

namespace {

constexpr uint32_t kPasses = 2;
constexpr uint32_t kUnitsOfPass = 10000;
// Subsets that number their glyphs anew never agree, and a document can hold thousands.
constexpr size_t kMaxOpenGroups = 64;

}  // namespace

ErrCode CFontOptimizer::Run(std::span<CPdfIndirectObject* const> pages, CProgress* progress) {
  CSubProgress passes(Prog_Forward(progress));
  passes.BeginBlocks(kPasses, kUnitsOfPass);
  const CScopeExit end([&] { passes.End(); });
  RETURN_IF_FAILED(
      Pdf_WalkResourceFonts(pages, passes.Child(), [this](CPdfObject& entry) { AddFont(entry); }));
  MergeAll();
  return Pdf_WalkResourceFonts(pages, passes.Child(), [this](CPdfObject& entry) {
    if (CPdfIndirectObject* font = replacements_[entry.GetReference()]) {
      entry = CPdfObject::Reference(font);
    }
  });
}

void CFontOptimizer::AddFont(const CPdfObject& entry) {
  Font font{entry.GetReference()};
  CPdfFontReader& reader = font.reader;
  if (!font.object || !replacements_.emplace(font.object, nullptr).second ||
      Err_Failed(reader.Read(entry)) || !reader.descriptor) {
    return;
  }
  CPdfIndirectObject* file = reader.font_file;
  if (reader.kind != PdfFontKind::kTrueType && !(reader.kind == PdfFontKind::kCidType2 && file))
    return;
  if (file && (Err_Failed(file->Load()) || !file->Stream())) return;
  if (file && reader.IsSimple()) files_of_simple_fonts_.insert(file);
  namesakes_[{reader.kind, file != nullptr, reader.base_name}].push_back(font);
}

void CFontOptimizer::MergeAll() {
  for (const auto& [key, fonts] : namesakes_) {
    if (fonts.size() > 1) MergeNamesakes(fonts);
    for (const Font& font : fonts) {
      // A program that cannot be compressed, or that ends early, stays as it is.
      if (font.reader.font_file && !replacements_[font.object])
        Edt_RecompressStream(font.reader.font_file, &cut_);
    }
  }
}

void CFontOptimizer::MergeNamesakes(const std::vector<Font>& fonts) {
  std::vector<CFontGroup> groups;
  for (const Font& font : fonts) {
    std::optional<CFontGroup> single = MakeGroup(font);
    const auto takes_it = [&](CFontGroup& group) { return group.Merge(*single); };
    if (!single || std::ranges::any_of(groups, takes_it)) continue;
    if (groups.size() == kMaxOpenGroups) {
      WriteGroup(groups.front());
      groups.erase(groups.begin());
    }
    groups.push_back(std::move(*single));
  }
  for (const CFontGroup& group : groups) WriteGroup(group);
}

std::optional<CFontGroup> CFontOptimizer::MakeGroup(const Font& font) const {
  CPdfIndirectObject* file = font.reader.font_file;
  if (!file) return CFontGroup::Of(font.object, font.reader, nullptr);
  Bytes data;
  CTrueTypeProgram program;
  if (file->Stream()->ReadAll(&data) != kOk ||
      !program.Parse(std::move(data), files_of_simple_fonts_.contains(file))) {
    return std::nullopt;
  }
  return CFontGroup::Of(font.object, font.reader, &program);
}

// The old fonts stay when the new one cannot be written.
void CFontOptimizer::WriteGroup(const CFontGroup& group) {
  if (group.Fonts().size() < 2) return;
  CPdfIndirectObject* file = merged_files_[group.FontFiles()];
  if (!file && Err_Failed(group.WriteProgram(&file))) return;
  merged_files_[group.FontFiles()] = file;
  CPdfIndirectObject* merged = nullptr;
  if (Err_Failed(group.WriteFont(file, &merged))) return;
  for (CPdfIndirectObject* font : group.Fonts()) replacements_[font] = merged;
}
