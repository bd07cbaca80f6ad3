#pragma once

#include "base/io/mem_buf_stream.h"
#include "pdf/objects/parser/lexer.h"
#include "pdf/objects/save/doc_writer.h"
#include "tests/support/pdf_builder.h"
#include "tests/support/test_util.h"

inline ErrCode OpenText(CPdfDocument* document, std::string_view file) {
  return document->Open(std::make_unique<CMemBufStream>(ToBytes(AsBytes(file))));
}

inline CPdfObject ParseValue(std::string_view text, const CPdfDocument* document = nullptr) {
  PdfToken token;
  EXPECT_OK(CPdfLexer(AsBytes(text), {.document = document}).NextObject(&token)) << text;
  return std::move(token.value);
}

inline ErrCode SaveText(CPdfDocument* document, int version, std::string* file) {
  CMemBufStream output;
  const CPdfSecurityHandler* security = document->GetSecurityHandler();
  const ErrCode code =
      CPdfDocWriter::Create({version, security ? security->FileId() : "0123456789abcdef", security})
          ->Save(document, &output);
  *file = AsText(output.GetData());
  return code;
}
