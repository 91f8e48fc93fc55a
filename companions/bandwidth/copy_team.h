#pragma once
#include <pthread.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <thread>
#include <vector>

using CopyKernel = void (*)(void* dst, const void* src, size_t bytes);

// A source and a destination buffer and one worker thread per processor,
// pinned to it. Each worker owns one contiguous part of both buffers, writes
// it first (so its pages come from the worker's memory node) and later copies
// exactly that part. The source holds a known pattern, the destination zeros.
class CopyTeam {
 public:
  // Throws std::bad_alloc when the buffers cannot be had and std::system_error
  // when a worker cannot be started; the process should then exit.
  CopyTeam(size_t buffer_bytes, const std::vector<int>& processors);
  ~CopyTeam();
  CopyTeam(const CopyTeam&) = delete;
  CopyTeam& operator=(const CopyTeam&) = delete;

  // Every worker copies its part with the kernel; all start together at a
  // barrier. Returns the seconds from the first one's start to the last
  // one's end.
  double timed_copy(CopyKernel kernel);

  // True when every part of the destination has the checksum of the source.
  bool destination_matches_source();

  bool all_pinned() const { return pinned_ == workers_.size(); }
  size_t threads() const { return workers_.size(); }
  size_t buffer_bytes() const { return bytes_; }
  char* source() { return source_; }
  char* destination() { return destination_; }
  size_t part_offset(size_t worker) const { return part_offsets_[worker]; }
  size_t part_bytes(size_t worker) const { return part_offsets_[worker + 1] - part_offsets_[worker]; }

 private:
  enum class Job { copy, checksum, quit };
  void work(size_t worker);
  void run_job(Job job);

  size_t bytes_;
  char* source_ = nullptr;
  char* destination_ = nullptr;
  std::vector<size_t> part_offsets_;
  std::vector<uint64_t> source_sums_;
  std::vector<uint64_t> destination_sums_;
  std::vector<std::chrono::steady_clock::time_point> copy_begin_;
  std::vector<std::chrono::steady_clock::time_point> copy_end_;
  std::vector<std::thread> workers_;
  pthread_barrier_t start_;
  pthread_barrier_t done_;
  Job job_ = Job::copy;
  CopyKernel kernel_ = nullptr;
  size_t pinned_ = 0;
};

// Order-sensitive sum over 64-bit words (the tail bytes count as one more
// word), so a dropped, repeated or misplaced block changes it.
uint64_t block_checksum(const char* data, size_t bytes);

// Fills a block with the source pattern, one distinct 64-bit word per 8 bytes
// of the whole buffer; `offset`, the block's place in it, is a multiple of 8.
void fill_pattern(char* data, size_t bytes, size_t offset);
