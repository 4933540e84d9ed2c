// The persistence vocabulary: a stored level's fields listed once, in stored order, each
// with its short name, its encoding (given by the member's type), the versions that hold
// it and what a read does to it. One walk of the list reads the level, one writes it, one
// sets a field from text by name, so a level's read and write cannot drift apart.
//
//   static constexpr auto StoredFields() {
//     return Fields(Stored("opacity", &KL_WaterfallFX::opacity).Notified(),
//                   Stored("layer_count", &KL_WaterfallFX::layer_count),
//                   Stored("mask_guid", &KL_FX_Constructor::mask_key, &MaskKey::guid),
//                   Stored("back_amount", &KL_MoveFX::back_amount).Since(2).Notified(),
//                   Custom("points", &KL_AirBrush::ReadPoints, &KL_AirBrush::WritePoints))
//         .ThenConvert(&KL_MoveFX::ConvertOlder);  // run once the level and its base are read
//   }
//
// Encodings by member type (a member path of several pointers reaches inside a member):
//   MediaParamTB<uint32_t> and the scaled, speed, time and direction parameters: uint32
//   SmartCOLORREF: int32 COLORREF           MediaParamTB<int32_t>: int32 parameter value
//   MediaParamTB<float>, float: float32     MediaParamTB<Vec3>, Vec3: three float32
//   MediaParamTB<mrv_string>, std::u16string: wide string
//   MediaParamTB<Guid>, Guid: GUID text     KL_FileLink3 and its kinds: path, int64 stamp
//   ImageLinkList: int32 count, links       IntParamList: int32 count, parameter values
//   MediaQuad, MediaRectangle, SmartColorHSB, ParamPair: their records (params_io.h)
//   uint32_t, int32_t, int64_t, int16_t, uint8_t, bool, Pair32: the primitive
//   MediaParamTB<Pair32> (a point): two int32, x then y
//   FileBytes: short file record            FileData: full file record
//   Framed(...): a member with a level chain of its own (tag, version, its Read)
//   Custom(...): the level's own reader and writer for a form no encoding gives
//   Ignored<Form>(...): read and dropped (written as the form's default value)
//
// A read value is stored as read unless the field says Notified(): then it is assigned,
// and the parameter's controls told, only when it differs. Either way a scaled parameter's
// own float view follows its value. Setting a field from text assigns with notification,
// as an editor would.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "document/archive.h"
#include "document/file_link.h"
#include "document/guid.h"
#include "document/io_item.h"
#include "document/media_params.h"
#include "document/params_io.h"

namespace zv {

// What reading a value does to its parameter (each record says which, per field).
enum class OnRead : uint8_t {
  kStored,    // stored as read; no control is told
  kNotified,  // assigned, and the parameter's controls told, when it differs
};

// The stored versions of the level that hold a field.
struct VersionRange {
  int32_t first = std::numeric_limits<int32_t>::min();
  int32_t last = std::numeric_limits<int32_t>::max();
  constexpr bool Holds(int32_t v) const { return v >= first && v <= last; }
};

// ---- text forms shared by the encodings (stored_fields.cpp)

namespace stored_text {
bool ParseUInt32(std::string_view text, uint32_t* out);  // decimal or 0x hexadecimal
bool ParseInt32(std::string_view text, int32_t* out);
bool ParseInt64(std::string_view text, int64_t* out);
bool ParseFloat(std::string_view text, float* out);
bool ParseBool(std::string_view text, bool* out);  // 0, 1, false, true
// Exactly `count` floats separated by commas and/or spaces.
bool ParseFloats(std::string_view text, float* out, size_t count);
bool ParseInts(std::string_view text, int32_t* out, size_t count);
std::optional<std::u16string> FromUtf8(std::string_view text);
std::string ToUtf8(std::u16string_view text);
// "path|stamp".
bool ParseLink(std::string_view text, FileLinkData* out);
std::string LinkText(const FileLinkData& link);
std::string FloatText(float v);
std::string FloatsText(const float* v, size_t count);
}  // namespace stored_text

// ---- encodings

namespace stored_detail {

template <class M, class V>
concept ParamOf = std::is_base_of_v<MediaParamTB<V>, M>;

// A scaled parameter's float view follows its stored value (no control is told).
template <class P>
void Refresh(P& p) {
  if constexpr (requires { p.Recompute(); }) p.Recompute();
}

// An encoding of one value type V: how V is read, written and given as text. Members of
// type V are read into directly; parameters holding a V are read as the field says.
template <class V, class Io>
struct ValueForm {
  using Value = V;
  static constexpr bool kNotifies = true;

