#include "lib/state_files.hpp"

#include <malloc.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <future>
#include <mutex>
#include <optional>
#include <utility>

#include "common/utf8.hpp"
#include "lib/atomic_file.hpp"
#include "lib/file_io.hpp"
#include "lib/json_reader.hpp"
#include "lib/javascript_numbers.hpp"
#include "lib/pretty_json.hpp"
#include "lib/servable_json.hpp"
#include "lib/state_backup.hpp"
#include "lib/state_changes.hpp"
#include "lib/store_dir.hpp"
#include "shell/command.hpp"

namespace tessivar {
namespace {

using json = nlohmann::json;
using JsonResult = std::expected<json, std::string>;

constexpr const char* notes_file_name = "notes.json";
constexpr const char* celex_file_name = "saved_celex.json";

std::expected<std::filesystem::path, std::string> store_file(const char* name) {
  const auto store = app_store_dir();
  if (!store) return std::unexpected(store.error());
  return *store / name;
}

// A stored file's text as a value: UTF-8 JSON of the shape.
JsonResult read_stored_json(std::string_view text, JsonShape shape) {
  if (const auto valid = common::valid_utf8_prefix(text); valid != text.size()) {
    return std::unexpected("File is not valid UTF-8: invalid byte sequence at offset " +
                           std::to_string(valid));
  }
  return read_json(text, shape);
}

shell::Reply read_store_file(const std::filesystem::path& path, JsonShape shape,
                             json absent_value) {
  if (!can_examine(path)) return absent_value;
  const auto text = read_whole_file(path);
  if (!text) return std::unexpected(text.error());
  return read_stored_json(*text, shape);
}

shell::Reply read_store_file(const char* name, JsonShape shape, json absent_value) {
  const auto path = store_file(name);
  if (!path) return std::unexpected(path.error());
  return read_store_file(*path, shape, std::move(absent_value));
}

// Runs on the store file's path before the new content replaces it.
using BeforeReplacing = std::expected<void, std::string> (*)(const std::filesystem::path&);

shell::Reply write_store_file(const char* name, const json& value,
                              BeforeReplacing before_replace = nullptr) {
  // What the store could not read back is never written.
  if (nests_too_deep(value)) return std::unexpected(too_deep_description());
  const auto path = store_file(name);
  if (!path) return std::unexpected(path.error());
  if (auto created = create_folder(path->parent_path()); !created) {
    return std::unexpected(created.error());
  }
  const auto write_value = [&](int fd) {
    return write_pretty_json(value, [fd](std::string_view piece) { return write_all(fd, piece); });
  };
  const auto check_old_file = [&] {
    return before_replace ? before_replace(*path) : std::expected<void, std::string>();
  };
  if (auto saved = replace_file_atomically(*path, write_value, check_old_file); !saved) {
    return std::unexpected(saved.error());
  }
  return json(nullptr);
}

std::optional<json> held_form(JsonResult stored) {
  if (!stored || !page_writes_alike(*stored)) return std::nullopt;
  return std::move(*stored);
}

// The state the page's next changes build on, held so that a save sends only what changed and
// nothing unchanged is sent or read again: the state answered at load (generation 0) while the
// page would send it back as the same bytes, then the last state saved through changes. Nothing
// is held after a failed load or save. A state answered as the file's own text is read into its
// value only when the first changes build on it, and only while the file is still the one
// answered: the start neither parses it nor holds it meanwhile.
struct HeldState {
  std::mutex lock;
  json value;
  std::optional<std::uint64_t> generation;
  std::uint64_t last_generation = 0;
  // The file generation 0 is, as it was when answered, while it is still to be read.
  struct UnreadFile {
    std::filesystem::path path;
    std::optional<FileVersion> version;
  };
  std::optional<UnreadFile> unread;
  // The page load that loaded the state last; empty before any page has.
  std::string loaded_page;

  // Calls of no page (empty) come from other callers, which any page load leaves as they are.
  bool sent_by_loaded_page(std::string_view page) const {
    return page.empty() || loaded_page.empty() || page == loaded_page;
  }

  void forget() {
    unread.reset();
    value = json();
    generation.reset();
  }

  void hold(std::optional<json> loaded) {
    if (!loaded) return forget();
    value = std::move(*loaded);
    generation = 0;
  }

