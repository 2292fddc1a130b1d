/*
 * Implements ArgumentReader's typed lookups: any checks that the arguments are a JSON object
 * holding the key, and each typed reader calls it, then checks the value's kind. Every failure is
 * returned as refusal text built from the key, the command and what was expected and found.
 */
#include "lib/command_args.hpp"

#include "lib/json_reader.hpp"

namespace tessivar {
namespace {

using json = nlohmann::json;

// The found part names only the value's JSON kind through json_kind_name, never the value itself.
std::string expected_found(std::string_view expected, const json& value) {
  std::string text = "expected ";
  return text.append(expected).append(", found ").append(json_kind_name(value));
}

}  // namespace

// Example: a missing "path" for "read_local_pdf_base64" gives Invalid argument "path" for command
// "read_local_pdf_base64": the key is missing.
std::string ArgumentReader::refusal(std::string_view key, std::string_view description) const {
  std::string text = "Invalid argument \"";
  return text.append(key)
      .append("\" for command \"")
      .append(command)
      .append("\": ")
      .append(description);
}

std::expected<const json*, std::string> ArgumentReader::any(std::string_view key) const {
  // Checked in this order, so ill-formed JSON or raw bytes are reported before any key lookup,
  // whatever the key.
  if (const auto* invalid = std::get_if<shell::InvalidJson>(&args)) {
    return std::unexpected(refusal(key, "the arguments are not JSON: " + invalid->description));
  }
  const auto* object = std::get_if<json>(&args);
  if (object == nullptr) {
    return std::unexpected(refusal(key, "the arguments were sent as raw bytes, not as JSON"));
  }
  if (!object->is_object()) {
    return std::unexpected(refusal(key, expected_found("the arguments as an object", *object)));
  }
  const auto member = object->find(key);
  if (member == object->end()) return std::unexpected(refusal(key, "the key is missing"));
  return &*member;
}

std::expected<std::string, std::string> ArgumentReader::text(std::string_view key) const {
  const auto value = any(key);
  if (!value) return std::unexpected(value.error());
  if (!(*value)->is_string()) {
    return std::unexpected(refusal(key, expected_found("a text", **value)));
  }
  return (*value)->get<std::string>();
}

std::expected<const json*, std::string> ArgumentReader::text_map(std::string_view key) const {
  const auto value = any(key);
  if (!value) return value;
  if (!(*value)->is_object()) {
    return std::unexpected(refusal(key, expected_found("an object of texts", **value)));
  }
  // Every value is checked before returning, so a caller can read each member as a string; the
  // refusal names the first non-text member met.
  for (const auto& [name, member] : (*value)->items()) {
    if (!member.is_string()) {
      std::string where = "a text as the value of \"";
      where.append(name).append("\"");
      return std::unexpected(refusal(key, expected_found(where, member)));
    }
  }
  return value;
}

std::expected<std::vector<std::string>, std::string> ArgumentReader::text_list(
    std::string_view key) const {
  const auto value = any(key);
  if (!value) return std::unexpected(value.error());
  if (!(*value)->is_array()) {
    return std::unexpected(refusal(key, expected_found("an array of texts", **value)));
  }
  std::vector<std::string> texts;
  texts.reserve((*value)->size());
  // The refusal names the index of the first non-text element; the texts already copied are
  // dropped.
  for (std::size_t i = 0; i < (*value)->size(); ++i) {
    const auto& element = (**value)[i];
    if (!element.is_string()) {
      std::string where = "a text at index ";
      where.append(std::to_string(i));
      return std::unexpected(refusal(key, expected_found(where, element)));
    }
    texts.push_back(element.get<std::string>());
  }
  return texts;
}

std::expected<std::uint64_t, std::string> ArgumentReader::count(std::string_view key) const {
  const auto value = any(key);
  if (!value) return std::unexpected(value.error());
  const json& number = **value;
  // Accepts any JSON integer that is not negative; a floating-point value such as 3.0, or -1, is
  // refused.
  const bool whole = number.is_number_unsigned() ||
                     (number.is_number_integer() && number.get<std::int64_t>() >= 0);
  if (!whole) return std::unexpected(refusal(key, "expected a whole number"));
  return number.get<std::uint64_t>();
}

std::expected<std::optional<std::uint64_t>, std::string> ArgumentReader::optional_count(
    std::string_view key) const {
  const auto* object = std::get_if<json>(&args);
  // Only a JSON object lacking the key gives nullopt; in every other case count runs, so malformed
  // arguments still get count's refusal.
  if (object != nullptr && object->is_object() && !object->contains(key)) return std::nullopt;
  return count(key);
}

}  // namespace tessivar
