// SPDX-License-Identifier: GPL-3.0-or-later
// Profile files: open and save of a profile of the longest length (31 rows) through the file
// system, by both writers, and the reader's refusal of a 100 MB file that is not a profile and of
// a device without end.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "form/commands.h"
#include "engine/format.h"
#include "form/memoryform.h"
#include "files/profilefile.h"
#include "files/qt/qsavefile.h"

namespace {

namespace fs = std::filesystem;
using corvane::Box;

fs::path ScratchPath(const std::string& name) {
  return fs::temp_directory_path() / ("corvane-bench-" + std::to_string(getpid()) + "-" + name);
}

// The worked example, its grid filled on to 31 rows.
void FillLongestProfile(corvane::MemoryForm& form) {
  corvane::SelectChannelType(form, 1);
  const char* texts[] = {"500", "500", "10", "0.013", "0.001", "", "2"};
  for (int i = 0; i < 7; ++i) form.setBoxText(corvane::kAllBoxes[i], texts[i]);
  corvane::ComputeProfile(form);
  for (int row = form.profileRowCount() + 1; row <= 31; ++row)
    for (int col = 0; col < corvane::kGridCols; ++col)
      form.setCellText(row, col, corvane::FormatFixed2(row * 17.25 + col * 3.5));
}

// Each save replaces the file of the last one, as saving again does.
void SaveProfile(benchmark::State& state, corvane::FileWriter write) {
  corvane::MemoryForm form;
  FillLongestProfile(form);
  const std::string path = ScratchPath("save.flo").string();
  for (auto _ : state) corvane::SaveProfile(form, path, write);
  if (!form.messages().empty()) state.SkipWithError(form.messages()[0].text.c_str());
  fs::remove(path);
}
void BM_SaveProfile(benchmark::State& state) { SaveProfile(state, corvane::WriteFileAtomically); }
void BM_SaveProfileQSaveFile(benchmark::State& state) {
  SaveProfile(state, [](const std::string& path, std::string_view bytes) {
    return corvane::WriteFileWithQSaveFile(path, bytes);
  });
}
BENCHMARK(BM_SaveProfile)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveProfileQSaveFile)->Unit(benchmark::kMicrosecond);

void BM_OpenProfile(benchmark::State& state) {
  corvane::MemoryForm saved;
  FillLongestProfile(saved);
  const std::string path = ScratchPath("open.flo").string();
  corvane::SaveProfile(saved, path);
  corvane::MemoryForm form;
  for (auto _ : state) corvane::OpenProfile(form, path);
  if (!form.messages().empty() || form.profileRowCount() != 31) state.SkipWithError("the profile did not open");
  fs::remove(path);
}
BENCHMARK(BM_OpenProfile)->Unit(benchmark::kMicrosecond);

// The worst a damaged file can ask of the reader: a valid start, then 100 MB without a line end;
// the reader gives up once the line is longer than any line may be.
void BM_OpenGarbage100MB(benchmark::State& state) {
  const fs::path path = ScratchPath("garbage.flo");
  {
    std::ofstream out(path, std::ios::binary);
    out << "TRAPEZOIDAL CHANNEL\r\nEnglish Units\r\nGARBAGE\r\n";
    const std::string block(1 << 20, 'x');
    for (int i = 0; i < 100; ++i) out << block;
  }
  corvane::MemoryForm form;
  for (auto _ : state) {
    form.clearMessages();
    corvane::OpenProfile(form, path.string());
  }
  if (form.messages().size() != 1 || form.messages()[0].title != "Error") state.SkipWithError("no format message");
  fs::remove(path);
}
BENCHMARK(BM_OpenGarbage100MB)->Unit(benchmark::kMillisecond)->Iterations(5);

// A device that never ends is refused before it is opened.
void BM_OpenDevZero(benchmark::State& state) {
  corvane::MemoryForm form;
  for (auto _ : state) {
    form.clearMessages();
    corvane::OpenProfile(form, "/dev/zero");
  }
  if (form.messages().size() != 1 || form.messages()[0].title != "Error") state.SkipWithError("no format message");
}
BENCHMARK(BM_OpenDevZero)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
