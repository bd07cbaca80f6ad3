#include "tests/support/pdf_builder.h"

#include "base/text/format.h"

std::string StreamObject(std::string_view entries, ByteSpan data) {
  return StreamObject(entries, AsText(data));
}

std::string StreamObject(std::string_view entries, std::string_view data) {
  return Str_FormatA("<<%s/Length %d>>\nstream\n%s\nendstream", entries, data.size(), data);
}

std::string BuildPdf(const std::vector<std::string>& objects, std::string_view trailer_entries) {
  std::string file = "%PDF-1.4\n";
  std::string table = "0000000000 65535 f \n";
  for (size_t i = 0; i < objects.size(); ++i) {
    if (objects[i].empty()) {
      table += "0000000000 00001 f \n";
      continue;
    }
    table += Str_FormatA("%010d 00000 n \n", file.size());
    file += Str_FormatA("%d 0 obj\n%s\nendobj\n", i + 1, objects[i]);
  }
  const size_t size = objects.size() + 1;
  return file +
         Str_FormatA("xref\n0 %d\n%strailer\n<</Size %d/Root 1 0 R%s>>\nstartxref\n%d\n%%%%EOF\n",
                     size, table, size, trailer_entries, file.size());
}

std::string BuildOnePagePdf(std::string_view page_entries, const std::vector<std::string>& more,
                            std::string_view trailer_entries) {
  std::vector<std::string> objects = {"<</Type/Catalog/Pages 2 0 R>>",
                                      "<</Type/Pages/Kids[3 0 R]/Count 1/MediaBox[0 0 200 200]>>",
                                      Str_FormatA("<</Type/Page/Parent 2 0 R%s>>", page_entries)};
  objects.insert(objects.end(), more.begin(), more.end());
  return BuildPdf(objects, trailer_entries);
}
