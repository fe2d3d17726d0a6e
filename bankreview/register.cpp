/*
 * Ties LGBANK to RunBankReview in the registry it is given.
 */
#include "bankreview/register.h"

#include "bankreview/bank_review.h"

namespace books {

void RegisterBankReview(ProgramRegistry& registry) {
  registry.Register(LGBANK, RunBankReview);
}

}  // namespace books
