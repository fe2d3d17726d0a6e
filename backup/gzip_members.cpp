#include "backup/gzip_members.h"

#include <zlib.h>

#include <algorithm>
#include <system_error>
#include <thread>
#include <vector>

namespace books {
namespace {

// One member: header, deflate stream and trailer of `bytes`.
bool CompressMember(std::string_view bytes, std::string& out) {
  z_stream stream{};
  // 15 bits of window, and 16 more for a gzip header and trailer; level 1,
  // the fastest: the books' fixed records shrink nearly as well with it,
  // in a fraction of the time, and a backup is taken before every month
  // end.
  if (deflateInit2(&stream, 1, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) !=
      Z_OK)
    return false;
  out.resize(deflateBound(&stream, static_cast<uLong>(bytes.size())));
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  const int status = deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return status == Z_STREAM_END;
}

}  // namespace

Outcome<std::string> GzipInMembers(std::string_view bytes, int members) {
  const std::size_t wanted = static_cast<std::size_t>(std::max(members, 1));
  const std::size_t count =
      std::clamp<std::size_t>(bytes.size() / kLeastMemberBytes, 1, wanted);
  const std::size_t share = (bytes.size() + count - 1) / count;
  std::vector<std::string> compressed(count);
  std::vector<char> ok(count, 0);
  const auto compress = [&](std::size_t i) {
    const std::size_t start = std::min(bytes.size(), i * share);
    ok[i] = CompressMember(bytes.substr(start, share), compressed[i]);
  };
  std::vector<std::thread> helpers;
  for (std::size_t i = 1; i < count; ++i) {
    try {
      helpers.emplace_back(compress, i);
    } catch (const std::system_error&) {
      compress(i);  // no thread to be had: this one does it
    }
  }
  compress(0);
  for (std::thread& helper : helpers) helper.join();
  std::size_t total = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (!ok[i]) return RefusedWith("the archive cannot be compressed");
    total += compressed[i].size();
  }
  std::string whole;
  whole.reserve(total);
  for (const std::string& member : compressed) whole += member;
  return whole;
}

int GzipMembersHere() {
  return static_cast<int>(
      std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
}

}  // namespace books
