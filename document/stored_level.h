// StoredLevel<Self, Base, StoredBase>: what every stored class derives through. From
// Self's kTag, kVersion and StoredFields() (stored_fields.h) it supplies
//   Read(ctx, version)   own fields by version, then the base level's tag (not compared),
//                        version and Read, then the list's conversion of older versions;
//   WriteLevel(ctx)      tag, version, own fields, then the base level's WriteLevel;
//                        (a list marked BaseLevelFirst() stores the base level before the
//                        fields, as the sprite levels do);
//   Write(ctx)           the whole chain (WriteLevel of the most derived class);
//   Clone()              a copy made by Self's copy constructor, typed as the family's Clone
//                        (when the family declares one);
//   SetField, SetFileField, FieldText, ListFields  by name over the whole chain, own level first.
//
//   class KL_WaterfallFX : public StoredLevel<KL_WaterfallFX, KL_DirectionBased> {
//    public:
//     static constexpr char16_t kTag[] = u"KL_WaterfallFX";
//     static constexpr int32_t kVersion = 1;
//     static constexpr auto StoredFields() { return Fields(...); }
//   };
//
// StoredBase is the level stored below this one; it differs from the C++ base only where
// the record skips a class (the line-based effects store the centre themselves and go on
// with the effect base's level). A base without a level (KL_IOF_Item) ends the chain.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "document/io_item.h"
#include "document/stored_fields.h"

namespace zv {
namespace stored_detail {

template <class B>
concept HasLevel = requires {
  B::kTag;
  B::kVersion;
};
template <class B>
concept HasClone = requires(const B& b) { b.Clone(); };

// Clone comes with the level only where the family declares one (its return type is the
// family's: covariance would need Self complete).
template <class Self, class Base, bool = HasClone<Base>>
class CloneLevel : public Base {
 public:
  using Base::Base;
};

template <class Self, class Base>
class CloneLevel<Self, Base, true> : public Base {
 public:
  using Base::Base;
  using CloneResult = decltype(std::declval<const Base&>().Clone());

  CloneResult Clone() const override {
    // An abstract class is only ever a level of its subclasses, whose own Clone runs.
    if constexpr (std::is_abstract_v<Self>)
      return nullptr;
    else
      return new Self(static_cast<const Self&>(*this));
  }
};

}  // namespace stored_detail

template <class Self, class Base, class StoredBase = Base>
class StoredLevel : public stored_detail::CloneLevel<Self, Base> {
  using Parent = stored_detail::CloneLevel<Self, Base>;

 public:
  using Parent::Parent;

  bool Read(ReadContext& ctx, int32_t version) {
    CheckLevel();
    Self& self = static_cast<Self&>(*this);
    constexpr auto level = Self::StoredFields();
    bool ok = true;
    auto readBase = [&] {
      if constexpr (stored_detail::HasLevel<StoredBase>) {
        if (version >= level.base_level_since) ok = self.StoredBase::Read(ctx, ReadLevelVersion(ctx));
      }
    };
    if constexpr (level.base_level_first) readBase();
    ReadLevelFields(ctx, self, level, version);
    if constexpr (!level.base_level_first) readBase();
    ConvertLevel(ctx, self, level, version);
    return ok;
  }

  void WriteLevel(WriteContext& ctx) const {
    CheckLevel();
    const Self& self = static_cast<const Self&>(*this);
    constexpr auto level = Self::StoredFields();
    WriteLevelHeader(ctx, Self::kTag, Self::kVersion);
    auto writeBase = [&] {
      if constexpr (stored_detail::HasLevel<StoredBase>) {
        if (Self::kVersion >= level.base_level_since) self.StoredBase::WriteLevel(ctx);
      }
    };
    if constexpr (level.base_level_first) writeBase();
    WriteLevelFields(ctx, self, level, Self::kVersion);
    if constexpr (!level.base_level_first) writeBase();
  }

  void Write(WriteContext& ctx) const override { static_cast<const Self&>(*this).WriteLevel(ctx); }
  std::u16string_view Tag() const override { return Self::kTag; }

  bool SetField(std::string_view name, std::string_view text) override {
    Self& self = static_cast<Self&>(*this);
    if (const std::optional<bool> set = SetLevelField(self, Self::StoredFields(), name, text)) return *set;
    if constexpr (stored_detail::HasLevel<StoredBase>) return self.StoredBase::SetField(name, text);
    return false;
  }

  bool SetFileField(std::string_view name, const FileData& file) override {
    Self& self = static_cast<Self&>(*this);
    if (SetLevelFile(self, Self::StoredFields(), name, file)) return true;
    if constexpr (stored_detail::HasLevel<StoredBase>) return self.StoredBase::SetFileField(name, file);
    return false;
  }

  std::optional<std::string> FieldText(std::string_view name) const override {
    const Self& self = static_cast<const Self&>(*this);
    bool found = false;
    std::optional<std::string> text = LevelFieldText(self, Self::StoredFields(), name, &found);
    if (found) return text;
    if constexpr (stored_detail::HasLevel<StoredBase>) return self.StoredBase::FieldText(name);
    return std::nullopt;
  }

  void ListFields(std::vector<FieldInfo>* fields) const override {
    const Self& self = static_cast<const Self&>(*this);
    ListLevelFields(self, Self::StoredFields(), fields);
    if constexpr (stored_detail::HasLevel<StoredBase>) self.StoredBase::ListFields(fields);
  }

 private:
  // What a level must get right; checked where the level is read or written.
  static constexpr void CheckLevel() {
    constexpr auto level = Self::StoredFields();
    static_assert(stored_detail::NamesAreShortAscii(level), "field names are short lower-case ASCII words");
    static_assert(stored_detail::NamesAreUnique(level), "two fields of one level share a name");
    static_assert(stored_detail::NotifiedOnlyOnParameters(level), "only parameters and links can be Notified()");
    static_assert(stored_detail::CurrentFieldsAreWritable(level, Self::kVersion),
                  "a field of the current version has no writer");
    if constexpr (stored_detail::HasLevel<Base>) {
      static_assert(std::u16string_view(Self::kTag) != std::u16string_view(Base::kTag),
                    "the level declares no kTag of its own");
      // An inherited StoredFields would be the base's very function (a list of its own has
      // another type, or at least another address).
      if constexpr (requires { &Base::StoredFields; }) {
        if constexpr (std::is_same_v<decltype(&Self::StoredFields), decltype(&Base::StoredFields)>)
          static_assert(&Self::StoredFields != &Base::StoredFields, "the level declares no StoredFields of its own");
      }
    }
    if constexpr (stored_detail::HasLevel<StoredBase>)
      static_assert(std::u16string_view(Self::kTag) != std::u16string_view(StoredBase::kTag),
                    "the level declares no kTag of its own");
  }
};

// A clone with the object's own type (Clone gives the family's).
template <class T>
std::unique_ptr<T> CloneOf(const T& object) {
  return std::unique_ptr<T>(static_cast<T*>(object.Clone()));
}

}  // namespace zv
