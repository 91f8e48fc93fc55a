// The shared page opened in a real browser: headless Chromium reads it, lays
// it out 390 pixels wide and takes its screenshot.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "tests/support/files.h"
#include "tests/support/run.h"
#include "tests/support/scratch_folder.h"

namespace {

using namespace support;

const std::string many = FIXTURES "/many/";

// Chromium's own command line, as headless and as private as it goes: no
// network of its own, a profile that is thrown away.
Outcome chromium(const ScratchFolder& scratch, const std::vector<std::string>& arguments) {
  Command command({"chromium", "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
                   "--disable-background-networking", "--disable-component-update", "--disable-sync",
                   "--user-data-dir=" + scratch.folder("profile"), "--window-size=390,2000"});
  command.argv.insert(command.argv.end(), arguments.begin(), arguments.end());
  command.env = {"HOME=" + scratch.folder("home")};
  command.deadline = 90s;
  return run(command);
}

TEST(ResultsPage, ReadsWholeInARealBrowser) {
  if (run_shell("command -v chromium >/dev/null").status != 0)
    GTEST_SKIP() << "chromium is not installed (scripts/install-deps test installs it): the page is not checked in a browser";
  ScratchFolder scratch;
  // A third machine whose name has no place to break: it must wrap, not
  // widen the page.
  const std::string long_name(300, 'x');
  write_file(scratch.file("long.jsonl"),
             R"({"time":"2026-12-01T10:00:00Z","program":"Glenwarp.elf","measured":{"threads":2},"figure":1234,"unit":"FPS","machine":{"host":")" +
                 long_name + R"(","processor":"P","id":"0123456789abcdef"}})" "\n");
  const std::string page = scratch.file("results.html");
  const Outcome written = run_shell(std::string(QUORVIST_RESULTS_PATH) + " --html " + page + " " + many +
                                    "this-vm.jsonl " + many + "other-vm.jsonl " + scratch.file("long.jsonl"));
  ASSERT_EQ(written.status, 0) << written.err;

  // The browser's own reading of the page. Headless Chromium lays out a
  // DOM dump no narrower than 500 pixels whatever the window size, so a copy
  // of the page holds its body to 390 and a script writes the right edge of
  // the furthest element into it.
  const std::string measured = scratch.file("measured.html");
  write_file(measured, read_file(page) +
                           "<style>body { width: 390px; max-width: 390px; margin: 0; box-sizing: border-box; }</style>"
                           "<script>let right = 0; document.querySelectorAll('body *').forEach(e => "
                           "{ right = Math.max(right, e.getBoundingClientRect().right); });"
                           "document.body.dataset.rightmost = Math.ceil(right);</script>\n");
  const Outcome dom = chromium(scratch, {"--dump-dom", "file://" + measured});
  ASSERT_EQ(dom.status, 0) << dom.err;
  std::smatch rightmost;
  ASSERT_TRUE(std::regex_search(dom.out, rightmost, std::regex(R"re(data-rightmost="(\d+)")re"))) << dom.out;
  EXPECT_LE(std::stoi(rightmost[1]), 390) << "the page scrolls sideways at 390 pixels";
  for (const char* text : {"vm (id 3f9e1b7c)", "vm (id ca5800e3)", "Intel(R) Xeon(R) Platinum 8481C",
                           "AMD EPYC, 2 processors", "66,767 MB/s", "80,443 MB/s", "1,467 FPS", "1,768 FPS",
                           "1,201 FPS", "1,447 FPS", "1,290 FPS", "1,112 FPS", "1,554 FPS", "1,339 FPS",
                           "1,234 FPS"})
    EXPECT_NE(dom.out.find(text), std::string::npos) << text;
  // Conditions in words and units, the run's own beside it; no record key.
  for (const char* text : {"Virtual machine</dt><dd>yes (the host", "Its latest run, ", "Sampler cost</dt><dd>",
                           "% of a processor", " load</dt><dd>", "% of the measuring processors' time ("})
    EXPECT_NE(dom.out.find(text), std::string::npos) << text;
  for (const char* key : {"energy_performance", "hottest_c", "own_cpu_seconds", "others_cpu_seconds",
                          "throttle_gained", "cpu_seconds", "wall_seconds", "virtual_machine"})
    EXPECT_EQ(dom.out.find(key), std::string::npos) << key;
  // The machines' bars for each program and settings, each machine's own
  // figures over time (three each here, the long-named one's one), and the
  // bars of each machine's per-core run.
  size_t charts = 0;
  for (size_t at = 0; (at = dom.out.find("role=\"img\"", at)) != std::string::npos; ++at) ++charts;
  EXPECT_EQ(charts, 3u + 3u + 3u + 1u + 2u);

  const std::string screenshot = scratch.file("page.png");
  const Outcome shot = chromium(scratch, {"--screenshot=" + screenshot, "file://" + page});
  ASSERT_EQ(shot.status, 0) << shot.err;
  const std::string png = read_file(screenshot);
  ASSERT_GT(png.size(), 24u);
  // The PNG's own width, from its header: the window's.
  const auto byte = [&](size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(png[i])); };
  EXPECT_EQ(byte(16) << 24 | byte(17) << 16 | byte(18) << 8 | byte(19), 390u);
}

