// The engines a build can choose, against the reference and against the digits
// of an independent program, without GoogleTest: it is built for 32-bit x86
// (run natively or under qemu-i386) and for x86-64 held to eight vector
// registers, where the test framework's libraries do not follow.
//
// engine_check PI_DIGITS_FILE: the file holds "3." and at least 1,300 decimals.
// Prints one line naming the engines it checked and those this processor
// lacks; exit status 0 when every engine agrees, 1 at the first difference.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "pidigits/spigot_fast.h"

namespace {

struct PassRun {
  std::vector<int64_t> xs;
  std::vector<uint32_t> cells;
};

void run_batch(PassBatchFn passes, PassRun& run, int count) {
  const bool first = run.xs.empty();
  run.xs.resize(run.xs.size() + count);
  passes(run.cells.data(), static_cast<uint32_t>(run.cells.size()), first, count,
         run.xs.data() + run.xs.size() - count);
}

// The digits the program writes from these x values: a held digit, held nines
// released in full, the count ending the run. Empty when the passes run out.
std::string digits_of(const std::vector<int64_t>& xs, int digits) {
  std::string text;
  int j = digits;
  int nines = 0;
  int64_t predigit = 0;
  for (const int64_t x : xs) {
    if (x % 10 == 9) {
      ++nines;
      continue;
    }
    --j;
    text += static_cast<char>('0' + predigit + x / 10);
    if (text.size() == 1) text += '.';
    for (; nines > 0; --nines) {
      if (j > 0) --j;
      text += x < 10 ? '9' : '0';
    }
    predigit = x % 10;
    if (j == 0) return text;
  }
  return {};
}

// The reference's batches up to the one that ends a `digits` run.
PassRun reference_run(int digits) {
  PassRun run{{}, std::vector<uint32_t>(cells_for_digits(digits), 0)};
  do {
    run_batch(reference_passes, run, pass_batch);
  } while (digits_of(run.xs, digits).empty());
  return run;
}

bool same_run(const char* engine, const char* what, const PassRun& got, const PassRun& want) {
  for (size_t p = 0; p < want.xs.size(); ++p) {
    if (got.xs[p] != want.xs[p]) {
      std::printf("%s, %s: x of pass %zu is %lld, the reference's %lld\n", engine, what, p,
                  static_cast<long long>(got.xs[p]), static_cast<long long>(want.xs[p]));
      return false;
    }
  }
  for (size_t c = 0; c < want.cells.size(); ++c) {
    if (got.cells[c] != want.cells[c]) {
      std::printf("%s, %s: cell %zu is %u, the reference's %u\n", engine, what, c, got.cells[c],
                  want.cells[c]);
      return false;
    }
  }
  return true;
}

// Whole runs whose ends fall before, at and after six held nines, short arrays
// and group edges (as in the 64-bit engine tests), batches shorter and longer than a group, and the
// digits of a 1,200-digit run against the independent program's.
bool engine_agrees(const char* name, PassBatchFn passes, const std::string& pi) {
  static const std::vector<std::pair<int, PassRun>> whole_runs = [] {
    std::vector<std::pair<int, PassRun>> runs;
    for (int digits : {1, 2, 3, 5, 8, 13, 99, 100, 101, 762, 767, 768, 1000, 1200}) {
      runs.push_back({digits, reference_run(digits)});
    }
    return runs;
  }();
  for (const auto& [digits, want] : whole_runs) {
    PassRun got{{}, std::vector<uint32_t>(want.cells.size(), 0)};
    while (got.xs.size() < want.xs.size()) run_batch(passes, got, pass_batch);
    const std::string what = std::to_string(digits) + " digits";
    if (!same_run(name, what.c_str(), got, want)) return false;
    if (digits == 1200) {
      const std::string text = digits_of(got.xs, digits);
      if (pi.compare(0, text.size(), text) != 0) {
        std::printf("%s: the 1,200-digit run differs from the independent digits\n", name);
        return false;
      }
    }
  }
  PassRun want{{}, std::vector<uint32_t>(cells_for_digits(300), 0)};
  PassRun got = want;
  for (int count : {1, 7, 8, 63, 64, 65, 130, 3}) {
    run_batch(reference_passes, want, count);
    run_batch(passes, got, count);
    const std::string what = "a batch of " + std::to_string(count) + " passes";
    if (!same_run(name, what.c_str(), got, want)) return false;
  }
  return true;
}

// The engine's block form, as threads sweep it: batches over arrays split into
// uneven blocks, blocks narrower than a vector or a group of passes and blocks
// of one cell, right to left with the carries handed on, against the reference
// over the whole array.
bool blocks_agree(const char* name, PassBlockFn block_passes) {
  struct Split {
    int digits;
    std::vector<uint32_t> starts;
  };
  const Split splits[] = {{300, {0, 500}},
                          {300, {0, 3, 10, 70, 71, 600, 1000}},
                          {10, {0, 4, 8, 12, 16, 21, 25, 30}},
                          {1, {0, 1, 2, 3}}};
  for (const Split& split : splits) {
    const uint32_t cells = cells_for_digits(split.digits);
    prepare_block_passes(cells);
    PassRun want{{}, std::vector<uint32_t>(cells, 0)};
    run_batch(reference_passes, want, 1);
    PassRun got = want;
    for (int count : {64, 75, 3}) {
      run_batch(reference_passes, want, count);
      std::vector<int64_t> carry(count), next(count);
      for (size_t b = split.starts.size(); b-- > 0;) {
        const bool rightmost = b + 1 == split.starts.size();
        block_passes(got.cells.data(), split.starts[b], rightmost ? cells : split.starts[b + 1],
                     count, rightmost ? nullptr : carry.data(), next.data());
        carry.swap(next);
      }
      got.xs.insert(got.xs.end(), carry.begin(), carry.end());
      const std::string what = std::to_string(split.starts.size()) + " blocks of " +
                               std::to_string(cells) + " cells, a batch of " +
                               std::to_string(count) + " passes";
      if (!same_run(name, what.c_str(), got, want)) return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: engine_check PI_DIGITS_FILE\n");
    return 2;
  }
  std::ifstream file(argv[1]);
  const std::string pi{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  if (pi.size() < 1302 || pi.compare(0, 6, "3.1415") != 0) {
    std::fprintf(stderr, "engine_check: %s does not hold \"3.\" and 1,300 decimals of pi\n",
                 argv[1]);
    return 2;
  }

  std::string checked, lacked;
  bool agree = true;
  for (const char* name : {"portable", "sse2", "avx2", "avx512"}) {
    PassBatchFn passes = pass_engine(name);
    std::string& list = passes ? checked : lacked;
    list += list.empty() ? name : std::string(", ") + name;
    if (passes && !engine_agrees(name, passes, pi)) agree = false;
    if (passes && !blocks_agree(name, block_pass_engine(name))) agree = false;
  }
#if defined(__i386__)
  const char* build = "the 32-bit build";
#elif defined(OSTRAVEL_EIGHT_VECTOR_REGISTERS)
  const char* build = "the x86-64 build held to eight vector registers";
#else
  const char* build = "the x86-64 build";
#endif
  std::printf("Engines checked in %s: %s (this processor lacks: %s)%s\n", build, checked.c_str(),
              lacked.empty() ? "none" : lacked.c_str(), agree ? "" : "; DIFFERENCES above");
  return agree ? 0 : 1;
}
