#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "pdf/edit/pdfe_extract.h"
#include "tests/support/pdf_builder.h"
#include "tests/support/test_util.h"

// A document of one page that draws one picture, object 5, opened anew for each picture.
class OnePicturePage : public testing::Test {
 protected:
  void Open(std::string_view entries, ByteSpan data) {
    const std::string file = BuildOnePagePdf(
        "/Contents 4 0 R/Resources<</XObject<</I 5 0 R>>>>",
        {StreamObject("", "100 0 0 100 0 0 cm /I Do"), StreamObject(entries, data)});
    document_.reset();
    ASSERT_OK(PDFE_CreateDocument(&document_));
    ASSERT_OK(PDFE_OpenFile(document_.get(), folder_.Write("in.pdf", AsBytes(file))));
    uint32_t count = 0;
    PlacementMatrix matrix;
    ASSERT_OK(PDFE_GetPageImageCount(document_.get(), 0, &count));
    ASSERT_OK(PDFE_GetPageImage(document_.get(), 0, 0, &id_, &matrix));
  }

  CTempFolder folder_;
  PdfEditDocumentPtr document_;
  int32_t id_ = -1;
};
