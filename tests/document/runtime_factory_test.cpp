// RuntimeFactory: a family's maker for every class, a class's own maker by its tag, and no
// run-time object (and no clone made) without either.
#include <gtest/gtest.h>

#include <memory>

#include "document/runtime_factory.h"
#include "document/stored_level.h"

namespace zv {
namespace {

// A family: its records, and the objects that run them.
class Record : public StoredLevel<Record, KL_IOF_Item> {
 public:
  static constexpr char16_t kTag[] = u"ZV_Record";
  static constexpr int32_t kVersion = 1;
  static constexpr auto StoredFields() { return Fields(Stored("value", &Record::value)); }
  virtual Record* Clone() const {
    ++clones;
    return new Record(*this);
  }
  uint32_t value = 0;
  static inline int clones = 0;
};

class Special final : public StoredLevel<Special, Record> {
 public:
  static constexpr char16_t kTag[] = u"ZV_Special";
  static constexpr int32_t kVersion = 1;
  static constexpr auto StoredFields() { return Fields(); }
};

struct Runner {
  explicit Runner(std::unique_ptr<Record> r, const char* kind) : record(std::move(r)), made_by(kind) {}
  std::unique_ptr<Record> record;
  const char* made_by;
};

using Factory = RuntimeFactory<Record, Runner>;

Runner* MakeAny(std::unique_ptr<Record> r) { return new Runner(std::move(r), "family"); }
Runner* MakeSpecial(std::unique_ptr<Record> r) { return new Runner(std::move(r), "special"); }

TEST(RuntimeFactory, TheFamilysMakerRunsEveryClassWithoutAMakerOfItsOwn) {
  Record plain;
  plain.value = 7;
  Record::clones = 0;
  EXPECT_EQ(Factory::Create(plain), nullptr);  // nothing installed
  EXPECT_EQ(Record::clones, 0) << "a clone was made for no maker";

  Factory::Install(&MakeAny);
  std::unique_ptr<Runner> a(Factory::Create(plain));
  ASSERT_NE(a, nullptr);
  EXPECT_STREQ(a->made_by, "family");
  EXPECT_NE(a->record.get(), &plain);  // it owns a clone
  EXPECT_EQ(a->record->value, 7u);
  EXPECT_EQ(Record::clones, 1);

  Factory::Install(Special::kTag, &MakeSpecial);
  Special special;
  std::unique_ptr<Runner> b(Factory::Create(special));
  ASSERT_NE(b, nullptr);
  EXPECT_STREQ(b->made_by, "special");
  EXPECT_NE(dynamic_cast<Special*>(b->record.get()), nullptr);  // the clone keeps its class
  std::unique_ptr<Runner> c(Factory::Create(plain));
  EXPECT_STREQ(c->made_by, "family");

  // A record handed over as it is: no clone.
  auto own = std::make_unique<Special>();
  Special* raw = own.get();
  std::unique_ptr<Runner> d(Factory::Adopt(std::move(own)));
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->record.get(), raw);
  EXPECT_EQ(Factory::Adopt(nullptr), nullptr);

  Factory::Install(nullptr);
  EXPECT_EQ(Factory::Create(plain), nullptr);
  EXPECT_NE(std::unique_ptr<Runner>(Factory::Create(special)), nullptr);  // its own maker stays
}

TEST(StoredLevel, TheTagIsTheMostDerivedLevels) {
  Special special;
  const KL_IOF_Item& item = special;
  EXPECT_EQ(item.Tag(), u"ZV_Special");
  EXPECT_EQ(Record().Tag(), u"ZV_Record");
}

}  // namespace
}  // namespace zv
