/*
 * Checks that the nominal files were left open before a later program of the chain builds its
 * ledger on them. AttachChainLedger tests the files first, then loads the categories, and attaches
 * the account and posting files last.
 */
#include "yearend/chain_start.h"

#include "library/message_screen.h"
#include "nominal/ledger_files.h"

namespace books {

void RequireChainFiles(Context& context, const std::string& screen_title,
                       bool postings) {
  const FileTable& files = context.platform.files;
  // A program that does not post needs the account file alone, so a closed posting file does not
  // stop it.
  if (files.IsOpen(kChainFiles.account) &&
      (!postings || files.IsOpen(kChainFiles.posting)))
    return;
  RefuseToStart(context, screen_title,
                context.program_name +
                    " runs only as part of accounts production,\n"
                    "started from LGACCPRD through the nominal ledger menu.",
                LGMENU);
}

void AttachChainLedger(Context& context, NominalLedger& ledger,
                       const std::string& screen_title, bool postings) {
  RequireChainFiles(context, screen_title, postings);
  const Outcome<void> loaded = ledger.LoadCategories();
  if (!loaded.ok())
    RefuseToStart(context, screen_title, loaded.reason(), LGMENU);
  ledger.AttachAccountFile();
  if (postings) ledger.AttachPostingFile();
}

}  // namespace books
