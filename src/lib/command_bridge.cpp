/*
 * Maps a command name to its handler: run_command compares the name with each known command in
 * turn, reads that command's arguments through ArgumentReader, returns the first refusal it meets
 * and otherwise calls the handler. dispatch_command wraps it so that a standard exception becomes
 * an error reply.
 */
#include "lib/command_bridge.hpp"

#include "lib/command_args.hpp"
#include "lib/import_document.hpp"
#include "lib/pdf_access.hpp"
#include "lib/state_files.hpp"

namespace tessivar {
namespace {

std::optional<shell::Reply> run_command(std::string_view name, const shell::CommandArgs& args,
                                        std::string_view page) {
  // The command name is also the one shown in every refusal.
  const ArgumentReader read{args, name};
  if (name == "get_tessivar_state") return get_tessivar_state(page);
  if (name == "save_tessivar_state") {
    // The state is passed on as the JSON value itself, pointing into args.
    const auto state = read.any("state");
    if (!state) return std::unexpected(state.error());
    return save_tessivar_state(page, **state);
  }
  if (name == "save_tessivar_state_changes") {
    // base is read before changes, so when both are wrong only base's refusal comes back.
    const auto base = read.count("base");
    if (!base) return std::unexpected(base.error());
    const auto changes = read.any("changes");
    if (!changes) return std::unexpected(changes.error());
    return save_tessivar_state_changes(page, *base, **changes);
  }
  if (name == "get_notes") return get_notes();
  if (name == "save_notes") {
    const auto notes = read.text_map("notes");
    if (!notes) return std::unexpected(notes.error());
    return save_notes(**notes);
  }
  if (name == "get_saved_celex") return get_saved_celex();
  if (name == "save_saved_celex") {
    auto celexes = read.text_list("celexes");
    if (!celexes) return std::unexpected(celexes.error());
    return save_saved_celex(std::move(*celexes));
  }
  if (name == "import_document") {
    const auto src_path = read.text("srcPath");
    if (!src_path) return std::unexpected(src_path.error());
    const auto original_name = read.text("originalName");
    if (!original_name) return std::unexpected(original_name.error());
    return import_document(*src_path, *original_name);
  }
  if (name == "read_local_pdf_base64") {
    const auto path = read.text("path");
    if (!path) return std::unexpected(path.error());
    return read_local_pdf_base64(*path);
  }
  if (name == "read_local_pdf_bytes") {
    const auto path = read.text("path");
    if (!path) return std::unexpected(path.error());
    // A missing offset becomes 0; a missing length is passed on as nullopt.
    const auto offset = read.optional_count("offset");
    if (!offset) return std::unexpected(offset.error());
    const auto length = read.optional_count("length");
    if (!length) return std::unexpected(length.error());
    return read_local_pdf_bytes(*path, {offset->value_or(0), *length});
  }
  // An unknown name is not an error here; the caller decides what it means.
  return std::nullopt;
}

}  // namespace

std::optional<shell::Reply> dispatch_command(std::string_view name, const shell::CommandArgs& args,
                                             std::string_view page) {
  // The commands report their failures as values; this keeps a failed allocation from ending
  // the worker thread.
  try {
    return run_command(name, args, page);
  } catch (const std::exception& error) {
    return std::unexpected(std::string(error.what()));
  }
}

}  // namespace tessivar
