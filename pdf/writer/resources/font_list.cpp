#include "pdf/writer/resources/font_list.h"

namespace {

constexpr int kIdsPerFont = 2;

}  // namespace

ErrCode CPdfFontList::AddFont(WStringView face, uint32_t weight, bool italic, int* font_id) {
  if (face.empty()) return kErrFontName;
  const FontRequest request{WString(face), static_cast<uint16_t>(weight), italic,
                            static_cast<uint8_t>(weight >> 16)};
  auto known = ids_.find(request);
  if (known == ids_.end()) {
    std::shared_ptr<const CFontProgram> program;
    RETURN_IF_FAILED(Font_OpenSystemFont(request, &program));
    known = ids_.emplace(request, RegisterFont(std::move(program))).first;
  }
  *font_id = known->second;
  return kOk;
}

int CPdfFontList::RegisterFont(std::shared_ptr<const CFontProgram> program) {
  const FontInfo& info = program->Info();
  for (const auto& font : fonts_) {
    if (font->Info().kind == info.kind && font->Info().name == info.name) return font->Id();
  }
  const int id = static_cast<int>(fonts_.size()) * kIdsPerFont + 1;
  fonts_.push_back(std::make_unique<CPdfFont>(std::move(program), id, options_));
  return id;
}

CPdfFont* CPdfFontList::Find(int font_id) const {
  if (font_id < 1) return nullptr;
  const size_t index = (font_id - 1) / kIdsPerFont;
  return index < fonts_.size() ? fonts_[index].get() : nullptr;
}
