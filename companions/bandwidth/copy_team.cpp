#include "companions/bandwidth/copy_team.h"

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <new>

#include "suite/processors.h"

namespace {

constexpr size_t page_bytes = 4096;
constexpr size_t huge_page_bytes = size_t{2} << 20;

char* allocate_buffer(size_t bytes) {
  const size_t rounded = (bytes + huge_page_bytes - 1) / huge_page_bytes * huge_page_bytes;
  void* memory = std::aligned_alloc(huge_page_bytes, rounded);
  if (memory == nullptr) throw std::bad_alloc();
  // Huge pages make the first touch and the streaming walk cheaper; the copy
  // still works on ordinary pages when the system declines.
  madvise(memory, rounded, MADV_HUGEPAGE);
  return static_cast<char*>(memory);
}

}  // namespace

uint64_t block_checksum(const char* data, size_t bytes) {
  uint64_t sum = 0;
  uint64_t weighted = 0;
  size_t i = 0;
  for (; i + 8 <= bytes; i += 8) {
    uint64_t word;
    std::memcpy(&word, data + i, 8);
    sum += word;
    weighted += sum;
  }
  uint64_t tail = 0;
  std::memcpy(&tail, data + i, bytes - i);
  sum += tail;
  weighted += sum;
  return weighted ^ (sum << 1);
}

void fill_pattern(char* data, size_t bytes, size_t offset) {
  uint64_t word_index = offset / 8;
  for (size_t i = 0; i < bytes; i += 8, ++word_index) {
    const uint64_t word = (word_index + 1) * 0x9E3779B97F4A7C15ull;
    std::memcpy(data + i, &word, std::min<size_t>(8, bytes - i));
  }
}

CopyTeam::CopyTeam(size_t buffer_bytes, const std::vector<int>& processors)
    : bytes_(buffer_bytes), source_sums_(processors.size()),
      destination_sums_(processors.size()),
      copy_begin_(processors.size()),
      copy_end_(processors.size()) {
  source_ = allocate_buffer(bytes_);
  try {
    destination_ = allocate_buffer(bytes_);
  } catch (...) {
    std::free(source_);
    throw;
  }

  // Parts start on page boundaries so each page is first touched by its owner.
  const size_t count = processors.size();
  const size_t pages = (bytes_ + page_bytes - 1) / page_bytes;
  for (size_t worker = 0; worker <= count; ++worker)
    part_offsets_.push_back(std::min(bytes_, pages * worker / count * page_bytes));

  pthread_barrier_init(&start_, nullptr, static_cast<unsigned>(count + 1));
  pthread_barrier_init(&done_, nullptr, static_cast<unsigned>(count + 1));
  std::atomic<size_t> pinned{0};
  try {
    for (size_t worker = 0; worker < count; ++worker)
      workers_.emplace_back([this, worker, processor = processors[worker], &pinned] {
        if (pin_to_processor(processor)) pinned.fetch_add(1);
        const size_t offset = part_offsets_[worker];
        const size_t bytes = part_bytes(worker);
        fill_pattern(source_ + offset, bytes, offset);
        std::memset(destination_ + offset, 0, bytes);
        source_sums_[worker] = block_checksum(source_ + offset, bytes);
        pthread_barrier_wait(&done_);
        work(worker);
      });
  } catch (...) {
    // The workers already started wait for the missing ones forever; they
    // end with the process, which can only report the failure and exit.
    for (std::thread& worker : workers_) worker.detach();
    throw;
  }
  pthread_barrier_wait(&done_);
  pinned_ = pinned.load();
}

CopyTeam::~CopyTeam() {
  run_job(Job::quit);
  for (std::thread& worker : workers_) worker.join();
  pthread_barrier_destroy(&start_);
  pthread_barrier_destroy(&done_);
  std::free(source_);
  std::free(destination_);
}

void CopyTeam::work(size_t worker) {
  const size_t offset = part_offsets_[worker];
  const size_t bytes = part_bytes(worker);
  for (;;) {
    pthread_barrier_wait(&start_);
    if (job_ == Job::quit) return;
    if (job_ == Job::copy) {
      const auto begin = std::chrono::steady_clock::now();
      kernel_(destination_ + offset, source_ + offset, bytes);
      const auto end = std::chrono::steady_clock::now();
      copy_begin_[worker] = begin;
      copy_end_[worker] = end;
    } else {
      destination_sums_[worker] = block_checksum(destination_ + offset, bytes);
    }
    pthread_barrier_wait(&done_);
  }
}

void CopyTeam::run_job(Job job) {
  job_ = job;
  pthread_barrier_wait(&start_);
  if (job != Job::quit) pthread_barrier_wait(&done_);
}

// The workers read the clock themselves: the coordinating thread shares a
// processor with one of them and may not run again until the copy is over.
double CopyTeam::timed_copy(CopyKernel kernel) {
  kernel_ = kernel;
  run_job(Job::copy);
  const auto begin = *std::min_element(copy_begin_.begin(), copy_begin_.end());
  const auto end = *std::max_element(copy_end_.begin(), copy_end_.end());
  return std::chrono::duration<double>(end - begin).count();
}

bool CopyTeam::destination_matches_source() {
  run_job(Job::checksum);
  return destination_sums_ == source_sums_;
}
