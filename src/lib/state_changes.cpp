/*
 * Applies the page's state changes to a JSON value in place, and does the UTF-16 unit arithmetic
 * that text changes need. apply_one checks the shape all changes share and dispatches by kind;
 * every kind walks its path with value_at, which refuses any step that does not match the
 * container it meets. Text changes find UTF-16 positions in UTF-8 with utf8_offset and check the
 * replaced stretch with stretch_hash, so both count units the way the page does.
 */
#include "lib/state_changes.hpp"

#include <cstdint>
#include <cstring>
#include <vector>

namespace tessivar {
namespace {

using json = nlohmann::json;
using Refusal = std::unexpected<std::string>;

std::string path_text(const json& path) { return path.dump(); }

// A whole number of at least 0, as an index or a position.
std::optional<std::size_t> index_of(const json& value) {
  // Floats such as 1.0 and negative integers are not indices. Unsigned is tested first because an
  // unsigned number also passes is_number_integer.
  if (value.is_number_unsigned()) return value.get<std::size_t>();
  if (value.is_number_integer() && value.get<std::int64_t>() >= 0) return value.get<std::size_t>();
  return std::nullopt;
}

// The value a path names, or the refusal of a step that does not fit.
std::expected<json*, std::string> value_at(json& root, const json& path, std::size_t steps) {
  json* at = &root;
  // Only the first `steps` keys are walked, so callers can stop at the parent. A string key needs
  // an object and an index key an in-range array; the string "0" on an array is refused.
  for (std::size_t step = 0; step < steps; ++step) {
    const json& key = path[step];
    if (key.is_string() && at->is_object()) {
      const auto member = at->find(key.get_ref<const std::string&>());
      if (member == at->end()) return Refusal("no member at " + path_text(path));
      at = &*member;
    } else if (const auto index = index_of(key); index && at->is_array() && *index < at->size()) {
      at = &(*at)[*index];
    } else {
      return Refusal("the path " + path_text(path) + " does not fit the state");
    }
  }
  return at;
}

std::expected<void, std::string> set_at(json& root, const json& path, const json& value) {
  if (path.empty()) {
    root = value;
    return {};
  }
  const auto parent = value_at(root, path, path.size() - 1);
  if (!parent) return Refusal(parent.error());
  const json& key = path.back();
  // On an object operator[] adds the member if it is absent, but an array index must already
  // exist, so set never appends to an array.
  if (key.is_string() && (*parent)->is_object()) {
    (**parent)[key.get_ref<const std::string&>()] = value;
  } else if (const auto index = index_of(key);
             index && (*parent)->is_array() && *index < (*parent)->size()) {
    (**parent)[*index] = value;
  } else {
    return Refusal("the path " + path_text(path) + " does not fit the state");
  }
  return {};
}

std::expected<void, std::string> delete_at(json& root, const json& path) {
  // Array elements are removed only through an array change.
  if (path.empty() || !path.back().is_string())
    return Refusal("only an object member can be deleted, not " + path_text(path));
  const auto parent = value_at(root, path, path.size() - 1);
  if (!parent) return Refusal(parent.error());
  if (!(*parent)->is_object() || (*parent)->erase(path.back().get_ref<const std::string&>()) == 0)
    return Refusal("no member at " + path_text(path));
  return {};
}

std::expected<void, std::string> splice_text(json& root, const json& change) {
  const json& path = change[1];
  if (change.size() != 7 || !index_of(change[2]) || !index_of(change[3]) ||
      !change[4].is_string() || !index_of(change[5]) || !change[6].is_number_unsigned())
    return Refusal("a text change is [\"text\", path, start, end, text, length, hash]");
  const std::size_t start_units = *index_of(change[2]), end_units = *index_of(change[3]),
                    length_units = *index_of(change[5]);
  const auto target = value_at(root, path, path.size());
  if (!target) return Refusal(target.error());
  if (!(*target)->is_string()) return Refusal("no text at " + path_text(path));
  auto& text = (*target)->get_ref<std::string&>();
  const auto misfit = [&] {
    return Refusal("the text change does not fit the text at " + path_text(path));
  };
  // Positions are UTF-16 units, turned into bytes here. Example: text "héllo" (5 units, 6 bytes)
  // with start 1, end 2, length 5: start is byte 1, the replaced "é" is 2 bytes, and the remaining
  // "llo" must be exactly 3 units.
  const auto start = utf8_offset(text, start_units);
  if (!start || end_units < start_units || length_units < end_units) return misfit();
  const std::string_view after_start = std::string_view(text).substr(*start);
  const auto length = utf8_offset(after_start, end_units - start_units);
  if (!length) return misfit();
  // The rest's expected unit count must end exactly at its last byte; fewer bytes means the text
  // is longer than the change says, nullopt means it is shorter.
  if (utf8_offset(after_start.substr(*length), length_units - end_units) !=
      after_start.size() - *length)
    return Refusal("the text at " + path_text(path) + " is not " + std::to_string(length_units) +
                   " units long");
  if (stretch_hash(after_start.substr(0, *length)) != change[6].get<std::uint64_t>())
    return Refusal("the text replaced at " + path_text(path) + " is not the one the change holds");
  text.replace(*start, *length, change[4].get_ref<const std::string&>());
  return {};
}

std::expected<void, std::string> rebuild_array(json& root, const json& change) {
  const json& path = change[1];
  if (change.size() != 4 || !change[2].is_array() || !index_of(change[3]))
    return Refusal("an array change is [\"array\", path, items, length]");
  const auto target = value_at(root, path, path.size());
  if (!target) return Refusal(target.error());
  json& old = **target;
  if (!old.is_array()) return Refusal("no array at " + path_text(path));
  if (old.size() != *index_of(change[3]))
    return Refusal("the array at " + path_text(path) + " is not " + change[3].dump() +
                   " elements long");
  json rebuilt = json::array();
  // Lets each old element be moved out only once; a repeated index is refused.
  std::vector<bool> taken(old.size(), false);
  for (const json& item : change[2]) {
    // A one-element array wraps a new value, which tells a new number apart from an old index: [3]
    // inserts 3, while 3 takes old element 3. Old elements not named are dropped.
    if (item.is_array() && item.size() == 1) {
      rebuilt.push_back(item[0]);
    } else if (const auto index = index_of(item); index && *index < old.size() && !taken[*index]) {
      taken[*index] = true;
      rebuilt.push_back(std::move(old[*index]));
    } else {
      return Refusal("an array item is an element's index, once, or [value], not " + item.dump());
    }
  }
  old = std::move(rebuilt);
  return {};
}

std::expected<void, std::string> expect_same(json& root, const json& change) {
  if (change.size() != 3) return Refusal("a same change is [\"same\", path, value]");
  const json& path = change[1];
  const auto target = value_at(root, path, path.size());
  if (!target) return Refusal(target.error());
  // Uses nlohmann's equality. The message shows at most 200 characters of the expected value.
  if (**target != change[2])
    return Refusal("the value at " + path_text(path) + " is not " +
                   change[2].dump().substr(0, 200));
  return {};
}

std::expected<void, std::string> apply_one(json& root, const json& change) {
  if (!change.is_array() || change.size() < 2 || !change[0].is_string() || !change[1].is_array())
    return Refusal("a change is [kind, path, ...], not " + change.dump().substr(0, 200));
  const std::string& kind = change[0].get_ref<const std::string&>();
  if (kind == "set") {
    if (change.size() != 3) return Refusal("a set change is [\"set\", path, value]");
    return set_at(root, change[1], change[2]);
  }
  if (kind == "delete") return delete_at(root, change[1]);
  if (kind == "text") return splice_text(root, change);
  if (kind == "array") return rebuild_array(root, change);
  if (kind == "same") return expect_same(root, change);
  return Refusal("unknown change " + kind);
}

}  // namespace

std::expected<void, std::string> apply_state_changes(json& value, const json& changes) {
  if (!changes.is_array()) return Refusal("the changes are an array");
  for (const json& change : changes) {
    // Stops at the first refusal, leaving value with the changes before it already applied.
    if (auto applied = apply_one(value, change); !applied) return applied;
  }
  return {};
}

bool sets_whole_value(const json& changes) {
  if (!changes.is_array() || changes.empty()) return false;
  const json& first = changes[0];
  return first.is_array() && first.size() == 3 && first[0] == "set" && first[1].is_array() &&
         first[1].empty();
}

std::uint32_t stretch_hash(std::string_view text) {
  // These are the FNV-1a offset basis and prime. Each code point is decoded from its lead byte's
  // length and the low six bits of each following byte: "é" (C3 A9) gives 0x03 << 6 | 0x29 = 0xE9.
  std::uint32_t hash = 2166136261u;
  const auto mix = [&](std::uint32_t unit) { hash = (hash ^ unit) * 16777619u; };
  for (std::size_t at = 0; at < text.size();) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t bytes = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    std::uint32_t point = bytes == 1 ? lead : lead & (0x7F >> bytes);
    for (std::size_t i = 1; i < bytes && at + i < text.size(); ++i)
      point = point << 6 | (static_cast<unsigned char>(text[at + i]) & 0x3F);
    at += bytes;
    if (point < 0x10000) {
      mix(point);
    } else {
      // Points past 0xFFFF are hashed as their surrogate pair, as UTF-16 stores them: U+1F600
      // gives 0xD83D, then 0xDE00.
      mix(0xD800 + ((point - 0x10000) >> 10));
      mix(0xDC00 + ((point - 0x10000) & 0x3FF));
    }
  }
  return hash;
}

