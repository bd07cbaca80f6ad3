#pragma once

#include "tools-app/model/records/signature_settings.h"

// Asks for an identity and creates a digital ID in the store or as a file, as the settings' type
// says. On success the settings name the new ID.
bool Ui_RunSelfSignedIdDialog(CSignatureSettings* signature);
