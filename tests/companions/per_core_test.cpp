// The per-core run's processor layout from small /sys trees, and its lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "companions/factorize/per_core_lines.h"
#include "companions/factorize/processor_layout.h"
#include "suite/processors.h"

namespace {

// FIXTURES is a macro naming the fixture directory; each case reads one tree below sys-layouts.
const std::string layouts = FIXTURES "/sys-layouts";

// One processor as "3: core 2-3, E-core, offline" for a table's expectations.
std::string slot_text(const ProcessorSlot& slot) {
  // Siblings print through processor_list_text: as the cases show, consecutive numbers become a
  // range (2-3) and others are comma-separated (0,4). An empty sibling list prints "no core".
  std::string text = std::to_string(slot.processor) + ":";
  text += slot.siblings.empty() ? " no core" : " core " + processor_list_text(slot.siblings);
  // Core type and reason are added only when present; a measurable slot gets no reason.
  if (!slot.core_type.empty()) text += ", " + core_type_text(slot.core_type);
  if (slot.state != ProcessorSlot::State::measurable) text += ", " + unmeasured_reason(slot.state);
  return text;
}

TEST(PerCoreLayout, ProcessorsGroupedAsTheKernelReportsThem) {
  struct Case {
    const char* tree;
    std::vector<int> allowed;
    std::vector<std::string> slots;
  };
  // Each case pairs a tree with an affinity mask; a tree that does not exist gives an empty layout
  // rather than a failure.
  const Case cases[] = {
      {"smt-desktop",
       {0, 1, 2, 3, 4, 5, 6, 7},
       {"0: core 0,4", "1: core 1,5", "2: core 2,6", "3: core 3,7", "4: core 0,4", "5: core 1,5", "6: core 2,6",
        "7: core 3,7"}},
      {"hybrid",
       {0, 1, 2, 3, 4, 5, 6, 7},
       {"0: core 0-1, P-core", "1: core 0-1, P-core", "2: core 2-3, P-core", "3: core 2-3, P-core",
        "4: core 4, E-core", "5: core 5, E-core", "6: core 6, E-core", "7: core 7, E-core"}},
      // A processor offline is named as such, and so is one the mask leaves out.
      {"offline", {0, 1, 3}, {"0: core 0", "1: core 1", "2: no core, offline", "3: core 3"}},
      {"offline", {0, 3}, {"0: core 0", "1: core 1, not allowed by the affinity mask", "2: no core, offline", "3: core 3"}},
      {"smt-desktop",
       {0, 1, 2, 3},
       {"0: core 0,4", "1: core 1,5", "2: core 2,6", "3: core 3,7", "4: core 0,4, not allowed by the affinity mask",
        "5: core 1,5, not allowed by the affinity mask", "6: core 2,6, not allowed by the affinity mask",
        "7: core 3,7, not allowed by the affinity mask"}},
      {"no-such-tree", {0}, {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> slots;
    // Every processor of the tree gets a slot, including those offline or outside the mask, as the
    // offline and smt-desktop cases expect.
    for (const ProcessorSlot& slot : read_processor_layout(layouts + "/" + c.tree, c.allowed))
      slots.push_back(slot_text(slot));
    EXPECT_EQ(slots, c.slots) << c.tree;
  }
}

TEST(PerCoreLines, EachProcessorThenTheExtremesThenTheLastLine) {
  std::vector<ProcessorFigure> figures;
  // Processor 7 is left out of the mask; each slot starts pinned with no figure.
  for (const ProcessorSlot& slot : read_processor_layout(layouts + "/hybrid", {0, 1, 2, 3, 4, 5, 6}))
    figures.push_back({slot, true, std::nullopt, 0});
  const double rates[] = {12000, 11800, 12400, 9000, 7000, 7100, 6900};
  for (size_t i = 0; i < std::size(rates); ++i) {
    figures[i].figure = rates[i];
    figures[i].interval = "+-1.2%";
  }
  // Processor 5 becomes unpinned with no figure, so its line says why it was not measured and it
  // drops out of every extreme.
  figures[5].pinned = false;
  figures[5].figure.reset();
  EXPECT_EQ(per_core_lines(figures), (std::vector<std::string>{
                                         "processor 0  core 0-1  P-core  12,000 FPS  +-1.2%",
                                         "processor 1  core 0-1  P-core  11,800 FPS  +-1.2%",
                                         "processor 2  core 2-3  P-core  12,400 FPS  +-1.2%",
                                         "processor 3  core 2-3  P-core  9,000 FPS  +-1.2%",
                                         "processor 4  core 4  E-core  7,000 FPS  +-1.2%",
                                         "processor 5  core 5  E-core  could not be pinned: not measured",
                                         "processor 6  core 6  E-core  6,900 FPS  +-1.2%",
                                         "processor 7  core 7  E-core  not allowed by the affinity mask: not measured",
                                     }));
  // Each gap is taken below the highest figure. Overall, (12,400 - 6,900) / 12,400 is 44.4%; for
  // E-cores, 100 / 7,000 is 1.4%; for P-cores, 3,400 / 12,400 is 27.4%.
  EXPECT_EQ(extremes_lines(figures),
            (std::vector<std::string>{
                "highest: processor 2, 12,400 FPS; lowest: processor 6, 6,900 FPS (44.4% below)",
                "E-cores, highest: processor 4, 7,000 FPS; lowest: processor 6, 6,900 FPS (1.4% below)",
                "P-cores, highest: processor 2, 12,400 FPS; lowest: processor 3, 9,000 FPS (27.4% below)",
            }));
  // The closing line names the lowest and highest figures with their processors as cpuN.
  EXPECT_EQ(per_core_result_line(figures),
            "Factorizations per second, one processor at a time: lowest 6,900 (cpu6), highest 12,400 (cpu2)");

  // With no figure left, the extremes are empty and the closing line reports failure.
  for (ProcessorFigure& f : figures) f.figure.reset();
  EXPECT_TRUE(extremes_lines(figures).empty());
  EXPECT_EQ(per_core_result_line(figures), "Factorization failed: no processor could be measured, no");
}

}  // namespace
