#pragma once

#include "tools-app/model/records/graphics_settings.h"
#include "tools-app/panels/binding/field_binder.h"

// For a dialog whose template includes image_class_fields.rci.
void Ui_BindImageClassFields(const CDialog& dialog, CFieldBinder& fields,
                             GraphicsSettings* graphics);
void Ui_UpdateImageClassFields(const CDialog& dialog);
