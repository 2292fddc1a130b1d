#include "lib/pdf_access.hpp"

#include <glib.h>
#include <gtest/gtest.h>

#include "temp_home.hpp"

namespace tessivar::testing {
namespace {

using json = nlohmann::json;

class PdfAccess : public TempHome {
 protected:
  void SetUp() override {
    TempHome::SetUp();
    write_file(uploads() / "doc.pdf", "%PDF-1.7 doc");
    write_file(home / "outside.pdf", "%PDF-1.7 outside");
  }

  ReplyValue read(const std::string& path) {
    return call("read_local_pdf_base64", {{"path", path}});
  }

  ReplyValue read_bytes(const std::string& path) {
    return call("read_local_pdf_bytes", {{"path", path}});
  }

  static std::string bytes_of(const ReplyValue& reply) {
    const auto& bytes = reply.value().get_binary();
    return std::string(bytes.begin(), bytes.end());
  }

  const std::string doc_base64 = "JVBERi0xLjcgZG9j";
};

TEST_F(PdfAccess, ServesFilesInsideUploads) {
  EXPECT_EQ(read((uploads() / "doc.pdf").string()).value(), doc_base64);
  EXPECT_EQ(read("  " + (uploads() / "doc.pdf").string() + "\n").value(), doc_base64);
  const auto dotted = store() / ".." / "tessivar" / "uploads" / "." / "doc.pdf";
  EXPECT_EQ(read(dotted.string()).value(), doc_base64);
  write_file(uploads() / "sub" / "empty.docx", "");
  EXPECT_EQ(read((uploads() / "sub" / "empty.docx").string()).value(), "");
  write_file(uploads() / "three", "abc");
  EXPECT_EQ(read((uploads() / "three").string()).value(), "YWJj");
}

TEST_F(PdfAccess, ALinkOutsidePointingInIsServed) {
  fs::create_symlink(uploads() / "doc.pdf", home / "shortcut.pdf");
  EXPECT_EQ(read((home / "shortcut.pdf").string()).value(), doc_base64);
}

TEST_F(PdfAccess, AnswersStandardPaddedBase64) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {std::string("\xfb\xff\xbf", 3), "+/+/"},
      {std::string("\0\0\0", 3), "AAAA"}};
  for (const auto& [bytes, text] : cases) {
    write_file(uploads() / "case.pdf", bytes);
    EXPECT_EQ(read((uploads() / "case.pdf").string()).value(), text) << text;
  }
}

TEST_F(PdfAccess, ServesALargeFileWhole) {
  // Pieces of the read end on every remainder of three.
  for (const std::size_t size : {(3u << 20) + 7, (3u << 20) + 8, 3u << 20}) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7919 >> 3);
    write_file(uploads() / "large.pdf", bytes);
    char* expected = g_base64_encode(reinterpret_cast<const guchar*>(bytes.data()), bytes.size());
    EXPECT_EQ(read((uploads() / "large.pdf").string()).value(), expected) << size;
    g_free(expected);
  }
}

TEST_F(PdfAccess, TheBytesCommandAnswersTheFileAsItIs) {
  EXPECT_EQ(bytes_of(read_bytes(" " + (uploads() / "doc.pdf").string() + "\n")), "%PDF-1.7 doc");
  write_file(uploads() / "empty.pdf", "");
  EXPECT_EQ(bytes_of(read_bytes((uploads() / "empty.pdf").string())), "");
  std::string large((3u << 20) + 7, '\0');
  for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>(i * 7919 >> 3);
  write_file(uploads() / "large.pdf", large);
  EXPECT_EQ(bytes_of(read_bytes((uploads() / "large.pdf").string())), large);
}

TEST_F(PdfAccess, TheBytesCommandAnswersTheStretchAskedFor) {
  write_file(uploads() / "ten.pdf", "%PDF-12345");
  const auto path = (uploads() / "ten.pdf").string();
  const struct {
    json stretch;
    std::string bytes;
  } cases[] = {
      {{{"offset", 0}, {"length", 4}}, "%PDF"},
      {{{"offset", 4}, {"length", 3}}, "-12"},
      {{{"offset", 8}, {"length", 4}}, "45"},
      {{{"offset", 10}, {"length", 4}}, ""},
      {{{"offset", 11}, {"length", 4}}, ""},
      {{{"offset", 3}, {"length", 0}}, ""},
      {{{"offset", 5}}, "12345"},
      {{{"length", 2}}, "%P"},
  };
  for (const auto& c : cases) {
    json args = c.stretch;
    args["path"] = path;
    EXPECT_EQ(bytes_of(call("read_local_pdf_bytes", args)), c.bytes) << c.stretch.dump();
  }
}

TEST_F(PdfAccess, AStretchThatIsNoWholeNumberIsRefusedBeforeTheFileIsLookedAt) {
  for (const auto& [key, value] : std::vector<std::pair<std::string, json>>{
           {"offset", -1}, {"offset", 1.5}, {"offset", "4"}, {"length", nullptr}}) {
    const auto reply = call("read_local_pdf_bytes", {{"path", "/none.pdf"}, {key, value}});
    EXPECT_EQ(reply.error(), "Invalid argument \"" + key +
                                 "\" for command \"read_local_pdf_bytes\": expected a whole number")
        << value.dump();
  }
}

struct RefusalCase {
  const char* name;
  std::string path;  // relative to the temporary home unless empty or blank
  std::string error;
};

class PdfRefusals : public PdfAccess, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(PdfRefusals, AnswerTheirText) {
  fs::create_directories(support() / "tessivar" / "uploads2");
  write_file(support() / "tessivar" / "uploads2" / "doc.pdf", "%PDF");
  fs::create_symlink(home / "outside.pdf", uploads() / "escape.pdf");
  const auto& path = GetParam().path;
  const auto reply =
      read(path.find_first_not_of(" \t\n") == std::string::npos ? path : (home / path).string());
  ASSERT_FALSE(reply.has_value());
  EXPECT_EQ(reply.error(), GetParam().error);
  const auto bytes = read_bytes(
      path.find_first_not_of(" \t\n") == std::string::npos ? path : (home / path).string());
  ASSERT_FALSE(bytes.has_value());
  EXPECT_EQ(bytes.error(), GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PdfRefusals,
    ::testing::Values(
        RefusalCase{"empty", "", "Empty path"}, RefusalCase{"blank", " \n\t ", "Empty path"},
        RefusalCase{"missing", "Library/Application Support/tessivar/uploads/none.pdf",
                    "PDF file not found"},
        RefusalCase{"uploads_folder", "Library/Application Support/tessivar/uploads",
                    "PDF file not found"},
        RefusalCase{"outside", "outside.pdf", "PDF must be inside Tessivar uploads"},
        RefusalCase{"sibling_folder", "Library/Application Support/tessivar/uploads2/doc.pdf",
                    "PDF must be inside Tessivar uploads"},
        RefusalCase{"link_inside_pointing_out",
                    "Library/Application Support/tessivar/uploads/escape.pdf",
                    "PDF must be inside Tessivar uploads"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PdfAccess, AMissingFileIsNotFoundBeforeTheStoreIsLookedAt) {
  // With HOME inside a file the store folder could not be created.
  write_file(home / "file", "");
  ::setenv("HOME", (home / "file").c_str(), 1);
  EXPECT_EQ(read((home / "none.pdf").string()).error(), "PDF file not found");
  EXPECT_EQ(read((home / "outside.pdf").string()).error(), "Not a directory (os error 20)");
}

}  // namespace
}  // namespace tessivar::testing
