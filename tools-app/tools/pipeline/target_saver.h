#pragma once

#include "tools-app/tools/wizard_tool.h"

// Gives a target its engine document, with its content and settings.
using TargetBuilder = std::function<ErrCode(CDocumentItem& target)>;

// The Save stage of every tool that writes PDF files: builds each target, numbers, marks, signs
// and optimises it, names it and writes it. A target that is not a source gets the tool's options.
// False when there was nothing to save or the run was stopped.
bool Tool_SaveTargets(CWizardTool& tool, CStageListener& listener, const TargetBuilder& build);
