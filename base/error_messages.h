#pragma once

#include "base/error_registry.h"

// The registry's sources of texts.

std::span<const ErrMessage> Err_CommonMessages();
std::span<const ErrFacility> Err_KnownFacilities();
// The system's text, with its line end; empty when there is none. Takes a 16-bit error or a
// whole result.
std::string Err_SystemMessage(uint32_t error);
