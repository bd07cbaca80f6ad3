#pragma once

// Whether the user has pressed Cancel since the current step began. Any thread may ask.
bool App_IsCancelled();
// For the progress dialog.
void App_SetCancelled(bool cancelled);
