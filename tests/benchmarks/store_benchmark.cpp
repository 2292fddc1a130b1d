// Saving a large workspace and reading a large stored PDF, each run in turn with the raw file work
// it cannot avoid, repetition by repetition, so both see the same machine; prints the medians over
// all repetitions and their ratios. The saves start from the request's text, as the shell hands
// it over, so the parse is counted:
//   whole state    save_tessivar_state with the whole workspace
//   one character  save_tessivar_state_changes with one character typed into the largest note
//   first save     the same on the state get_tessivar_state answered (the load, untimed, before)
// beside the raw write, fsync and rename of the same bytes; and get_tessivar_state beside a plain
// read and parse of the file. The read is beside a plain read of the
// file and a table-driven Base64 encoder, the fastest one here.
//   build/tests/benchmarks/store_benchmark [repetitions]
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "lib/command_bridge.hpp"
#include "lib/pretty_json.hpp"
#include "shell/wire.hpp"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

constexpr std::size_t workspace_bytes = 50 << 20;
constexpr std::size_t pdf_bytes = 50 << 20;

// Notes of marked-up text with an embedded image each, as the interface saves them, and one
// note of text that makes up most of the size.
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
  std::string long_body;
  while (long_body.size() < workspace_bytes / 2) long_body += paragraph;
  std::size_t size = long_body.size();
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
  notes[0]["bodyHtml"] = long_body;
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

double ms_of(const std::function<void()>& work) {
  const auto from = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from).count();
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void must(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "%s failed\n", what);
  std::exit(1);
}

void run_command(const char* name, const std::string& request) {
  const auto reply = tessivar::dispatch_command(name, shell::decode_args({request, false}));
  must(reply && reply->has_value(), name);
}

void raw_write(const fs::path& folder, const std::string& bytes) {
  const fs::path temp = folder / "state.tmp", target = folder / "state.json";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  bool ok = fd >= 0 &&
            ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
            ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok && ::rename(temp.c_str(), target.c_str()) == 0;
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ok = ok && ::fsync(dir) == 0;
  ::close(dir);
  must(ok, "raw write");
}

// Three bytes at a time through a table of every pair of output characters.
std::string fast_base64(const std::string& bytes) {
  static constexpr char alphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  static const auto pairs = [] {
    std::array<std::array<char, 2>, 4096> table{};
    for (int i = 0; i < 4096; ++i) table[i] = {alphabet[i >> 6], alphabet[i & 63]};
    return table;
  }();
  std::string text((bytes.size() + 2) / 3 * 4, '=');
  const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
  char* out = text.data();
  std::size_t at = 0;
  for (; at + 3 <= bytes.size(); at += 3, out += 4) {
    const unsigned word = in[at] << 16 | in[at + 1] << 8 | in[at + 2];
    std::memcpy(out, pairs[word >> 12].data(), 2);
    std::memcpy(out + 2, pairs[word & 4095].data(), 2);
  }
  if (const std::size_t left = bytes.size() - at; left > 0) {
    const unsigned word = in[at] << 16 | (left > 1 ? in[at + 1] << 8 : 0);
    out[0] = alphabet[word >> 18];
    out[1] = alphabet[(word >> 12) & 63];
    if (left > 1) out[2] = alphabet[(word >> 6) & 63];
  }
  return text;
}

