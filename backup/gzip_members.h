// A gzip file made of several members compressed side by side, one per
// processor: gzip's own format (RFC 1952) lets members follow one another,
// and every reader (gzip, tar, libarchive) reads them as one stream. A
// single stream is compressed on one processor only, which made it most
// of the time a backup took.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "base/outcome.h"

namespace books {

// At least this much goes in each member: smaller ones cost more in
// headers and lost matches than they save in time.
inline constexpr std::size_t kLeastMemberBytes = 256 * 1024;

// A piece at least this large is compressed where it lies, in members of
// its own; smaller ones are gathered into a member with their neighbours.
inline constexpr std::size_t kPieceCompressedInPlace = 64 * 1024;

// The pieces, one after another, gzip-compressed at the fastest level in
// members of nearly equal size (one for less than kLeastMemberBytes in
// all), compressed on up to `threads` threads. The pieces are read where
// they lie: only the small ones are copied, to gather them into a member.
// Refused only when the compressor cannot work (out of memory).
Outcome<std::string> GzipInMembers(std::span<const std::string_view> pieces,
                                   int threads);
inline Outcome<std::string> GzipInMembers(std::string_view bytes, int threads) {
  return GzipInMembers(std::span<const std::string_view>(&bytes, 1), threads);
}

// How many threads a backup compresses and digests on here: the
// processors, at most four.
int GzipMembersHere();

}  // namespace books
