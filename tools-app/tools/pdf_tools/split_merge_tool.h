#pragma once

#include "tools-app/tools/wizard_tool.h"

// The values of "Conversion.Pages.Mode".
enum class PageGrouping { kAllToOne, kOneToOne, kAllToOneReversed, kOnePerRange, kOnePerSource };

// Both make new files out of the pages of existing ones; they differ in their wizard pages and in
// their default grouping.
std::unique_ptr<CWizardTool> Tool_CreateSplitMerge();
std::unique_ptr<CWizardTool> Tool_CreateExtractPages();
