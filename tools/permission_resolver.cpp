// Resolves the application's capability against the shell's permission catalog and writes the
// resulting permission table as C++ constant data:
//   permission_resolver OUT.cpp CAPABILITY.json SERVICES.json CATALOG_LIST.json...
// Each catalog file is one permission list, named after the file. A list's "commands" each get
// the permissions "allow-NAME" and "deny-NAME" (underscores as hyphens); "permissions" adds
// others, "sets" names groups of permissions or sets ("list:name" reaches another list).
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

// A permission as loaded: its list, the commands it allows and denies, and an optional scope
// object copied from the catalog.
struct Permission {
  std::string list;
  std::vector<std::string> allow;  // commands
  std::vector<std::string> deny;
  std::optional<json> scope;  // {"allow": [...], "deny": [...]}
};

// Permissions and sets share the "list:name" key space. expand checks permissions first, so a set
// with a permission's key is never reached.
struct Catalog {
  std::map<std::string, Permission> permissions;         // by "list:name"
  std::map<std::string, std::vector<std::string>> sets;  // by "list:name", members qualified
};

// One output row. command is "list.command"; scope is 0 unless a numbered group from the request
// applies, and that number is shared with its ScopeEntry rows.
struct Grant {
  std::string command;
  bool denied = false;
  int scope = 0;
};

// scope ties entries to grants by number, and plugin holds the list name.
struct ScopeEntry {
  int scope = 0;
  std::string plugin;
  bool deny = false;
  json entry;
};

struct Table {
  std::vector<Grant> grants;
  std::vector<ScopeEntry> scope_entries;
};

// Errors are thrown so that main reports every failure in one place and exits with status 1.
[[noreturn]] void fail(const std::string& message) { throw std::runtime_error(message); }

json read_json(const std::filesystem::path& path) {
  std::ifstream in(path);
  if (!in) fail("cannot read " + path.string());
  // With exceptions off, bad JSON gives a discarded value, which is turned into a named error
  // here.
  json value = json::parse(in, nullptr, false);
  if (value.is_discarded()) fail(path.string() + " is not JSON");
  return value;
}

std::string hyphenated(std::string text) {
  for (char& c : text)
    if (c == '_') c = '-';
  return text;
}

std::string qualified(const std::string& list, const std::string& name) {
  // A name that already has a colon is kept as it is: in list "fs", "read" becomes "fs:read" while
  // "net:default" stays unchanged.
  return name.find(':') == std::string::npos ? list + ":" + name : name;
}

void add_list(Catalog& catalog, const std::string& list, const json& file) {
  // Each command yields two permissions. For example, "open_file" in list "fs" gives
  // "fs:allow-open-file" and "fs:deny-open-file", while the command itself keeps its underscores.
  // An explicit permission below with the same key replaces these.
  for (const std::string& command : file.value("commands", std::vector<std::string>{})) {
    catalog.permissions[list + ":allow-" + hyphenated(command)] = {list, {command}, {}, {}};
    catalog.permissions[list + ":deny-" + hyphenated(command)] = {list, {}, {command}, {}};
  }
  const json permissions = file.value("permissions", json::object());
  for (const auto& [name, body] : permissions.items()) {
    Permission permission{list, {}, {}, {}};
    if (body.contains("commands")) {
      permission.allow = body["commands"].value("allow", std::vector<std::string>{});
      permission.deny = body["commands"].value("deny", std::vector<std::string>{});
    }
    if (body.contains("scope")) permission.scope = body["scope"];
    catalog.permissions[list + ":" + name] = std::move(permission);
  }
  const json sets = file.value("sets", json::object());
  // Every list must have a default set, so "list:default" can always be requested.
  if (!sets.contains("default")) fail("permission list " + list + " has no default set");
  for (const auto& [name, members] : sets.items()) {
    std::vector<std::string>& set = catalog.sets[list + ":" + name];
    // Set members are qualified against their own list when loaded, so a bare name always means a
    // member of that list. A repeated list name appends to the same set.
    for (const json& member : members) set.push_back(qualified(list, member.get<std::string>()));
  }
}

// Depth-first expansion of a permission or set into permission ids, in order. trail holds the sets
// on the current path, so a set that reaches itself fails instead of recursing forever. A set
// reached by two paths is expanded twice, and its permissions appear twice in out.
void expand(const Catalog& catalog, const std::string& id, std::vector<std::string>& out,
            std::vector<std::string>& trail) {
  if (std::find(trail.begin(), trail.end(), id) != trail.end())
    fail("permission set " + id + " contains itself");
  if (catalog.permissions.contains(id)) {
    out.push_back(id);
    return;
  }
  const auto set = catalog.sets.find(id);
  if (set == catalog.sets.end()) fail("unknown permission or set " + id);
  trail.push_back(id);
  for (const std::string& member : set->second) expand(catalog, member, out, trail);
  trail.pop_back();
}

std::string host_of(const std::string& url) {
  const auto start = url.find("://");
  if (start == std::string::npos) fail("not an absolute address: " + url);
  const std::string rest = url.substr(start + 3);
  const std::string host = rest.substr(0, rest.find_first_of("/:?#"));
  if (host.empty() || host.find('@') != std::string::npos) fail("no plain host in " + url);
  return host;
}

