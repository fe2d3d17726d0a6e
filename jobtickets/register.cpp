/*
 * Ties the two job programs to their program codes, so the registry can find them.
 */
#include "jobtickets/register.h"

#include "jobtickets/job_cards.h"
#include "jobtickets/job_ticket.h"

namespace books {

void RegisterJobTickets(ProgramRegistry& registry) {
  registry.Register(BXTICKET, RunJobTicketProgram);
  registry.Register(BXCARDS, RunJobCardsProgram);
}

}  // namespace books
