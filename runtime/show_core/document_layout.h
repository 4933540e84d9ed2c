// The order of a stored document: the header string, the slide-show root (its tag and
// version, the tagged slides, the music playlist), then the resource manager's level.
// The readers here walk that order; what a slide or the manager's body becomes is the
// caller's (the player builds its device-side classes, the tests and the composer use
// the stored forms).
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "document/archive.h"
#include "document/io_item.h"

namespace zv {

inline constexpr char16_t kDocumentHeader[] = u"VXT v 4.0.0";
inline constexpr char16_t kSlideShowTag[] = u"KL_SlideShow_Light";
inline constexpr int32_t kSlideShowVersion = 1;
inline constexpr char16_t kDocResManagerTag[] = u"KL_DocResManager";

class SlideRecord;

using Playlist = std::vector<KL_SafePtr<KL_AudioFile>>;

// Reads one tagged slide and keeps it; false when it cannot be read in step (its tag is
// not a slide class, or its body failed).
using SlideReader = std::function<bool(ReadContext&)>;

// The header (read, not compared).
std::u16string ReadDocumentHeader(ReadContext& ctx);
// The root level: tag and version (not checked), the slides through `readSlide`, the
// playlist. False when a slide could not be read or the archive failed; the archive is
// then failed, so nothing after it is trusted.
bool ReadSlideShowRoot(ReadContext& ctx, const SlideReader& readSlide, Playlist* playlist);
// The manager's tag (not compared); returns its version for the manager's body.
int32_t ReadResourceManagerLevel(ReadContext& ctx);

void WriteDocumentHeader(WriteContext& ctx);
void WriteSlideShowRoot(WriteContext& ctx, std::span<const SlideRecord* const> slides, const Playlist& playlist);

}  // namespace zv
