#pragma once

#include "pdf/writer/canvas/form.h"
#include "pdf/writer/signing/signature.h"

// Fills the layer with the graphic and the lines that the signature's flags select. A picture that
// cannot be read is left out.
ErrCode Wrt_BuildSignatureAppearance(CPdfForm& layer, const CPdfSignature& signature);
