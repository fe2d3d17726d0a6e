/*
 * Makes RunUnitTableProgram the routine that the registry holds under INUNITS.
 */
#include "units/register.h"

#include "units/unit_table_program.h"

namespace books {

void RegisterUnits(ProgramRegistry& registry) {
  registry.Register(INUNITS, RunUnitTableProgram);
}

}  // namespace books