  template <class M>
  static void Read(ReadContext& ctx, M& m, OnRead how) {
    if constexpr (ParamOf<M, V>) {
      if (how == OnRead::kNotified) {
        V v{};
        Io::Read(ctx, v);
        m.Set(v);
      } else {
        Io::Read(ctx, m.Value());
        Refresh(m);
      }
    } else {
      Io::Read(ctx, m);
    }
  }
  template <class M>
  static void Write(WriteContext& ctx, const M& m) {
    if constexpr (ParamOf<M, V>)
      Io::Write(ctx, m.Get());
    else
      Io::Write(ctx, m);
  }
  template <class M>
  static bool Parse(std::string_view text, M& m) {
    V v{};
    if (!Io::Parse(text, v)) return false;
    if constexpr (ParamOf<M, V>)
      m.Set(v);
    else
      m = v;
    return true;
  }
  template <class M>
  static std::string Text(const M& m) {
    if constexpr (ParamOf<M, V>)
      return Io::Text(m.Get());
    else
      return Io::Text(m);
  }
};

struct UInt32Io {
  static constexpr std::string_view kName = "uint32";
  static void Read(ReadContext& c, uint32_t& v) { c.archive->ReadUInt(&v); }
  static void Write(WriteContext& c, uint32_t v) { c.archive->WriteUInt(v); }
  static bool Parse(std::string_view t, uint32_t& v) { return stored_text::ParseUInt32(t, &v); }
  static std::string Text(uint32_t v) { return std::to_string(v); }
};
struct ParamValueIo {
  static constexpr std::string_view kName = "int32 parameter value";
  static void Read(ReadContext& c, int32_t& v) { c.archive->ReadParamValue(&v); }
  static void Write(WriteContext& c, int32_t v) { c.archive->WriteParamValue(v); }
  static bool Parse(std::string_view t, int32_t& v) { return stored_text::ParseInt32(t, &v); }
  static std::string Text(int32_t v) { return std::to_string(v); }
};
struct Int32Io {
  static constexpr std::string_view kName = "int32";
  static void Read(ReadContext& c, int32_t& v) { c.archive->ReadInt(&v); }
  static void Write(WriteContext& c, int32_t v) { c.archive->WriteInt(v); }
  static bool Parse(std::string_view t, int32_t& v) { return stored_text::ParseInt32(t, &v); }
  static std::string Text(int32_t v) { return std::to_string(v); }
};
// A COLORREF (red in the low byte), stored as an int32.
struct ColourIo {
  static constexpr std::string_view kName = "colour";
  static void Read(ReadContext& c, uint32_t& v) {
    int32_t stored = static_cast<int32_t>(v);
    c.archive->ReadInt(&stored);
    v = static_cast<uint32_t>(stored);
  }
  static void Write(WriteContext& c, uint32_t v) { c.archive->WriteInt(static_cast<int32_t>(v)); }
  static bool Parse(std::string_view t, uint32_t& v) { return stored_text::ParseUInt32(t, &v); }
  static std::string Text(uint32_t v);
};
struct Int64Io {
  static constexpr std::string_view kName = "int64";
  static void Read(ReadContext& c, int64_t& v) { c.archive->ReadInt64(&v); }
  static void Write(WriteContext& c, int64_t v) { c.archive->WriteInt64(v); }
  static bool Parse(std::string_view t, int64_t& v) { return stored_text::ParseInt64(t, &v); }
  static std::string Text(int64_t v) { return std::to_string(v); }
};
struct Int16Io {
  static constexpr std::string_view kName = "int16";
  static void Read(ReadContext& c, int16_t& v) { c.archive->ReadShort(&v); }
  static void Write(WriteContext& c, int16_t v) { c.archive->WriteShort(v); }
  static bool Parse(std::string_view t, int16_t& v) {
    int32_t w = 0;
    if (!stored_text::ParseInt32(t, &w) || w < INT16_MIN || w > INT16_MAX) return false;
    v = static_cast<int16_t>(w);
    return true;
  }
  static std::string Text(int16_t v) { return std::to_string(v); }
};
struct ByteIo {
  static constexpr std::string_view kName = "byte";
  static void Read(ReadContext& c, uint8_t& v) { c.archive->ReadByte(&v); }
  static void Write(WriteContext& c, uint8_t v) { c.archive->WriteByte(v); }
  static bool Parse(std::string_view t, uint8_t& v) {
    uint32_t w = 0;
    if (!stored_text::ParseUInt32(t, &w) || w > 0xFF) return false;
    v = static_cast<uint8_t>(w);
    return true;
  }
  static std::string Text(uint8_t v) { return std::to_string(v); }
};
struct BoolIo {
  static constexpr std::string_view kName = "bool byte";
  static void Read(ReadContext& c, bool& v) { c.archive->ReadBool(&v); }
  static void Write(WriteContext& c, bool v) { c.archive->WriteBool(v); }
  static bool Parse(std::string_view t, bool& v) { return stored_text::ParseBool(t, &v); }
  static std::string Text(bool v) { return v ? "1" : "0"; }
};
struct FloatIo {
  static constexpr std::string_view kName = "float";
  static void Read(ReadContext& c, float& v) { c.archive->ReadFloat(&v); }
  static void Write(WriteContext& c, float v) { c.archive->WriteFloat(v); }
  static bool Parse(std::string_view t, float& v) { return stored_text::ParseFloat(t, &v); }
  static std::string Text(float v) { return stored_text::FloatText(v); }
};
struct Vec3Io {
  static constexpr std::string_view kName = "three floats";
  static void Read(ReadContext& c, Vec3& v) {
    c.archive->ReadFloat(&v.x);
    c.archive->ReadFloat(&v.y);
    c.archive->ReadFloat(&v.z);
  }
  static void Write(WriteContext& c, const Vec3& v) {
    c.archive->WriteFloat(v.x);
    c.archive->WriteFloat(v.y);
    c.archive->WriteFloat(v.z);
  }
  static bool Parse(std::string_view t, Vec3& v) {
    float f[3];
    if (!stored_text::ParseFloats(t, f, 3)) return false;
    v = {f[0], f[1], f[2]};
    return true;
  }
  static std::string Text(const Vec3& v) {
    const float f[3] = {v.x, v.y, v.z};
    return stored_text::FloatsText(f, 3);
  }
};
struct PairIo {
  static constexpr std::string_view kName = "two int32";
  static void Read(ReadContext& c, Pair32& v) { c.archive->ReadPair(&v); }
  static void Write(WriteContext& c, const Pair32& v) { c.archive->WritePair(v); }
  static bool Parse(std::string_view t, Pair32& v) {
    int32_t i[2];
    if (!stored_text::ParseInts(t, i, 2)) return false;
    v = {i[0], i[1]};
    return true;
  }
  static std::string Text(const Pair32& v) { return std::to_string(v.first) + "," + std::to_string(v.second); }
};
struct WStringIo {
  static constexpr std::string_view kName = "wide string";
  static void Read(ReadContext& c, std::u16string& v) { c.archive->ReadWString(&v); }
  static void Write(WriteContext& c, const std::u16string& v) { c.archive->WriteWString(v); }
  static bool Parse(std::string_view t, std::u16string& v) {
    auto wide = stored_text::FromUtf8(t);
    if (!wide) return false;
    v = std::move(*wide);
    return true;
  }
  static std::string Text(const std::u16string& v) { return stored_text::ToUtf8(v); }
};
struct GuidIo {
  static constexpr std::string_view kName = "GUID text";
  static void Read(ReadContext& c, Guid& v) { ReadGuid(c, &v); }
  static void Write(WriteContext& c, const Guid& v) { WriteGuid(c, v); }
  static bool Parse(std::string_view t, Guid& v);
  static std::string Text(const Guid& v) { return stored_text::ToUtf8(GuidToText(v)); }
};

template <class Io, class V>
struct NamedForm : ValueForm<V, Io> {
  static constexpr std::string_view kName = Io::kName;
};

using UInt32Form = NamedForm<UInt32Io, uint32_t>;
using ParamValueForm = NamedForm<ParamValueIo, int32_t>;
using Int32Form = NamedForm<Int32Io, int32_t>;
using ColourForm = NamedForm<ColourIo, uint32_t>;
using Int64Form = NamedForm<Int64Io, int64_t>;
using Int16Form = NamedForm<Int16Io, int16_t>;
using ByteForm = NamedForm<ByteIo, uint8_t>;
using BoolForm = NamedForm<BoolIo, bool>;
using FloatForm = NamedForm<FloatIo, float>;
using Vec3Form = NamedForm<Vec3Io, Vec3>;
using PairForm = NamedForm<PairIo, Pair32>;
using WStringForm = NamedForm<WStringIo, std::u16string>;
using GuidForm = NamedForm<GuidIo, Guid>;

// A file link: its path, then its 64-bit stamp.
struct FileLinkForm {
  static constexpr std::string_view kName = "file link";
  static constexpr bool kNotifies = true;
  static void Read(ReadContext& ctx, KL_FileLink3& link, OnRead how) {
    const FileLinkData before = link.Data();
    ReadFileLink(ctx, &link);
    if (how == OnRead::kNotified && !(link.Data() == before)) link.NotifyControls(nullptr);
  }
  static void Write(WriteContext& ctx, const KL_FileLink3& link) { WriteFileLink(ctx, link); }
  static bool Parse(std::string_view text, KL_FileLink3& link) {
    FileLinkData data;
    if (!stored_text::ParseLink(text, &data)) return false;
    if (data == link.Data()) return true;
    link.Assign(std::move(data));
    link.NotifyControls(nullptr);
    return true;
  }
  static std::string Text(const KL_FileLink3& link) { return stored_text::LinkText(link.Data()); }
};

// An int32 count, then each image link: "path|stamp;path|stamp" as text.
struct ImageLinksForm {
  static constexpr std::string_view kName = "image links";
  static constexpr bool kNotifies = false;
  static void Read(ReadContext& ctx, ImageLinkList& list, OnRead) { ReadImageLinks(ctx, &list); }
  static void Write(WriteContext& ctx, const ImageLinkList& list) { WriteImageLinks(ctx, list); }
  static bool Parse(std::string_view text, ImageLinkList& list);
  static std::string Text(const ImageLinkList& list);
};

struct IntParamsForm {
  static constexpr std::string_view kName = "int32 parameter values";
  static constexpr bool kNotifies = false;
  static void Read(ReadContext& ctx, IntParamList& list, OnRead) { ReadIntParams(ctx, &list); }
  static void Write(WriteContext& ctx, const IntParamList& list) { WriteIntParams(ctx, list); }
  static bool Parse(std::string_view, IntParamList&) { return false; }
  static std::string Text(const IntParamList& list);
};

// The records of params_io.h, read as stored.
template <class T>
struct RecordForm {
  static constexpr bool kNotifies = false;
  static void Read(ReadContext& ctx, T& v, OnRead) { ReadStored(ctx, v); }
  static void Write(WriteContext& ctx, const T& v) { WriteStored(ctx, v); }
};
struct QuadForm : RecordForm<MediaQuad> {
  static constexpr std::string_view kName = "MediaQuad";
  static bool Parse(std::string_view text, MediaQuad& q);
  static std::string Text(const MediaQuad& q);
};
struct RectangleForm : RecordForm<MediaRectangle> {
  static constexpr std::string_view kName = "MediaRectangle";
  static bool Parse(std::string_view text, MediaRectangle& r);
  static std::string Text(const MediaRectangle& r);
};
struct ColorHsbForm : RecordForm<SmartColorHSB> {
  static constexpr std::string_view kName = "HSB colour";
  static bool Parse(std::string_view text, SmartColorHSB& c);
  static std::string Text(const SmartColorHSB& c);
};
struct ParamPairForm : RecordForm<ParamPair> {
  static constexpr std::string_view kName = "duration pair";
  static bool Parse(std::string_view text, ParamPair& p);
  static std::string Text(const ParamPair& p);
};

// Embedded files: not given as text.
struct ShortFileForm {
  static constexpr std::string_view kName = "short file record";
  static constexpr bool kNotifies = false;
  static void Read(ReadContext& ctx, FileBytes& f, OnRead) { ctx.archive->ReadFileDataShort(&f); }
  static void Write(WriteContext& ctx, const FileBytes& f) { ctx.archive->WriteFileDataShort(f); }
};
struct FileRecordForm {
  static constexpr std::string_view kName = "file record";
  static constexpr bool kNotifies = false;
  static void Read(ReadContext& ctx, FileData& f, OnRead) { ctx.archive->ReadFileData(&f); }
  static void Write(WriteContext& ctx, const FileData& f) { ctx.archive->WriteFileData(f); }
};

// A member with a level chain of its own: its tag (read, not compared), its version, its Read.
struct FramedForm {
  static constexpr std::string_view kName = "framed level";
  static constexpr bool kNotifies = false;
  template <class M>
  static void Read(ReadContext& ctx, M& m, OnRead) {
    m.Read(ctx, ReadLevelVersion(ctx));
  }
  template <class M>
  static void Write(WriteContext& ctx, const M& m) {
    m.WriteLevel(ctx);
  }
};

// The encoding a member type is stored with.
template <class M>
constexpr auto DefaultFormOf() {
  if constexpr (std::is_base_of_v<SmartCOLORREF, M>) return ColourForm{};
  else if constexpr (ParamOf<M, uint32_t> || std::is_same_v<M, uint32_t>) return UInt32Form{};
  else if constexpr (ParamOf<M, int32_t>) return ParamValueForm{};
  else if constexpr (std::is_same_v<M, int32_t>) return Int32Form{};
  else if constexpr (ParamOf<M, float> || std::is_same_v<M, float>) return FloatForm{};
  else if constexpr (ParamOf<M, Vec3> || std::is_same_v<M, Vec3>) return Vec3Form{};
  else if constexpr (ParamOf<M, mrv_string> || std::is_same_v<M, std::u16string>) return WStringForm{};
  else if constexpr (ParamOf<M, Guid> || std::is_same_v<M, Guid>) return GuidForm{};
  else if constexpr (std::is_same_v<M, int64_t>) return Int64Form{};
  else if constexpr (std::is_same_v<M, int16_t>) return Int16Form{};
  else if constexpr (std::is_same_v<M, uint8_t>) return ByteForm{};
  else if constexpr (std::is_same_v<M, bool>) return BoolForm{};
  else if constexpr (ParamOf<M, Pair32> || std::is_same_v<M, Pair32>) return PairForm{};
  else if constexpr (std::is_base_of_v<KL_FileLink3, M>) return FileLinkForm{};
  else if constexpr (std::is_same_v<M, ImageLinkList>) return ImageLinksForm{};
  else if constexpr (std::is_same_v<M, IntParamList>) return IntParamsForm{};
  else if constexpr (std::is_same_v<M, MediaQuad>) return QuadForm{};
  else if constexpr (std::is_same_v<M, MediaRectangle>) return RectangleForm{};
  else if constexpr (std::is_same_v<M, SmartColorHSB>) return ColorHsbForm{};
  else if constexpr (std::is_same_v<M, ParamPair>) return ParamPairForm{};
  else if constexpr (std::is_same_v<M, FileBytes>) return ShortFileForm{};
  else if constexpr (std::is_same_v<M, FileData>) return FileRecordForm{};
  else static_assert(sizeof(M) == 0, "no stored encoding for this member type: use Custom or Framed");
}

// Whether a notified read means something for the member (parameters and links).
template <class M>
constexpr bool kNotifiable = std::is_base_of_v<MediaParam, M>;

// The member reached from an owner through a path of member pointers.
template <class O, class P, class... Rest>
constexpr auto& Reach(O& owner, P first, Rest... rest) {
  if constexpr (sizeof...(Rest) == 0)
    return owner.*first;
  else
    return Reach(owner.*first, rest...);
}

template <class O, class P, class... Rest>
struct PathTarget {
  using Next = std::remove_reference_t<decltype(std::declval<O&>().*std::declval<P>())>;
  using Type = typename PathTarget<Next, Rest...>::Type;
};
template <class O, class P>
struct PathTarget<O, P> {
  using Type = std::remove_cvref_t<decltype(std::declval<O&>().*std::declval<P>())>;
};

template <class P>
struct MemberPointer;
template <class M, class C>
struct MemberPointer<M C::*> {
  using Class = C;
};

}  // namespace stored_detail

// ---- fields

// Field builders return copies with the guard or the read rule changed.
template <class Derived>
struct FieldGuards {
  VersionRange versions{};
  OnRead on_read = OnRead::kStored;