  // Reads the file answered at load into its value, if it is still to be read.
  void settle() {
    if (!unread) return;
    const UnreadFile file = *std::exchange(unread, std::nullopt);
    if (!file.version || file_version(file.path) != file.version) return forget();
    {
      const auto text = read_whole_file(file.path);
      hold(text ? held_form(read_json(*text, JsonShape::any)) : std::nullopt);
    }
    // The allocator keeps what the reading freed unless made to hand it back.
    malloc_trim(0);
  }
};

HeldState& held_state() {
  static HeldState held;
  return held;
}

void hold_loaded_state(JsonResult stored) {
  HeldState& held = held_state();
  const std::lock_guard guard(held.lock);
  held.forget();
  held.hold(held_form(std::move(stored)));
}

// Holds the state file of that version, answered as its own text, to be read when first needed.
void hold_loaded_file(const std::filesystem::path& file, std::optional<FileVersion> version) {
  HeldState& held = held_state();
  const std::lock_guard guard(held.lock);
  held.forget();
  held.unread = HeldState::UnreadFile{file, version};
  held.generation = 0;
}

// The state file's answer, read and checked; held for the page's first save.
shell::Reply read_tessivar_state() {
  const auto path = store_file(state_file_name);
  if (!path) return std::unexpected(path.error());
  if (!can_examine(*path)) {
    const JsonResult absent = json::object();
    note_state_load(*path, true);
    hold_loaded_state(absent);
    return absent;
  }
  // Taken before the read: a file changed while it is read is not the one answered.
  const auto version = file_version(*path);
  auto text = read_whole_file(*path, servable_json_padding);
  if (!text) {
    const JsonResult failed = std::unexpected(text.error());
    note_state_load(*path, false);
    hold_loaded_state(failed);
    return failed;
  }
  // A file as this store writes it travels as its own text without its blanks, which the page
  // reads as it would read the value written again.
  if (const auto outline = servable_json_outline(*text)) {
    note_state_load(*path, is_usable_state(*outline));
    std::string answer;
    answer.resize_and_overwrite(text->size(), [&](char* out, std::size_t) {
      return write_without_json_blanks(*text, out);
    });
    hold_loaded_file(*path, version);
    return shell::JsonText{std::move(answer)};
  }
  auto stored = read_stored_json(*text, JsonShape::any);
  note_state_load(*path, stored && is_usable_state(*stored));
  hold_loaded_state(stored);
  return stored;
}

// The answer read ahead, and the version of the file it was read from.
struct StateReadAnswer {
  std::optional<FileVersion> version;
  shell::Reply answer;
};

std::optional<FileVersion> state_file_version() {
  const auto path = store_file(state_file_name);
  return path ? file_version(*path) : std::nullopt;
}

// A read started ahead of the page's first call, until that call or a save takes it. Leaving it
// waits for the read to end.
struct StateReadAhead {
  std::mutex lock;
  std::future<StateReadAnswer> answer;
};

StateReadAhead& state_read_ahead() {
  static StateReadAhead ahead;
  return ahead;
}

std::future<StateReadAnswer> take_state_read_ahead() {
  StateReadAhead& ahead = state_read_ahead();
  const std::lock_guard guard(ahead.lock);
  return std::exchange(ahead.answer, {});
}

}  // namespace

void read_tessivar_state_ahead() {
  auto answer = std::async(std::launch::async, [] {
    // Taken before the read, so that a change made while it reads shows.
    auto version = state_file_version();
    return StateReadAnswer{std::move(version), read_tessivar_state()};
  });
  StateReadAhead& ahead = state_read_ahead();
  const std::lock_guard guard(ahead.lock);
  ahead.answer = std::move(answer);
}

void end_state_reads() {
  (void)take_state_read_ahead();
  HeldState& held = held_state();
  const std::lock_guard guard(held.lock);
  held.forget();
}

shell::Reply get_tessivar_state(std::string_view page) {
  auto answer = [] {
    if (auto ahead = take_state_read_ahead(); ahead.valid()) {
      auto read = ahead.get();
      // A file changed since, by whatever wrote it, is read again.
      if (read.version == state_file_version()) return std::move(read.answer);
    }
    return read_tessivar_state();
  }();
  HeldState& held = held_state();
  const std::lock_guard guard(held.lock);
  if (!page.empty()) held.loaded_page = page;
  return answer;
}

shell::Reply save_tessivar_state(std::string_view page, const json& state) {
  // What was read ahead is not the file once it is saved.
  (void)take_state_read_ahead();
  HeldState& held = held_state();
  const std::lock_guard guard(held.lock);
  if (!held.sent_by_loaded_page(page)) return std::unexpected(std::string(state_page_replaced));
  // The page's changes no longer build on what the shell holds.
  held.forget();
  return write_store_file(state_file_name, state, keep_unusable_state_aside);
}

shell::Reply save_tessivar_state_changes(std::string_view page, std::uint64_t base,
                                         const json& changes) {
  (void)take_state_read_ahead();
  HeldState& held = held_state();
  const std::lock_guard guard(held.lock);
  if (!held.sent_by_loaded_page(page)) return std::unexpected(std::string(state_page_replaced));
  const bool from_nothing = base == 0 && sets_whole_value(changes);
  if (from_nothing)
    held.forget();
  else
    held.settle();
  if (!from_nothing && held.generation != base)
    return std::unexpected(std::string(state_base_gone));
  if (const auto applied = apply_state_changes(held.value, changes); !applied) {
    // The page's copy and this one differ: it sends the whole state next.
    std::fprintf(stderr, "tessivar: refused the page's changes: %s\n", applied.error().c_str());
    held.forget();
    return std::unexpected(std::string(state_base_gone));
  }
  const auto saved = write_store_file(state_file_name, held.value, keep_unusable_state_aside);
  if (!saved) {
    held.forget();
    return saved;
  }
  held.generation = ++held.last_generation;
  return json(*held.generation);
}

shell::Reply get_notes() {
  return read_store_file(notes_file_name, JsonShape::object_of_texts, json::object());
}

shell::Reply save_notes(const json& notes) { return write_store_file(notes_file_name, notes); }

shell::Reply get_saved_celex() {
  return read_store_file(celex_file_name, JsonShape::array_of_texts, json::array());
}

shell::Reply save_saved_celex(std::vector<std::string> celexes) {
  std::sort(celexes.begin(), celexes.end());
  celexes.erase(std::unique(celexes.begin(), celexes.end()), celexes.end());
  return write_store_file(celex_file_name, json(std::move(celexes)));
}

}  // namespace tessivar
