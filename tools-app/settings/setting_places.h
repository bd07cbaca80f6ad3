#pragma once

#include "base/error.h"
#include "base/types.h"

// Where the window shows the setting of a key, as "Setup PDF, Advanced, Page Re/Numbering Setup,
// Place to", translated; empty for a key that no outcome of a run names.
WString App_SettingPlace(WStringView key);

// An outcome line of the window for a setting: it names the setting's page and field rather than
// its key, in the subject and wherever the text gives the key in brackets.
WString App_DescribeSettingFailure(WStringView key, ErrCode code, WStringView details);

// A text about the setting of a key, less the key where the text gives it in brackets, and with
// its field in brackets where it gives another key of the same group so.
WString App_NameSettingsByField(WStringView key, WString text);

// A text that gives a key in brackets by its last part, as "(OwnerPassword)", with the field that
// a window shows for it in its place, as "(\"Owner password\")".
WString App_NameSettingAs(WString text, WStringView key, WStringView field);