  // Present in this version and every later one.
  constexpr Derived Since(int32_t v) const { return With(VersionRange{v, versions.last}); }
  // Present up to this version only (older records).
  constexpr Derived Until(int32_t v) const { return With(VersionRange{versions.first, v}); }
  // Present in versions first..last only.
  constexpr Derived Only(int32_t first, int32_t last) const { return With(VersionRange{first, last}); }
  constexpr Derived Notified() const {
    Derived d = static_cast<const Derived&>(*this);
    d.on_read = OnRead::kNotified;
    return d;
  }

 private:
  constexpr Derived With(VersionRange r) const {
    Derived d = static_cast<const Derived&>(*this);
    d.versions = r;
    return d;
  }
};

// A member stored with an encoding.
template <class Form, class Member, class... Path>
struct StoredField : FieldGuards<StoredField<Form, Member, Path...>> {
  using FormType = Form;
  using MemberType = Member;
  std::string_view name;
  std::tuple<Path...> path;

  template <class O>
  constexpr auto& Of(O& owner) const {
    return std::apply([&](auto... p) -> auto& { return stored_detail::Reach(owner, p...); }, path);
  }
  void Read(auto& owner, ReadContext& ctx, int32_t) const { Form::Read(ctx, Of(owner), this->on_read); }
  void Write(const auto& owner, WriteContext& ctx) const { Form::Write(ctx, Of(owner)); }
  bool Parse(auto& owner, std::string_view text) const {
    if constexpr (requires(Member& m) { Form::Parse(std::string_view{}, m); })
      return Form::Parse(text, Of(owner));
    else
      return false;
  }
  std::optional<std::string> Text(const auto& owner) const {
    if constexpr (requires(const Member& m) { Form::Text(m); })
      return Form::Text(Of(owner));
    else
      return std::nullopt;
  }
  static constexpr std::string_view Encoding() { return Form::kName; }
  static constexpr bool kCanNotify = Form::kNotifies && stored_detail::kNotifiable<Member>;
  static constexpr bool kWritable = true;
};

// A member whose stored form only the level's own functions know.
template <class Owner>
struct CustomField : FieldGuards<CustomField<Owner>> {
  using ReadFn = void (Owner::*)(ReadContext&, int32_t version);
  using WriteFn = void (Owner::*)(WriteContext&) const;
  std::string_view name;
  ReadFn read = nullptr;
  WriteFn write = nullptr;  // null for a field of older records only
  bool has_writer = false;  // (a member pointer cannot be tested in a constant expression)

