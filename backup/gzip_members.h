// A gzip file made of several members compressed side by side, one per
// processor: gzip's own format (RFC 1952) lets members follow one another,
// and every reader (gzip, tar, libarchive) reads them as one stream. A
// single stream is compressed on one processor only, which made it most
// of the time a backup took.
#pragma once

#include <string>
#include <string_view>

#include "base/outcome.h"

namespace books {

// At least this much goes in each member: smaller ones cost more in
// headers and lost matches than they save in time.
inline constexpr std::size_t kLeastMemberBytes = 256 * 1024;

// `bytes` gzip-compressed at the fastest level, in up to `members` members
// of nearly equal size (one for less than kLeastMemberBytes each).
// Refused only when zlib cannot work (out of memory).
Outcome<std::string> GzipInMembers(std::string_view bytes, int members);

// How many members, and so threads, a backup uses here: the processors,
// at most four.
int GzipMembersHere();

}  // namespace books
