#pragma once

#include "tools-app/shell/wizard/wizard_host.h"
#include "tools-app/shell/wizard/wizard_page.h"

// The pages of the frame's tool, in order.
WizardPages Ui_MakeToolPages(CWizardFrame& frame);