  void Read(auto& owner, ReadContext& ctx, int32_t version) const { (static_cast<Owner&>(owner).*read)(ctx, version); }
  void Write(const auto& owner, WriteContext& ctx) const {
    if (has_writer) (static_cast<const Owner&>(owner).*write)(ctx);
  }
  bool Parse(auto&, std::string_view) const { return false; }
  std::optional<std::string> Text(const auto&) const { return std::nullopt; }
  static constexpr std::string_view Encoding() { return "custom"; }
  static constexpr bool kCanNotify = false;
  constexpr bool Writable() const { return has_writer; }
};

// A value of older records that is read and dropped; a current record stores the form's
// default value.
template <class Form>
struct IgnoredField : FieldGuards<IgnoredField<Form>> {
  std::string_view name;

  void Read(auto&, ReadContext& ctx, int32_t) const {
    typename Form::Value v{};
    Form::Read(ctx, v, OnRead::kStored);
  }
  void Write(const auto&, WriteContext& ctx) const { Form::Write(ctx, typename Form::Value{}); }
  bool Parse(auto&, std::string_view) const { return false; }
  std::optional<std::string> Text(const auto&) const { return std::nullopt; }
  static constexpr std::string_view Encoding() { return Form::kName; }
  static constexpr bool kCanNotify = false;
};

template <class M, class C, class... More>
constexpr auto Stored(std::string_view name, M C::*member, More... more) {
  using Target = typename stored_detail::PathTarget<C, M C::*, More...>::Type;
  using Form = decltype(stored_detail::DefaultFormOf<Target>());
  StoredField<Form, Target, M C::*, More...> f{};
  f.name = name;
  f.path = {member, more...};
  return f;
}

// The same with an encoding other than the member type's (for instance a plain uint32_t
// that the record stores as a colour).
template <class Form, class M, class C, class... More>
constexpr auto StoredAs(std::string_view name, M C::*member, More... more) {
  using Target = typename stored_detail::PathTarget<C, M C::*, More...>::Type;
  StoredField<Form, Target, M C::*, More...> f{};
  f.name = name;
  f.path = {member, more...};
  return f;
}

template <class M, class C, class... More>
constexpr auto Framed(std::string_view name, M C::*member, More... more) {
  return StoredAs<stored_detail::FramedForm>(name, member, more...);
}

template <class Owner>
constexpr auto Custom(std::string_view name, void (Owner::*read)(ReadContext&, int32_t),
                      void (Owner::*write)(WriteContext&) const) {
  CustomField<Owner> f{};
  f.name = name;
  f.read = read;
  f.write = write;
  f.has_writer = true;
  return f;
}

// A field of older records only, read by the level's own function (no writer).
template <class Owner>
constexpr auto CustomRead(std::string_view name, void (Owner::*read)(ReadContext&, int32_t)) {
  CustomField<Owner> f{};
  f.name = name;
  f.read = read;
  return f;
}

template <class Form>
constexpr auto Ignored(std::string_view name) {
  IgnoredField<Form> f{};
  f.name = name;
  return f;
}

// Encodings by name, for StoredAs and Ignored.
using stored_detail::ColourForm;
using stored_detail::FileLinkForm;
using stored_detail::Int32Form;
using stored_detail::ParamValueForm;
using stored_detail::UInt32Form;

// ---- the level

// What a level lists: its fields in stored order, from which version its base level is
// stored (older records end after their own fields), whether the base level comes before
// the fields instead of after them, and a conversion of older versions run once the level
// and its base are read: void Owner::Convert(ReadContext&, int32_t version).
template <class Convert, class... F>
struct LevelFields {
  std::tuple<F...> fields;
  int32_t base_level_since = std::numeric_limits<int32_t>::min();
  Convert convert{};
  bool base_level_first = false;

