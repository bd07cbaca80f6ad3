#include "tools-app/model/records/hyperlink_rule.h"

#include "tools-app/model/records/stored_list.h"
#include "tools-app/settings/settings_tree.h"

namespace {

constexpr uint32_t kHeaderSize = 56;
constexpr size_t kPadding = 4;

}  // namespace

bool Tool_LoadHyperlinkRules(const CSettingsTree& settings, std::vector<HyperlinkRule>* rules) {
  rules->clear();
  const ByteSpan value = settings.GetBinary(kKeyDocumentHyperlinksRules);
  Set_ReadStoredList(value, kHeaderSize, [&](CByteReader& block) {
    HyperlinkRule rule;
    rule.color = block.U32();
    block.Skip(kPadding);
    rule.opacity = block.F64();
    rule.flags = block.I32();
    block.Skip(kPadding);
    rule.width = block.F64();
    rule.style = block.I32();
    rule.reserved = block.I32();
    rule.text = Set_ReadReferredText(block);
    rule.hyperlink = Set_ReadReferredText(block);
    if (block.Ok()) rules->push_back(std::move(rule));
    return block.Ok();
  });
  return settings.GetBool(kKeyDocumentHyperlinkCasesensitive);
}

void Tool_StoreHyperlinkRules(CSettingsTree& settings, std::span<const HyperlinkRule> rules,
                              bool case_sensitive) {
  Bytes value;
  CStoredListWriter block(&value, kHeaderSize);
  for (const HyperlinkRule& rule : rules) {
    block.BeginBlock();
    block.U32(rule.color);
    block.Zeros(kPadding);
    block.F64(rule.opacity);
    block.U32(rule.flags);
    block.Zeros(kPadding);
    block.F64(rule.width);
    block.U32(rule.style);
    block.U32(rule.reserved);
    const size_t text_field = block.ReserveOffset();
    const size_t hyperlink_field = block.ReserveOffset();
    block.ReferredText(text_field, rule.text);
    block.ReferredText(hyperlink_field, rule.hyperlink);
  }
  settings.SetBinary(kKeyDocumentHyperlinksRules, value);
  settings.SetInt(kKeyDocumentHyperlinkCasesensitive, case_sensitive);
}
