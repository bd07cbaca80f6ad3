#pragma once

// Where the PDF printer driver and the converter meet, below HKEY_CURRENT_USER.
inline constexpr wchar_t kDriverKey[] = LR"(Software\Morvane Software\PDF-Ambrix 3.0\Drivers)";
inline constexpr wchar_t kDriverProfilesKey[] =
    LR"(SOFTWARE\Morvane Software\pdfqvctrl.PdfPrinterPreferences)";

inline constexpr wchar_t kDriverProfileName[] = L"Brenna2Pdf";
inline constexpr wchar_t kDriverPrinterPrefix[] = L"PDF-Ambrix";
