#pragma once

#include <map>

#include "imaging/core/codec_options.h"
#include "imaging/core/iqv_types.h"
#include "ui/window.h"

// The save options of one image format, as rows of a name and a field. The options that depend
// on a choice follow it, indented.
class CFormatOptionsPane final : public CWindow {
 public:
  // Starts from the values that `option_set` holds, where the format allows them.
  void ShowFormat(uint32_t format, const CImagePage* option_set);
  // Stores the format and the options shown as properties of the page.
  void CopyValuesTo(CImagePage* option_set);
  void Retranslate();

 private:
  struct Row {
    const CodecOptionDesc* option;
    int depth;
    std::unique_ptr<CWindow> label;
    std::unique_ptr<CWindow> field;
  };

  MessageResult OnMessage(const WindowMessage& message) override;
  bool OnCommand(int id, int code) override;
  void OnSize(SIZE) override { Layout(); }

  void ReadValues(std::span<const CodecOptionDesc> options, const CImagePage* option_set);
  void CollectValues();
  void RebuildFrom(size_t first_row);
  void AddRows(std::span<const CodecOptionDesc> options, int depth, size_t* next_row);
  Row MakeRow(const CodecOptionDesc& option, int depth);
  void Layout();
  void Scroll(int request);

  uint32_t format_ = 0;
  std::span<const CodecOptionDesc> options_;
  std::map<uint32_t, int32_t> values_;
  std::vector<Row> rows_;
};
