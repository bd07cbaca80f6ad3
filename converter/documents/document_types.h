#pragma once

#include <optional>

#include "base/types.h"

// In the order in which their documents are printed.
enum class OfficeApp { kWord, kExcel, kBrowser };

// The texts are English.
struct OfficeAppInfo {
  OfficeApp app;
  WStringView name;
  WStringView filter_name;
  WStringView patterns;
  WStringView missing_message;
};

inline constexpr OfficeAppInfo kOfficeApps[] = {
    {OfficeApp::kWord, L"Microsoft Word", L"Word documents",
     L"*.doc;*.txt;*.rtf;*.dot;*.mcw;*.wps;*.asc;*.ans",
     L"MS Word application is not installed. The proper documents will not be processed."},
    {OfficeApp::kExcel, L"Microsoft Excel", L"Excel documents",
     L"*.xls;*.xlt;*.csv;*.xlw;*.wq1;*.dbf;*.prn;*.dif;*.slk;*.wk1;*.wk3;*.wk4;*.wks",
     L"MS Excel application is not installed. The proper documents will not be processed."},
    {OfficeApp::kBrowser, L"Internet Explorer", L"IE documents",
     L"*.htm;*.html;*.gif;*.jpeg;*.jpg;*.png;*.art;*.aiff;*.xbm;*.xml",
     L"Internet Explorer application is not installed. The proper documents will not be "
     L"processed."},
};

// The application that prints a file, by its extension.
std::optional<OfficeApp> Conv_FindApp(WStringView path);

// The full paths of a folder's files, without those that have one of the attributes and the PDF
// files, which the converter itself may write beside the documents: those of a type that no
// document type takes are there to be named.
std::vector<WString> Conv_ListFolderFiles(WStringView folder, uint32_t skipped_attributes);