// Replaces "{host:SETTING}" with the host of that service address.
json with_settings(json entry, const json& services) {
  // Objects are rewritten member by member. Arrays, numbers and other non-strings come back
  // unchanged, so placeholders inside an array are left as they are.
  if (entry.is_object()) {
    for (auto& member : entry) member = with_settings(member, services);
    return entry;
  }
  if (!entry.is_string()) return entry;
  std::string text = entry.get<std::string>();
  for (auto at = text.find("{host:"); at != std::string::npos; at = text.find("{host:", at)) {
    const auto end = text.find('}', at);
    if (end == std::string::npos) fail("unclosed setting in " + text);
    // at + 6 skips the six characters of "{host:".
    const std::string setting = text.substr(at + 6, end - at - 6);
    if (!services.contains(setting)) fail("unknown setting " + setting);
    const std::string host = host_of(services[setting].get<std::string>());
    text.replace(at, end - at + 1, host);
    at += host.size();
  }
  return text;
}

Table resolve(const Catalog& catalog, const json& capability, const json& services) {
  Table table;
  int next_scope = 1;
  // A request is either a bare id or an object whose "permission" names it and whose own "allow"
  // and "deny" add scope entries.
  for (const json& request : capability.at("permissions")) {
    const std::string id = request.is_string() ? request.get<std::string>()
                                               : request.at("permission").get<std::string>();
    std::optional<json> given;
    if (request.is_object())
      given = json{{"allow", request.value("allow", json::array())},
                   {"deny", request.value("deny", json::array())}};
    std::vector<std::string> members, trail;
    expand(catalog, id, members, trail);
    for (const std::string& member : members) {
      const Permission& permission = catalog.permissions.at(member);
      const bool names_commands = !permission.allow.empty() || !permission.deny.empty();
      int scope = 0;
      std::vector<json> scopes;
      if (permission.scope) scopes.push_back(*permission.scope);
      if (given) scopes.push_back(*given);
      // A number is taken only when the permission names commands and the request brings its own
      // scope. Each such permission takes the next number from 1, so one object request over a set
      // of three command permissions uses three numbers. All other cases keep scope 0, including
      // catalog entries of permissions without commands.
      if (names_commands && given) scope = next_scope++;
      // The catalog's scope is emitted before the request's, and both are tagged with the same
      // number.
      for (const json& body : scopes) {
        for (const char* side : {"allow", "deny"})
          for (const json& entry : body.value(side, json::array()))
            table.scope_entries.push_back({names_commands ? scope : 0, permission.list,
                                           std::string(side) == "deny",
                                           with_settings(entry, services)});
      }
      for (const std::string& command : permission.allow)
        table.grants.push_back({permission.list + "." + command, false, scope});
      for (const std::string& command : permission.deny)
        table.grants.push_back({permission.list + "." + command, true, scope});
    }
  }
  return table;
}

// Dumping a JSON string yields a double-quoted text with backslash escapes, which is written out
// as a C++ string literal.
std::string literal(const std::string& text) { return json(text).dump(); }

std::string label_array(const std::string& name, const json& labels) {
  std::string out = "constexpr std::string_view " + name + "[] = {";
  for (const json& label : labels) out += literal(label.get<std::string>()) + ", ";
  return out + "};\n";
}

std::string source(const Table& table, const json& capability) {
  const json windows = capability.value("windows", json::array());
  const json webviews = capability.value("webviews", json::array());
  // An origin of "local" sets the same flag on every grant row.
  const bool local = capability.value("origin", "") == "local";
  std::ostringstream out;
  out << "// Generated by permission_resolver from config/capability.json and the shell's "
         "catalog.\n#include \"lib/permission_table.hpp\"\n\nnamespace tessivar {\nnamespace {\n\n";
  if (!windows.empty()) out << label_array("windows", windows);
  if (!webviews.empty()) out << label_array("webviews", webviews);
  // Without labels, the span field is written as an empty brace list, since no array is declared
  // for it to name.
  const std::string window_span = windows.empty() ? "{}" : "windows";
  const std::string webview_span = webviews.empty() ? "{}" : "webviews";
  out << "\nconstexpr shell::GrantData grants[] = {\n";
  for (const Grant& grant : table.grants)
    out << "    {" << literal(grant.command) << ", " << (grant.denied ? "true" : "false") << ", "
        << (local ? "true" : "false") << ", " << window_span << ", " << webview_span << ", "
        << grant.scope << "},\n";
  out << "};\n\nconstexpr shell::ScopeEntryData scope_entries[] = {\n";
  for (const ScopeEntry& entry : table.scope_entries)
    out << "    {" << entry.scope << ", " << literal(entry.plugin) << ", "
        << (entry.deny ? "true" : "false") << ", " << literal(entry.entry.dump()) << "},\n";
  out << "};\n\n}  // namespace\n\nconst shell::PermissionData resolved_permissions{grants, "
         "scope_entries, false};\n\n}  // namespace tessivar\n";
  return out.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::cerr << "usage: permission_resolver OUT.cpp CAPABILITY.json SERVICES.json LIST.json...\n";
    return 2;
  }
  try {
    Catalog catalog;
    // Lists are read from the fourth argument on, each named by its file stem, so "core.json"
    // gives list "core".
    for (int i = 4; i < argc; ++i)
      add_list(catalog, std::filesystem::path(argv[i]).stem().string(), read_json(argv[i]));
    const json capability = read_json(argv[2]);
    // The whole text is built before the output file is opened, so any resolving error leaves the
    // output untouched.
    const std::string text = source(resolve(catalog, capability, read_json(argv[3])), capability);
    std::ofstream file(argv[1], std::ios::binary);
    file << text;
    // Returns 0 only if the stream is still good after writing, and 1 otherwise.
    return file ? 0 : 1;
  } catch (const std::exception& error) {
    // Bad JSON, unknown ids, cycles and bad addresses all end here with status 1; status 2 is kept
    // for wrong usage.
    std::cerr << "permission_resolver: " << error.what() << "\n";
    return 1;
  }
}
