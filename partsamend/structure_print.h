// The printed structure of assemblies: each assembly's lines at every
// level, indented by level, with the quantity one assembly takes and the
// costs rolled up from the parts.
#pragma once

#include <vector>

#include "library/context.h"
#include "stock/parts_books.h"

namespace books {

// Prints the structure of each of `assemblies` on report pages, one after
// another; refused (nothing printed) when a structure cannot be exploded.
Outcome<void> PrintStructures(Context& context, const PartsBooks& books,
                              const PartsStructures& structures,
                              const PartCost& costs,
                              const std::vector<PartsItem>& assemblies);

}  // namespace books
