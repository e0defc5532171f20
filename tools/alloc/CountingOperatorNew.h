#pragma once

// The replaceable global operators new and delete, routed through malloc and free, each new first
// telling NoteAllocation(bytes). A program that counts its heap use includes this in exactly one
// source file, after defining NoteAllocation in the global namespace (the benchmarks and the test
// program each count their own way).

#include <cstddef>
#include <cstdlib>
#include <new>

void NoteAllocation(std::size_t bytes);

namespace counting_new {
inline void* Allocate(std::size_t size) {
  NoteAllocation(size);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
inline void* AllocateAligned(std::size_t size, std::align_val_t align) {
  NoteAllocation(size);
  const auto alignment = static_cast<std::size_t>(align);
  const std::size_t rounded = (size + alignment - 1) / alignment * alignment;
  if (void* p = std::aligned_alloc(alignment, rounded ? rounded : alignment)) return p;
  throw std::bad_alloc();
}
}  // namespace counting_new

void* operator new(std::size_t size) { return counting_new::Allocate(size); }
void* operator new[](std::size_t size) { return counting_new::Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return counting_new::Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return counting_new::Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new(std::size_t size, std::align_val_t align) { return counting_new::AllocateAligned(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return counting_new::AllocateAligned(size, align); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
