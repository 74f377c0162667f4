// SPDX-License-Identifier: GPL-3.0-or-later
// The per-call yardstick of corvane-cli: a plain C++ program that computes the worked example
// on the in-memory form and prints the same JSON as `corvane-cli compute ... --format json`,
// with nothing else: no option parsing, no JSON library, written with printf. With --version it
// prints the version line as `corvane-cli --version` does, the yardstick of that call.
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/analysis.h"
#include "form/commands.h"
#include "form/grid.h"
#include "form/memoryform.h"
#include "form/viewanalyses.h"

namespace {

// Only the quote and the backslash are escaped, so the text passed in must hold no control
// characters if the output is to be valid JSON.
void String(const std::string& s) {
  std::putchar('"');
  for (const char c : s) {
    if (c == '"' || c == '\\') std::putchar('\\');
    std::putchar(c);
  }
  std::putchar('"');
}

}  // namespace

int main(int argc, char** argv) {
  using namespace corvane;
  if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("corvane-cli %s\n", CORVANE_VERSION);
    return 0;
  }
  MemoryForm form;
  SelectChannelType(form, 1);
  const char* texts[7] = {"500", "500", "10", "0.013", "0.001", nullptr, "2"};
  for (int i = 0; i < 7; ++i)
    if (texts[i]) form.setBoxText(kAllBoxes[i], texts[i]);
  ComputeProfile(form);

  std::printf("{\n    \"units\": \"english\",\n    \"shape\": \"trapezoidal\",\n    \"title\": ");
  String(form.title());
  const char* inputs[7] = {"length", "discharge", "width", "n", "slope", "control", "side"};
  std::printf(",\n    \"inputs\": {\n");
  for (int i = 0; i < 7; ++i) {
    std::printf("        \"%s\": ", inputs[i]);
    String(form.boxText(kAllBoxes[i]));
    std::printf(i < 6 ? ",\n" : "\n");
  }
  const char* results[5] = {"normalDepth", "normalArea", "criticalDepth", "criticalArea", "control"};
  std::printf("    },\n    \"results\": {\n");
  for (int i = 0; i < 5; ++i) {
    std::printf("        \"%s\": ", results[i]);
    String(form.labelText(kAllResultLabels[i]));
    std::printf(i < 4 ? ",\n" : "\n");
  }
  std::printf("    },\n    \"rows\": [");
  const int rows = form.profileRowCount();
  for (int r = 1; r <= rows; ++r) {
    std::printf("\n        [");
    for (int c = 0; c < kGridCols; ++c) {
      if (c) std::printf(", ");
      String(form.cellText(r, c));
    }
    std::printf(r < rows ? "]," : "]");
  }
  std::printf(rows ? "\n    ],\n    \"messages\": [],\n" : "],\n    \"messages\": [],\n");

  const auto analysis = AnalyseProfile(form);
  if (!analysis) {
    std::printf("    \"analysis\": null\n}\n");
    return 0;
  }
  std::printf("    \"analysis\": {\n        \"slope\": ");
  String(std::string(SlopeWord(analysis->profile.slope)));
  std::printf(",\n        \"profileType\": ");
  String(std::string(analysis->profile.type));
  std::printf(",\n        \"rows\": [");
  for (std::size_t i = 0; i < analysis->rows.size(); ++i) {
    const AnalysisRowTexts t = RowTexts(analysis->rows[i]);
    std::printf("%s\n            {\n                \"station\": ", i ? "," : "");
    String(t.station);
    std::printf(",\n                \"froude\": ");
    String(t.froude);
    std::printf(",\n                \"regime\": ");
    String(std::string(t.regime));
    std::printf(",\n                \"surface\": ");
    String(t.surface);
    std::printf(",\n                \"energyLine\": ");
    String(t.energyLine);
    std::printf("\n            }");
  }
  std::printf(analysis->rows.empty() ? "]\n    }\n}\n" : "\n        ]\n    }\n}\n");
  return 0;
}
