// Counts the program's heap allocations over a stretch of code, to prove that steady-state
// frames allocate nothing. Linking this library replaces the global operator new and
// delete of the test program (a program links at most one such replacement).
#pragma once

namespace zv::test {

// Counts every operator new from construction until destruction.
class AllocationCounter {
 public:
  AllocationCounter();
  ~AllocationCounter();
  AllocationCounter(const AllocationCounter&) = delete;
  AllocationCounter& operator=(const AllocationCounter&) = delete;

  long Count() const;
};

}  // namespace zv::test
