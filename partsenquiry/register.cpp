#include "partsenquiry/register.h"

#include "partsenquiry/parts_enquiry_program.h"

namespace books {

void RegisterPartsEnquiry(ProgramRegistry& registry) {
  registry.Register(BXENQ, RunPartsEnquiryProgram);
}

}  // namespace books
