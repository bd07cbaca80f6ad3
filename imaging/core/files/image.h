#pragma once

#include "imaging/core/files/codec_registry.h"
#include "imaging/core/image_page.h"

class CImage final : private CPageOwner {
 public:
  CImage() = default;
  ~CImage();
  CImage(const CImage&) = delete;
  CImage& operator=(const CImage&) = delete;

  bool IsEmpty() const { return slots_.empty(); }
  size_t PageCount() const { return slots_.size(); }
  void SetProgress(ProgressCallback callback) { progress_ = std::move(callback); }

  // The image must be empty, and stays so when this fails.
  // `name`, the file's, helps tell its format (CodecMatch::kByName).
  ErrCode Open(std::unique_ptr<CStream> stream, const CCodecRegistry& registry,
               WStringView name = {});

  ErrCode Peek(size_t index, CImagePage** page);
  std::optional<size_t> IndexOf(const CImagePage* page) const;
  ErrCode Take(size_t index, ImagePagePtr* page);
  ErrCode Insert(size_t index, ImagePagePtr&& page);
  ErrCode Free(size_t index);

  ErrCode Save(CStream& stream, const CCodecRegistry& registry);

 private:
  struct Slot {
    // Null until it is asked for, and after it was taken or freed.
    std::unique_ptr<CImagePage> page;
    std::optional<uint32_t> file_index;
  };

  class CFileRows;

  ErrCode DecodePage(CImagePage* page) override;
  ErrCode ShareRows(const CImagePage* page, std::shared_ptr<CPageRowOpener>* rows) override;
  ErrCode DecodeSinglePage(CImagePage* page, uint32_t file_index, CProgress& progress);
  ErrCode DecodeFrames(uint32_t wanted, CProgress& progress);
  ErrCode PeekSlot(Slot& slot);
  CProgress ProgressFor(CImagePage* page) const;

  std::unique_ptr<CStream> stream_;
  std::unique_ptr<CodecOps> codec_;
  const CodecDescriptor* descriptor_ = nullptr;
  std::vector<Slot> slots_;
  ProgressCallback progress_;
  // Those handed out read nothing once the file is closed.
  std::vector<std::weak_ptr<CFileRows>> shared_rows_;
};