std::optional<std::size_t> utf8_offset(std::string_view text, std::size_t units) {
  std::size_t at = 0;
  // Whole blocks go while more units are left than a block can hold: each byte that starts a
  // character is a unit, one that starts four bytes a second. The compiler makes the count one
  // of vector instructions.
  constexpr std::size_t block = 64;
  // Requiring more than 2 * block units keeps units positive after subtracting one block's count,
  // which is at most 2 * block.
  while (units > 2 * block && text.size() - at >= block) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data() + at);
    // At most 2 * block, which a byte holds.
    std::uint8_t count = 0;
    for (std::size_t i = 0; i < block; ++i)
      count += static_cast<std::uint8_t>(((bytes[i] & 0xC0) != 0x80) + (bytes[i] >= 0xF0));
    units -= count;
    at += block;
  }
  // The rest of a character the last block began.
  while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
  // Plain ASCII goes eight bytes, eight units, at a time.
  const auto skip_ascii = [&] {
    while (units >= 8 && text.size() - at >= 8) {
      std::uint64_t word;
      std::memcpy(&word, text.data() + at, 8);
      if (word & 0x8080808080808080u) return;
      at += 8;
      units -= 8;
    }
  };
  skip_ascii();
  // Example: for "a", "é", U+1F600 with units 3, "a" ends at byte 1 and "é" at byte 3. U+1F600
  // then needs 2 units with only 1 left, so the answer is nullopt; with units 4 the answer is 7.
  while (units > 0) {
    if (at >= text.size()) return std::nullopt;
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t bytes = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    const std::size_t width = bytes == 4 ? 2 : 1;
    if (width > units || text.size() - at < bytes) return std::nullopt;
    at += bytes;
    units -= width;
    if (bytes == 1) skip_ascii();
  }
  return at;
}

}  // namespace tessivar
