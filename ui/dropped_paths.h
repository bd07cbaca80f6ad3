#pragma once

#include <string>
#include <vector>

struct IDataObject;

// The files and folders that a drag carries; none when it carries something else.
std::vector<std::wstring> Ui_ReadDroppedPaths(IDataObject* data);
