#pragma once

#include "base/types.h"

// Which names an options file can give: those of the settings that some tool takes.

// Whether the name is a setting, a group of them, or a section above some, ignoring case.
bool Set_IsOptionName(WStringView name);
// Whether an unknown name, be it a section or a section and its key, lies among the protection's
// and the signature's settings, is one of theirs written with a letter or two wrong, or holds a
// word that only they have ("[Security]", "UserPassword=" in another section), or a word of
// theirs with a slip ("Pasword"). Nothing below "Send" is: a login protects no file.
bool Set_IsNearProtection(WStringView name);
// Whether a key of a section that no setting has would be one of the protection's or the
// signature's in their section: "[Document.Lock]" with "Enable=Yes" asks for protection too.
bool Set_IsProtectionKeyElsewhere(WStringView section, WStringView key);
