#pragma once

// The "PNG" resources, drawn in pictures/*.svg.

#define IDP_ABOUT 259
// The frames of the push buttons, plain and flat, up and pushed.
#define IDP_BUTTON_FACE 277
#define IDP_BUTTON_FACE_PUSHED 278
#define IDP_BUTTON_FLAT 279
#define IDP_BUTTON_FLAT_PUSHED 280
