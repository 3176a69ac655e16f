#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <span>
#include <type_traits>

// A queue of records (a fixed header and a payload of any size) between
// exactly one writing thread and one reading thread. Neither side takes a
// lock, waits or allocates once it is made, so a real-time thread may use
// either end.
//
// The order is kept with acquire and release atomics, not with the CPU's own
// ordering: the writer publishes a record's bytes before its new write
// position, and the reader frees the room only after it has copied the bytes
// out, on every CPU (arm64 reorders where x86 does not).
//
// A record is published whole or not at all: the reader never sees half a
// record, so the framing cannot be lost.
template <typename Header>
class FramedRing {
  static_assert(std::is_trivially_copyable_v<Header>, "the header is copied as bytes");

 public:
  // Room for `bytes` of records in all, rounded up to a power of two.
  explicit FramedRing(size_t bytes) : size_(roundUp(bytes)), buffer_(new uint8_t[size_]) {}
  FramedRing(const FramedRing&) = delete;
  FramedRing& operator=(const FramedRing&) = delete;

  // What one record with this payload takes of the room.
  static constexpr size_t recordBytes(size_t payload) { return sizeof(uint32_t) + sizeof(Header) + payload; }
  size_t capacity() const { return size_; }
  // The bytes behind the ring, for a real-time owner to lock in memory.
  std::span<uint8_t> storage() { return {buffer_.get(), size_}; }

  // Writer's side. Adds the record when all of it fits; false changes nothing.
  bool push(const Header& header, std::span<const uint8_t> payload) {
    if (payload.size() > UINT32_MAX) return false;
    const size_t head = head_.load(std::memory_order_relaxed);
    const size_t tail = tail_.load(std::memory_order_acquire);
    if (size_ - (head - tail) < recordBytes(payload.size())) return false;
    const auto length = static_cast<uint32_t>(payload.size());
    size_t at = copyIn(head, &length, sizeof length);
    at = copyIn(at, &header, sizeof header);
    at = copyIn(at, payload.data(), payload.size());
    head_.store(at, std::memory_order_release);
    return true;
  }
  // Free room, as the writer sees it (the reader may free more meanwhile).
  size_t freeBytes() const {
    return size_ - (head_.load(std::memory_order_relaxed) - tail_.load(std::memory_order_acquire));
  }

  // Reader's side. The first record's header and payload size; false when
  // there is none.
  bool front(Header& header, size_t& payloadSize) const {
    const size_t tail = tail_.load(std::memory_order_relaxed);
    const size_t head = head_.load(std::memory_order_acquire);
    if (head == tail) return false;
    uint32_t length = 0;
    copyOut(tail, &length, sizeof length);
    copyOut(tail + sizeof length, &header, sizeof header);
    payloadSize = length;
    return true;
  }
  // Copies the first record's payload (`into` holds exactly its size) and
  // takes the record out.
  void pop(std::span<uint8_t> into) {
    const size_t tail = tail_.load(std::memory_order_relaxed);
    copyOut(tail + sizeof(uint32_t) + sizeof(Header), into.data(), into.size());
    tail_.store(tail + recordBytes(into.size()), std::memory_order_release);
  }
  // Takes the first record out unread.
  void drop() {
    Header header;
    size_t length = 0;
    if (!front(header, length)) return;
    const size_t tail = tail_.load(std::memory_order_relaxed);
    tail_.store(tail + recordBytes(length), std::memory_order_release);
  }
  // Either side: whether nothing is queued (a moment's view from the writer).
  bool empty() const { return head_.load(std::memory_order_acquire) == tail_.load(std::memory_order_acquire); }

 private:
  static size_t roundUp(size_t bytes) {
    size_t size = 64;
    while (size < bytes) size *= 2;
    return size;
  }
  // Positions count every byte ever written or read; the buffer index is
  // the position modulo the size.
  size_t copyIn(size_t at, const void* from, size_t n) {
    if (n == 0) return at;
    const size_t index = at & (size_ - 1);
    const size_t first = n < size_ - index ? n : size_ - index;
    std::memcpy(buffer_.get() + index, from, first);
    std::memcpy(buffer_.get(), static_cast<const uint8_t*>(from) + first, n - first);
    return at + n;
  }
  void copyOut(size_t at, void* to, size_t n) const {
    if (n == 0) return;
    const size_t index = at & (size_ - 1);
    const size_t first = n < size_ - index ? n : size_ - index;
    std::memcpy(to, buffer_.get() + index, first);
    std::memcpy(static_cast<uint8_t*>(to) + first, buffer_.get(), n - first);
  }

  const size_t size_;
  std::unique_ptr<uint8_t[]> buffer_;
  // Apart, so that the two threads do not share a cache line.
  alignas(64) std::atomic<size_t> head_{0};  // written by the writer
  alignas(64) std::atomic<size_t> tail_{0};  // written by the reader
};