// The page printed to A4 as a reader prints it: each figure's bars on the
// page of their heading, each chart over time with its caption, read back
// one PDF page at a time.
TEST(ResultsPage, PrintsToA4WithNoChartSplit) {
  if (run_shell("command -v chromium >/dev/null && command -v pdftotext >/dev/null").status != 0)
    GTEST_SKIP() << "chromium or pdftotext is not installed (scripts/install-deps test installs them)";
  ScratchFolder scratch;
  const std::string page = scratch.file("results.html");
  ASSERT_EQ(run_shell(std::string(QUORVIST_RESULTS_PATH) + " --html " + page + " " + many + "this-vm.jsonl " + many +
                      "other-vm.jsonl " + FIXTURES "/record-shapes.jsonl")
                .status,
            0);
  const std::string pdf = scratch.file("results.pdf");
  const Outcome printed = chromium(scratch, {"--no-pdf-header-footer", "--print-to-pdf=" + pdf, "file://" + page});
  ASSERT_EQ(printed.status, 0) << printed.err;
  const Outcome info = run_shell("pdfinfo '" + pdf + "'");
  ASSERT_EQ(info.status, 0) << info.err;
  EXPECT_NE(info.out.find(" pts (A4)"), std::string::npos) << info.out;
  std::smatch pages_match;
  ASSERT_TRUE(std::regex_search(info.out, pages_match, std::regex(R"(Pages:\s+(\d+))"))) << info.out;
  const int pages = std::stoi(pages_match[1]);
  ASSERT_GT(pages, 1);
  const auto count = [](const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = 0; (at = text.find(part, at)) != std::string::npos; at += part.size()) ++n;
    return n;
  };
  size_t bar_headings = 0, captions = 0;
  for (int p = 1; p <= pages; ++p) {
    const Outcome text = run_shell("pdftotext -f " + std::to_string(p) + " -l " + std::to_string(p) + " '" + pdf + "' -");
    ASSERT_EQ(text.status, 0) << text.err;
    // A chart over time ends with its time axis's name: a caption without it
    // on its page is a chart cut in two.
    captions += count(text.out, ", over time");
    EXPECT_EQ(count(text.out, ", over time"), count(text.out, "time (UTC)")) << "page " << p << ":\n" << text.out;
    // The bars of the two machines of the Femsorid.elf figure stay beside its heading.
    if (text.out.find("Femsorid.elf, YMM copy, best of the copies, one thread per processor") != std::string::npos) {
      ++bar_headings;
      EXPECT_NE(text.out.find("vm (id 3f9e1b7c): 66,767 MB/s"), std::string::npos) << text.out;
      EXPECT_NE(text.out.find("vm (id ca5800e3): 80,443 MB/s, the baseline"), std::string::npos) << text.out;
    }
  }
  EXPECT_EQ(bar_headings, 1u);
  EXPECT_GE(captions, 6u);
}

}  // namespace
