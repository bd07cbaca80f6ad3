#pragma once

#include <optional>

#include "tools-app/settings/settings_entry.h"

// The one rule by which a setting takes a number, whichever way the number comes: an options file,
// a field or a list of the window, or the registry, where an earlier run kept it.
bool Set_TakesNumber(const SettingsSchemaEntry& row, double number);

// Whether the entry holds a value that its setting takes: a number by the rule above, and nothing
// that the registry held and could not be read as the setting's kind, nor a text typed in its
// field that is no number.
bool Set_HoldsTakenValue(const CSettingsEntry& entry);

// The number that a text typed in a field of the window gives, read as an options file reads a
// key's value: a sign, digits and one point, in quotes or not. Nothing where it is no number or
// more than one, as "mm12", "12mm", "1e3", "nan", "1,5" or "1 000", nor, for a whole number, where
// it has a point or lies past 32 bits.
std::optional<double> Set_ReadTypedNumber(WStringView text, SettingKind kind);

// What the setting takes, as "It takes a number above 0.", for a message that refuses a value;
// nothing for a text that takes any.
WString Set_DescribeTaken(const SettingsSchemaEntry& row);

// How an options file names the setting of a key, as "'Size' key of 'Document.Text' section": a
// key of "General" under that section, any other under the first two parts of its name, as the
// manual's tables give them.
WString Set_NameAsKey(WStringView key);

// The one sentence by which a value is refused, whichever way it came: the setting named as an
// options file names it, and why, as "'Size' key of 'Document.Text' section has bad value. It
// takes a number above 0.".
WString Set_DescribeBadValue(WStringView named, WStringView why);

// Why a text typed in a field is refused where the field reads it as a number.
inline constexpr WStringView kTypedNoNumberText =
    W("It takes a number alone: a sign, digits and one point, with no unit.");

// Why a value that an earlier run kept in the registry is refused where it cannot be read as its
// setting's kind, as a number kept as text.
inline constexpr WStringView kKeptUnreadText =
    W("The value that an earlier run kept cannot be read as its kind, and the key holds its "
      "default again, which the next run uses.");

// Whether a text of the setting may hold quotes around a part of it alone, which it then keeps as
// written, as a display name in a mail address. A password or a value of the protection and the
// signature may not: taken with its quotes, it would be one that nobody typed.
bool Set_TakesQuotedParts(const SettingsSchemaEntry& row);

// Whether a value of the setting is a secret, which no message shows and the registry keeps
// sealed: a password, or a server's address with a login in it, as no host name holds an "@". An
// empty value hides nothing.
bool Set_IsSecret(const SettingsSchemaEntry& row, WStringView value);

// Whether a switch of the command line gives a secret, by the settings whose key is its name or
// ends in it, as "UserPassword" or "SMTP.Password", ignoring case. A name that no setting has is
// judged by its spelling alone, as a password's or a token's.
bool Set_IsSecretSwitch(WStringView name, WStringView value);
