// SPDX-License-Identifier: MIT
// What GetValue allocates, counted by a replaced operator new: nothing where
// std::string has a small-string buffer, and nothing for an empty text with
// libstdc++'s old std::string, which keeps every other text on the heap.
// Prints the counts; exits with 0 when they are as they must be.
#include <kestrane/kestrane.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

namespace {

std::size_t allocations = 0;

std::size_t AllocationsOfGetValue() {
  const std::size_t before = allocations;
  const std::string text = GetValue();
  return allocations - before;
}

}  // namespace

void* operator new(std::size_t size) {
  ++allocations;
  if (void* memory = std::malloc(size == 0 ? 1 : size)) {
    return memory;
  }
  throw std::bad_alloc{};
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t /*size*/) noexcept { std::free(memory); }

int main() {
  SetLimits();
  const std::size_t forEmpty = AllocationsOfGetValue();
  SetValue(-120);
  Convert();
  const std::size_t forText = AllocationsOfGetValue();
  const bool onTheHeap = KESTRANE_RUNTIME_LIBSTDCXX && !KESTRANE_RUNTIME_CXX11_ABI;
  std::printf("GetValue's allocations: %zu for an empty text, %zu for \"-12\"%s\n", forEmpty,
              forText, onTheHeap ? " (libstdc++'s old std::string)" : "");
  return forEmpty == 0 && (onTheHeap || forText == 0) ? 0 : 1;
}
