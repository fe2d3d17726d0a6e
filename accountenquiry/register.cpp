/*
 * Ties the LGENQ program to RunAccountEnquiry in the registry it is given.
 */
#include "accountenquiry/register.h"

#include "accountenquiry/account_enquiry.h"

namespace books {

void RegisterAccountEnquiry(ProgramRegistry& registry) {
  registry.Register(LGENQ, RunAccountEnquiry);
}

}  // namespace books
