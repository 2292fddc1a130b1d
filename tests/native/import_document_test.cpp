#include "lib/import_document.hpp"

#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

#include "lib/upload_names.hpp"
#include "temp_home.hpp"

namespace tessivar::testing {
namespace {

using json = nlohmann::json;

struct NameCase {
  std::string original;
  std::string stored;
  std::string stamped;  // with the stamp "T"
};

TEST(UploadNames, StoredAndStampedFormsOfEachName) {
  const std::vector<NameCase> cases = {
      {"My Report (final).pdf", "My_Report__final_.pdf", "My_Report__final__T.pdf"},
      {"\xC3\x9c"
       "bersicht 3.pdf",
       "_bersicht_3.pdf", "_bersicht_3_T.pdf"},
      {"\xF0\x9F\x93\x84.pdf", "_.pdf", "__T.pdf"},
      {"a/b/c.pdf", "c.pdf", "c_T.pdf"},
      {"c.pdf/", "c.pdf", "c_T.pdf"},
      {"a/./b/.", "b", "b_T"},
      {"", "document", "document_T"},
      {".", "document", "document_T"},
      {"..", "document", "document_T"},
      {"a/..", "document", "document_T"},
      {"///", "document", "document_T"},
      {"readme", "readme", "readme_T"},
      {"archive.tar.gz", "archive.tar.gz", "archive.tar_T.gz"},
      {".pdf", ".pdf", ".pdf_T"},
      {"memo.", "memo.", "memo_T."},
      {"..pdf", "..pdf", "._T.pdf"},
      {"C:\\Users\\me\\brief.docx", "C__Users_me_brief.docx", "C__Users_me_brief_T.docx"},
      {"x_y-z.DOC", "x_y-z.DOC", "x_y-z_T.DOC"},
  };
  for (const auto& [original, stored, stamped] : cases) {
    const auto component = last_path_component(original);
    const std::string name = filter_upload_name(component ? *component : "document");
    EXPECT_EQ(name, stored) << '"' << original << '"';
    EXPECT_EQ(stamped_upload_name(name, "T"), stamped) << '"' << original << '"';
  }
  EXPECT_EQ(filter_upload_name(""), "document.bin");
  EXPECT_EQ(unique_upload_path("/u", "memo.pdf", 1700000000123, 0), "/u/memo_1700000000123.pdf");
  EXPECT_EQ(unique_upload_path("/u", "memo.pdf", 17, 2), "/u/memo_17_2.pdf");
}

class ImportDocument : public TempHome {
 protected:
  void SetUp() override {
    TempHome::SetUp();
    source = home / "picked" / "My Report (final).pdf";
    write_file(source, "%PDF-1.7 original");
  }

  ReplyValue import(const std::string& src, const std::string& name) {
    return call("import_document", {{"srcPath", src}, {"originalName", name}});
  }

  fs::path source;
};

TEST_F(ImportDocument, CopiesUnderTheFilteredNameAndAnswersTheFullPath) {
  const auto stored = import(" \n" + source.string() + "\t\n", "My Report (final).pdf");
  ASSERT_TRUE(stored.has_value()) << stored.error();
  EXPECT_EQ(stored.value(), (uploads() / "My_Report__final_.pdf").string());
  EXPECT_EQ(read_file(uploads() / "My_Report__final_.pdf"), "%PDF-1.7 original");
  EXPECT_EQ(std::distance(fs::directory_iterator(uploads()), fs::directory_iterator()), 1);
}

TEST_F(ImportDocument, ATakenNameGetsTheStampAndTheFirstCopyStaysUntouched) {
  const auto first = import(source.string(), "memo.");
  write_file(source, "second");
  const auto second = import(source.string(), "memo.");
  ASSERT_TRUE(first.has_value() && second.has_value());
  EXPECT_NE(first.value(), second.value());
  EXPECT_EQ(read_file(first.value().get<std::string>()), "%PDF-1.7 original");
  EXPECT_EQ(read_file(second.value().get<std::string>()), "second");
  const std::string name = fs::path(second.value().get<std::string>()).filename();
  EXPECT_TRUE(name.starts_with("memo_") && name.ends_with(".")) << name;
  EXPECT_GT(std::stoull(name.substr(5)), 1700000000000ull) << name;
}

TEST_F(ImportDocument, ManyImportsOfOneNameAtOnceKeepEveryFile) {
  constexpr int count = 8;
  std::vector<std::string> answers(count);
  std::vector<std::thread> threads;
  for (int i = 0; i < count; ++i) {
    threads.emplace_back([&, i] {
      const fs::path own = home / ("source-" + std::to_string(i));
      write_file(own, std::to_string(i));
      const auto stored = import(own.string(), "same.pdf");
      if (stored) answers[i] = stored.value().get<std::string>();
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(std::set(answers.begin(), answers.end()).size(), count);
  for (int i = 0; i < count; ++i) EXPECT_EQ(read_file(answers[i]), std::to_string(i));
  EXPECT_EQ(std::distance(fs::directory_iterator(uploads()), fs::directory_iterator()), count);
}

TEST_F(ImportDocument, AStampedNameTakenAlreadyIsNotReplaced) {
  // Take every stamped name of the next two seconds, so the import needs a retry number.
  fs::create_directories(uploads());
  write_file(uploads() / "a.pdf", "stored");
  const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
  for (long long ms = now; ms < now + 2000; ++ms) {
    write_file(uploads() / ("a_" + std::to_string(ms) + ".pdf"), "stored");
  }
  const auto stored = import(source.string(), "a.pdf");
  ASSERT_TRUE(stored.has_value()) << stored.error();
  EXPECT_EQ(read_file(stored.value().get<std::string>()), "%PDF-1.7 original");
  for (const auto& entry : fs::directory_iterator(uploads())) {
    if (entry.path() != stored.value().get<std::string>()) {
      EXPECT_EQ(read_file(entry.path()), "stored") << entry.path();
    }
  }
}

TEST_F(ImportDocument, ASourceThatIsNoFileCreatesNothing) {
  for (const std::string& src : {(home / "picked").string(), (home / "missing.pdf").string()}) {
    EXPECT_EQ(import(src, "x.pdf").error(), "Source file does not exist");
  }
  EXPECT_FALSE(fs::exists(support()));
}

TEST_F(ImportDocument, AFailedCopyLeavesNoPartialFile) {
  // /proc/self/mem is a regular file that opens but fails to read, so the copy starts and fails.
  const fs::path link = home / "link.pdf";
  fs::create_symlink("/proc/self/mem", link);
  const auto stored = import(link.string(), "x.pdf");
  ASSERT_FALSE(stored.has_value());
  EXPECT_NE(stored.error().find("(os error "), std::string::npos) << stored.error();
  EXPECT_TRUE(fs::is_empty(uploads()));
}

TEST_F(ImportDocument, AnUploadsFileInTheWayAnswersTheOsError) {
  write_file(uploads(), "in the way");
  EXPECT_EQ(import(source.string(), "x.pdf").error(), "Not a directory (os error 20)");
}

}  // namespace
}  // namespace tessivar::testing
