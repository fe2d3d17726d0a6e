#pragma once

#include "library/runtime.h"

namespace books {

void RegisterPartsEnquiry(ProgramRegistry& registry);

}  // namespace books
