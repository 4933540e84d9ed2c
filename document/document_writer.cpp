/*
 * Appends document values to one growing byte buffer, so the stored order is the order of the
 * calls. The full file record is the resource id and module followed by the short record, and both
 * build on the same string and byte writes. String lengths are encoded in PutLength, and a length
 * or file size beyond its field throws.
 */
#include "document/document_writer.h"

#include <stdexcept>

namespace zv {

void DocumentWriter::WriteRaw(size_t count, const void* bytes) {
  // An empty span may carry a null pointer, so nothing is done with it.
  if (count == 0) return;
  const auto* p = static_cast<const uint8_t*>(bytes);
  bytes_.insert(bytes_.end(), p, p + count);
}

void DocumentWriter::PutLength(size_t length, LengthForm form) {
  if (length > 0xFFFFFFFFu) throw std::length_error("string too long for the document");
  // 0xFF in the length byte announces a wider form, so one byte holds at most 0xFE. A length of
  // 300 is therefore written as 0xFF and a 16-bit 300 even when Byte was asked for.
  if (form == LengthForm::Shortest || (form == LengthForm::Byte && length >= 0xFF))
    form = length < 0xFF ? LengthForm::Byte : length < 0xFFFF ? LengthForm::Word : LengthForm::DWord;
  // 0xFFFF is likewise kept as the mark of the 32-bit form, so a Word length ends at 0xFFFE.
  if (form == LengthForm::Word && length >= 0xFFFF) form = LengthForm::DWord;
  switch (form) {
    case LengthForm::Byte:
      Put(static_cast<uint8_t>(length));
      break;
    case LengthForm::Word:
      Put(static_cast<uint8_t>(0xFF));
      Put(static_cast<uint16_t>(length));
      break;
    default:
      Put(static_cast<uint8_t>(0xFF));
      Put(static_cast<uint16_t>(0xFFFF));
      Put(static_cast<uint32_t>(length));
      break;
  }
}

void DocumentWriter::WriteWStringAs(std::u16string_view units, StringForm form) {
  WriteRaw(3, form.marker.data());
  PutLength(units.size(), form.length);
  bytes_.reserve(bytes_.size() + 2 * units.size());
  for (char16_t c : units) {
    bytes_.push_back(static_cast<uint8_t>(c & 0xFF));
    bytes_.push_back(static_cast<uint8_t>(c >> 8));
  }
}

void DocumentWriter::WriteNarrowString(std::string_view bytes, LengthForm form) {
  PutLength(bytes.size(), form);
  WriteRaw(bytes.size(), bytes.data());
}

void DocumentWriter::WriteFileRecord(int32_t resourceId, std::u16string_view module,
                                     std::span<const uint8_t> bytes, std::u16string_view path) {
  WriteInt(resourceId);
  WriteWString(module);
  WriteShortFileRecord(bytes, path);
}

void DocumentWriter::WriteShortFileRecord(std::span<const uint8_t> bytes, std::u16string_view path) {
  if (bytes.size() > static_cast<size_t>(INT32_MAX)) throw std::length_error("file too large for the document");
  WriteInt(static_cast<int32_t>(bytes.size()));
  WriteBytes(bytes);
  WriteWString(path);
}

void DocumentWriter::WriteFileData(const FileData& r) {
  // A record without a buffer is written with size 0.
  WriteFileRecord(r.ResourceId(), r.Module(),
                  std::span<const uint8_t>(r.Data(), r.Data() ? static_cast<size_t>(r.Size()) : 0), r.Path());
}

void DocumentWriter::WriteFileDataShort(const FileBytes& r) {
  WriteShortFileRecord(std::span<const uint8_t>(r.Data(), r.Data() ? static_cast<size_t>(r.Size()) : 0),
                       r.Path());
}

}  // namespace zv
