#pragma once

// The frames of the toolbar buttons, up and pressed ("PNG" resources, drawn in pictures/*.svg).
#define IDP_TOOLBAR_BUTTON 271
#define IDP_TOOLBAR_BUTTON_PRESSED 272
