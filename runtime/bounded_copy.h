// Copies text into a fixed buffer, cutting it short when it does not fit; the result is
// always terminated.
#pragma once

#include <cstddef>
#include <string_view>

template <size_t N>
void CopyBounded(wchar_t (&buffer)[N], std::wstring_view text) {
  static_assert(N > 0);
  const size_t n = text.size() < N - 1 ? text.size() : N - 1;
  for (size_t i = 0; i < n; ++i) buffer[i] = text[i];
  buffer[n] = L'\0';
}

inline void CopyBounded(wchar_t* buffer, size_t size, std::wstring_view text) {
  if (!buffer || size == 0) return;
  const size_t n = text.size() < size - 1 ? text.size() : size - 1;
  for (size_t i = 0; i < n; ++i) buffer[i] = text[i];
  buffer[n] = L'\0';
}
