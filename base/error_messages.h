#pragma once

#include "base/error_registry.h"

// The registry's sources of texts.

std::span<const ErrMessage> Err_CommonMessages();
std::span<const ErrFacility> Err_KnownFacilities();
// Empty when the system has no text for the error.
std::string Err_SystemMessage(uint32_t error);
