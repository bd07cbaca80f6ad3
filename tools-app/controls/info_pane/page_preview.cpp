#include "tools-app/controls/info_pane/page_preview.h"

#include "imaging/codecs/iqv_image.h"
#include "tools-app/model/items/image_page_item.h"

void PagePreview::Reduce(CImagePage* page) {
  IQV_GetPageSize(page, &width, &height);
  picture = Tool_ReducePicture(page, kLargestSide);
}

void PagePreview::Decode(const WString& path, const ProgressCallback& progress) {
  ImagePtr image;
  ImagePagePtr page;
  if (Err_Failed(IQV_CreateImage(&image))) return;
  IQV_SetImageProgress(image.get(), progress);
  if (Err_Succeeded(IQV_OpenImageFile(image.get(), path)) &&
      Err_Succeeded(IQV_GetPage(image.get(), index, &page))) {
    Reduce(page.get());
  }
}
