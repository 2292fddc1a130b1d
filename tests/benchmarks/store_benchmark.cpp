// Saving a large workspace and reading a large stored PDF, each beside the raw file work it
// cannot avoid; prints the two ratios at the end.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <glib.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <string>

#include "lib/command_bridge.hpp"
#include "lib/pretty_json.hpp"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

constexpr std::size_t workspace_bytes = 20 << 20;
constexpr std::size_t pdf_bytes = 50 << 20;

// Notes of marked-up text with an embedded image each, as the interface saves them.
json large_workspace() {
  std::mt19937 random(7);
  std::string image(60000, 'A');
  for (auto& c : image)
    c = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"[random() % 64];
  std::string paragraph;
  for (int i = 0; i < 40; ++i) {
    paragraph +=
        "<p>The court held that <span class=\"inline-tag-custom\" data-label-type=\"builtin\" "
        "data-builtin-label=\"rule\">the rule applies</span> to \"all\" cases.</p>\n";
  }
  json notes = json::array();
  std::size_t size = 0;
  for (int i = 0; size < workspace_bytes; ++i) {
    std::string body = paragraph + "<span class=\"note-image-wrap\" data-image-id=\"img-" +
                       std::to_string(i) + "\"><img src=\"data:image/png;base64," + image +
                       "\"></span>" + paragraph;
    size += body.size() + 200;
    notes.push_back({{"id", "note-" + std::to_string(i)},
                     {"notebookId", "nb-default"},
                     {"title", "Case note " + std::to_string(i)},
                     {"bodyHtml", std::move(body)},
                     {"createdAt", "2026-12-16T02:00:00.000Z"},
                     {"updatedAt", "2026-12-16T02:00:00.000Z"}});
  }
  return {{"version", 3},
          {"notebooks", {{{"id", "nb-default"}, {"name", "General"}}}},
          {"notes", notes},
          {"activeNotebookId", "nb-default"},
          {"activeNoteId", "note-0"},
          {"uploads", json::array()},
          {"customLabels", json::array()},
          {"builtinLabels", json::array()},
          {"editorFontSize", 16}};
}

struct Fixture {
  fs::path home;
  fs::path uploads;
  fs::path pdf;
  shell::CommandArgs save_args;
  shell::CommandArgs read_args;
  std::string state_text;

  Fixture() {
    std::string pattern = (fs::temp_directory_path() / "tessivar-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    home = pattern;
    ::setenv("HOME", home.c_str(), 1);
    const json state = large_workspace();
    state_text = tessivar::pretty_json(state);
    save_args = json{{"state", state}};
    uploads = home / "Library/Application Support/tessivar/uploads";
    fs::create_directories(uploads);
    pdf = uploads / "large.pdf";
    std::string bytes(pdf_bytes, '\0');
    std::mt19937_64 random(11);
    for (std::size_t i = 0; i + 8 <= bytes.size(); i += 8) {
      const auto word = random();
      std::memcpy(bytes.data() + i, &word, 8);
    }
    std::ofstream(pdf, std::ios::binary) << bytes;
    read_args = json{{"path", pdf.string()}};
  }
  ~Fixture() { fs::remove_all(home); }
};

Fixture& fixture() {
  static Fixture instance;
  return instance;
}

void fail_unless(bool ok, benchmark::State& state, const char* what) {
  if (!ok) state.SkipWithError(what);
}

void BM_SaveTessivarState(benchmark::State& state) {
  auto& f = fixture();
  for (auto _ : state) {
    const auto reply = tessivar::dispatch_command("save_tessivar_state", f.save_args);
    fail_unless(reply && reply->has_value(), state, "save failed");
  }
  state.SetBytesProcessed(state.iterations() * f.state_text.size());
}

void BM_RawWriteFsyncRename(benchmark::State& state) {
  auto& f = fixture();
  const fs::path folder = f.home / "raw";
  fs::create_directories(folder);
  const fs::path temp = folder / "state.tmp", target = folder / "state.json";
  for (auto _ : state) {
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    bool ok = fd >= 0 &&
              ::write(fd, f.state_text.data(), f.state_text.size()) ==
                  static_cast<ssize_t>(f.state_text.size()) &&
              ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok && ::rename(temp.c_str(), target.c_str()) == 0;
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ok = ok && ::fsync(dir) == 0;
    ::close(dir);
    fail_unless(ok, state, "raw write failed");
  }
  state.SetBytesProcessed(state.iterations() * f.state_text.size());
}

void BM_ReadLocalPdfBase64(benchmark::State& state) {
  auto& f = fixture();
  for (auto _ : state) {
    auto reply = tessivar::dispatch_command("read_local_pdf_base64", f.read_args);
    fail_unless(reply && reply->has_value(), state, "read failed");
    benchmark::DoNotOptimize(reply);
  }
  state.SetBytesProcessed(state.iterations() * pdf_bytes);
}

void BM_RawReadBase64(benchmark::State& state) {
  auto& f = fixture();
  for (auto _ : state) {
    std::string bytes(pdf_bytes, '\0');
    const int fd = ::open(f.pdf.c_str(), O_RDONLY | O_CLOEXEC);
    std::size_t filled = 0;
    while (fd >= 0 && filled < bytes.size()) {
      const ssize_t got = ::read(fd, bytes.data() + filled, bytes.size() - filled);
      if (got <= 0) break;
      filled += static_cast<std::size_t>(got);
    }
    ::close(fd);
    fail_unless(filled == bytes.size(), state, "raw read failed");
    // GLib's encoder, independent of the one under test.
    char* text = g_base64_encode(reinterpret_cast<const guchar*>(bytes.data()), bytes.size());
    benchmark::DoNotOptimize(text);
    g_free(text);
  }
  state.SetBytesProcessed(state.iterations() * pdf_bytes);
}

BENCHMARK(BM_SaveTessivarState)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_RawWriteFsyncRename)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_ReadLocalPdfBase64)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_RawReadBase64)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

// Prints the usual table, then each command's time over its baseline's.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& run : runs) {
      if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
        real_ms_[run.benchmark_name()] = run.GetAdjustedRealTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void print_ratios() const {
    print("save_tessivar_state vs raw write+fsync+rename",
          "BM_SaveTessivarState/min_time:2.000/real_time",
          "BM_RawWriteFsyncRename/min_time:2.000/real_time");
    print("read_local_pdf_base64 vs raw read+Base64",
          "BM_ReadLocalPdfBase64/min_time:2.000/real_time",
          "BM_RawReadBase64/min_time:2.000/real_time");
  }

 private:
  void print(const char* label, const std::string& command, const std::string& baseline) const {
    const auto a = real_ms_.find(command), b = real_ms_.find(baseline);
    if (a == real_ms_.end() || b == real_ms_.end()) return;
    std::printf("%s: %.2fx (target 1.10x)\n", label, a->second / b->second);
  }

  std::map<std::string, double> real_ms_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  fixture();
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.print_ratios();
  benchmark::Shutdown();
}