std::string plain_read(const fs::path& path) {
  std::string bytes(pdf_bytes, '\0');
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  std::size_t filled = 0;
  while (fd >= 0 && filled < bytes.size()) {
    const ssize_t got = ::read(fd, bytes.data() + filled, bytes.size() - filled);
    if (got <= 0) break;
    filled += static_cast<std::size_t>(got);
  }
  ::close(fd);
  must(filled == bytes.size(), "plain read");
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  const int repetitions = argc > 1 ? std::atoi(argv[1]) : 9;
  std::string pattern = (fs::temp_directory_path() / "tessivar-bench-XXXXXX").string();
  must(::mkdtemp(pattern.data()) != nullptr, "mkdtemp");
  const fs::path home = pattern;
  ::setenv("HOME", home.c_str(), 1);

  json state = large_workspace();
  const std::string whole_request = json{{"state", state}}.dump();
  const std::string stored = tessivar::pretty_json(state);
  const fs::path raw_folder = home / "raw";
  fs::create_directories(raw_folder);

  const fs::path uploads = home / "Library/Application Support/tessivar/uploads";
  fs::create_directories(uploads);
  const fs::path pdf = uploads / "large.pdf";
  {
    std::string bytes(pdf_bytes, '\0');
    std::mt19937_64 random(11);
    for (std::size_t i = 0; i + 8 <= bytes.size(); i += 8) {
      const auto word = random();
      std::memcpy(bytes.data() + i, &word, 8);
    }
    std::ofstream(pdf, std::ios::binary) << bytes;
  }
  const std::string read_request = json{{"path", pdf.string()}}.dump();

  // The held state for the changes: the whole state once.
  const auto held = tessivar::dispatch_command(
      "save_tessivar_state_changes",
      json{{"base", 0}, {"changes", json::array({json::array({"set", json::array(), state})})}});
  must(held && held->has_value(), "the first save of changes");
  std::uint64_t base = std::get<json>(**held).get<std::uint64_t>();
  const std::size_t middle = state["notes"][0]["bodyHtml"].get_ref<const std::string&>().size() / 2;

  const fs::path state_file = home / "Library/Application Support/tessivar/tessivar_state.json";
  const auto type_one_character = [&](std::uint64_t on) {
    const std::string request =
        json{{"base", on},
             {"changes",
              json::array({json::array({"text", {"notes", 0, "bodyHtml"}, middle, middle, "x"})})}}
            .dump();
    const auto reply = tessivar::dispatch_command("save_tessivar_state_changes",
                                                  shell::decode_args({request, false}));
    if (reply && !reply->has_value()) std::fprintf(stderr, "%s\n", reply->error().c_str());
    must(reply && reply->has_value(), "save_tessivar_state_changes");
    return std::get<json>(**reply).get<std::uint64_t>();
  };

  std::vector<double> whole, typed, first, raw, load, parse, read, floor;
  for (int repetition = 0; repetition < repetitions; ++repetition) {
    whole.push_back(ms_of([&] { run_command("save_tessivar_state", whole_request); }));
    raw.push_back(ms_of([&] { raw_write(raw_folder, stored); }));
    typed.push_back(ms_of([&] { base = type_one_character(base); }));
    load.push_back(ms_of([&] { run_command("get_tessivar_state", "{}"); }));
    // The load's answer goes before the shell has read the value it holds, on a thread of its
    // own; the plain parse takes as long, so the first save comes once the value is held, as the
    // page's does.
    parse.push_back(ms_of([&] {
      std::ifstream in(state_file, std::ios::binary);
      const std::string text{std::istreambuf_iterator<char>(in), {}};
      must(!json::parse(text).is_null(), "parse");
    }));
    first.push_back(ms_of([&] { base = type_one_character(0); }));
    read.push_back(ms_of([&] { run_command("read_local_pdf_base64", read_request); }));
    floor.push_back(ms_of([&] {
      const std::string text = fast_base64(plain_read(pdf));
      must(!text.empty(), "Base64");
    }));
  }
  std::printf("%d repetitions, medians (state %.1f MB, PDF %.1f MB):\n", repetitions,
              stored.size() / 1048576.0, pdf_bytes / 1048576.0);
  std::printf("  raw write+fsync+rename              %8.1f ms\n", median(raw));
  std::printf("  save_tessivar_state, whole state    %8.1f ms  %5.2fx the raw write\n",
              median(whole), median(whole) / median(raw));
  std::printf("  save_tessivar_state_changes, 1 char %8.1f ms  %5.2fx the raw write\n",
              median(typed), median(typed) / median(raw));
  std::printf("  the same, first save after the load %8.1f ms  %5.2fx the raw write\n",
              median(first), median(first) / median(raw));
  std::printf("  plain read + parse of the state     %8.1f ms\n", median(parse));
  std::printf("  get_tessivar_state                  %8.1f ms  %5.2fx the floor\n", median(load),
              median(load) / median(parse));
  std::printf("  plain read + table Base64           %8.1f ms\n", median(floor));
  std::printf("  read_local_pdf_base64               %8.1f ms  %5.2fx the floor\n", median(read),
              median(read) / median(floor));
  fs::remove_all(home);
}