  template <class Owner>
  constexpr LevelFields<void (Owner::*)(ReadContext&, int32_t), F...> ThenConvert(
      void (Owner::*hook)(ReadContext&, int32_t)) const {
    return {fields, base_level_since, hook, base_level_first};
  }
  constexpr LevelFields BaseLevelSince(int32_t version) const {
    LevelFields l = *this;
    l.base_level_since = version;
    return l;
  }
  // The base level is stored right after this level's tag and version, before its fields.
  constexpr LevelFields BaseLevelFirst() const {
    LevelFields l = *this;
    l.base_level_first = true;
    return l;
  }
  static constexpr size_t size() { return sizeof...(F); }
};

template <class... F>
constexpr LevelFields<std::nullptr_t, F...> Fields(F... fields) {
  return {std::tuple<F...>(fields...)};
}

namespace stored_detail {

template <class Field>
constexpr bool IsWritable(const Field& f) {
  if constexpr (requires { f.Writable(); })
    return f.Writable();
  else
    return true;
}

constexpr bool IsFieldName(std::string_view name) {
  if (name.empty() || name.size() > 40) return false;
  for (char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return true;
}

// The checks every level's list must pass (StoredLevel asserts them at compile time).
template <class List>
constexpr bool NamesAreUnique(const List& list) {
  bool unique = true;
  std::apply(
      [&](const auto&... a) {
        [[maybe_unused]] size_t i = 0;  // unused for a level of no fields
        (
            [&](const auto& fa) {
              size_t j = 0;
              (
                  [&](const auto& fb) {
                    if (j++ > i && fa.name == fb.name) unique = false;
                  }(a),
                  ...);
              ++i;
            }(a),
            ...);
      },
      list.fields);
  return unique;
}

template <class List>
constexpr bool NamesAreShortAscii(const List& list) {
  return std::apply([](const auto&... f) { return (IsFieldName(f.name) && ...); }, list.fields);
}

template <class List>
constexpr bool NotifiedOnlyOnParameters(const List& list) {
  return std::apply(
      [](const auto&... f) {
        return ((f.on_read == OnRead::kStored || std::remove_cvref_t<decltype(f)>::kCanNotify) && ...);
      },
      list.fields);
}

// A field the current version holds must have a writer.
template <class List>
constexpr bool CurrentFieldsAreWritable(const List& list, int32_t version) {
  return std::apply([&](const auto&... f) { return ((!f.versions.Holds(version) || IsWritable(f)) && ...); },
                    list.fields);
}

}  // namespace stored_detail

// The walks. Every field whose versions hold `version`, in order.
template <class Owner, class List>
void ReadLevelFields(ReadContext& ctx, Owner& owner, const List& list, int32_t version) {
  std::apply(
      [&](const auto&... f) {
        ((f.versions.Holds(version) ? f.Read(owner, ctx, version) : void()), ...);
      },
      list.fields);
}

template <class Owner, class List>
void WriteLevelFields(WriteContext& ctx, const Owner& owner, const List& list, int32_t version) {
  std::apply([&](const auto&... f) { ((f.versions.Holds(version) ? f.Write(owner, ctx) : void()), ...); },
             list.fields);
}

// Runs the list's conversion, when it has one.
template <class Owner, class List>
void ConvertLevel(ReadContext& ctx, Owner& owner, const List& list, int32_t version) {
  if constexpr (!std::is_null_pointer_v<std::remove_cvref_t<decltype(list.convert)>>)
    (owner.*list.convert)(ctx, version);
}

// Set by name: nothing when the level has no field of that name, else whether the text fit.
template <class Owner, class List>
std::optional<bool> SetLevelField(Owner& owner, const List& list, std::string_view name, std::string_view text) {
  std::optional<bool> result;
  std::apply(
      [&](const auto&... f) {
        ((!result && f.name == name ? void(result = f.Parse(owner, text)) : void()), ...);
      },
      list.fields);
  return result;
}

// An embedded file record by name: false when the level has no file-record field of that name.
template <class Owner, class List>
bool SetLevelFile(Owner& owner, const List& list, std::string_view name, const FileData& file) {
  bool set = false;
  std::apply(
      [&](const auto&... f) {
        [[maybe_unused]] auto one = [&](const auto& field) {
          using Field = std::remove_cvref_t<decltype(field)>;
          if constexpr (requires { typename Field::MemberType; }) {
            if constexpr (std::is_same_v<typename Field::MemberType, FileData>) {
              if (!set && field.name == name) {
                field.Of(owner) = file;
                set = true;
              }
            }
          }
        };
        (one(f), ...);
      },
      list.fields);
  return set;
}

template <class Owner, class List>
std::optional<std::string> LevelFieldText(const Owner& owner, const List& list, std::string_view name,
                                          bool* found) {
  std::optional<std::string> text;
  std::apply(
      [&](const auto&... f) {
        ((!*found && f.name == name ? void((*found = true, text = f.Text(owner))) : void()), ...);
      },
      list.fields);
  return text;
}

template <class Owner, class List>
void ListLevelFields(const Owner& owner, const List& list, std::vector<FieldInfo>* out) {
  std::apply(
      [&](const auto&... f) {
        (out->push_back({f.name, f.Encoding(), f.Text(owner).has_value()}), ...);
      },
      list.fields);
}

}  // namespace zv
