/*
 * Provides the fs plugin, whose commands act on a path only after admitted_path lets it through
 * the file-system scope or the run-time allowance. Most commands go through on_path: it reads
 * "path" from the JSON arguments, admits it, and passes it with the arguments to a small operation
 * that returns a Reply. write_file instead takes raw bytes as the body and its path from a header.
 * Failures become messages naming the action, the path and the OS error text.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "common/os_error.hpp"
#include "shell/gobject.hpp"
#include "shell/plugins/plugins.hpp"
#include "shell/scopes.hpp"

namespace shell::plugins {
namespace {

using Path = std::filesystem::path;
using Operation = std::function<Reply(const Path&, const nlohmann::json& args)>;

// For example: "cannot read /tmp/x: " followed by the text for the errno.
std::string os_error(const std::string& what, const Path& path, int error) {
  return what + " " + path.string() + ": " + common::os_error_text(error);
}

std::string os_error(const std::string& what, const Path& path, const std::error_code& error) {
  return os_error(what, path, error.value());
}

// The path argument, admitted by the file-system scope or the run-time file allowance.
std::expected<Path, std::string> admitted_path(const std::optional<std::string>& path,
                                               const PluginRequest& request,
                                               const PluginHost& host) {
  // A missing path is refused. The application's identifier supplies the variables that scope
  // patterns may use.
  if (!path) return std::unexpected("missing path");
  return check_fs_path(request.scopes, *host.file_allowance,
                       path_variables(host.context->identity.identifier), *path);
}

PluginCommand on_path(Operation operation) {
  return [operation = std::move(operation)](PluginRequest request, PluginHost& host) {
    const nlohmann::json& args = json_args(request.call.args);
    const auto path = admitted_path(text_arg(args, "path"), request, host);
    // The operation runs only for an admitted path; otherwise the admission error is the answer.
    request.call.respond(path ? operation(*path, args) : std::unexpected(path.error()));
  };
}

std::expected<std::string, std::string> read_bytes(const Path& path) {
  std::ifstream in(path, std::ios::binary);
  // A failed open reports errno. After reading, only bad() counts as a failure, because reaching
  // end of file also sets failbit.
  if (!in) return std::unexpected(os_error("cannot read", path, errno));
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::unexpected(os_error("cannot read", path, errno));
  return bytes;
}

Reply read_file(const Path& path, const nlohmann::json&) {
  auto bytes = read_bytes(path);
  if (!bytes) return std::unexpected(bytes.error());
  return Bytes{std::vector<std::uint8_t>(bytes->begin(), bytes->end())};
}

Reply read_text_file(const Path& path, const nlohmann::json&) {
  auto bytes = read_bytes(path);
  if (!bytes) return std::unexpected(bytes.error());
  // The bytes are checked as UTF-8 before being returned as text; read_file instead returns them
  // unchecked as Bytes.
  if (!g_utf8_validate(bytes->data(), static_cast<gssize>(bytes->size()), nullptr))
    return std::unexpected(path.string() + " is not UTF-8 text");
  return *bytes;
}

Reply read_dir(const Path& path, const nlohmann::json&) {
  std::error_code error;
  nlohmann::json entries = nlohmann::json::array();
  // Iteration stops at the first error from opening or advancing, and then the whole folder is
  // reported as failed. Type checks use a separate code, so a failing entry shows false instead of
  // aborting. isDirectory follows links, while isSymlink describes the entry itself.
  for (std::filesystem::directory_iterator it(path, error), end; !error && it != end;
       it.increment(error)) {
    std::error_code ignored;
    entries.push_back({{"name", it->path().filename().string()},
                       {"isDirectory", it->is_directory(ignored)},
                       {"isFile", it->is_regular_file(ignored)},
                       {"isSymlink", it->is_symlink(ignored)}});
  }
  if (error) return std::unexpected(os_error("cannot read the folder", path, error));
  return entries;
}

Reply path_exists(const Path& path, const nlohmann::json&) {
  std::error_code error;
  // symlink_status makes a dangling link count as existing. Any error leaves a status that exists
  // reads as false, not as a failure.
  return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

Reply make_directory(const Path& path, const nlohmann::json& args) {
  std::error_code error;
  // Recursively, a folder that already exists is not an error. Without recursion, create_directory
  // returns false with no error for an existing path, and that case is turned into file_exists.
  if (args.value("recursive", false))
    std::filesystem::create_directories(path, error);
  else if (!std::filesystem::create_directory(path, error) && !error)
    error = std::make_error_code(std::errc::file_exists);
  if (error) return std::unexpected(os_error("cannot make the folder", path, error));
  return nullptr;
}

Reply metadata(const Path& path, bool follow_links) {
  struct stat info {};
  // stat describes a link's target; lstat describes the link itself. Times become milliseconds: 2
  // s plus 345678901 ns gives 2345. readonly looks only at the owner's write bit.
  if ((follow_links ? ::stat(path.c_str(), &info) : ::lstat(path.c_str(), &info)) != 0)
    return std::unexpected(os_error("cannot read the metadata of", path, errno));
  const auto millis = [](const timespec& at) {
    return static_cast<std::int64_t>(at.tv_sec) * 1000 + at.tv_nsec / 1000000;
  };
  return nlohmann::json{{"isFile", S_ISREG(info.st_mode)},
                        {"isDirectory", S_ISDIR(info.st_mode)},
                        {"isSymlink", S_ISLNK(info.st_mode)},
                        {"size", static_cast<std::uint64_t>(info.st_size)},
                        {"mtime", millis(info.st_mtim)},
                        {"atime", millis(info.st_atim)},
                        {"readonly", (info.st_mode & S_IWUSR) == 0}};
}

Reply remove_path(const Path& path, const nlohmann::json& args) {
  std::error_code error;
  // remove returns false with no error when nothing is there, and that becomes
  // no_such_file_or_directory. Recursive removal of a missing path succeeds.
  if (args.value("recursive", false))
    std::filesystem::remove_all(path, error);
  else if (!std::filesystem::remove(path, error) && !error)
    error = std::make_error_code(std::errc::no_such_file_or_directory);
  if (error) return std::unexpected(os_error("cannot remove", path, error));
  return nullptr;
}

// Writes every byte; the errno of a failure, else 0.
int write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    // write may write only part of the bytes, so the loop advances past what was written and
    // retries on EINTR.
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return errno;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

// The bytes go to a new file beside the target, flushed to disk, that then replaces it, so a
// failed write leaves the old file whole and no new one behind. The errno of a failure, else 0.
int replace_file(const Path& path, std::string_view bytes) {
  // The temporary file is a hidden name in the target's folder, "/d/a.txt" giving
  // "/d/.a.txt.XXXXXX" with the X's filled in by mkstemp. Sharing the folder lets rename replace
  // the target in one step.
  std::string temp = (path.parent_path() / ("." + path.filename().string() + ".XXXXXX")).string();
  const int fd = g_mkstemp_full(temp.data(), O_WRONLY | O_CLOEXEC, 0666);
  if (fd < 0) return errno;
  int error = write_all(fd, bytes);
  // fsync comes before rename so the data is on disk before the name points to it. The first errno
  // is kept; a close error counts only if nothing failed before it.
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(temp.c_str(), path.c_str()) != 0) error = errno;
  // Any failure, including a failed rename, removes the temporary file.
  if (error != 0) ::unlink(temp.c_str());
  return error;
}

// The whole file, from the raw body, with the URL-encoded path in the header "path". A failure
// names the target, never the file written beside it.
void write_file(PluginRequest request, PluginHost& host) {
  const auto* body = std::get_if<RawBody>(&request.call.args);
  const auto header = request.call.headers.find("path");
  if (!body || header == request.call.headers.end())
    return request.call.respond(
        std::unexpected("write_file takes the bytes as the body and the "
                        "URL-encoded path in the header path"));
  // g_uri_unescape_string returns null for invalid escapes, which becomes the error below.
  GCharPtr decoded(g_uri_unescape_string(header->second.c_str(), nullptr));
  if (!decoded) return request.call.respond(std::unexpected("the header path is not URL-encoded"));
  const auto path = admitted_path(std::string(decoded.get()), request, host);
  if (!path) return request.call.respond(std::unexpected(path.error()));
  if (const int error = replace_file(*path, body->bytes); error != 0)
    return request.call.respond(std::unexpected(os_error("cannot write", *path, error)));
  request.call.respond(nullptr);
}

}  // namespace

// write_file is registered without on_path because its path comes from a header, not the JSON
// arguments. stat follows links; lstat does not.
Plugin fs() {
  // Whole-file reads, recursive removal and the write with its flush to disk block: they run on
  // a worker, in the order sent.
  return Plugin{.name = "fs",
                .commands =
                    {
                        {"write_file", write_file},
                        {"read_file", on_path(read_file)},
                        {"read_text_file", on_path(read_text_file)},
                        {"read_dir", on_path(read_dir)},
                        {"exists", on_path(path_exists)},
                        {"mkdir", on_path(make_directory)},
                        {"stat", on_path([](const Path& p, auto&) { return metadata(p, true); })},
                        {"lstat", on_path([](const Path& p, auto&) { return metadata(p, false); })},
                        {"remove", on_path(remove_path)},
                    },
                .off_main_loop = true};
}

}  // namespace shell::plugins
