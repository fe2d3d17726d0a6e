/*
 * Makes RunBankReconcile the program the registry holds under LGRECON.
 */
#include "bankreconcile/register.h"

#include "bankreconcile/bank_reconcile.h"

namespace books {

void RegisterBankReconcile(ProgramRegistry& registry) {
  registry.Register(LGRECON, RunBankReconcile);
}

}  // namespace books
