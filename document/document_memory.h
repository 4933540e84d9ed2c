// Reading a whole document held in memory (the locked resource): the header string is read
// from the buffer, the rest through the player's archive by `readBody`. The result is 0, or
// the document failure when the block is empty or any read would have passed its end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "document/archive.h"
#include "document/resource_buffer.h"

namespace zv {

template <class Body>
uint32_t ReadDocumentFromMemory(const uint8_t* data, size_t size, std::u16string* header, Body&& readBody) {
  if (data == nullptr || size == 0) return kDocumentLoadFailure;
  ResourceBuffer buffer(data, size);
  buffer.ReadWString(header);
  ResourceArchive archive(&buffer);
  ReadContext ctx{&archive};
  readBody(ctx);
  return buffer.Failed() ? kDocumentLoadFailure : 0;
}

}  // namespace zv
